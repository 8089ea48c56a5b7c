#include "host/files/printer_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "virtual_game.h"

namespace hoofbeat {
namespace {

using test::fileText;

TEST(PrinterFile, LinesAndFormFeedsAreAppendedAndInTheFileAtOnce) {
    test::ScratchDir dir;
    const auto file = dir.path / "printer.txt";
    std::ofstream(file, std::ios::binary) << "an earlier printout\r\n";

    ASSERT_TRUE(appendPrinterLine(file, "  RACE  1"));
    EXPECT_EQ(fileText(file), "an earlier printout\r\n  RACE  1\r\n");
    ASSERT_TRUE(appendPrinterLine(file, ""));
    ASSERT_TRUE(appendFormFeed(file));
    EXPECT_EQ(fileText(file), "an earlier printout\r\n  RACE  1\r\n\r\n\f\r\n");
}

TEST(PrinterFile, ALineThatCannotBeWrittenIsAPrinterFailure) {
    test::ScratchDir dir;
    std::filesystem::create_directory(dir.path / "printer.txt");
    EXPECT_FALSE(appendPrinterLine(dir.path / "printer.txt", "lost"));
    EXPECT_FALSE(appendFormFeed(dir.path / "printer.txt"));
    EXPECT_FALSE(appendPrinterLine(dir.path / "no such folder" / "printer.txt", "lost"));
    // Once the printer is back, printing goes on.
    std::filesystem::remove(dir.path / "printer.txt");
    EXPECT_TRUE(appendPrinterLine(dir.path / "printer.txt", "found"));
    EXPECT_EQ(fileText(dir.path / "printer.txt"), "found\r\n");
}

// A link the player made to a printout elsewhere is printed on; a link to a
// file that is not there is a printer that is not there, and makes nothing.
TEST(PrinterFile, ALinkToAFileIsPrintedOnAndADanglingOneMakesNothing) {
    test::ScratchDir dir;
    const auto file = dir.path / "game" / "printer.txt";
    const auto elsewhere = dir.path / "elsewhere";
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::create_directory(elsewhere);
    std::filesystem::create_symlink(elsewhere / "printout.txt", file);
    EXPECT_FALSE(appendPrinterLine(file, "lost"));
    EXPECT_FALSE(appendFormFeed(file));
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));

    std::ofstream(elsewhere / "printout.txt", std::ios::binary) << "kept\r\n";
    ASSERT_TRUE(appendPrinterLine(file, "  RACE  1"));
    EXPECT_EQ(fileText(elsewhere / "printout.txt"), "kept\r\n  RACE  1\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(file));
}

TEST(PrinterFile, AnythingButARegularFileIsAPrinterFailureAtOnce) {
    test::ScratchDir dir;
    const auto file = dir.path / "printer.txt";
    const std::function<void()> makes[] = {
        [&] { mkfifo(file.c_str(), 0644); },  // nothing reads it: opening it to write would wait for ever
        [&] { std::filesystem::create_symlink("/dev/null", file); },
    };
    for (const auto& make : makes) {
        make();
        EXPECT_FALSE(appendPrinterLine(file, "lost"));
        std::filesystem::remove(file);
    }
    // A FIFO that something reads is no printer either.
    mkfifo(file.c_str(), 0644);
    const int reader = open(file.c_str(), O_RDONLY | O_NONBLOCK);
    EXPECT_FALSE(appendFormFeed(file));
    close(reader);
}

}  // namespace
}  // namespace hoofbeat
