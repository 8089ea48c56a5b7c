#pragma once
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

#include "backends/sdl/speech_queue.h"
#include "host/listening/transcript.h"

namespace hoofbeat {

// The transcript said aloud as it comes: what each of its events adds is
// spoken line by line, a typed key as it is echoed. A key typed cuts short
// what is being said, but not its own echo, which comes after.
class SpokenTranscript {
public:
    explicit SpokenTranscript(SpeechQueue::Opener open = openSpeechService)
        : queue_(std::move(open)), lines_(queue_), transcript_(out_) {}

    PlatformListener& listener() { return transcript_; }
    // Nothing is said before the window first shows the game: a resumed game
    // plays its journal first, and opens by saying its last line.
    void hearFromNow();
    void keyTyped() { queue_.cutShort(); }
    // The last line again, as the transcript has it now.
    void repeatLine();
    // The question waited on in full, with the answer typed so far.
    void repeatQuestion();
    std::optional<std::string> takeProblem() { return queue_.takeProblem(); }

private:
    // Collects what the transcript writes; at each flush it speaks what is new.
    class Lines final : public std::streambuf {
    public:
        explicit Lines(SpeechQueue& queue) : queue_(queue) {}
        std::string lastLine() const;
        bool heard = false;  // said, or only kept

    protected:
        int_type overflow(int_type ch) override;
        std::streamsize xsputn(const char* text, std::streamsize count) override;
        int sync() override;

    private:
        SpeechQueue& queue_;
        std::string pending_;  // written since the last flush
        std::string line_;     // the line being written
        std::string last_;     // the last line ended
    };

    void sayAgain(const std::string& text);

    SpeechQueue queue_;
    Lines lines_;
    std::ostream out_{&lines_};
    Transcript transcript_;
};

}  // namespace hoofbeat
