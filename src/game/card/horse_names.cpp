// How the card lines show a horse's name.
#include "game/card/card.h"

namespace hoofbeat {

namespace {

// The first part with its fill blanks and two more: a one-word entry ends
// at its first blank, an entry of two words at the blank after the second.
std::string visibleFirstPart(std::string_view namePart1) {
    std::string padded(namePart1.substr(0, namePart1Width));
    padded.resize(namePart1Width, ' ');
    padded += "  ";
    const std::size_t a = padded.find(' ');
    const std::size_t b = padded.find(' ', a + 1);
    return padded.substr(0, b == a + 1 ? a : b);
}

}  // namespace

std::string firstNameField(std::string_view namePart1) {
    const std::string visible = visibleFirstPart(namePart1);
    return std::string(namePart1Width - visible.size(), ' ') + visible;
}

std::string secondNameField(std::string_view namePart2) {
    std::string field(namePart2.substr(0, namePart2Width));
    field.resize(namePart2Width, ' ');
    return field + "  ";
}

}  // namespace hoofbeat
