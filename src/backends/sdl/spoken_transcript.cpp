/*
 * Turns the transcript's stream output into spoken lines. Written text gathers in pending_ until a
 * flush, when sync() splits it at line ends and hands the new words to the speech queue. Until
 * hearFromNow() the lines are kept but not said, so the last one is ready to open with.
 */
#include "backends/sdl/spoken_transcript.h"

#include "host/listening/spoken_text.h"

namespace hoofbeat {

void SpokenTranscript::hearFromNow() {
    if (lines_.heard) return;
    lines_.heard = true;
    if (const std::string line = lines_.lastLine(); !line.empty()) queue_.say(line);
}

void SpokenTranscript::repeatLine() { sayAgain(lines_.lastLine()); }

void SpokenTranscript::repeatQuestion() { sayAgain(transcript_.questionInFull()); }

void SpokenTranscript::sayAgain(const std::string& text) {
    // Cut first: cutting afterwards would drop the new text as well.
    queue_.cutShort();
    if (!text.empty()) queue_.say(text);
}

std::string SpokenTranscript::Lines::lastLine() const {
    const std::string line = trimmed(line_);
    return line.empty() ? last_ : line;
}

SpokenTranscript::Lines::int_type SpokenTranscript::Lines::overflow(int_type ch) {
    if (!traits_type::eq_int_type(ch, traits_type::eof())) pending_ += traits_type::to_char_type(ch);
    return traits_type::not_eof(ch);
}

std::streamsize SpokenTranscript::Lines::xsputn(const char* text, std::streamsize count) {
    pending_.append(text, static_cast<std::size_t>(count));
    return count;
}

int SpokenTranscript::Lines::sync() {
    std::string said;  // the new text of the line being written
    // Speaks only what this flush added, while line_ keeps the whole line: "Bet? " and then "5\n"
    // are said apart, but last_ becomes "Bet? 5".
    auto speak = [&] {
        if (const std::string words = trimmed(said); heard && !words.empty()) queue_.say(words);
        said.clear();
    };
    for (const char ch : pending_) {
        if (ch != '\n') {
            said += ch;
            line_ += ch;
            continue;
        }
        speak();
        if (const std::string line = trimmed(line_); !line.empty()) last_ = line;
        line_.clear();
    }
    speak();
    pending_.clear();
    return 0;
}

}  // namespace hoofbeat
