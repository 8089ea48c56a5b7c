/*
 * Builds random tunes from the three token lists in game.words and passes music strings to
 * playMusic. The random tune is kept in game.tune, which the next one overwrites. playPostTune
 * chooses between three fixed tunes and a random one.
 */
#include "game/core/game.h"

namespace hoofbeat {

namespace {

template <std::size_t N>
void appendTokens(Game& game, const std::array<std::string, N>& tokens, int count) {
    // Tokens are drawn independently, so one may repeat, and each takes a draw from game.random.
    for (int i = 0; i < count; ++i) game.tune += tokens[static_cast<std::size_t>(drawWhole(game.random, 1, N) - 1)];
}

}  // namespace

void buildRandomTune(Game& game, int countA, int countB, int countC) {
    // Drops the previous tune; appendTokens only adds to the end.
    game.tune.assign(1, ' ');
    appendTokens(game, game.words.tuneTokensA, countA);
    appendTokens(game, game.words.tuneTokensB, countB);
    appendTokens(game, game.words.tuneTokensC, countC);
}

void playRandomTune(Game& game, std::string_view leadIn, int countA, int countB, int countC) {
    buildRandomTune(game, countA, countB, countC);
    // The lead-in sets tempo and note length, so it has to go before the notes.
    playMusic(game.platform, leadIn);
    playMusic(game.platform, game.tune);
}

void playPostTune(Game& game, int tuneNumber) {
    Platform& p = game.platform;
    switch (tuneNumber) {
        case 1:
            playMusic(p, "mb t130 l8 o3 ggeg agl4e l8e l4d. l8e l4d. l8ggeg agl4e");
            playMusic(p, "l8d. l16f l8ed l4c  o4l8c");
            break;
        case 2:
            playRandomTune(game, "mb t180 l8", 35, 15, 6);
            break;
        case 3:
            playMusic(p, " mb t180 o3 l4b-  l8p l16b-b- l4b-l8pl16b-b-l8b-ge-gb-gb-o4e-");
            playMusic(p, "o3 b-ge-gb-gb- o4e- o3b- l16b-b- l8b- l16b-b- l8b-l16b-b-l8b-b- l2b-");
            break;
        default:
            playMusic(p, "mb o3 t130 l8 d l16 dd l8d l16dd l8d l16dd l8dd l4gl2b p4");
            playMusic(p, "l8d l16dd l8d l16dd l8d l16dd l8dd l8ddef+ l2g");
            break;
    }
}

}  // namespace hoofbeat
