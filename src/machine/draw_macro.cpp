#include "machine/draw_macro.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace hoofbeat {
namespace {

constexpr std::int64_t kNumberLimit = 1'000'000;          // longer digit runs saturate here
constexpr std::int64_t kCoordinateLimit = 1'000'000'000;  // the current point stays within +-this
constexpr int kScaleUnit = 4;                             // "s4" draws at 1:1
constexpr int kMaxScale = 255;

// The string with its blanks removed, read one byte at a time.
struct MacroReader {
    std::string text;
    std::size_t at = 0;

    bool atEnd() const { return at >= text.size(); }
    char peek() const { return atEnd() ? '\0' : text[at]; }
};

MacroReader makeReader(std::string_view text) {
    MacroReader reader;
    for (const char c : text)
        if (c != ' ' && c != '\t') reader.text.push_back(c);
    return reader;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char lowerCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// An unsigned run of digits; nullopt (nothing read) when there is none.
std::optional<std::int64_t> readNumber(MacroReader& reader) {
    if (!isDigit(reader.peek())) return std::nullopt;
    std::int64_t value = 0;
    while (isDigit(reader.peek())) {
        value = std::min(value * 10 + (reader.peek() - '0'), kNumberLimit);
        ++reader.at;
    }
    return value;
}

struct SignedNumber {
    std::int64_t value;
    bool signWritten;
};

std::optional<SignedNumber> readSignedNumber(MacroReader& reader) {
    const char sign = reader.peek();
    const bool signWritten = sign == '+' || sign == '-';
    if (signWritten) ++reader.at;
    const auto magnitude = readNumber(reader);
    if (!magnitude) return std::nullopt;
    return SignedNumber{sign == '-' ? -*magnitude : *magnitude, signWritten};
}

// A relative distance times scale/4, cut toward zero as integer division does.
std::int64_t scaled(std::int64_t distance, int scale) { return distance * scale / kScaleUnit; }

struct MovePrefixes {
    bool blank = false;          // "b": move without drawing
    bool returnToStart = false;  // "n": draw, then keep the old current point
};

void moveTo(GraphicsScreen& screen, DrawState& state, MovePrefixes prefixes, std::int64_t x, std::int64_t y) {
    const int toX = static_cast<int>(std::clamp(x, -kCoordinateLimit, kCoordinateLimit));
    const int toY = static_cast<int>(std::clamp(y, -kCoordinateLimit, kCoordinateLimit));
    if (!prefixes.blank) drawLine(screen, state.x, state.y, toX, toY);
    if (!prefixes.returnToStart) {
        state.x = toX;
        state.y = toY;
    }
}

// "m" x,y or "m" +-dx,dy; a move missing a number or its comma is dropped.
void runMove(GraphicsScreen& screen, DrawState& state, MovePrefixes prefixes, MacroReader& reader) {
    const auto x = readSignedNumber(reader);
    if (!x || reader.peek() != ',') return;
    ++reader.at;
    const auto y = readSignedNumber(reader);
    if (!y) return;
    if (x->signWritten)
        moveTo(screen, state, prefixes, state.x + scaled(x->value, state.scale),
               state.y + scaled(y->value, state.scale));
    else
        moveTo(screen, state, prefixes, x->value, y->value);
}

struct Direction {
    char letter;
    int dx;
    int dy;
};

constexpr Direction kDirections[] = {
    {'u', 0, -1}, {'d', 0, 1}, {'l', -1, 0}, {'r', 1, 0}, {'e', 1, -1}, {'f', 1, 1}, {'g', -1, 1}, {'h', -1, -1},
};

const Direction* directionOf(char letter) {
    for (const Direction& direction : kDirections)
        if (direction.letter == letter) return &direction;
    return nullptr;
}

}  // namespace

void drawMacro(GraphicsScreen& screen, DrawState& state, std::string_view text) {
    MacroReader reader = makeReader(text);
    MovePrefixes prefixes;
    while (!reader.atEnd()) {
        const char command = lowerCase(reader.peek());
        ++reader.at;
        if (command == 'b') {
            prefixes.blank = true;
        } else if (command == 'n') {
            prefixes.returnToStart = true;
        } else if (command == 's') {
            const auto scale = readNumber(reader);
            if (scale && *scale >= 1 && *scale <= kMaxScale) state.scale = static_cast<int>(*scale);
        } else if (command == 'm') {
            runMove(screen, state, prefixes, reader);
            prefixes = {};
        } else if (const Direction* direction = directionOf(command)) {
            const std::int64_t length = scaled(readNumber(reader).value_or(1), state.scale);
            moveTo(screen, state, prefixes, state.x + direction->dx * length, state.y + direction->dy * length);
            prefixes = {};
        }
        // Anything else (colour, angle, paint, stray bytes) is skipped.
    }
}

}  // namespace hoofbeat
