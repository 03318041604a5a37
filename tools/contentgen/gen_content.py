#!/usr/bin/env python3
"""Writes the game's content tables into conf/.

Balance lives in the constants and curves below; run this script after changing them and commit
both the script and the regenerated conf/*.txt.

    python3 tools/contentgen/gen_content.py [--out conf]

Fight model behind the numbers: every tile a pass removes costs the boss one hero attack, and a
player who moves every 1.5 s deals about RATE[kinds] attacks a second (fewer tile kinds, more
matches); the boss strikes every 2 s for its attack + 0..2. A gate is tuned from the hero the
player is expected to have there (hero 1000 at an expected level, with the life his recruits add):
the time the fight should take, and the win rate it should have, which sets the boss's attack
from what the boss deals in that fight (boss_strikes.json, measured by calibrate.py). A gate with goals, ice, chests or an insect is lost when the boss falls first, so its
boss also has to outlast the goals for the strongest hero a player can have there: the balancing
tool measures, per gate, how many hero attacks the boss has taken by the time the goals are met
(goal_attacks.json, the 90th percentile of a goal-aware bot), and the boss gets at least that many
attacks of that hero. Levels mostly bring life, so a stronger hero lasts longer without running
through the boss before its goals.

    build/tools/sim/sim --res build/res --gates 101-180,40001-40140 --plays 200 --seed 1000 \
        --goals-only --out /tmp/goals   # then goal_attack_p90 per gate -> goal_attacks.json
"""
import argparse
import json
import os
import random

# --- the starting hero and its expected growth -------------------------------------------------
# A level brings under a thirtieth of the first life, so a few levels short makes a harder
# fight rather than a lost one.
START_HERO = dict(firstAttack=80, growAttack=1, firstLife=480, growLife=14)
RATE = {3: 6.5, 4: 5.5, 5: 5.0, 6: 4.3}  # boss damage per second, in hero attacks, at 1.5 s a move
GOAL_TILES = {3: 2.6, 4: 1.9, 5: 1.5, 6: 1.2}  # goal tiles a second a goal is sized by
# The strongest hero a player can have at a gate, against hero 1000 at the expected level: the
# level of a player who spends every coin as it comes (the balancing tool's greedy campaign was at
# 18 by gate 110, 63 by gate 180 and 147 at the sea's end) with room to spare, and from the second
# mission on a recruit of the best quality.
HIGH_LEVEL = lambda level: min(200, level + 20)
BETTER_HERO = 1.12
GOAL_MARGIN = 1.25
HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, "goal_attacks.json")) as f:
    GOAL_ATTACKS = {int(k): v for k, v in json.load(f).items()}
# What the boss deals in a fight, per gate, in strikes of its attack + 1: the 0, 5, ..., 100th
# percentiles over plays of the unhurt hero the player fights with there, at the level that gives
# him the gate's expected life (calibrate.py measures them).
# A gate not yet measured is first tuned by FIRST_SHARE, the share of the hero's life its boss
# should take on average.
STRIKES_FILE = os.path.join(HERE, "boss_strikes.json")
BOSS_STRIKES = {}
if os.path.exists(STRIKES_FILE):
    with open(STRIKES_FILE) as f:
        BOSS_STRIKES = {int(k): v for k, v in json.load(f).items()}
FIRST_SHARE = 0.6
BOSS_POOL = list(range(1001, 1020))
FINAL_BOSSES = [1020, 1021, 1022, 1019, 1018, 1017, 1016, 1015]
MISSIONS = [
    ("新手港湾", "Rookie Harbour"), ("珊瑚礁海", "Coral Reef"), ("迷雾群岛", "Misty Isles"),
    ("风暴海峡", "Storm Strait"), ("骷髅湾", "Skull Bay"), ("冰封海域", "Frozen Sea"),
    ("火山列岛", "Volcano Isles"), ("海王宝藏", "Sea King's Hoard"),
]
GATES_PER_MISSION = 10
ADVENTURE_GATES = 140
ITEMS = range(6000, 6005)


def hero_attack(level):
    return START_HERO["firstAttack"] + (level - 1) * START_HERO["growAttack"]


def hero_life(level):
    return START_HERO["firstLife"] + (level - 1) * START_HERO["growLife"]


