#include "backends/term/term_keys.h"

#include "host/start/key_decoding.h"

namespace hoofbeat {

namespace {

constexpr unsigned char escapeByte = 0x1b;
constexpr unsigned char ctrlC = 0x03;
constexpr char enterKey = static_cast<char>(enterKeyCode);
constexpr char backspaceKey = static_cast<char>(backspaceKeyCode);
constexpr char escapeKey = static_cast<char>(escapeKeyCode);
constexpr char noCharacter = static_cast<char>(keyWithoutCharacter);
// A bracketed paste's marks: ESC [ 200 ~ before the text, ESC [ 201 ~ after.
constexpr std::string_view pasteBegins = "200";
constexpr std::string_view pasteEnds = "201";

// Bytes at the end of text that begin a UTF-8 character still to be completed.
std::size_t unfinishedTail(const std::string& text) {
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xc0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

}  // namespace

void TermKeyReader::endText(TermKeys& out, bool atEnd) {
    const std::size_t keep = atEnd ? unfinishedTail(text_) : 0;
    out.keys += latin1Keys(std::string_view(text_).substr(0, text_.size() - keep));
    text_.erase(0, text_.size() - keep);
}

TermKeys TermKeyReader::read(std::string_view bytes) {
    TermKeys out;
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        const bool afterCarriageReturn = lastWasCarriageReturn_;
        lastWasCarriageReturn_ = false;
        if (state_ == State::Escape) {
            state_ = byte == '[' ? State::ControlSequence : byte == 'O' ? State::SingleShift : State::Text;
            sequence_.clear();
            if (state_ != State::Text) continue;
            if (byte == escapeByte) out.keys += escapeKey;  // the first was Escape on its own
            // Alt with a key sends escape and the key: the key counts.
        } else if (state_ == State::ControlSequence) {
            if (byte < 0x40 || byte > 0x7e) {
                sequence_ += ch;
                continue;
            }
            state_ = State::Text;
            if (byte == '~' && (sequence_ == pasteBegins || sequence_ == pasteEnds)) {
                pasting_ = sequence_ == pasteBegins;
                out.pasted = true;
            } else {
                out.keys += noCharacter;  // a cursor, editing or function key
            }
            continue;
        } else if (state_ == State::SingleShift) {
            state_ = State::Text;
            out.keys += byte == 'M' ? enterKey : noCharacter;  // the keypad's Enter, or a function key
            continue;
        }
        if (byte >= 0x20 && byte != 0x7f) {
            text_ += ch;
            continue;
        }
        endText(out, false);
        out.pasted = out.pasted || pasting_;
        if (byte == ctrlC && !pasting_) {
            out.quit = true;
            return out;
        }
        if (byte == '\r') {
            out.keys += enterKey;
            lastWasCarriageReturn_ = true;
        } else if (byte == '\n') {
            if (!afterCarriageReturn) out.keys += enterKey;  // a CR LF is one Enter
        } else if (byte == 0x7f || byte == 0x08) {
            out.keys += backspaceKey;
        } else if (byte == escapeByte) {
            state_ = State::Escape;
        } else if (byte >= 0x01 && byte <= 0x1a) {
            out.keys += ch;  // Tab, and Ctrl with a letter: its control character, as the window gives it
        } else {
            out.keys += noCharacter;
        }
    }
    if (!text_.empty() && pasting_) out.pasted = true;
    endText(out, true);
    return out;
}

TermKeys TermKeyReader::endEscape() {
    TermKeys out;
    if (state_ == State::Escape) out.keys += escapeKey;
    state_ = State::Text;
    return out;
}

}  // namespace hoofbeat
