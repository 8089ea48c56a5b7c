#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hoofbeat {

// A QR code of a text: size x size modules, row by row, true for dark.
struct QrCode {
    int size = 0;
    std::vector<bool> dark;
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < size && y < size && dark[static_cast<std::size_t>(y * size + x)];
    }
};

std::optional<QrCode> qrCodeOf(const std::string& text);
// The code as lines of UTF-8 half blocks with its quiet zone, two modules a
// character cell: a block is lit where the code is light, for a terminal's
// light characters on a dark background.
std::vector<std::string> qrCodeLines(const QrCode& code);

}  // namespace hoofbeat
