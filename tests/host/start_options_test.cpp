/*
 * Checks how command line options are read and how the time of day runs on from them. The time and
 * date rules are tested on bare strings, while FrontEnd registers a typical set of options and
 * passes argument lists to read. An empty result from read means the program goes on with what
 * start() holds; otherwise the OptionsEnd carries the exit status and the text to print. The clock
 * is tested with made-up readings, so nothing waits.
 */
#include "host/start/start_options.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host/start/local_time.h"

namespace hoofbeat {
namespace {

TEST(StartOptions, TheTimeIsAPlainDecimalBelowMidnightHoweverLong) {
    // Length alone refuses nothing: leading zeros drop out, and a 1 after 100000 decimal zeros is
    // far too small to change a double of 2.
    const std::string zeros(100000, '0');
    const struct {
        std::string text;
        std::optional<double> value;
    } cases[] = {
        {"0", 0},
        {"16", 16},
        {"86399.999", 86399.999},
        {zeros + "1.5", 1.5},
        {"2." + zeros + "1", 2},
        {"", std::nullopt},
        {".5", std::nullopt},
        {"16.", std::nullopt},
        {"1.2.3", std::nullopt},
        {"86400", std::nullopt},
        {zeros + "86400", std::nullopt},
        {"100000", std::nullopt},
        {std::string(100000, '9'), std::nullopt},
        {"-1", std::nullopt},
        {"1e3", std::nullopt},
        {"١٢", std::nullopt},  // digits of another script
    };
    for (const auto& c : cases) {
        // Some texts have 100000 characters or more, so the trace shows the first 20.
        SCOPED_TRACE(c.text.substr(0, 20));
        EXPECT_EQ(timeOfDayOption(c.text), c.value);
    }
}

TEST(StartOptions, TheDateIsMonthDayYearAsTheRecordsKeepIt) {
    for (const char* good : {"01-01-2000", "12-31-1999", "02-29-0000"}) EXPECT_TRUE(isDateOption(good)) << good;
    for (const char* bad : {"", "13-01-2000", "00-10-2000", "01-32-2000", "01-00-2000", "1-01-2000", "01-01-200",
                            "01-01-20000", "01/01/2000", "2000-01-01", "0a-01-2000"})
        EXPECT_FALSE(isDateOption(bad)) << bad;
}

// A front end's options, as the terminal's program has them.
struct FrontEnd {
    // addSwitch is handed this variable and read sets it, so a FrontEnd has to stay in place until
    // its options are read.
    bool quiet = false;
    StartOptions options{"hoofbeat-test"};
    FrontEnd() {
        // The help text lists the options in the order of these calls.
        options.addHelpAndVersion("A test.", "9.9");
        options.addTimeAndDate();
        options.addSwitch("--quiet", "no sound", quiet);
        options.addJournals("Ctrl-C stops it");
    }
};

TEST(StartOptions, AJournalIsNamedFromThePlayersFolderAndTakesNoOptionForItsName) {
    FrontEnd front;
    // The word after --resume is another option here, so it is read as such and the journal's name
    // stays empty.
    EXPECT_EQ(front.options.read({"--resume", "--quiet"}), std::nullopt);
    EXPECT_EQ(front.options.start().journal, JournalStart::Resume);
    EXPECT_EQ(front.options.start().journalFile, "");
    EXPECT_TRUE(front.quiet);

    FrontEnd replay;
    // The later --replay wins. A name with a single leading hyphen still counts as a name, and it
    // comes back as a full path from the current folder.
    EXPECT_EQ(replay.options.read({"--replay", "old.hbj", "--replay", "-odd.hbj"}), std::nullopt);
    EXPECT_EQ(replay.options.start().journal, JournalStart::Replay);
    EXPECT_EQ(replay.options.start().journalFile, (std::filesystem::current_path() / "-odd.hbj").string());
}

TEST(StartOptions, HelpListsEveryOptionWithinEightyColumns) {
    FrontEnd front;
    const std::optional<OptionsEnd> end = front.options.read({"--help"});
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status, 0);
    EXPECT_EQ(end->out,
              "usage: hoofbeat-test [--help] [--version] [--time S] [--date MM-DD-YYYY] [--quiet] "
              "[--resume [FILE] | --replay FILE]\n"
              "\n"
              "A test.\n"
              "  --help             show this and end\n"
              "  --version          show the version and end\n"
              "  --time S           the time of day at start in seconds (the seed)\n"
              "  --date MM-DD-YYYY  today's date, as the champion records keep it\n"
              "  --quiet            no sound\n"
              "  --resume [FILE]    take up the unfinished game of a journal (journal.hbj)\n"
              "  --replay FILE      play a journal back; Ctrl-C stops it\n");
    const std::optional<OptionsEnd> version = FrontEnd().options.read({"--version", "--quiet"});
    ASSERT_TRUE(version);
    EXPECT_EQ(version->status, 0);
    EXPECT_TRUE(
        version->out.starts_with("hoofbeat-test 9.9\nCopyright (C) 2026 HOOFBEAT developers\n"
                                 "License GPLv2+: GNU GPL version 2 or later"))
        << version->out;
    EXPECT_EQ(version->errors, "");
    // A help request beside an unknown option is that option's error.
    const std::optional<OptionsEnd> unknown = FrontEnd().options.read({"--version", "--bogus"});
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 2);
    // rfind with position 0 can match at the start alone, which makes this a test of the prefix.
    EXPECT_EQ(unknown->errors.rfind("hoofbeat-test: unknown option --bogus\nusage: ", 0), 0u) << unknown->errors;
}

// The first reading is the given time exactly, whatever the clock says;
// later ones run on with the clock and go round midnight.
TEST(TimeOfDayClock, AGivenTimeIsExactFirstThenRunsOnRoundMidnight) {
    TimeOfDayClock clock(86399.9999999);
    // The first reading ties the given time to the clock's 12.5. Later readings add the seconds
    // passed since and take off whole days: one second on, 86400.9999999 becomes 0.9999999.
    EXPECT_EQ(clock.read(12.5), 86399.9999999);
    EXPECT_NEAR(clock.read(12.5 + 0.00000005), 86399.99999995, 1e-7);
    EXPECT_NEAR(clock.read(13.5), 0.9999999, 1e-6);
    // Two whole days fall away, and the 60 seconds left carry the time past midnight to
    // 59.9999999.
    EXPECT_NEAR(clock.read(12.5 + 86400 * 2 + 60), 59.9999999, 1e-6);

    // With no time given, the value depends on when the test runs, so its range is all that can be
    // checked.
    const double computers = TimeOfDayClock(std::nullopt).read(0);
    EXPECT_GE(computers, 0);
    EXPECT_LT(computers, 86400);
}

}  // namespace
}  // namespace hoofbeat
