#!/usr/bin/env bash
# Prints the keys of a whole card: RACES races, PLAYERS players, every player
# typing ten bets of every kind at every race, the champion list viewed.
#   bench/whole-card-keys.sh [RACES] [PLAYERS] > card.keys
# The environment varies the card's answers:
#   DISPLAY=c|h          the graphics display (default c)
#   FORM=v|pN            racing form viewed, or printed in N copies (default v)
#   RECORD=n|y           printed record of bets (default n)
#   RECORD_RESTARTS=K    pages of the first race's record printed again after
#                        a printer failure, each asking one more key (default 0)
#   CHAMPIONS=y|n        champion list viewed (default y)
set -euo pipefail
races=${1:-10}
players=${2:-10}
display=${DISPLAY:-c}
form=${FORM:-v}
record=${RECORD:-n}
restarts=${RECORD_RESTARTS:-0}
champions=${CHAMPIONS:-y}
kinds=(w p s)

printf 'n%s  %d\n%d\n' "$display" "$races" "$players"
for ((p = 1; p <= players; p++)); do printf 'player %d\n' "$p"; done
if [[ $form == v ]]; then
    printf 'v '
else
    # p, then per copy a key to begin printing and the answer to the copy question.
    copies=${form#p}
    printf 'p'
    for ((c = 1; c <= copies; c++)); do printf ' %s' "$( ((c < copies)) && echo y || echo n)"; done
    printf ' '
fi
# A player's ten bets fill 15 lines of the record; three players fit a page.
record_pages=$(((players + 2) / 3))
for ((r = 1; r <= races; r++)); do
    ((r == 1)) && printf '%s' "$record"
    for ((p = 1; p <= players; p++)); do
        for ((b = 1; b <= 10; b++)); do
            printf '%d\n%d\n%s\n' $((2 + 2 * ((r + b) % 2))) $((1 + (r + p + b) % 8)) "${kinds[(p + b) % 3]}"
        done
    done
    if [[ $record == y ]]; then
        printf '%*s' $((record_pages + (r == 1 ? restarts : 0))) ''
    fi
    printf ' %*s' "$players" ''
done
printf '%s ' "$champions"
[[ $champions == y ]] && printf ' '
exit 0