# --- board shapes ------------------------------------------------------------------------------
# Cells are row by row, 7 x 7. Every shape is the same read from the top or the bottom and keeps
# each column's cells in one run, so falling tiles never meet a hole between two cells, and the
# centre (where the insect starts) and the top row of the middle columns (where chests enter) stay.
def cell(r, c):
    return r * 7 + c


def shape(holes):
    cells = [1] * 49
    for r, c in holes:
        cells[cell(r, c)] = 0
        cells[cell(6 - r, c)] = 0
    return cells


SHAPES = [
    None,                                                      # full board
    shape([(0, 0), (0, 6)]),                                   # corners
    shape([(0, 0), (0, 6), (0, 1), (0, 5)]),                   # wide corners
    shape([(0, 0), (0, 6), (1, 0), (1, 6)]),                   # deep corners
    shape([(0, 0), (0, 1), (1, 0), (0, 5), (0, 6), (1, 6)]),   # round board
    shape([(r, 0) for r in range(4)] + [(r, 6) for r in range(4)]),  # five wide
    shape([(0, 0), (0, 6), (0, 3)]),                           # notched
    shape([(0, 0), (1, 0), (2, 0), (0, 6), (1, 6), (2, 6), (0, 3)]),  # cross-ish
]

# Ice patterns: cells that start covered, kept only where the shape has a cell.
ICE = [
    [cell(3, c) for c in (2, 3, 4)],
    [cell(r, c) for r in (2, 4) for c in (2, 4)],
    [cell(r, c) for r in (2, 3, 4) for c in (2, 3, 4)],
    [cell(3, c) for c in range(7)],
    [cell(r, 3) for r in range(7)],
    [cell(r, c) for r in range(1, 6) for c in range(1, 6) if (r + c) % 2 == 0],
    [cell(r, c) for r in (1, 5) for c in range(1, 6)],
]


def ice_cells(pattern, cells, limit):
    covered = [i for i in ICE[pattern] if cells is None or cells[i] == 1][:limit]
    marks = [0] * 49
    for i in covered:
        marks[i] = 1
    return marks, len(covered)


# --- gate tuning -------------------------------------------------------------------------------
def strikes_at(gate_id, chance):
    """Strikes an unhurt hero takes at the expected level in the `chance` share of plays."""
    quantiles = BOSS_STRIKES[gate_id]
    at = chance * (len(quantiles) - 1)
    low = min(int(at), len(quantiles) - 2)
    return quantiles[low] + (quantiles[low + 1] - quantiles[low]) * (at - low)


