#pragma once
// The player's paper. paper_size.cpp is the POSIX form (the locale's paper
// category), paper_size_windows.cpp the Windows one (the regional settings).

namespace hoofbeat {

enum class Paper { A4, Letter };

// US Letter where the player's paper is 216 mm wide (Letter and Legal), A4
// everywhere else.
Paper paperOfLocale();

}  // namespace hoofbeat
