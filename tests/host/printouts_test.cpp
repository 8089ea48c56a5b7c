// The printouts as pages: a whole card's PDFs against its printer file, read
// back through poppler's pdftotext and pdfinfo, the printer failures marked,
// and a CUPS server of the test's own that takes each one.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include "host/files/printer_file.h"
#include "host/paper/paper_printouts.h"
#include "host/paper/paper_size.h"
#include "host/paper/printout_pdf.h"
#include "host/printouts/printing_backend.h"
#include "host/printouts/printout_files.h"
#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The virtual machine with the real front ends' printer: printer.txt in the
// current folder.
class PrinterFileBackend final : public Backend {
public:
    explicit PrinterFileBackend(VirtualMachineSetup setup) : inner_(std::move(setup)) {}
    double now() override { return inner_.now(); }
    void sleepUntil(double time) override { inner_.sleepUntil(time); }
    std::optional<unsigned char> takeKey() override { return inner_.takeKey(); }
    void show(const ScreenView& screen) override { inner_.show(screen); }
    void sound(const ScheduledNote& note) override { inner_.sound(note); }
    double timeOfDay() override { return inner_.timeOfDay(); }
    std::string date() override { return inner_.date(); }
    bool printLine(std::string_view text) override {
        return inner_.printLine(text) && appendPrinterLine("printer.txt", text);
    }
    bool formFeed() override { return inner_.formFeed() && appendFormFeed("printer.txt"); }

private:
    VirtualBackend inner_;
};

// The standard output of a program run with these arguments, no shell between.
std::string outputOf(const std::vector<std::string>& arguments, const std::vector<std::string>& settings = {}) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], 1);
        close(pipeEnds[0]);
        const int nowhere = open("/dev/null", O_WRONLY);  // lpadmin's warning of raw queues
        dup2(nowhere, 2);
        for (const std::string& setting : settings) putenv(const_cast<char*>(setting.c_str()));
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string out;
    char chunk[4096];
    for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof chunk)) > 0;) out.append(chunk, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return out;
}

