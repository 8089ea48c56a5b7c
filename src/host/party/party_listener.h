#pragma once
#include <map>
#include <string>
#include <vector>

#include "host/listening/racing_form_reading.h"
#include "host/party/party_room.h"
#include "machine/listener.h"

namespace hoofbeat {

// Reads what the game shows into the party's room: the card's players, the
// bet form and its fields, the race's order at each step, the results board;
// and passes every event on to the listener beside it (a transcript), if any.
class PartyListener final : public PlatformListener {
public:
    PartyListener(PartyRoom& room, PlatformListener* next) : room_(room), next_(next) {}

    void waiting(const ScreenView& screen, InputKind kind) override;
    void paused(const ScreenView& screen) override;
    void keyTaken(const ScreenView& screen, unsigned char key) override;
    void echoed(std::string_view text) override;
    void erased() override;
    void beeped() override;
    void printoutBegun(std::string_view name) override;
    void printed(std::string_view text, bool ok) override;
    void pageEjected(bool ok) override;
    void printoutEnded() override;
    void raceBegun(const RaceTrack& track) override;
    void courseStep(double time, std::span<const std::array<double, 3>> lanes, bool inStretch) override;
    void raceFinished(const std::array<int, 3>& firstThree, std::string_view photoMessage) override;
    void ended(const ScreenView& screen) override;

private:
    // A wait (atWait) or a pause: the screen as it stands.
    void read(const TextScreen& text, bool atLineEntry, bool atWait);
    void readSetUp(const TextScreen& text, bool atLineEntry);
    void readBetForm(const TextScreen& text, int topRow);
    void leaveBetForm();
    void readResults(const TextScreen& text);
    PartyHorse printedHorse(int race, int number) const;

    PartyRoom& room_;
    PlatformListener* next_;
    std::string typed_;  // the line typed since the last wait
    // Set-up: the name entry last asked, from 1, and the names taken.
    int nameAsked_ = 0;
    int playerCount_ = 0;
    std::vector<std::string> names_;
    // The bet form: the player and field last asked, and the bet being typed.
    bool inForm_ = false;
    int formRace_ = 0, formPlayer_ = 0;
    BetField lastField_ = BetField::None;
    PartyBet bet_;
    int resultsRace_ = 0, resultsShown_ = 0;
    double lastOrderTime_ = -1;
    // The racing form as last printed, for a card not viewed on the screen.
    bool printingForm_ = false;
    std::vector<std::string> formLines_;
    std::map<int, std::vector<FormHorse>> printedForm_;
};

}  // namespace hoofbeat
