// psf2cpp: turns a PSF console font (version 1 or 2, uncompressed) into a C++
// source that defines the glyphs of the 256 characters of code page 437.
//
//   psf2cpp FONT.psf OUTPUT.cpp SYMBOL
//
// The console fonts keep their glyphs in their own order, so every character
// is looked up through the font's Unicode table; a character the font lacks
// gets a blank glyph. The output defines `const hoofbeat::FontGlyphs
// hoofbeat::font_data::SYMBOL` as declared in machine/font.h.

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "machine/code_page_437.h"

namespace {

constexpr int kCharacterCount = 256;

struct PsfFont {
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    std::vector<std::vector<std::uint8_t>> glyphs;  // glyph -> height*bytesPerRow bytes
    std::map<char32_t, int> glyphOfCodePoint;       // first glyph listed for a code point
};

std::uint32_t readLe(const std::vector<std::uint8_t>& data, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | data[at + static_cast<std::size_t>(i)];
    return value;
}

void noteCodePoint(PsfFont& font, char32_t codePoint, int glyph) {
    font.glyphOfCodePoint.emplace(codePoint, glyph);  // keeps the first mapping
}

// Version 1: per glyph a list of 16-bit code points ending in 0xFFFF; after
// 0xFFFE come combining sequences, which a single character never needs.
bool readPsf1Table(const std::vector<std::uint8_t>& data, std::size_t at, int glyphCount, PsfFont& font) {
    for (int glyph = 0; glyph < glyphCount; ++glyph) {
        bool inSequences = false;
        for (;;) {
            if (at + 2 > data.size()) return false;
            const auto value = readLe(data, at, 2);
            at += 2;
            if (value == 0xFFFF) break;
            if (value == 0xFFFE)
                inSequences = true;
            else if (!inSequences)
                noteCodePoint(font, value, glyph);
        }
    }
    return true;
}

// Decodes one UTF-8 character at data[at]; nullopt when the bytes are not one.
std::optional<char32_t> decodeUtf8(const std::vector<std::uint8_t>& data, std::size_t& at) {
    const std::uint8_t lead = data[at];
    int extra = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07u;
    } else
        return std::nullopt;
    if (at + 1 + static_cast<std::size_t>(extra) > data.size()) return std::nullopt;
    for (int i = 1; i <= extra; ++i) {
        const std::uint8_t next = data[at + static_cast<std::size_t>(i)];
        if ((next & 0xC0) != 0x80) return std::nullopt;
        value = (value << 6) | (next & 0x3Fu);
    }
    at += 1 + static_cast<std::size_t>(extra);
    return value;
}

// Version 2: per glyph UTF-8 code points ending in 0xFF; 0xFE starts sequences.
bool readPsf2Table(const std::vector<std::uint8_t>& data, std::size_t at, int glyphCount, PsfFont& font) {
    for (int glyph = 0; glyph < glyphCount; ++glyph) {
        bool inSequences = false;
        for (;;) {
            if (at >= data.size()) return false;
            if (data[at] == 0xFF) {
                ++at;
                break;
            }
            if (data[at] == 0xFE) {
                inSequences = true;
                ++at;
                continue;
            }
            const auto codePoint = decodeUtf8(data, at);
            if (!codePoint) return false;
            if (!inSequences) noteCodePoint(font, *codePoint, glyph);
        }
    }
    return true;
}

bool readGlyphs(const std::vector<std::uint8_t>& data, std::size_t at, int glyphCount, std::size_t glyphBytes,
                PsfFont& font) {
    if (glyphCount <= 0 || glyphBytes == 0) return false;
    if (glyphBytes * static_cast<std::size_t>(glyphCount) > data.size() - at) return false;
    for (int glyph = 0; glyph < glyphCount; ++glyph) {
        const auto begin =
            data.begin() + static_cast<std::ptrdiff_t>(at + glyphBytes * static_cast<std::size_t>(glyph));
        font.glyphs.emplace_back(begin, begin + static_cast<std::ptrdiff_t>(glyphBytes));
    }
    return true;
}

std::optional<PsfFont> parsePsf1(const std::vector<std::uint8_t>& data, std::string& error) {
    constexpr std::size_t kHeaderSize = 4;
    constexpr std::uint8_t kMode512 = 0x01, kModeHasTable = 0x02, kModeSequences = 0x04;
    if (data.size() < kHeaderSize) {
        error = "truncated header";
        return std::nullopt;
    }
    PsfFont font;
    const std::uint8_t mode = data[2];
    font.width = 8;
    font.height = data[3];
    font.bytesPerRow = 1;
    const int glyphCount = (mode & kMode512) ? 512 : 256;
    if (!readGlyphs(data, kHeaderSize, glyphCount, static_cast<std::size_t>(font.height), font)) {
        error = "truncated glyph data";
        return std::nullopt;
    }
    if (!(mode & (kModeHasTable | kModeSequences))) {
        error = "the font has no Unicode table";
        return std::nullopt;
    }
    const std::size_t tableStart =
        kHeaderSize + static_cast<std::size_t>(glyphCount) * static_cast<std::size_t>(font.height);
    if (!readPsf1Table(data, tableStart, glyphCount, font)) {
        error = "truncated Unicode table";
        return std::nullopt;
    }
    return font;
}

