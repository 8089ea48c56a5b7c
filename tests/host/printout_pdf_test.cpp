// The printouts' PDFs as libharu writes them on every system (the Windows
// build's without compression): a sheet for each page, more where a page
// runs past its paper, on A4 or Letter; and their names in printouts/.
#include "host/paper/printout_pdf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "host/printouts/printout_files.h"
#include "virtual_game.h"

namespace hoofbeat::test {
namespace {

std::vector<std::string> lines(int count) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) out.push_back("line " + std::to_string(i));
    return out;
}

TEST(PrintoutPdf, HasASheetForEachPageAndMoreWhereAPageRunsPastItsPaper) {
    struct Case {
        Paper paper;
        int linesOnLongPage;
        // Counts the whole printout, so it includes the one sheet of the three-line first page.
        int sheets;
        const char* mediaBox;
    };
    const Case cases[] = {
        {Paper::A4, 62, 2, "/MediaBox [ 0 0 595.276 841.89001 ]"},  // 62 lines fill an A4 sheet
        {Paper::A4, 63, 3, "/MediaBox [ 0 0 595.276 841.89001 ]"},
        {Paper::Letter, 58, 2, "/MediaBox [ 0 0 612 792 ]"},  // and 58 a Letter one
        {Paper::Letter, 59, 3, "/MediaBox [ 0 0 612 792 ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.linesOnLongPage);
        const Printout printout{"record of bets", {{lines(3)}, {lines(c.linesOnLongPage)}}};
        std::string problem;
        const std::vector<unsigned char> pdf = printoutPdf(printout, c.paper, problem);
        ASSERT_EQ(problem, "");
        const std::string text(pdf.begin(), pdf.end());
        EXPECT_TRUE(text.starts_with("%PDF-"));
        // The line end after the number keeps a count of 2 from matching 20 or more.
        EXPECT_NE(text.find("/Count " + std::to_string(c.sheets) + "\n"), std::string::npos);
        // The pattern stops at the line end, so each sheet's box is one match and the matches can
        // be counted against the sheets.
        const std::regex mediaBox("/MediaBox [^\n]*");
        const auto boxes =
            std::distance(std::sregex_iterator(text.begin(), text.end(), mediaBox), std::sregex_iterator());
        EXPECT_EQ(boxes, c.sheets);
        EXPECT_NE(text.find(c.mediaBox), std::string::npos);
        EXPECT_NE(text.find("/Title (HOOFBEAT record of bets)"), std::string::npos);
        // The last sheet holds what the full ones before it leave over: 63 lines on A4 give 63 -
        // 62 * (3 - 2) = 1, and 62 lines give 62 - 62 * 0 = 62.
        EXPECT_EQ(sheetsOf(printout, linesPerSheet(c.paper)).back().lines.size(),
                  static_cast<std::size_t>(c.linesOnLongPage - linesPerSheet(c.paper) * (c.sheets - 2)));
    }
}

TEST(PrintoutPdf, IsKeptUnderTheFirstNameFreeAndNeverOverAFileThatStandsThere) {
    ScratchDir dir;
    const std::filesystem::path folder = dir.path / printoutsFolder;
    std::tm finished{};
    // std::tm counts years from 1900 and months from 0, so this is 4 January 2027, 14:05.
    finished.tm_year = 2027 - 1900;
    finished.tm_mon = 0;
    finished.tm_mday = 4;
    finished.tm_hour = 14;
    finished.tm_min = 5;
    const std::vector<unsigned char> pdf = {'%', 'P', 'D', 'F'};
    const Printout form{"racing form", {{{"a line"}}}};
    const Printout cut{"racing form", {{{"a line"}, true}}};
    std::filesystem::create_directory(folder);
    // Takes the number 2 beforehand, so the second racing form must skip to 3. The temporary
    // stream closes at the end of the statement, so the text is on disk before anything is kept.
    std::ofstream(folder / "2027-01-04 14.05 racing form 2.pdf") << "the player's own";
    std::string problem;
    // A braced list is evaluated left to right, so the names come in the order of the calls.
    const std::vector<std::string> kept = {keepPrintout(folder, form, pdf, "pdf", finished, problem),
                                           keepPrintout(folder, form, pdf, "pdf", finished, problem),
                                           keepPrintout(folder, cut, pdf, "pdf", finished, problem)};
    EXPECT_EQ(problem, "");
    const std::vector<std::string> names = {"2027-01-04 14.05 racing form.pdf", "2027-01-04 14.05 racing form 3.pdf",
                                            "2027-01-04 14.05 racing form (cut short).pdf"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(std::filesystem::path(kept[i]).filename().string(), names[i]);
        EXPECT_EQ(fileText(folder / names[i]), "%PDF");
    }
    EXPECT_EQ(fileText(folder / "2027-01-04 14.05 racing form 2.pdf"), "the player's own");

    // A file where the folder should be: nothing is kept, and the reason is said.
    std::ofstream(dir.path / "taken") << "a file";
    // The empty name returned is the sign of failure; problem was still empty before this call, so
    // its text comes from here.
    EXPECT_EQ(keepPrintout(dir.path / "taken", form, pdf, "pdf", finished, problem), "");
    EXPECT_NE(problem.find("taken"), std::string::npos);
}

}  // namespace
}  // namespace hoofbeat::test
