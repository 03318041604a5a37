#!/bin/sh
# The bot's battle, played by the game from its input script with every frame drawn: no frame,
# through the goals guide, the skill banner, the rampage and the win, takes more than MAX draw calls.
# Usage: battle_draws.sh SIM GAME RES GATE:SEED MAX
set -u
sim=$1 game=$2 res=$3 play=$4 max=$5
gate=${play%%:*}
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
"$sim" --res "$res" --replay "$play" >"$dir/play.txt" || { echo "$play: sim failed"; exit 1; }
end=$(sed -n 's/^# expect: .* end \([0-9]*\)$/\1/p' "$dir/play.txt")
[ -n "$end" ] || { echo "$play: the replay names no end"; exit 1; }
# The draws do not depend on the window's pixels, only on its shape: a small one draws faster.
"$game" --res "$res" --gate "$gate" --seed "${play#*:}" --headless --window 320x480 --save "$dir/save" \
    --input "$dir/play.txt" --frames "$end" --stats "$dir/stats.json" --trace "$dir/trace.jsonl" \
    >"$dir/game.log" 2>&1 || { echo "$play: the game failed"; cat "$dir/game.log"; exit 1; }
for box in MFGameGuideLayer MFSkillRun MFbaoZouLayer; do
    grep -q "\"event\":\"box\",\"box\":\"$box\"" "$dir/trace.jsonl" || { echo "$play: no $box in the battle"; exit 1; }
done
draws=$(sed -n 's/.*"draw_calls_max":\([0-9]*\).*/\1/p' "$dir/stats.json")
[ -n "$draws" ] || { echo "$play: no draw_calls_max in the stats"; exit 1; }
if [ "$draws" -gt "$max" ]; then
    echo "$play: a frame took $draws draw calls (at most $max)"; exit 1
fi
echo "$play: at most $draws draw calls a frame"