std::optional<PsfFont> parsePsf2(const std::vector<std::uint8_t>& data, std::string& error) {
    constexpr std::size_t kMinimumHeader = 32;
    constexpr std::uint32_t kFlagHasTable = 0x01;
    constexpr std::uint32_t kMaxSide = 256;  // far beyond any console font
    constexpr std::uint32_t kMaxGlyphs = 65536;
    if (data.size() < kMinimumHeader) {
        error = "truncated header";
        return std::nullopt;
    }
    const std::uint32_t headerSize = readLe(data, 8, 4);
    const std::uint32_t flags = readLe(data, 12, 4);
    const std::uint32_t glyphCount = readLe(data, 16, 4);
    const std::uint32_t glyphBytes = readLe(data, 20, 4);
    const std::uint32_t height = readLe(data, 24, 4);
    const std::uint32_t width = readLe(data, 28, 4);
    if (headerSize < kMinimumHeader || headerSize > data.size() || width == 0 || width > kMaxSide || height == 0 ||
        height > kMaxSide || glyphCount > kMaxGlyphs || glyphBytes != height * ((width + 7) / 8)) {
        error = "inconsistent header";
        return std::nullopt;
    }
    PsfFont font;
    font.width = static_cast<int>(width);
    font.height = static_cast<int>(height);
    font.bytesPerRow = static_cast<int>((width + 7) / 8);
    if (!readGlyphs(data, headerSize, static_cast<int>(glyphCount), glyphBytes, font)) {
        error = "truncated glyph data";
        return std::nullopt;
    }
    if (!(flags & kFlagHasTable)) {
        error = "the font has no Unicode table";
        return std::nullopt;
    }
    const std::size_t tableStart = headerSize + static_cast<std::size_t>(glyphCount) * glyphBytes;
    if (!readPsf2Table(data, tableStart, static_cast<int>(glyphCount), font)) {
        error = "truncated or malformed Unicode table";
        return std::nullopt;
    }
    return font;
}

std::optional<PsfFont> parsePsf(const std::vector<std::uint8_t>& data, std::string& error) {
    if (data.size() >= 2 && data[0] == 0x36 && data[1] == 0x04) return parsePsf1(data, error);
    if (data.size() >= 4 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A && data[3] == 0x86)
        return parsePsf2(data, error);
    error = "not a PSF font";
    return std::nullopt;
}

bool isValidIdentifier(const std::string& name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    for (const char c : name) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '_') return false;
    }
    return true;
}

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The glyph of every code page 437 character; nullopt where the font has none.
std::vector<std::optional<int>> glyphsInCp437Order(const PsfFont& font) {
    std::vector<std::optional<int>> glyphs;
    for (const char32_t codePoint : hoofbeat::codePage437) {
        const auto found = font.glyphOfCodePoint.find(codePoint);
        glyphs.push_back(found == font.glyphOfCodePoint.end() ? std::nullopt : std::optional<int>(found->second));
    }
    return glyphs;
}

std::string hexByte(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

std::string generateSource(const PsfFont& font, const std::string& symbol, const std::string& fontName) {
    const auto glyphs = glyphsInCp437Order(font);
    std::ostringstream out;
    out << "// Generated by psf2cpp from " << fontName << "; do not edit.\n"
        << "// Code page 437 order, " << font.height << " rows a glyph, most significant bit leftmost.\n";
    std::string blank;
    for (int ch = 0; ch < kCharacterCount; ++ch)
        if (!glyphs[static_cast<std::size_t>(ch)]) blank.append(" ").append(hexByte(ch));
    if (!blank.empty()) out << "// Not in the font, left blank:" << blank << "\n";
    out << "#include \"machine/font.h\"\n\n"
        << "namespace hoofbeat::font_data {\n"
        << "namespace {\n"
        << "constexpr std::uint8_t kRows[" << kCharacterCount * font.height << "] = {\n";
    for (int ch = 0; ch < kCharacterCount; ++ch) {
        const auto& glyph = glyphs[static_cast<std::size_t>(ch)];
        out << "   ";
        for (int row = 0; row < font.height; ++row) {
            // Only the first byte of a row: the glyphs are at most 8 pixels wide.
            const int value =
                glyph ? font.glyphs[static_cast<std::size_t>(*glyph)][static_cast<std::size_t>(row * font.bytesPerRow)]
                      : 0;
            out << " 0x" << hexByte(value) << ",";
        }
        out << "  // " << hexByte(ch) << "\n";
    }
    out << "};\n"
        << "}  // namespace\n\n"
        << "extern const FontGlyphs " << symbol << ";\n"
        << "const FontGlyphs " << symbol << "{" << font.width << ", " << font.height << ", kRows};\n"
        << "}  // namespace hoofbeat::font_data\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: psf2cpp FONT.psf OUTPUT.cpp SYMBOL\n");
        return 2;
    }
    const std::string inputPath = argv[1];
    const std::string outputPath = argv[2];
    const std::string symbol = argv[3];
    if (!isValidIdentifier(symbol)) {
        std::fprintf(stderr, "psf2cpp: '%s' is not a C++ identifier\n", symbol.c_str());
        return 2;
    }
    std::ifstream input(inputPath, std::ios::binary);
    if (!input) {
        std::fprintf(stderr, "psf2cpp: cannot open %s\n", inputPath.c_str());
        return 1;
    }
    const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    std::string error;
    const auto font = parsePsf(data, error);
    if (!font) {
        std::fprintf(stderr, "psf2cpp: %s: %s\n", inputPath.c_str(), error.c_str());
        return 1;
    }
    if (font->width > 8) {
        std::fprintf(stderr, "psf2cpp: %s: glyphs are %d pixels wide, at most 8 are supported\n", inputPath.c_str(),
                     font->width);
        return 1;
    }
    const std::string source = generateSource(*font, symbol, baseName(inputPath));
    std::ofstream output(outputPath, std::ios::binary | std::ios::trunc);
    output << source;
    output.close();
    if (!output) {
        std::fprintf(stderr, "psf2cpp: cannot write %s\n", outputPath.c_str());
        return 1;
    }
    return 0;
}