def tune_gate(rng, gate_id, progress, level, within, chance, more_life):
    """progress 0..1 over the track, `within` 0..9 inside a mission (9 = the mission's boss);
    `chance` is the win rate the gate should have at the expected level for a hero with `more_life`
    times the life of hero 1000."""
    boss_gate = within == 9
    kinds = 4 if progress < 0.06 else 5 if progress < 0.45 else 6
    if within == 4 and progress > 0.2:
        kinds = max(3, kinds - 1)  # a breather halfway through each mission
    seconds = 12 + 40 * progress + (6 if boss_gate else 0)
    attack, life = hero_attack(level), hero_life(level)
    gate = {
        "ID": gate_id,
        "bossId": FINAL_BOSSES[min(int(progress * 8), 7)] if boss_gate else rng.choice(BOSS_POOL),
    }
    if kinds != 6:
        gate["change"] = kinds

    # Features come in as the player learns them; goals are sized by a fight of goal_seconds.
    goal_seconds = 15 + 45 * progress + (8 if boss_gate else 0)
    cells = None
    if progress >= 0.07 and (within in (2, 5, 8) or boss_gate or rng.random() < progress):
        cells = SHAPES[1 + rng.randrange(len(SHAPES) - 1)]
        gate["fill_v"] = cells
    goals = []
    tiles_per_kind = goal_seconds * GOAL_TILES[kinds] / kinds
    if progress >= 0.05 and (within % 2 == 1 or rng.random() < progress):
        goals.append([rng.randrange(kinds), max(5, int(0.6 * tiles_per_kind))])
    if progress >= 0.15 and (within in (3, 7, 9) or rng.random() < progress * 0.5):
        goals.append([6, 1])  # one chest: a second one doubles a fight that is long already
    if progress >= 0.4 and len(goals) == 1 and goals[0][0] != 6 and rng.random() < progress:
        other = rng.choice([k for k in range(kinds) if k != goals[0][0]])
        goals.append([other, max(4, int(0.45 * tiles_per_kind))])
    if goals:
        gate["getIndex"] = [g[0] for g in goals]
        gate["getNum"] = [g[1] for g in goals]
    if progress >= 0.08 and (within in (1, 6) or boss_gate or rng.random() < progress * 0.6):
        limit = 3 + int(12 * progress)
        marks, count = ice_cells(rng.randrange(len(ICE)), cells, limit)
        if count:
            gate["fill_b"] = marks
    if progress >= 0.22 and (within in (5, 8) or rng.random() < progress * 0.35):
        gate["insertId"] = 1
        gate["insertLife"] = 4 + int(10 * progress)
        gate["insertSpeed"] = round(max(0.7, 1.6 - 0.8 * progress), 2)

    # The boss lasts the fight at the expected level, and at least until the goals are met for
    # the strongest hero a player can have here.
    strongest = hero_attack(HIGH_LEVEL(level)) * (BETTER_HERO if progress >= 0.12 else 1.0)
    # Ice is the slowest goal to finish for sure (a removal must land on each cell): more margin.
    margin = GOAL_MARGIN * (1.2 if "fill_b" in gate else 1.0)
    life_for_goals = GOAL_ATTACKS.get(gate_id, 0) * strongest * margin
    boss_life = max(seconds * RATE[kinds] * attack, life_for_goals)
    seconds = boss_life / (RATE[kinds] * attack)
    gate["bosslife"] = int(round(boss_life, -1))
    if gate_id in BOSS_STRIKES:
        # The hero outlives the boss's strikes in `chance` of the plays.
        gate["bossAttack"] = max(1, int(more_life * life / strikes_at(gate_id, chance) - 1))
    else:
        gate["bossAttack"] = max(1, int(round(2 * FIRST_SHARE * life / seconds - 1)))
    gate["bossdefense"] = 0
    return gate


# Expected levels, grown by the levels a gate asks for: none in the first mission (the hero as he
# comes), few in the second, then three levels every four gates; the sea asks for more and more
# over its pages. A player who buys two levels after each lost fight keeps up with a gate that
# asks for d levels by winning about 2 / (2 + d) of his fights, so the growth sets the slope.
def mission_growth(i):
    return 0 if i < GATES_PER_MISSION else 0.4 if i < 2 * GATES_PER_MISSION else 0.75


def sea_growth(j):
    return 0.4 + 0.5 * j / (ADVENTURE_GATES - 1)


# How much more life than hero 1000 at the expected level the hero a player fights with has there
# (the balancing tool's campaigns): none while hero 1000 fights, 1.40 when the quality-3 recruit
# takes over after the fourth mission; his level falls behind the gates' and catches up by turns.
# The quality-4 recruit of the eighth mission's end has 1.5 and gains on the sea's levels while
# they cost bailey (to 1.77 by 40075); levels 91-105 cost diamonds, so he falls back to about 1.62
# until he can buy levels again, all at once, at 106.
def life_factor(gate_index):
    steps = [(0, 1.0), (36, 1.0), (37, 1.29), (40, 1.24), (47, 1.38), (52, 1.30), (59, 1.40), (60, 1.36),
             (62, 1.34), (68, 1.35), (72, 1.32), (73, 1.44), (81, 1.47), (84, 1.52), (90, 1.59), (100, 1.65),
             (115, 1.70), (125, 1.75), (140, 1.76), (150, 1.84), (160, 1.87), (170, 1.90), (220, 1.93)]
    for (a, fa), (b, fb) in zip(steps, steps[1:]):
        if gate_index <= b:
            return fa + (fb - fa) * (gate_index - a) / (b - a)
    return steps[-1][1]


# The hero a player really fights with, by gate index (the balancing tool's campaigns): hero 1000
# through the fourth mission's boss, his quality-3 recruit after it (hired after the first fight
# he loses with the diamonds for him), the quality-4 one from the eighth mission's last gates on. Each fights a little differently (attack, his skill's strikes),
# so a gate's boss is measured in that hero's fight.
FIGHTERS = [(36, 1000), (72, 1008), (None, 1012)]


def fighter(gate_index):
    return next(hid for last, hid in FIGHTERS if last is None or gate_index <= last)


