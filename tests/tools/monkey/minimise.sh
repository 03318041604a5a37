#!/bin/sh
# A fault planted in the monkey's checks (the settings box on screen counts as a failure): the
# run must fail, cut its script down to a few events, and that short script must still fail
# the same way when the monkey replays it. A planted crash likewise. Usage: minimise.sh MONKEY RES
set -u
monkey=$1 res=$2
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
MONKEY_PLANTED_FAULT=MFSetBox "$monkey" --res "$res" --save "$dir/save" --out "$dir" --seed 5 --events 3000 \
    --minimise-seconds 120 >"$dir/run.txt" 2>&1
code=$?
cat "$dir/run.txt"
[ "$code" -eq 1 ] || { echo "the planted fault did not fail the run (exit $code)"; exit 1; }
full=$(grep -c . "$dir/monkey-seed-5.input")
short=$(grep -c . "$dir/monkey-seed-5.input.min") || { echo "no shortest script"; exit 1; }
frames=$(sed -n 's/^replay the shortest:.*--frames \([0-9]*\) .*/\1/p' "$dir/run.txt")
echo "full script: $full events, shortest: $short"
# Opening the settings box takes one key or one tap (two lines).
[ "$short" -le 2 ] && [ "$full" -gt "$short" ] || { echo "not cut down"; exit 1; }
MONKEY_PLANTED_FAULT=MFSetBox "$monkey" --res "$res" --save "$dir/again" --out "$dir" --seed 5 \
    --replay "$dir/monkey-seed-5.input.min" --frames "$frames" >"$dir/replay.txt" 2>&1
code=$?
[ "$code" -eq 1 ] && grep -q "FAILED.*planted fault: MFSetBox on screen" "$dir/replay.txt" ||
    { cat "$dir/replay.txt"; echo "the shortest script does not fail again (exit $code)"; exit 1; }
# Without the planted fault the same script passes: the failure is the fault's, not the replay's.
"$monkey" --res "$res" --save "$dir/clean" --out "$dir" --seed 5 --replay "$dir/monkey-seed-5.input.min" \
    --frames "$frames" >"$dir/clean.txt" 2>&1 || { cat "$dir/clean.txt"; echo "the replay fails unplanted"; exit 1; }

# A crash leaves the script it played so far; the monkey cuts that down on its own.
rm -f "$dir/monkey-seed-5.input.min"
MONKEY_PLANTED_FAULT=crash:MFSetBox "$monkey" --res "$res" --save "$dir/crash" --out "$dir" --seed 5 \
    --events 3000 >/dev/null 2>&1 && { echo "the planted crash did not end the run"; exit 1; }
last=$(tail -n 1 "$dir/monkey-seed-5.input" | cut -d' ' -f1)
MONKEY_PLANTED_FAULT=crash:MFSetBox "$monkey" --res "$res" --save "$dir/crash-min" --out "$dir" --seed 5 \
    --minimise "$dir/monkey-seed-5.input" --frames $((last + 60)) --expect crash --minimise-seconds 120 |
    tee "$dir/crash.txt"
short=$(grep -c . "$dir/monkey-seed-5.input.min") || { echo "no shortest script of the crash"; exit 1; }
[ "$short" -le 2 ] || { echo "the crash was not cut down"; exit 1; }
echo "ok"
