/*
 * Plays a journal's input to the game while the live machine shows the screens and sets the pace.
 * Each key is checked against the last screen shown; once the keys run out, takeKey gives nothing,
 * after the end report if there is one.
 */
#include "host/journal/replaying_backend.h"

#include <iostream>

namespace hoofbeat {

ReplayingBackend::ReplayingBackend(const Journal& journal, Backend& live, JournalMismatch mismatch,
                                   std::string endReport)
    : playback_(journal, std::move(mismatch)), live_(live), endReport_(std::move(endReport)) {}

std::optional<unsigned char> ReplayingBackend::takeKey() {
    if (!playback_.keysLeft()) {
        if (!endReport_.empty()) {
            std::cerr << endReport_ << '\n';
            live_.reportFailure(endReport_);
        }
        return std::nullopt;
    }
    const JournalKey& key = playback_.takeKey(shown_);
    live_.sleepUntil(key.time);
    return key.key;
}

void ReplayingBackend::show(const ScreenView& screen) {
    shown_.emplace(screen);
    live_.show(screen);
}

double ReplayingBackend::timeOfDay() {
    // Only the first reading comes from the journal; later ones, or a journal without one, use the
    // live clock.
    if (const std::optional<double> time = playback_.firstTimeOfDay()) return *time;
    return live_.timeOfDay();
}

}  // namespace hoofbeat