def fighter_level(gate_index, level):
    """The level at which the gate's fighter has life_factor times hero 1000's life at `level`."""
    hid = fighter(gate_index)
    quality, bias = next((h[3], h[7]) for h in HEROES if h[0] == hid)
    figures = hero_figures(quality, bias)
    wanted = life_factor(gate_index) * hero_life(level)
    return max(1, 1 + round((wanted - figures["firstLife"]) / figures["growLife"]))


def mission_level(i):
    return 1 + round(sum(mission_growth(k) for k in range(i + 1)))


def sea_level(j):
    last = len(MISSIONS) * GATES_PER_MISSION - 1
    return 1 + round(sum(mission_growth(k) for k in range(last + 1)) + sum(sea_growth(k) for k in range(j + 1)))


# The win rate a gate should have at its expected level: all but certain in the first mission,
# then falling gently to each mission's last gate; the sea falls page by page and within a page.
def mission_chance(mission, within):
    if mission == 0:
        return 0.99 - 0.005 * within
    if mission == 1:
        return 0.975 - 0.006 * within
    return 0.94 - 0.025 * within


def sea_chance(j):
    return 0.92 - 0.025 * (j // 10) - 0.012 * (j % 10)


def level_price(level):
    """Bailey and diamonds of the step to `level` (the upgrade bands below)."""
    for low, high, kind, price in UP_BANDS:
        if low <= level <= high:
            return (price, 0) if kind == 2 else (0, price)
    return (0, 0)


# Bailey pays a little more than the levels the gates ask for: the rest buys the levels a lost
# fight calls for. The sea pays more towards its end, where a losing player earns nothing else
# and the 106-120 band's price would leave him short of his cap.
BAILEY_SHARE = 1.0


def sea_bailey_share(j):
    return 1.25 + 0.5 * j / (ADVENTURE_GATES - 1)


def mission_rewards(gate, within, mission):
    # Bailey pays for about the levels the next gates expect; diamonds (granted on half the
    # wins) build towards a recruit by the second mission and a quality-4 one by the sixth.
    i = mission * GATES_PER_MISSION + within
    bailey, _ = level_price(mission_level(i) + 1)
    gate["addBeili"] = int(round(20 + mission_growth(i) * BAILEY_SHARE * bailey, -1))
    gate["addZhuanshi"] = int(round(8 + 0.5 * i + (10 + 4 * mission if within == 9 else 0)))
    if within in (4, 9):
        gate["awardDaojuId"] = ITEMS[(mission + within) % 5]
        gate["awardDaojuNum"] = 1 + mission // 3


def adventure_rewards(gate, j):
    # Every third gate pays the bailey (or, past level 90, the diamonds) of three gates' levels;
    # page ends pay diamonds towards the evolutions; the rest give items.
    bailey, diamonds = level_price(sea_level(j) + 1)
    if j % 10 == 9:
        gate["addZhuanshi"] = 30 + j // 3
    elif j % 3 == 0:
        gate["addZhuanshi"] = 6 + int(round(3 * sea_growth(j) * 1.15 * diamonds))
    elif j % 3 == 1:
        gate["addBeili"] = int(round(3 * sea_growth(j) * sea_bailey_share(j) * max(bailey, 60), -1))
    else:
        gate["awardDaojuId"] = ITEMS[(j // 3) % 5]
        gate["awardDaojuNum"] = 1 + j // 50


def build_gates():
    rng = random.Random(20240611)
    mission_gates, missions = [], []
    total = len(MISSIONS) * GATES_PER_MISSION
    for m, (zh, en) in enumerate(MISSIONS):
        ids = []
        for within in range(GATES_PER_MISSION):
            i = m * GATES_PER_MISSION + within
            gate_id = 101 + i
            progress = i / (total - 1)
            level = mission_level(i)
            gate = tune_gate(rng, gate_id, progress, level, within, mission_chance(m, within), life_factor(i))
            gate["belongMissionId"] = m + 1
            gate["gateType"] = 1
            mission_rewards(gate, within, m)
            mission_gates.append(gate)
            ids.append(gate_id)
        missions.append({"ID": m + 1, "NAME": zh, "ENNAME": en, "COPIES": ids})
    adventure = []
    for j in range(ADVENTURE_GATES):
        progress = j / (ADVENTURE_GATES - 1)
        level = sea_level(j)
        gate = tune_gate(rng, 40001 + j, progress, level, j % 10, sea_chance(j), life_factor(total + j))
        gate["gateType"] = 2
        adventure_rewards(gate, j)
        adventure.append(gate)
    return mission_gates, adventure, missions


# --- heroes ------------------------------------------------------------------------------------
# (id, name, English name, quality, attack type, skill, English skill, attack bias)
HEROES = [
    (1000, "小水手", "Deckhand Pip", 1, 1, "怒涛拳", "Surging Fist", 1.0),
    (1001, "独眼厨子", "One-Eyed Cook", 1, 1, "热锅连击", "Hot Pan Flurry", 0.9),
    (1002, "瞭望手", "Lookout Wren", 1, 2, "飞鹰刺", "Hawk Strike", 1.15),
    (1003, "鹦鹉女郎", "Parrot Lass", 1, 2, "羽刃风暴", "Feather Storm", 1.1),
    (1004, "锚手巴克", "Anchor Buck", 2, 1, "重锚砸击", "Anchor Slam", 0.85),
    (1005, "火药桶", "Powder Keg", 2, 1, "爆裂火药", "Powder Blast", 1.2),
    (1006, "双刀水手", "Twin-Blade Tars", 2, 2, "双月斩", "Twin Moon Cut", 1.1),
    (1007, "航海士", "Navigator Ilse", 2, 2, "星图指引", "Star Chart", 1.0),
    (1008, "鲨齿", "Sharktooth", 3, 2, "裂海咬", "Sea Rend Bite", 1.15),
    (1009, "船医", "Ship Doctor", 3, 1, "麻醉针", "Sleep Needle", 0.9),
    (1010, "炮手长", "Master Gunner", 3, 1, "齐射", "Full Broadside", 1.25),
    (1011, "雾中剑客", "Mist Fencer", 3, 2, "雾影剑", "Mist Blade", 1.1),
    (1012, "海蛇女王", "Sea Serpent Queen", 4, 2, "蛇咬之舞", "Serpent Dance", 1.1),
    (1013, "铁钩船长", "Iron Hook", 4, 1, "铁钩横扫", "Hook Sweep", 1.0),
    (1014, "风暴术士", "Storm Caller", 4, 2, "雷霆海啸", "Thunder Tide", 1.2),
    (1015, "冰海猎手", "Frost Hunter", 4, 2, "寒冰箭雨", "Frost Volley", 1.05),
    (1016, "骷髅领航", "Bone Pilot", 5, 2, "亡灵航线", "Ghost Course", 1.1),
    (1017, "黄金船长", "Golden Captain", 5, 1, "黄金炮火", "Golden Cannonade", 1.15),
    (1018, "人鱼公主", "Mermaid Princess", 5, 1, "海潮漩涡", "Tidal Vortex", 0.95),
    (1019, "海王", "Sea King", 5, 2, "海王三叉", "Trident Wrath", 1.2),
]
BOSSES = [
    (1020, "珊瑚巨蟹", "Coral Crab", 1),
    (1021, "幽灵船长", "Phantom Captain", 2),
    (1022, "深渊海怪", "Abyss Kraken", 1),
]
# Quality brings mostly life: a better hero outlasts the boss rather than running through it
# before its goals.
QUALITY_ATTACK = {1: 1.0, 2: 1.03, 3: 1.06, 4: 1.09, 5: 1.12}
QUALITY_LIFE = {1: 1.0, 2: 1.25, 3: 1.55, 4: 1.9, 5: 2.35}
RECRUIT_PRICE = {1: 60, 2: 150, 3: 320, 4: 650, 5: 1200}


def hero_figures(quality, bias):
    sa, sl = QUALITY_ATTACK[quality], QUALITY_LIFE[quality]
    bias = 1 + (bias - 1) / 3  # attack differs little between heroes; life makes up for it
    return {
        "firstAttack": round(START_HERO["firstAttack"] * sa * bias),
        "firstLife": int(round(START_HERO["firstLife"] * sl / bias, -1)),
        "growAttack": max(1, round(START_HERO["growAttack"] * sa * bias)),
        "growLife": round(START_HERO["growLife"] * sl / bias),
    }


def build_heroes():
    out = []
    for hid, zh, en, q, atype, skill_zh, skill_en, bias in HEROES:
        rec = {
            "ID": hid, "name": zh, "enName": en, **hero_figures(q, bias),
            "skill1": hid * 10 + 1, "skill1Name": "连击 Combo",
            "skill2": hid * 10 + 2, "skill2Name": skill_zh, "enSkill2Name": skill_en,
            "skill2AttackTimes": 8 + 2 * q,
            "pinzhi": q, "attackType": atype,
        }
        if hid != 1000:
            rec["zhaomu_value"] = RECRUIT_PRICE[q] + 10 * (hid % 4)
        out.append(rec)
    for hid, zh, en, atype in BOSSES:
        # Boss-only figures: a gate sets their numbers, the record gives their name and strike.
        out.append({"ID": hid, "name": zh, "enName": en, "firstAttack": 0, "firstLife": 0,
                    "growAttack": 0, "growLife": 0, "skill1": 0, "skill1Name": "",
                    "skill2": 0, "skill2Name": "", "enSkill2Name": "", "skill2AttackTimes": 0,
                    "attackType": atype})
    return out


# --- items, shop, awards, upgrade costs, lottery -----------------------------------------------
DAOJU = [
    (6000, "铁锤", "Hammer", "敲碎任意一个方块。", "Smashes any one tile.", 2, 300),
    (6001, "生命药水", "Life Potion", "恢复英雄一半的生命。", "Restores half of the hero's life.", 2, 500),
    (6002, "技能宝石", "Skill Gem", "把一个方块变成技能方块。", "Turns a tile into a skill tile.", 1, 8),
    (6003, "交换符", "Swap Charm", "任意交换两个方块。", "Swaps any two tiles.", 2, 200),
    (6004, "重排海图", "Reshuffle", "重新排列整个棋盘。", "Reshuffles the whole board.", 2, 150),
]


def build_items():
    return [{"ID": i, "name": zh, "enName": en, "intro": izh, "enIntro": ien,
             "sellType": st, "sellValue": v, "imgName": "daoju_%d" % i}
            for i, zh, en, izh, ien, st, v in DAOJU]


def build_sells():
    return [
        {"ID": 7000, "num": [1, 5, 12], "sellType": 1, "sellValueNum": [10, 45, 100]},
        {"ID": 7001, "num": [1000, 5500, 12000, 30000], "sellType": 1, "sellValueNum": [10, 50, 100, 220]},
        {"ID": 7002, "num": [5, 12, 30], "sellType": 1, "sellValueNum": [10, 20, 45]},
    ]


def build_awards():
    steps = [(10, 1, 20), (20, 2, 100), (30, 6001, 2), (45, 1, 40), (60, 1004, 1), (80, 3, 10),
             (100, 2, 1200), (120, 6002, 3), (140, 1, 100), (160, 1008, 1), (185, 6000, 5),
             (210, 2, 3000), (240, 1012, 1)]
    return [{"ID": k + 1, "get_num": s, "award_type": t, "award_num": n} for k, (s, t, n) in enumerate(steps)]


UP_BANDS = [(2, 10, 2, 30), (11, 20, 2, 60), (21, 30, 2, 100), (31, 40, 2, 150), (41, 50, 2, 220),
            (51, 60, 2, 300), (61, 75, 2, 400), (76, 90, 2, 500), (91, 105, 1, 4), (106, 120, 2, 700),
            (121, 135, 1, 6), (136, 150, 2, 900), (151, 175, 1, 10), (176, 200, 2, 1200)]


def build_upcoasts():
    return [{"up_lvMin": a, "up_lvMax": b, "coast_type": t, "coast_num": n} for a, b, t, n in UP_BANDS]


def build_choujian():
    prizes = []
    weight_by_quality = {1: 40, 2: 20, 3: 8, 4: 3, 5: 1}
    for hid, _zh, _en, q, *_ in HEROES[1:]:
        prizes.append((1, hid, 1, weight_by_quality[q]))
    items = [(6000, 1, 20), (6001, 1, 20), (6002, 1, 10), (6003, 2, 15), (6004, 2, 15),
             (1, 10, 8), (2, 500, 20), (3, 5, 10)]
    prizes += [(2, code, n, w) for code, n, w in items]
    return [{"choujian_ID": 8001 + k, "award_type": p, "award_confId": c, "award_num": n, "quanzhong": w}
            for k, (p, c, n, w) in enumerate(prizes)]


# --- language files ----------------------------------------------------------------------------
TEXTS = {
    #  key: (simplified Chinese, traditional Chinese, English)
    "f_get": ("获得", "獲得", "Get"),
    "f_zuanshi": ("钻石", "鑽石", "Diamonds"),
    "f_beili": ("贝里", "貝里", "Bailey"),
    "f_aixing": ("体力", "體力", "Power"),
    "f_no_zuanshi": ("钻石不足！", "鑽石不足！", "Not enough diamonds!"),
    "f_no_beili": ("贝里不足！", "貝里不足！", "Not enough bailey!"),
    "f_buy_success": ("购买成功！", "購買成功！", "Purchase complete!"),
    "f_save_failed": ("无法保存", "無法保存", "Could not save"),
    "f_no_power": ("体力不足！", "體力不足！", "Not enough power!"),
    "f_assist": ("确定花费吗？", "確定花費嗎？", "Spend it?"),
    "f_change": ("更换", "更換", "Change"),
    "f_up": ("升级", "升級", "Level up"),
    "f_jinhua": ("进化", "進化", "Evolve"),
    "f_sure": ("确定", "確定", "OK"),
    "f_continue": ("继续游戏", "繼續遊戲", "Continue"),
    "f_end": ("结束游戏", "結束遊戲", "End game"),
    "f_game_pause": ("游戏暂停", "遊戲暫停", "Paused"),
    "f_music": ("音乐", "音樂", "Music"),
    "f_effect": ("音效", "音效", "Sound"),
    "f_quit": ("退出游戏", "退出遊戲", "Quit"),
    "f_loading": ("加载中……", "載入中……", "Loading..."),
    "f_fnopen": ("功能即将开放", "功能即將開放", "Coming soon"),
    "f_labu_store": ("道具商店", "道具商店", "Item shop"),
    "f_mariner": ("船员", "船員", "Crew"),
    "f_message": ("消息", "消息", "Messages"),
    "f_option": ("设置", "設置", "Options"),
    "f_recruitment": ("招募", "招募", "Recruit"),
    "f_store": ("商店", "商店", "Shop"),
    "f_award": ("奖励", "獎勵", "Reward"),
    "f_maoxianhaiyu": ("冒险海域", "冒險海域", "Adventure Sea"),
    "f_firstPage": ("已经是第一页了", "已經是第一頁了", "This is the first page"),
    "f_lastPage": ("已经是最后一页了", "已經是最後一頁了", "This is the last page"),
    "f_cannotSave": ("存储空间不足，进度暂时无法保存", "儲存空間不足，進度暫時無法保存",
                     "Progress cannot be saved until space is freed"),
}


def build_languages():
    return {lang: {k: v[n] for k, v in TEXTS.items()} for n, lang in enumerate(("ch", "tw", "en"))}


# --- output ------------------------------------------------------------------------------------
def dump_table(path, root_key, records):
    # One record per line keeps diffs readable after a balance change.
    lines = [json.dumps(r, ensure_ascii=False, separators=(", ", ": ")) for r in records]
    with open(path, "w", encoding="utf-8") as f:
        f.write('{"%s": [\n  ' % root_key + ",\n  ".join(lines) + "\n]}\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "conf"))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    mission_gates, adventure, missions = build_gates()
    dump_table(os.path.join(args.out, "gate.txt"), "gates", mission_gates)
    dump_table(os.path.join(args.out, "MaoxianGate.txt"), "gates", adventure)
    dump_table(os.path.join(args.out, "mission.txt"), "missions", missions)
    dump_table(os.path.join(args.out, "hero.txt"), "heros", build_heroes())
    dump_table(os.path.join(args.out, "daoju.txt"), "daojus", build_items())
    dump_table(os.path.join(args.out, "sell.txt"), "sells", build_sells())
    dump_table(os.path.join(args.out, "award.txt"), "awards", build_awards())
    dump_table(os.path.join(args.out, "upcoast.txt"), "upCoasts", build_upcoasts())
    dump_table(os.path.join(args.out, "choujian.txt"), "choujian", build_choujian())
    for lang, texts in build_languages().items():
        with open(os.path.join(args.out, "language_font_%s.txt" % lang), "w", encoding="utf-8") as f:
            json.dump(texts, f, ensure_ascii=False, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main()
