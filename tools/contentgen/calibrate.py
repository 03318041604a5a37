#!/usr/bin/env python3
"""Measures what each gate's boss deals in a fight, for gen_content.py to size its attack.

Every gate is played by the balancing tool with the hero a player fights with there (hero 1000,
later his recruits), unhurt, at the level that gives him the gate's expected life; the life he
loses, over the boss's attack + 1 (a strike grazes for 0..2 more), is the number of strikes the
hero must outlive. Its 0, 5, ..., 100th percentiles per gate go to boss_strikes.json (`--gates`
measures some gates again and keeps the others). Run it on a pack whose conf/ is the generator's
output, then run the generator again:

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


def fighters():
    """Gate id -> (hero, quality, level) of the fight a gate is measured in."""
    total = len(content.MISSIONS) * content.GATES_PER_MISSION
    out = {}
    for gate, level in expected_levels().items():
        index = gate - 101 if gate < 40001 else total + gate - 40001
        hid = content.fighter(index)
        level = content.fighter_level(index, level)
        own = next(h[3] for h in content.HEROES if h[0] == hid)
        out[gate] = (hid, next(q for q, cap in enumerate(QUALITY_CAPS, 1) if q >= own and level <= cap), level)
    return out


def gate_list(text):
    gates = set()
    for part in text.split(","):
        low, _, high = part.partition("-")
        gates.update(range(int(low), int(high or low) + 1))
    return gates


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
    ap.add_argument("--plays", type=int, default=1000)
    ap.add_argument("--seed", type=int, default=2000)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--out", default=content.STRIKES_FILE)
    ap.add_argument("--gates", help="only these gates, e.g. 140-180,40001-40140")
    args = ap.parse_args()
    attacks = boss_attacks(args.res)
    wanted = gate_list(args.gates) if args.gates else None
    by_fight = collections.defaultdict(list)
    for gate, fight in fighters().items():
        if wanted is None or gate in wanted:
            by_fight[fight].append(gate)
    strikes = collections.defaultdict(list)
    with tempfile.TemporaryDirectory() as out:
        for (hero, quality, level), gates in sorted(by_fight.items()):
            subprocess.run([args.sim, "--res", args.res, "--gates", ",".join(map(str, gates)),
                            "--hero", str(hero), "--quality", str(quality), "--level", str(level),
                            "--unhurt-hero", "--plays", str(args.plays), "--seed", str(args.seed),
                            "--jobs", str(args.jobs), "--quiet", "--out", out],
                           check=True, stdout=subprocess.DEVNULL)
            with open(os.path.join(out, "plays.jsonl")) as f:
                for line in f:
                    play = json.loads(line)
                    strikes[play["gate"]].append((play["maxLife"] - play["life"]) / (attacks[play["gate"]] + 1))
    measured = {g: percentiles(v) for g, v in strikes.items()}
    if wanted is not None and os.path.exists(args.out):
        with open(args.out) as f:
            measured = {**{int(k): v for k, v in json.load(f).items()}, **measured}
    with open(args.out, "w") as f:
        # One gate a line keeps a new measurement's diff readable.
        f.write("{\n" + ",\n".join('"%d": %s' % (g, json.dumps(v)) for g, v in sorted(measured.items()))
                + "\n}\n")


if __name__ == "__main__":
    main()
