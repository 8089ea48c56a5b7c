/*
 * Turns text into a QR code with libqrencode and draws it as terminal lines, each covering two
 * rows of modules.
 */
#include "host/party/qr_code.h"

#include <qrencode.h>

namespace hoofbeat {

namespace {

// The light border a reader needs round the code, in modules.
constexpr int quietZone = 2;

}  // namespace

std::optional<QrCode> qrCodeOf(const std::string& text) {
    QRcode* made = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (made == nullptr) return std::nullopt;
    QrCode code;
    code.size = made->width;
    code.dark.resize(static_cast<std::size_t>(made->width * made->width));
    // libqrencode keeps flags of its own in the other bits of each byte; the lowest one alone says
    // dark.
    for (std::size_t i = 0; i < code.dark.size(); ++i) code.dark[i] = (made->data[i] & 1) != 0;
    QRcode_free(made);
    return code;
}

std::vector<std::string> qrCodeLines(const QrCode& code) {
    std::vector<std::string> lines;
    for (int y = -quietZone; y < code.size + quietZone; y += 2) {
        std::string line;
        for (int x = -quietZone; x < code.size + quietZone; ++x) {
            // Outside the code `at` gives false, so the quiet zone comes out lit. At size 21, the
            // last y is 22 and row 23 is past the border, so it counts as lit.
            const bool topLit = !code.at(x, y), bottomLit = y + 1 >= code.size + quietZone || !code.at(x, y + 1);
            line += topLit ? (bottomLit ? "\u2588" : "\u2580") : (bottomLit ? "\u2584" : " ");
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace hoofbeat
