// Writes the game's icon, the horse figure on a black square, for the
// desktop: make_icon FILE.png SIZE draws it at SIZE pixels, make_icon FILE.svg
// as a scalable picture of the figure's own pixels, and make_icon FILE.ico
// SIZE a Windows icon holding the PNG picture.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/graphics/graphics.h"

namespace {

std::uint32_t crc32(const std::vector<std::uint8_t>& bytes, std::size_t from) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i) c = table[(c ^ bytes[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putBig(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// An icon file of one image, which Windows takes as a whole PNG.
std::string icoHolding(const std::string& png, int size) {
    std::vector<std::uint8_t> ico;
    putLittle(ico, 0, 2);
    putLittle(ico, 1, 2);                                                         // an icon
    putLittle(ico, 1, 2);                                                         // of one image
    const std::uint8_t side = size >= 256 ? 0 : static_cast<std::uint8_t>(size);  // 0 stands for 256
    ico.insert(ico.end(), {side, side, 0, 0});
    putLittle(ico, 1, 2);   // colour planes
    putLittle(ico, 32, 2);  // bits a pixel
    putLittle(ico, static_cast<std::uint32_t>(png.size()), 4);
    putLittle(ico, 6 + 16, 4);  // the image follows this one entry
    ico.insert(ico.end(), png.begin(), png.end());
    return {ico.begin(), ico.end()};
}

void chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
    putBig(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    putBig(png, crc32(png, start));
}

// A zlib stream of stored (uncompressed) blocks: an icon is small.
std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out{0x78, 0x01};
    std::size_t at = 0;
    do {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        out.push_back(at + length == raw.size() ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    putBig(out, (b << 16) | a);
    return out;
}

std::string pngPicture(int size) {
    const std::vector<std::uint8_t> lit = hoofbeat::horseIcon(size);
    // One bit a pixel, white on black: the figure has no other colour, and
    // the page's large icons stay small.
    std::vector<std::uint8_t> raw;
    const int rowBytes = (size + 7) / 8;
    for (int y = 0; y < size; ++y) {
        raw.push_back(0);  // no filter
        raw.resize(raw.size() + static_cast<std::size_t>(rowBytes), 0);
        std::uint8_t* row = raw.data() + raw.size() - rowBytes;
        for (int x = 0; x < size; ++x) {
            if (lit[static_cast<std::size_t>(y * size + x)] != 0)
                row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
    }
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBig(header, static_cast<std::uint32_t>(size));
    putBig(header, static_cast<std::uint32_t>(size));
    header.insert(header.end(), {1, 0, 0, 0, 0});  // 1-bit greyscale
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", {});
    return {png.begin(), png.end()};
}

// Each lit run of a figure row is one rectangle, its pixels as tall as the
// monochrome display shows them; a figure pixel's margin on every side, as
// the PNG icons have.
std::string svgPicture() {
    const hoofbeat::GraphicsImage figure = hoofbeat::horseFigure();
    const double across = figure.width, down = figure.height * hoofbeat::monoPixelHeight;
    const double side = std::max(across, down) + 2;
    std::ostringstream path;
    for (int y = 0; y < figure.height; ++y)
        for (int x = 0; x < figure.width;) {
            if (figure.pixels[static_cast<std::size_t>(y * figure.width + x)] == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < figure.width && figure.pixels[static_cast<std::size_t>(y * figure.width + x)] != 0) ++x;
            path << 'M' << start << ' ' << y << 'h' << x - start << "v1h-" << x - start << 'z';
        }
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 " << side << ' '
        << side << "\">\n"
        << "  <title>HOOFBEAT</title>\n"
        << "  <rect width=\"" << side << "\" height=\"" << side << "\" fill=\"#000\"/>\n"
        << "  <g transform=\"translate(" << (side - across) / 2 << ' ' << (side - down) / 2 << ") scale(1 "
        << hoofbeat::monoPixelHeight << ")\">\n"
        << "    <path fill=\"#fff\" shape-rendering=\"crispEdges\" d=\"" << path.str() << "\"/>\n"
        << "  </g>\n"
        << "</svg>\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string file = argc >= 2 ? argv[1] : "";
    const bool scalable = file.size() > 4 && file.substr(file.size() - 4) == ".svg";
    if (argc != (scalable ? 2 : 3)) {
        std::cerr << "usage: make_icon FILE.png SIZE | make_icon FILE.ico SIZE | make_icon FILE.svg\n";
        return 2;
    }
    const int size = scalable ? 0 : std::atoi(argv[2]);
    if (!scalable && (size < 16 || size > 1024)) {
        std::cerr << "make_icon: bad size: " << argv[2] << '\n';
        return 2;
    }
    const std::string picture = scalable                 ? svgPicture()
                                : file.ends_with(".ico") ? icoHolding(pngPicture(size), size)
                                                         : pngPicture(size);
    std::ofstream out(file, std::ios::binary);
    out.write(picture.data(), static_cast<std::streamsize>(picture.size()));
    if (!out) {
        std::cerr << "make_icon: cannot write " << argv[1] << '\n';
        return 1;
    }
}
