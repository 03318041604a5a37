#!/bin/sh
# A play of the simulator, written as an input script, played by the game itself from a fresh
# save: the game must see the same board events (deal, moves, removals, drops) and reach the
# same end. A play GATE:SEED:HERO:LEVEL fights with that hero, from the save the replay writes.
# Usage: replay_in_game.sh SIM GAME RES GATE:SEED[:HERO:LEVEL]...
set -u
sim=$1 game=$2 res=$3
shift 3
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
status=0
for play in "$@"; do
    IFS=: read -r gate seed hero level <<END
$play
END
    rm -rf "$dir/save"
    hero_options=""
    [ -n "$hero" ] && hero_options="--hero $hero --level $level --save $dir/save"
    # shellcheck disable=SC2086 # the options are words
    "$sim" --res "$res" --replay "$gate:$seed" $hero_options --trace "$dir/sim.jsonl" >"$dir/play.txt" ||
        { echo "$play: sim failed"; exit 1; }
    frames=$(sed -n 's/^# play it:.*--frames \([0-9]*\).*/\1/p' "$dir/play.txt")
    expect=$(sed -n 's/^# expect: won \([a-z]*\) reason \([A-Za-z]*\) .*/"won":\1,"reason":"\2"/p' "$dir/play.txt")
    "$game" --res "$res" --gate "$gate" --seed "$seed" --headless --draw-shots-only --window 640x960 --save "$dir/save" \
        --input "$dir/play.txt" --trace "$dir/game.jsonl" --frames "$frames" >"$dir/game.log" 2>&1 ||
        { echo "$play: the game failed"; cat "$dir/game.log"; exit 1; }
    # The board's events only: not the game's boxes, fighters' blows or end. Hints come on the
    # board's idle time, which the game's animations stretch; frame numbers likewise.
    strip() {
        grep -v '"event":"\(hint\|decided\|box\|box-closed\)"\|"by":"' "$1" | sed 's/^{"frame":[0-9]*,//'
    }
    strip "$dir/sim.jsonl" >"$dir/sim.events"
    strip "$dir/game.jsonl" >"$dir/game.events"
    moves=$(grep -c '"event":"swapped"' "$dir/sim.events")
    before=$status
    if [ "$moves" -eq 0 ]; then
        echo "$play: the simulator made no move"; status=1
    elif ! diff "$dir/sim.events" "$dir/game.events" >"$dir/diff"; then
        echo "$play: the game's board events differ from the simulator's:"; head -20 "$dir/diff"; status=1
    fi
    end=$(sed -n 's/.*"event":"decided",\(.*\)}$/\1/p' "$dir/game.jsonl")
    if [ -z "$expect" ] || [ "$expect" != "$end" ]; then
        echo "$play: the simulator ended {$expect}, the game {$end}"; status=1
    elif [ $status -eq "$before" ]; then
        echo "$play: $moves moves, the same board events and end {$expect}"
    fi
done
exit $status
