// The game folder and its files on Windows: %LOCALAPPDATA%\HOOFBEAT for an
// installed game, and folders whose names are not ASCII.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>

#include "host/files/game_folder.h"
#include "host/files/system_folders.h"
#include "host/journal/data_files.h"
#include "machine/safe_files.h"
#include "virtual_game.h"

namespace hoofbeat {
namespace {

// The game's paths are UTF-8 strings.
std::string utf8Of(const std::filesystem::path& path) {
    // In C++20 u8string() holds char8_t, which std::string does not take directly, so the bytes
    // are copied over one by one. path.string() would go through the system's code page instead.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

TEST(GameFolder, BesideTheProgramUnlessItIsInstalledThenInLocalAppData) {
    test::ScratchDir dir;
    const std::filesystem::path build = dir.path / "build";
    const std::filesystem::path bin = dir.path / "HOOFBEAT" / "bin";
    std::filesystem::create_directories(build);
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(dir.path / "HOOFBEAT" / "share" / "applications");
    // Seen from HOOFBEAT\bin this is ..\share\applications\hoofbeat.desktop; build has no such
    // file beside it.
    std::ofstream(dir.path / "HOOFBEAT" / "share" / "applications" / "hoofbeat.desktop") << "[Desktop Entry]\n";
    struct Case {
        std::filesystem::path program;
        const wchar_t* localAppData;
        std::filesystem::path folder;
    };
    // The folders are wide strings, so the one with an umlaut reaches the path without passing
    // through a code page. An unset or relative LOCALAPPDATA gives an installed game no folder at
    // all, while a game run from build never needs one.
    const Case cases[] = {
        {build, L"C:\\Users\\Ann\\AppData\\Local", build},
        {build, nullptr, build},
        {bin, L"C:\\Users\\Ann\\AppData\\Local", L"C:\\Users\\Ann\\AppData\\Local\\HOOFBEAT"},
        {bin, L"C:\\Users\\J\u00f6rg\\AppData\\Local", L"C:\\Users\\J\u00f6rg\\AppData\\Local\\HOOFBEAT"},
        {bin, L"AppData\\Local", ""},  // not a usable folder
        {bin, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.string());
        const Environment environment = [&c](const char* name) {
            return std::string_view(name) == "LOCALAPPDATA" && c.localAppData != nullptr
                       ? std::filesystem::path(c.localAppData)
                       : std::filesystem::path();
        };
        EXPECT_EQ(gameFolderFor(c.program, playersFolder(environment)), c.folder);
    }
}

TEST(GameFolder, TheGameRunsInTheFolderThatHoldsItWhenNotInstalled) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::error_code error;
    // A failure is reported through error, and the test ends there, since the later comparison
    // needs a real program path.
    const std::filesystem::path program = runningProgram(error);
    ASSERT_FALSE(error) << error.message();
    // Makes sure the path names this test program before its parent is used as the expected
    // folder.
    EXPECT_EQ(program.filename(), "hoofbeat_portable_tests.exe");
    EXPECT_EQ(changeToGameFolder(), "");
    const std::filesystem::path now = std::filesystem::current_path();
    // Put back before the comparison, so a mismatch does not leave later tests in another folder.
    std::filesystem::current_path(before);
    EXPECT_EQ(now, program.parent_path());
}

// The player's folder is named by the user's own name, which may be any
// letters: the game's files there are made, replaced and read all the same.
TEST(GameFolder, FilesInAFolderWithLettersBeyondAsciiAreKeptAndRead) {
    test::ScratchDir dir;
    // Western, Polish and Japanese letters stand together in one name, so that a conversion
    // through a legacy code page would be likely to lose some of them.
    const std::filesystem::path folder = dir.path / L"J\u00f6rg \u0141\u00f3d\u017a \u65e5\u672c";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "players.dat";
    const std::string path = utf8Of(file);
    const unsigned char first[] = {'o', 'l', 'd', '\n'};
    // CR LF and a zero byte show that the file is handled as bytes: neither line ends nor a zero
    // may change or shorten it.
    const unsigned char second[] = {'n', 'e', 'w', '\r', '\n', 0};
    // The first call makes the file and the second replaces it, so both ways are taken under this
    // folder name.
    ASSERT_EQ(replaceFileWhole(path, first), "");
    ASSERT_EQ(replaceFileWhole(path, second), "");
    std::string problem;
    // The length 6 takes in the literal's own closing zero, which stands for the last byte of
    // second.
    EXPECT_EQ(wholeRegularFile(path, problem), std::string("new\r\n", 6)) << problem;
    EXPECT_EQ(test::fileText(file), std::string("new\r\n", 6));
    const std::string folderName = utf8Of(folder);
    EXPECT_EQ(checkFolderWritable(folderName + "\\", 100), "");
    removeLeftoverTempFiles(folderName + "\\");
    // Neither the two replacements nor the check for writing may leave a file of their own behind.
    EXPECT_EQ(test::filesIn(folder), std::vector<std::string>{"players.dat"});
    EXPECT_EQ(notRegularReason(folderName), "is a folder, not a file");
}

}  // namespace
}  // namespace hoofbeat
