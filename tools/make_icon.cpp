// Writes the game's icon for the desktop, the white horse figure in a dark
// outline on a transparent square: make_icon FILE.png SIZE draws it at SIZE
// pixels, make_icon FILE.svg as a scalable picture of the figure's own
// pixels, and make_icon FILE.ico a Windows icon holding it at the sizes
// Windows shows.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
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

// The sizes Windows draws an icon at: lists, the title bar, the desktop and
// large tiles. Each is drawn for its size rather than shrunk by Windows.
constexpr int icoSizes[] = {16, 32, 48, 256};

// An icon file of one image a size, each a whole PNG, as Windows takes them.
std::string icoHolding(const std::vector<std::pair<int, std::string>>& pngs) {
    std::vector<std::uint8_t> ico;
    putLittle(ico, 0, 2);
    putLittle(ico, 1, 2);  // an icon
    putLittle(ico, static_cast<std::uint32_t>(pngs.size()), 2);
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * pngs.size());  // the images follow the entries
    for (const auto& [size, png] : pngs) {
        const std::uint8_t side = size >= 256 ? 0 : static_cast<std::uint8_t>(size);  // 0 stands for 256
        ico.insert(ico.end(), {side, side, 0, 0});
        putLittle(ico, 1, 2);   // colour planes
        putLittle(ico, 32, 2);  // bits a pixel
        putLittle(ico, static_cast<std::uint32_t>(png.size()), 4);
        putLittle(ico, offset, 4);
        offset += static_cast<std::uint32_t>(png.size());
    }
    for (const auto& entry : pngs) ico.insert(ico.end(), entry.second.begin(), entry.second.end());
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
    const std::vector<hoofbeat::IconPixel> icon = hoofbeat::outlinedHorseIcon(size);
    // Two bits a pixel from a palette of three, clear, black and white: the
    // icon has no other colour, and the large icons stay small.
    std::vector<std::uint8_t> raw;
    const int rowBytes = (2 * size + 7) / 8;
    for (int y = 0; y < size; ++y) {
        raw.push_back(0);  // no filter
        raw.resize(raw.size() + static_cast<std::size_t>(rowBytes), 0);
        std::uint8_t* row = raw.data() + raw.size() - rowBytes;
        for (int x = 0; x < size; ++x) {
            const auto index = static_cast<std::uint8_t>(icon[static_cast<std::size_t>(y * size + x)]);
            row[x / 4] |= static_cast<std::uint8_t>(index << (6 - 2 * (x % 4)));
        }
    }
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBig(header, static_cast<std::uint32_t>(size));
    putBig(header, static_cast<std::uint32_t>(size));
    header.insert(header.end(), {2, 3, 0, 0, 0});  // 2-bit, palette
    chunk(png, "IHDR", header);
    // In the order of IconPixel: clear (black, transparent), the outline, the figure.
    chunk(png, "PLTE", {0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF});
    chunk(png, "tRNS", {0});  // only the first is transparent
    chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", {});
    return {png.begin(), png.end()};
}

// Each lit run of a figure row is one rectangle, its pixels as tall as the
// monochrome display shows them, over the same rectangle grown by the
// outline's width; a figure pixel's margin and the outline on every side,
// in the PNG icons' proportions.
std::string svgPicture() {
    const hoofbeat::GraphicsImage figure = hoofbeat::horseFigure();
    const double across = figure.width, down = figure.height * hoofbeat::monoPixelHeight;
    const double outlineShare = hoofbeat::iconOutlineWidth(256) / 256.0;
    const double side = (std::max(across, down) + 2) / (1 - 2 * outlineShare);
    const double grownAcross = outlineShare * side, grownDown = grownAcross / hoofbeat::monoPixelHeight;
    std::ostringstream path, outline;
    for (int y = 0; y < figure.height; ++y)
        for (int x = 0; x < figure.width;) {
            if (figure.pixels[static_cast<std::size_t>(y * figure.width + x)] == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < figure.width && figure.pixels[static_cast<std::size_t>(y * figure.width + x)] != 0) ++x;
            path << 'M' << start << ' ' << y << 'h' << x - start << "v1h-" << x - start << 'z';
            outline << 'M' << start - grownAcross << ' ' << y - grownDown << 'h' << x - start + 2 * grownAcross << 'v'
                    << 1 + 2 * grownDown << 'h' << -(x - start + 2 * grownAcross) << 'z';
        }
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 " << side << ' '
        << side << "\">\n"
        << "  <title>HOOFBEAT</title>\n"
        << "  <g transform=\"translate(" << (side - across) / 2 << ' ' << (side - down) / 2 << ") scale(1 "
        << hoofbeat::monoPixelHeight << ")\">\n"
        << "    <path fill=\"#000\" shape-rendering=\"crispEdges\" d=\"" << outline.str() << "\"/>\n"
        << "    <path fill=\"#fff\" shape-rendering=\"crispEdges\" d=\"" << path.str() << "\"/>\n"
        << "  </g>\n"
        << "</svg>\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string file = argc >= 2 ? argv[1] : "";
    const bool scalable = file.ends_with(".svg"), windows = file.ends_with(".ico");
    if (argc != (scalable || windows ? 2 : 3)) {
        std::cerr << "usage: make_icon FILE.png SIZE | make_icon FILE.ico | make_icon FILE.svg\n";
        return 2;
    }
    const int size = scalable || windows ? 0 : std::atoi(argv[2]);
    if (!scalable && !windows && (size < 16 || size > 1024)) {
        std::cerr << "make_icon: bad size: " << argv[2] << '\n';
        return 2;
    }
    std::vector<std::pair<int, std::string>> pngs;
    if (windows)
        for (int each : icoSizes) pngs.emplace_back(each, pngPicture(each));
    const std::string picture = scalable ? svgPicture() : windows ? icoHolding(pngs) : pngPicture(size);
    std::ofstream out(file, std::ios::binary);
    out.write(picture.data(), static_cast<std::streamsize>(picture.size()));
    if (!out) {
        std::cerr << "make_icon: cannot write " << argv[1] << '\n';
        return 1;
    }
}
