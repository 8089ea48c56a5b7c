#!/usr/bin/env bash
# Prints the keys of a whole card: RACES races, PLAYERS players, every player
# typing ten bets of every kind at every race, the champion list viewed.
#   bench/whole-card-keys.sh [RACES] [PLAYERS] > card.keys
set -euo pipefail
races=${1:-10}
players=${2:-10}
kinds=(w p s)
printf 'nc  %d\n%d\n' "$races" "$players"
for ((p = 1; p <= players; p++)); do printf 'player %d\n' "$p"; done
printf 'v '
for ((r = 1; r <= races; r++)); do
    ((r == 1)) && printf 'n'
    for ((p = 1; p <= players; p++)); do
        for ((b = 1; b <= 10; b++)); do
            printf '%d\n%d\n%s\n' $((2 + 2 * ((r + b) % 2))) $((1 + (r + p + b) % 8)) "${kinds[(p + b) % 3]}"
        done
    done
    printf ' %*s' "$players" ''
done
printf 'y  '
