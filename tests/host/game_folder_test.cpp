#include "host/game_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "virtual_game.h"

namespace hoofbeat {
namespace {

TEST(ProgramFolder, TheGameRunsInTheFolderThatHoldsIt) {
    const std::filesystem::path before = std::filesystem::current_path();
    test::ScratchDir dir;
    std::filesystem::current_path(dir.path);
    changeToProgramFolder();
    const std::filesystem::path now = std::filesystem::current_path();
    std::filesystem::current_path(before);
    EXPECT_EQ(now, std::filesystem::canonical("/proc/self/exe").parent_path());
}

}  // namespace
}  // namespace hoofbeat
