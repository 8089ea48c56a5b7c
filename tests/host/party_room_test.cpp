// The party's room as the game tells it: a whole card on the virtual
// machine read by the party's listener, and what each phone would be shown
// at every wait.
#include <gtest/gtest.h>

#include <set>

#include "host/party/party_listener.h"
#include "virtual_game.h"

namespace hoofbeat {
namespace {

// Each phone's view at every wait and course step, after the party's listener has read it.
class Views final : public PlatformListener {
public:
    explicit Views(PartyRoom& room) : room_(room) {}
    struct Seen {
        std::string screenRow15, ann, bob;
    };
    std::vector<Seen> atWaits;
    std::set<std::string> orders;  // the race's order as told during the race
    std::array<int, 3> finish{};

    void waiting(const ScreenView& screen, InputKind) override {
        atWaits.push_back({rowText(screen.text, 15), room_.view(1), room_.view(2)});
    }
    void paused(const ScreenView&) override {}
    void keyTaken(const ScreenView&, unsigned char) override {}
    void echoed(std::string_view) override {}
    void erased() override {}
    void beeped() override {}
    void printoutBegun(std::string_view) override {}
    void printed(std::string_view, bool) override {}
    void pageEjected(bool) override {}
    void printoutEnded() override {}
    void raceBegun(const RaceTrack&) override {}
    void courseStep(double, std::span<const std::array<double, 3>>, bool) override {
        const std::string view = room_.view(0);
        orders.insert(view.substr(view.find("\"order\":"), view.find(",\"finish\"") - view.find("\"order\":")));
    }
    void raceFinished(const std::array<int, 3>& firstThree, std::string_view) override { finish = firstThree; }
    void ended(const ScreenView&) override {}

private:
    PartyRoom& room_;
};

// A whole card played on the virtual machine, in a game folder of its own
// as a player's, read by the party's listener.
struct PartyCard {
    explicit PartyCard(const std::string& keys) {
        test::ScratchDir dir;
        dir.addProgramFile();
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(dir.path);
        test::VirtualGame game(keys);
        PartyListener listener(room, &views);
        game.platform.listener = &listener;
        runGame(*game.game);
        std::filesystem::current_path(before);
    }
    PartyInbox inbox;
    PartyRoom room{inbox};
    Views views{room};
};

bool has(const std::string& view, const std::string& words) { return view.find(words) != std::string::npos; }

TEST(PartyRoom, EachPhoneSeesTheGameAndItsOwnBetsOnly) {
    // Two players, one race, the card viewed: ann bets $7.25 to win on 3 and
    // $2 to show on 5, after a refused amount; bob $9.75 to place on 6.
    const std::string keys = "nc  1\n2\nann\nbob\nv nx\n7.25\n3\nw\n2\n5\ns\n\n9.75\n6\np\n\n   n ";
    const PartyCard card(keys);
    const Views& views = card.views;
    const auto& waits = views.atWaits;
    auto firstWait = [&](const std::string& row15Has) {
        for (std::size_t i = 0; i < waits.size(); ++i)
            if (has(waits[i].screenRow15, row15Has)) return i;
        return waits.size();
    };
    const std::size_t annsForm = firstWait(" ANN        ---- ENTER BETS FOR RACE");
    const std::size_t bobsForm = firstWait(" BOB        ---- ENTER BETS FOR RACE");
    ASSERT_LT(annsForm, waits.size());
    ASSERT_LT(bobsForm, waits.size());

    // At ann's form: her phone may bet, bob's may not; both see the card's horses and odds.
    EXPECT_TRUE(has(waits[annsForm].ann, "\"players\":[\"ann\",\"bob\"]")) << waits[annsForm].ann;
    EXPECT_TRUE(has(waits[annsForm].ann, "\"canBet\":true"));
    EXPECT_TRUE(has(waits[annsForm].bob, "\"canBet\":false"));
    EXPECT_TRUE(has(waits[annsForm].bob, "\"turn\":1"));
    for (const std::string& view : {waits[annsForm].ann, waits[annsForm].bob}) {
        const std::size_t horses = view.find("\"horses\":[[1,\"");
        ASSERT_NE(horses, std::string::npos) << view;
        EXPECT_TRUE(has(view.substr(horses, view.find("]]", horses) - horses), "[8,\""));
    }
    // Her bets as the form took them, the refused amount not among them; at
    // bob's form his phone bets and has only his own.
    EXPECT_TRUE(has(waits[bobsForm].ann, "\"bets\":[[\"7.25\",\"3\",\"w\"],[\"2\",\"5\",\"s\"]]"))
        << waits[bobsForm].ann;
    EXPECT_TRUE(has(waits[bobsForm].bob, "\"canBet\":true"));
    EXPECT_TRUE(has(waits[bobsForm].bob, "\"bets\":[]"));
    for (const auto& seen : waits) {
        EXPECT_FALSE(has(seen.bob, "7.25")) << "bob's phone saw ann's bet";
        EXPECT_FALSE(has(seen.ann, "9.75")) << "ann's phone saw bob's bet";
    }

    // The race's order moves as it runs, and it ends on the game's first three.
    EXPECT_GT(views.orders.size(), 3u);
    const std::string last = waits.back().ann;
    EXPECT_TRUE(has(last, "\"finish\":[" + std::to_string(views.finish[0]) + "," + std::to_string(views.finish[1]) +
                              "," + std::to_string(views.finish[2]) + "]"))
        << last;
    // The results board's prices, and each player's own earnings.
    EXPECT_TRUE(has(last, "\"prices\":[[\"" + std::to_string(views.finish[0]) + "\",\"$")) << last;
    EXPECT_TRUE(has(last, "\"earnings\":{\"raceBet\":\"$9.25\"")) << last;
    EXPECT_TRUE(has(waits.back().bob, "\"earnings\":{\"raceBet\":\"$9.75\"")) << waits.back().bob;
}

// The horses a phone is shown at the first bet form of a one-player card.
std::string horsesAtFirstForm(const std::string& keys) {
    const PartyCard card(keys);
    for (const auto& seen : card.views.atWaits) {
        if (!has(seen.ann, "\"canBet\":true")) continue;
        const std::size_t horses = seen.ann.find("\"horses\":");
        return seen.ann.substr(horses, seen.ann.find("]]", horses) + 2 - horses);
    }
    return "";
}

// A card printed rather than viewed leaves no horses on the screen: the
// phone has them, names and odds, from the printed form.
TEST(PartyRoom, APrintedCardGivesThePhonesTheSameHorsesAsAViewedOne) {
    const std::string viewed = horsesAtFirstForm("nc  1\n1\nann\nv n5\n7\nw\n\n   n ");
    const std::string printed = horsesAtFirstForm("nc  1\n1\nann\np n n5\n7\nw\n\n   n ");
    EXPECT_TRUE(has(viewed, "[8,\"")) << viewed;
    EXPECT_FALSE(has(viewed, ",\"\",\"\"]")) << "a horse without its name or odds: " << viewed;
    EXPECT_EQ(printed, viewed);
}

}  // namespace
}  // namespace hoofbeat
