#include "backends/sdl/speech_queue.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace hoofbeat {

namespace {

using Clock = std::chrono::steady_clock;
// Lines waiting while a call takes its time; the oldest go first.
constexpr std::size_t mostWaiting = 200;
// At the end, what waits is handed over for this long at most.
constexpr auto handOverAtEnd = std::chrono::seconds(1);

}  // namespace

// Shared with the thread, which may outlive the queue while stuck in a call.
struct SpeechQueue::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::string> lines;
    bool cut = false, quit = false, finished = false;
    bool failed = false, reported = false;
    std::string problem;
    std::optional<Clock::time_point> callSince;  // a call under way

    void fail(std::string why) {
        if (failed) return;
        failed = true;
        problem = std::move(why);
        lines.clear();
    }
};

namespace {

void speakLines(const std::shared_ptr<SpeechQueue::State>& state, const SpeechQueue::Opener& open) {
    std::string error;
    std::unique_ptr<SpeechService> service = open(error);
    std::unique_lock lock(state->mutex);
    if (!service) state->fail(error);
    while (service && !state->failed) {
        state->wake.wait(lock, [&] { return state->quit || state->cut || !state->lines.empty(); });
        if (state->quit && state->lines.empty()) break;
        const bool cut = std::exchange(state->cut, false) && !state->quit;
        std::string line;
        if (!cut) {
            line = std::move(state->lines.front());
            state->lines.pop_front();
        }
        state->callSince = Clock::now();
        lock.unlock();
        const bool ok = cut ? service->stop() : service->say(line);
        lock.lock();
        state->callSince.reset();
        if (!ok) state->fail("the speech service failed");
    }
    state->finished = true;
    state->wake.notify_all();
    lock.unlock();
    service.reset();  // outside the lock: closing may take a moment
}

}  // namespace

SpeechQueue::SpeechQueue(Opener open) : state_(std::make_shared<State>()) {
    std::thread(speakLines, state_, std::move(open)).detach();
}

SpeechQueue::~SpeechQueue() {
    // What waits is handed over; a thread stuck in a call is left to the end of the program.
    std::unique_lock lock(state_->mutex);
    state_->quit = true;
    state_->wake.notify_all();
    state_->wake.wait_for(lock, handOverAtEnd, [&] { return state_->finished || state_->failed; });
}

void SpeechQueue::say(std::string text) {
    std::lock_guard lock(state_->mutex);
    if (state_->failed) return;
    if (state_->lines.size() == mostWaiting) state_->lines.pop_front();
    state_->lines.push_back(std::move(text));
    state_->wake.notify_all();
}

void SpeechQueue::cutShort() {
    std::lock_guard lock(state_->mutex);
    if (state_->failed) return;
    state_->lines.clear();
    state_->cut = true;
    state_->wake.notify_all();
}

std::optional<std::string> SpeechQueue::takeProblem() {
    std::lock_guard lock(state_->mutex);
    if (state_->callSince && Clock::now() - *state_->callSince > std::chrono::duration<double>(stallSeconds)) {
        state_->fail("the speech service does not answer");
    }
    if (!state_->failed || state_->reported) return std::nullopt;
    state_->reported = true;
    return state_->problem;
}

}  // namespace hoofbeat