Lines split(const std::string& text, char at) {
    Lines parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(at, start)) != std::string::npos; start = end + 1) {
        parts.push_back(text.substr(start, end - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::string withoutTrailingBlanks(std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// The printer file's printouts: each a list of pages, each its lines, a
// printout ending at its last form feed.
std::vector<Lines> pagesOfPrinterFile(const std::string& text) {
    std::vector<Lines> pages(1);
    for (std::string line : split(text, '\n')) {
        if (line.empty()) continue;  // after the last line end
        line.pop_back();             // the CR
        if (line == "\f") {
            pages.emplace_back();
        } else {
            pages.back().push_back(withoutTrailingBlanks(line));
        }
    }
    if (pages.back().empty()) pages.pop_back();
    // Empty lines at a page's foot leave nothing on paper.
    for (Lines& page : pages)
        while (!page.empty() && page.back().empty()) page.pop_back();
    return pages;
}

struct PdfText {
    int pages = 0;
    std::vector<Lines> body;  // each page's lines, trailing blanks dropped
    Lines footers;
};

// A PDF as poppler reads it: its page count and each page's text laid out
// as it stands, the last line of a page its footer.
PdfText readPdf(const fs::path& pdf) {
    PdfText read;
    const std::string info = outputOf({"pdfinfo", pdf.string()});
    std::smatch pages;
    if (std::regex_search(info, pages, std::regex("Pages: +([0-9]+)"))) read.pages = std::stoi(pages[1]);
    // Courier's characters are 6.3 points wide at the printout's size.
    Lines texts = split(outputOf({"pdftotext", "-layout", "-fixed", "6.3", "-enc", "Latin1", pdf.string(), "-"}), '\f');
    texts.pop_back();  // after the last page's form feed
    for (const std::string& text : texts) {
        Lines lines;
        for (const std::string& line : split(text, '\n')) lines.push_back(withoutTrailingBlanks(line));
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        read.footers.push_back(lines.empty() ? "" : lines.back());
        if (!lines.empty()) lines.pop_back();
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        read.body.push_back(lines);
    }
    // The page's left margin, as wide as the footer's indent.
    for (std::size_t i = 0; i < read.body.size(); ++i) {
        const std::size_t margin = read.footers[i].find_first_not_of(' ');
        for (std::string& line : read.body[i]) line.erase(0, std::min(margin, line.size()));
        read.footers[i].erase(0, margin);
    }
    return read;
}

// The PDFs in the folder in the order they were written.
std::vector<fs::path> pdfsIn(const fs::path& folder) {
    std::vector<fs::path> pdfs;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) pdfs.push_back(entry.path());
    std::sort(pdfs.begin(), pdfs.end(),
              [](const fs::path& a, const fs::path& b) { return fs::last_write_time(a) < fs::last_write_time(b); });
    return pdfs;
}

// Three races and two players, one a name with a Latin-1 letter: the racing
// form printed in two copies, and the record of bets at every race.
std::string printingCardKeys() {
    const std::string race = "2\n3\nw\n\n4\n5\np\n\n    ";
    return "nc  3\n2\nann\nbo\xE9\np y n y" + race + race + race + "n ";
}

// Plays the keys in the folder, as a front end would, to the end of the
// program, the messages for the player in messages.txt.
[[noreturn]] void playIn(const fs::path& folder, const std::string& keys, std::set<int> failingOps,
                         const std::string& queue) {
    if (chdir(folder.c_str()) != 0) std::exit(9);
    VirtualMachineSetup setup{3000, "01-04-2027", {keys.begin(), keys.end()}, {}, std::move(failingOps)};
    PrinterFileBackend paper(std::move(setup));
    PrintingBackend printing(paper, onPaper(paperSettings("hoofbeat", queue, [](const std::string& message) {
                                 std::ofstream("messages.txt", std::ios::app) << message << '\n';
                             })));
    Platform platform = makePlatform(printing);
    auto game = std::make_unique<Game>(platform);
    runGame(*game);
    endProgram(platform, 0);
}

struct PrintedCard {
    ScratchDir dir;
    Lines told;

    // The printouts go to queue when one is named.
    void play(const std::string& keys, std::set<int> failingOps = {}, const std::string& queue = "",
              int endStatus = 0) {
        dir.addProgramFile();
        EXPECT_EXIT(playIn(dir.path, keys, std::move(failingOps), queue), ::testing::ExitedWithCode(endStatus), "");
        told = split(fileText(dir.path / "messages.txt"), '\n');
        told.pop_back();
    }
};

// Four players of ten bets each: a block of 15 lines each, three to a page,
// so the one race's record of bets takes two pages, with a key for each
// "resume printing" prompt between them.
std::string twoPageRecordKeys(int resumePrompts = 1) {
    std::string bets;
    for (int b = 0; b < 10; ++b) bets += "2\n1\nw\n";
    return "nc  1\n4\na\nb\nc\nd\nv y" + bets + bets + bets + bets + " " + std::string(resumePrompts, ' ') + "     n ";
}

TEST(Printouts, EachOfAWholeCardIsAPdfOfItsPrinterPagesLineForLine) {
    struct Kept {
        std::string name;  // a pattern: a copy in the same minute as another of its kind is numbered
        int pages;
    };
    struct Card {
        const char* what;
        std::string keys;
        std::vector<Kept> printouts;
    };
    const Card cards[] = {
        {"the racing form in two copies and three records of bets",
         printingCardKeys(),
         {{"racing form", 1},
          {"racing form( 2)?", 1},
          {"record of bets", 1},
          {"record of bets( 2)?", 1},
          {"record of bets( [23])?", 1}}},
        {"a record of bets on two pages", twoPageRecordKeys(), {{"record of bets", 2}}},
    };
    for (const Card& c : cards) {
        SCOPED_TRACE(c.what);
        PrintedCard card;
        card.play(c.keys);
        EXPECT_TRUE(card.told.empty());
        // The printer file's pages, each ended by its form feed, in the order the printouts took them.
        const std::vector<Lines> printed = pagesOfPrinterFile(fileText(card.dir.path / "printer.txt"));
        const std::vector<fs::path> pdfs = pdfsIn(card.dir.path / "printouts");
        ASSERT_EQ(pdfs.size(), c.printouts.size());
        std::size_t nextPage = 0;
        for (std::size_t i = 0; i < pdfs.size(); ++i) {
            SCOPED_TRACE(pdfs[i].filename().string());
            const Kept& kept = c.printouts[i];
            EXPECT_TRUE(
                std::regex_match(pdfs[i].filename().string(),
                                 std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}[.][0-9]{2} " + kept.name + "[.]pdf")));
            const PdfText pdf = readPdf(pdfs[i]);
            ASSERT_EQ(pdf.pages, kept.pages);
            ASSERT_EQ(pdf.body.size(), static_cast<std::size_t>(kept.pages));
            const std::string kind = kept.name.substr(0, kept.name.find('('));
            for (int page = 0; page < kept.pages; ++page, ++nextPage) {
                ASSERT_LT(nextPage, printed.size());
                EXPECT_EQ(pdf.body[static_cast<std::size_t>(page)], printed[nextPage]);
                EXPECT_EQ(
                    pdf.footers[static_cast<std::size_t>(page)],
                    "HOOFBEAT " + kind + "   page " + std::to_string(page + 1) + " of " + std::to_string(kept.pages));
            }
        }
        EXPECT_EQ(nextPage, printed.size());  // every page of the printer file is in a PDF
    }
}

}  // namespace
}  // namespace hoofbeat::test

namespace hoofbeat::test {
namespace {

// A copy of the racing form takes 23 printer operations on three races: 22
// lines and its form feed.
struct CutShortCase {
    const char* what;
    int failingOp;
    int endStatus;
    std::size_t linesPrinted;  // of the copy the failure cut short
};

TEST(Printouts, OneThePrinterFailedInIsKeptAsFarAsItGotAndMarked) {
    const CutShortCase cases[] = {
        // The game asks for another copy and plays on.
        {"the second copy", 23 + 7, 0, 6},
        // The program ends with the printer's error; the copy is kept first.
        {"the first copy", 5, 1, 4},
    };
    for (const CutShortCase& c : cases) {
        SCOPED_TRACE(c.what);
        PrintedCard card;
        card.play(printingCardKeys(), {c.failingOp}, "", c.endStatus);
        const std::vector<fs::path> pdfs = pdfsIn(card.dir.path / "printouts");
        const auto cut = std::find_if(pdfs.begin(), pdfs.end(), [](const fs::path& pdf) {
            return pdf.filename().string().ends_with(" racing form (cut short).pdf");
        });
        ASSERT_NE(cut, pdfs.end());
        EXPECT_EQ(
            std::count_if(pdfs.begin(), pdfs.end(),
                          [](const fs::path& pdf) { return pdf.string().find("cut short") != std::string::npos; }),
            1);
        const PdfText pdf = readPdf(*cut);
        ASSERT_EQ(pdf.pages, 1);
        Lines expected = pagesOfPrinterFile(fileText(card.dir.path / "printer.txt"))[0];
        if (c.endStatus == 0) {
            // The whole first copy stands before it in the printer file.
            ASSERT_EQ(readPdf(pdfs[0]).body[0], expected);
        }
        expected.resize(c.linesPrinted);
        expected.push_back(printerFailedMark);
        EXPECT_EQ(pdf.body[0], expected);
        EXPECT_EQ(pdf.footers[0], "HOOFBEAT racing form, cut short by a printer failure   page 1 of 1");
    }
}

}  // namespace
}  // namespace hoofbeat::test

namespace hoofbeat::test {
namespace {

TEST(Printouts, AFailureInTheMiddleOfARecordOfBetsIsMarkedWhereItHappenedAndThePrintoutGoesOn) {
    // The fourth player's third line fails, on the second page (a failure on
    // the first would end the program): the printer's paper stays where it
    // is, and after the resume prompt that player's block is printed again
    // below the lines it had.
    PrintedCard card;
    card.play(twoPageRecordKeys(2), {3 * 15 + 1 + 3});
    const std::vector<fs::path> pdfs = pdfsIn(card.dir.path / "printouts");
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_TRUE(pdfs[0].filename().string().ends_with(" record of bets (cut short).pdf"));
    const std::vector<Lines> printed = pagesOfPrinterFile(fileText(card.dir.path / "printer.txt"));
    ASSERT_EQ(printed.size(), 2u);
    ASSERT_GT(printed[1].size(), 2u);
    Lines marked = printed[1];
    marked.insert(marked.begin() + 2, printerFailedMark);
    const PdfText pdf = readPdf(pdfs[0]);
    ASSERT_EQ(pdf.pages, 2);
    EXPECT_EQ(pdf.body, (std::vector<Lines>{printed[0], marked}));
    EXPECT_EQ(pdf.footers[1], "HOOFBEAT record of bets, cut short by a printer failure   page 2 of 2");
}

// A CUPS server of the test's own, on a socket in its own folder, with one
// queue, "hoofbeat-test", on a file device, stopped so that each job it
// takes stays in its spool folder as it came.
class PrivateCups {
public:
    PrivateCups() {
        const fs::path conf = dir.path / "conf";
        for (const char* folder : {"conf", "spool", "cache", "state", "log", "tmp"})
            fs::create_directory(dir.path / folder);
        socket_ = (dir.path / "cups.sock").string();
        std::ofstream(conf / "cupsd.conf") << "Listen " << socket_ << "\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                                           << "DefaultAuthType None\n<Location />\nOrder allow,deny\nAllow all\n"
                                           << "</Location>\n<Policy default>\n<Limit All>\nOrder deny,allow\n"
                                           << "</Limit>\n</Policy>\n";
        const group* own = getgrgid(getegid());
        std::ofstream files(conf / "cups-files.conf");
        files << "FileDevice Yes\nSystemGroup " << (own != nullptr ? own->gr_name : "root") << '\n';
        for (const auto& [setting, folder] : {std::pair{"ServerRoot", "conf"},
                                              {"RequestRoot", "spool"},
                                              {"CacheDir", "cache"},
                                              {"StateDir", "state"},
                                              {"TempDir", "tmp"}}) {
            files << setting << ' ' << (dir.path / folder).string() << '\n';
        }
        for (const char* log : {"ErrorLog", "AccessLog", "PageLog"})
            files << log << ' ' << (dir.path / "log" / log).string() << '\n';
        files.close();
        daemon_ = fork();
        if (daemon_ == 0) {
            execl(cupsd, cupsd, "-f", "-c", (conf / "cupsd.conf").c_str(), "-s", (conf / "cups-files.conf").c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        setenv("CUPS_SERVER", socket_.c_str(), 1);
        for (int tries = 0; tries < 100 && !running(); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        outputOf({lpadmin, "-p", queue, "-E", "-v", "file:///dev/null", "-m", "raw"});
        outputOf({cupsdisable, queue});
    }
    ~PrivateCups() {
        unsetenv("CUPS_SERVER");
        if (daemon_ > 0) {
            kill(daemon_, SIGTERM);
            waitpid(daemon_, nullptr, 0);
        }
    }
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool running() const { return outputOf({"lpstat", "-r"}) == "scheduler is running\n"; }
    // The documents of the jobs taken, in the order they came.
    std::vector<fs::path> jobs() const {
        std::vector<fs::path> documents;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir.path / "spool")) {
            if (entry.path().filename().string().starts_with("d")) documents.push_back(entry.path());
        }
        std::sort(documents.begin(), documents.end());
        return documents;
    }

    // The server's tools stand in /usr/sbin, which a user's PATH leaves out.
    static constexpr const char* cupsd = "/usr/sbin/cupsd";
    static constexpr const char* lpadmin = "/usr/sbin/lpadmin";
    static constexpr const char* cupsdisable = "/usr/sbin/cupsdisable";
    static constexpr const char* cupsreject = "/usr/sbin/cupsreject";
    static constexpr const char* queue = "hoofbeat-test";
    ScratchDir dir;

private:
    std::string socket_;
    pid_t daemon_ = -1;
};

TEST(Printouts, AQueueOfTheSystemsPrinterGetsEachOneAndAMissingOrRefusingOneIsSaidWhileTheCardPlaysOn) {
    if (!fs::exists(PrivateCups::cupsd)) GTEST_SKIP() << "no cupsd (Debian's cups-daemon)";
    PrivateCups cups;
    ASSERT_TRUE(cups.running());

    PrintedCard card;
    card.play(printingCardKeys(), {}, PrivateCups::queue);
    EXPECT_TRUE(card.told.empty());
    const std::vector<fs::path> pdfs = pdfsIn(card.dir.path / "printouts");
    const std::vector<fs::path> jobs = cups.jobs();
    ASSERT_EQ(pdfs.size(), 5u);
    ASSERT_EQ(jobs.size(), pdfs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i) EXPECT_EQ(fileBytes(jobs[i]), fileBytes(pdfs[i])) << pdfs[i];

    PrintedCard missing;
    missing.play(printingCardKeys(), {}, "no-such-queue");
    EXPECT_EQ(pdfsIn(missing.dir.path / "printouts").size(), 5u);
    ASSERT_EQ(missing.told.size(), 6u);
    EXPECT_EQ(
        missing.told[0],
        "hoofbeat: printer queue \"no-such-queue\": there is no such queue; the printouts are kept in printouts/");
    const std::regex notSent(
        "hoofbeat: printer queue \"no-such-queue\": there is no such queue; the (racing form|record of bets) is "
        "kept in printouts/.*[.]pdf");
    for (std::size_t i = 1; i < missing.told.size(); ++i)
        EXPECT_TRUE(std::regex_match(missing.told[i], notSent)) << missing.told[i];
    EXPECT_EQ(cups.jobs().size(), 5u);

    // A queue that refuses jobs says why, for each printout.
    outputOf({PrivateCups::cupsreject, "-r", "out of paper", PrivateCups::queue});
    PrintedCard refused;
    refused.play(printingCardKeys(), {}, PrivateCups::queue);
    EXPECT_EQ(pdfsIn(refused.dir.path / "printouts").size(), 5u);
    ASSERT_EQ(refused.told.size(), 5u);
    for (const std::string& told : refused.told) {
        EXPECT_TRUE(told.starts_with("hoofbeat: printer queue \"hoofbeat-test\": ")) << told;
        EXPECT_NE(told.find("accepting jobs"), std::string::npos) << told;
    }
    EXPECT_EQ(cups.jobs().size(), 5u);
}

}  // namespace
}  // namespace hoofbeat::test

namespace hoofbeat::test {
namespace {

// The paper a program reads with its locales in locales and its paper
// setting LC_PAPER, in a child of its own: the C library keeps a locale
// path it was given, which the leak check would count.
Paper paperWith(const fs::path& locales, const char* paper) {
    const pid_t child = fork();
    if (child == 0) {
        setenv("LOCPATH", locales.c_str(), 1);
        unsetenv("LC_ALL");
        setenv("LC_PAPER", paper, 1);
        _exit(paperOfLocale() == Paper::Letter ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 1 ? Paper::Letter : Paper::A4;
}

TEST(Printouts, AreOnUSLetterWhereTheLocalesPaperIs216MillimetresWideAndOnA4Elsewhere) {
    // Locales of the test's own, made from the C library's sources.
    ScratchDir dir;
    for (const char* locale : {"en_US", "de_DE"}) {
        outputOf({"localedef", "-i", locale, "-f", "UTF-8", (dir.path / (std::string(locale) + ".UTF-8")).string()});
        if (!fs::exists(dir.path / (std::string(locale) + ".UTF-8") / "LC_PAPER")) {
            GTEST_SKIP() << "localedef cannot make " << locale << " (Debian's locales)";
        }
    }
    const struct {
        const char* paper;
        Paper expected;
    } cases[] = {{"en_US.UTF-8", Paper::Letter}, {"de_DE.UTF-8", Paper::A4}, {"C", Paper::A4}, {"xx_NONE", Paper::A4}};
    for (const auto& c : cases) EXPECT_EQ(paperWith(dir.path, c.paper), c.expected) << c.paper;
}

TEST(Printouts, AreNeverWrittenThroughALinkThatStandsAtTheirName) {
    ScratchDir dir;
    const fs::path folder = dir.path / printoutsFolder;
    fs::create_directory(folder);
    std::ofstream(dir.path / "victim") << "someone's file";
    std::tm finished{};
    finished.tm_year = 2027 - 1900;
    finished.tm_mday = 4;
    fs::create_symlink(dir.path / "victim", folder / "2027-01-04 00.00 racing form.pdf");
    fs::create_symlink(dir.path / "nowhere", folder / "2027-01-04 00.00 racing form 2.pdf");
    std::string problem;
    const std::vector<unsigned char> pdf = {'%', 'P', 'D', 'F'};
    const std::string kept = keepPrintout(folder, {"racing form", {{{"a line"}}}}, pdf, "pdf", finished, problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(fs::path(kept).filename(), "2027-01-04 00.00 racing form 3.pdf");
    EXPECT_EQ(fileText(dir.path / "victim"), "someone's file");
    EXPECT_FALSE(fs::exists(dir.path / "nowhere"));
}

}  // namespace
}  // namespace hoofbeat::test
