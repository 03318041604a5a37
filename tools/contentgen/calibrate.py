#!/usr/bin/env python3
"""Measures what each gate's boss deals in a fight, for gen_content.py to size its attack.

Every gate is played by the balancing tool with an unhurt hero 1000 at the gate's expected level;
the life he loses, over the boss's attack + 1 (a strike grazes for 0..2 more), is the number of
strikes the hero must outlive. Its 0, 5, ..., 100th percentiles per gate go to boss_strikes.json.
Run it on a pack whose conf/ is the generator's output, then run the generator again:

    python3 tools/contentgen/gen_content.py --out build/res/conf
    python3 tools/contentgen/calibrate.py --sim build/tools/sim/sim --res build/res
    python3 tools/contentgen/gen_content.py
"""
import argparse
import collections
import json
import os
import subprocess
import tempfile

import gen_content as content

QUALITY_CAPS = [60, 90, 120, 150, 200]
STEPS = 20


def expected_levels():
    """Gate id -> the level the content is tuned for."""
    total = len(content.MISSIONS) * content.GATES_PER_MISSION
    levels = {101 + i: content.mission_level(i) for i in range(total)}
    levels.update({40001 + j: content.sea_level(j) for j in range(content.ADVENTURE_GATES)})
    return levels


def boss_attacks(res):
    attacks = {}
    for table in ("gate.txt", "MaoxianGate.txt"):
        with open(os.path.join(res, "conf", table), encoding="utf-8") as f:
            attacks.update({g["ID"]: g["bossAttack"] for g in json.load(f)["gates"]})
    return attacks


def percentiles(values):
    values = sorted(values)
    return [round(values[min(len(values) - 1, round(k * (len(values) - 1) / STEPS))], 2) for k in range(STEPS + 1)]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--sim", required=True)
    ap.add_argument("--res", required=True)
    ap.add_argument("--plays", type=int, default=300)
    ap.add_argument("--seed", type=int, default=2000)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--out", default=content.STRIKES_FILE)
    args = ap.parse_args()
    attacks = boss_attacks(args.res)
    by_level = collections.defaultdict(list)
    for gate, level in expected_levels().items():
        by_level[level].append(gate)
    strikes = collections.defaultdict(list)
    with tempfile.TemporaryDirectory() as out:
        for level, gates in sorted(by_level.items()):
            quality = next(q for q, cap in enumerate(QUALITY_CAPS, 1) if level <= cap)
            subprocess.run([args.sim, "--res", args.res, "--gates", ",".join(map(str, gates)),
                            "--hero", "1000", "--quality", str(quality), "--level", str(level),
                            "--unhurt-hero", "--plays", str(args.plays), "--seed", str(args.seed),
                            "--jobs", str(args.jobs), "--quiet", "--out", out],
                           check=True, stdout=subprocess.DEVNULL)
            with open(os.path.join(out, "plays.jsonl")) as f:
                for line in f:
                    play = json.loads(line)
                    strikes[play["gate"]].append((play["maxLife"] - play["life"]) / (attacks[play["gate"]] + 1))
    with open(args.out, "w") as f:
        # One gate a line keeps a new measurement's diff readable.
        f.write("{\n" + ",\n".join('"%d": %s' % (g, json.dumps(percentiles(v))) for g, v in sorted(strikes.items()))
                + "\n}\n")


if __name__ == "__main__":
    main()
