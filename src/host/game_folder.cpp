#include "host/game_folder.h"

#include <filesystem>
#include <system_error>

namespace hoofbeat {

void changeToProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.has_parent_path()) return;
    std::filesystem::current_path(program.parent_path(), error);
}

}  // namespace hoofbeat
