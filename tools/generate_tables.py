#!/usr/bin/env python3
"""Writes every authored balancing table of Brawnix Gym into data/*.json.

The tables are formulas, not hand-typed numbers: change a constant here, run the script, and commit both
this file and its output. Standard library only. Run from anywhere:

    python3 tools/generate_tables.py            # writes data/*.json and prints the pacing report
    python3 tools/generate_tables.py --check    # exit 1 when data/ differs from what would be written

data/PlayerControl.inputactions is not written here.
"""

import argparse
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")

# ---------------------------------------------------------------------------------------------------------
# Pacing assumptions. A training clip beats once per BEAT_PERIOD seconds at 1x; tapping holds 5x.
BEAT_PERIOD = 1.5
TAP_SPEED = 5.0
BEATS_PER_SECOND = TAP_SPEED / BEAT_PERIOD  # about 3.3 while the player keeps tapping

GROWTH = 1.025  # the game's reward growth: base x 1.025^level
STAT_GROWTH = 1.035  # lesson stats grow a little faster, so every lesson is felt in a fight

LESSON_ROWS = 400  # highest lesson level 399; bots, bosses and slap rungs stay below it
HERO_LEVELS = 100  # level indexes 0..99, shown as 1..100

# One beat of lesson n pays INCOME_BASE x GROWTH^n. A bot of the same level is worth 80 x GROWTH^n per
# kill (fixed by the fight code), so a kill is worth about ten seconds of tapping.
INCOME_BASE = 2.5
# Seconds of tapping (weight 0) that lesson n costs: FIRST_LESSON_SECONDS x LESSON_SLOWDOWN^n. The slowdown
# outgrows the weights' multipliers (15x over 400 levels is about 1.007^n), so progress never runs away.
FIRST_LESSON_SECONDS = 35.0
LESSON_SLOWDOWN = 1.014
KIND_PRICE = {"Arms": 1.0, "Magic": 1.1, "Body": 0.9}
KINDS = ["Arms", "Magic", "Body"]

ARMS_STAT_BASE = 10.0  # damage at lesson 0
MAGIC_STAT_BASE = 8.0  # magic damage at lesson 0
BODY_STAT_BASE = 100.0  # hit points at lesson 0: ten blows of an equal fighter


def sig3(value):
    """Rounds to three significant figures, the precision the amount texts show."""
    if value == 0:
        return 0
    digits = 3 - int(math.floor(math.log10(abs(value)))) - 1
    rounded = round(value, digits)
    return int(rounded) if digits <= 0 or float(rounded).is_integer() else rounded


def money_amount(value):
    """Money and prices: whole numbers from 100 on, two decimals below."""
    return sig3(value) if value >= 100 else round(value, 2)


# ---------------------------------------------------------------------------------------------------------
# Levels and lessons


def lesson_income(n):
    return INCOME_BASE * GROWTH**n


def lesson_price(kind, n):
    seconds = FIRST_LESSON_SECONDS * LESSON_SLOWDOWN**n
    return lesson_income(n) * BEATS_PER_SECOND * seconds * KIND_PRICE[kind]


def lesson_exp(n):
    return 1 + n // 20


def lessons():
    base = {"Arms": ARMS_STAT_BASE, "Magic": MAGIC_STAT_BASE, "Body": BODY_STAT_BASE}
    table = {}
    for kind in KINDS:
        rows = []
        for n in range(LESSON_ROWS):
            rows.append({
                "bonusStat": sig3(base[kind] * STAT_GROWTH**n),
                "price": money_amount(lesson_price(kind, n)),
                "income": money_amount(lesson_income(n)),
                "exp": lesson_exp(n),
            })
        table[kind] = rows
    return table


def exp_required(k):
    return sig3(80 * 1.075**(k - 1))


def levels():
    # Row k is the step from level k - 1 to k; row 0 is only read by a one-row table.
    rows = [{"expRequired": 0, "reward": 0}]
    for k in range(1, HERO_LEVELS):
        rows.append({"expRequired": exp_required(k), "reward": money_amount(100 * GROWTH**k)})
    return {"Level": rows}


# ---------------------------------------------------------------------------------------------------------
# Hands: hero level index from which each hand model applies, and its damage multiplier. Bots and
# bosses look hands up by floor(lesson level / 100), so the low rows also dress strong bots.
HAND_LEVELS = [0, 3, 7, 12, 18, 26, 36, 48, 62, 80]
HAND_MULTIPLIERS = [1.0, 1.2, 1.45, 1.75, 2.1, 2.5, 3.0, 3.6, 4.3, 5.2]


def hands():
    return {"infoHands": [{"id": i, "levelHands": lv, "damageMultiplier": m}
                          for i, (lv, m) in enumerate(zip(HAND_LEVELS, HAND_MULTIPLIERS))]}


# ---------------------------------------------------------------------------------------------------------
# Weights: an income multiplier each, bought in order per kind. Weight w becomes worth buying around lesson
# level WEIGHT_LEVELS[w] and costs WEIGHT_LESSONS lessons of that level.
WEIGHT_BONUS = [1.0, 1.5, 2.0, 3.0, 4.0, 5.5, 7.0, 9.0, 11.5, 15.0]
WEIGHT_LEVELS = [0, 6, 16, 32, 55, 85, 120, 165, 220, 290]
WEIGHT_LESSONS = 5


def weights():
    rows = []
    for w, (bonus, level) in enumerate(zip(WEIGHT_BONUS, WEIGHT_LEVELS)):
        row = {"id": w, "Bonus": bonus}
        for kind in KINDS:
            row[kind] = 0 if w == 0 else money_amount(lesson_price(kind, level) * WEIGHT_LESSONS)
        rows.append(row)
    out = {"Weight": rows}
    for kind in KINDS:
        out["ic_" + kind] = ["ic_weight_%s_%d" % (kind, w) for w in range(len(rows))]
    return out


# ---------------------------------------------------------------------------------------------------------
# Skills. A skill id is its row index; the fight code equips ids 1..4 and finds the dash by name, so the
# dash takes row 0, which no skill id reaches.


def skills():
    def row(i, name, prefab, shop, mana, cool, cast):
        return {"id": i, "name": name, "skillPrefab": prefab, "skillShopPrefab": shop, "manaCost": mana,
                "coolDown": cool, "timeCast": cast}

    return {"skillInfo": [
        row(0, "Dash", "", "", 10, 2.0, 0.2),
        row(1, "地裂重击", "SkillGroundSlam", "ShopSkillGroundSlam", 30, 6.0, 1.2),
        row(2, "棱光射线", "SkillPrismBeam", "ShopSkillPrismBeam", 40, 8.0, 3.0),
        row(3, "战意激昂", "SkillBuffStats", "ShopSkillBuffStats", 50, 12.0, 5.0),
        row(4, "旋风连拳", "SkillTornado", "ShopSkillTornado", 60, 10.0, 4.0),
    ]}


def boss_skills():
    # Boss skill id k is row k - 1. castDistance: flight range of the projectiles (2, 3), dash speed (5).
    def row(i, name, cool, cast, distance):
        return {"id": i, "name": name, "skillPrefab": "BossSkill%d" % i,
                "onTriggerSkillPrefab": "BossSkill%dTrigger" % i, "dangerousZonePrefab": "BossDangerZone%d" % i,
                "coolDown": cool, "timeCast": cast, "castDistance": distance,
                "AudioList": ["BossSkill%dCast" % i, "BossSkill%dHit" % i, "BossSkill%dEnd" % i]}

    return {"skillInfo": [
        row(1, "陨石天降", 8.0, 1.5, 0.0),
        row(2, "能量飞弹", 7.0, 3.0, 1200.0),
        row(3, "三连飞弹", 9.0, 3.0, 1000.0),
        row(4, "旋风护体", 10.0, 5.0, 0.0),
        row(5, "蛮牛冲锋", 8.0, 0.6, 800.0),
    ]}


# ---------------------------------------------------------------------------------------------------------
# Bosses, fought in order. Boss 4's look also opens the tutorial, where it fights with TUTORIAL_BOSS
# instead of its level's figures: a new hero (10 a punch, 100 hp) who keeps punching wins in about a
# minute, hit some four times.
BOSSES = [
    ("铁拳阿强", 8, 1), ("暴风拳王", 25, 2), ("火焰巨人", 50, 3), ("冰霜女王", 80, 5),
    ("雷霆战神", 120, 4), ("暗影领主", 170, 1), ("熔岩魔像", 230, 3), ("终极霸主", 300, 5),
]
BOSS_MONEY_FACTOR = 60  # a win pays 60 kills of a bot of the boss's level
TUTORIAL_BOSS = {"hpMax": 300, "damage": 12}


def bosses():
    rows = []
    for i, (name, level, skill) in enumerate(BOSSES):
        rows.append({"id": i, "nameBoss": name, "level": level, "idSkill": skill,
                     "moneyReward": money_amount(BOSS_MONEY_FACTOR * 80 * GROWTH**level),
                     "expReward": 10 * level + 100})
    return {"levelBosses": rows, "tutorialBoss": TUTORIAL_BOSS}


# ---------------------------------------------------------------------------------------------------------
# Battle royale levels: three groups of bots whose lesson levels climb 12 per level.
BR_LEVELS = 25


def battle_royale():
    # The crowd grows with the square of the row, from 6 bots at row 0 to 66 at the last row: the
    # biggest fights of the game. Half the bots are of the weakest group, a third of the middle one.
    # The reward keeps its own pace (the crowd of the first tables), so longer fights do not unbalance
    # the economy.
    rows = []
    for i in range(BR_LEVELS):
        base = 1 + 12 * i
        total = 6 + round(0.105 * i * i)
        weak = math.ceil(total / 2)
        middle = round(total / 3)
        groups = [
            {"totalBot": weak, "minLevel": base, "maxLevel": base + 4},
            {"totalBot": middle, "minLevel": base + 4, "maxLevel": base + 10},
            {"totalBot": total - weak - middle, "minLevel": base + 10, "maxLevel": base + 16},
        ]
        paced = (3 + i // 4) + (2 + i // 6) + (1 + i // 10)
        rows.append({"infoBots": groups, "drainOnKillPercent": round(min(0.1 + 0.005 * i, 0.25), 3),
                     "rewardWinMoney": money_amount(80 * GROWTH**(base + 5) * paced * 1.5),
                     "rewardWinExp": 50 + 10 * i})
    return {"infoLevels": rows}


def io_spawn_plan():
    # Level ranges before the hero-level offset (floor of 0.9 x the hero's mean lesson level).
    plan = [(4, 1, 4), (3, 3, 8), (2, 6, 12), (1, 10, 18)]
    return {"logicSpawnBots": [{"totalBot": n, "minLvl": lo, "maxLvl": hi, "rewardExpOnKill": 5,
                                "rewardMoneyOnKill": 80} for n, lo, hi in plan]}


def slap():
    ladder = []
    for r in range(25):
        ladder.append(1 + 4 * r + r * (r - 1) // 2)
    ladder.append(LESSON_ROWS - 1)
    odds = [[70, 25, 5], [60, 30, 10], [50, 35, 15], [40, 40, 20], [30, 45, 25]]
    return {"levelEnemy": ladder, "skillLevels": [{"percent": p} for p in odds], "enemySkillLevel": 2}


def wheel():
    sectors = [("Money", 200, 22), ("Gem", 5, 18), ("ShardPet", 3, 15), ("Hair", 7, 4),
               ("Money", 500, 14), ("Gem", 15, 8), ("ShardPet", 8, 12), ("Skin", 6, 7)]
    return {"Sectors": [{"TypeReward": kind, "RewardValue": value, "Probability": weight}
                        for kind, value, weight in sectors]}


def config_time():
    return {"time_inter": 120, "time_inter_afk": 60, "time_inter_btn": 40}


# ---------------------------------------------------------------------------------------------------------
# Shop. An item is sold in one currency: gems, else shards, else money (with the advert fallback).


def shop_item(i, coin=0, gem=None, shard=None, ads=False):
    return {"id": i, "coinPrice": coin, "canBuyWithAds": 1 if ads else 0,
            "canBuyWithGem": 1 if gem is not None else 0, "gemPrice": gem or 0,
            "canUnlockWithShard": 1 if shard is not None else 0, "shardsRequired": shard or 0}


def shop():
    hair = [shop_item(0), shop_item(1, 2000, ads=True), shop_item(2, 8000, ads=True), shop_item(3, gem=20),
            shop_item(4, 40000, ads=True), shop_item(5, shard=15), shop_item(6, 200000),
            shop_item(7, gem=50), shop_item(8, 1000000, ads=True), shop_item(9, shard=40),
            shop_item(10, gem=120), shop_item(11, 25000000, ads=True)]
    # Skill rows are skill ids 1..4 at indexes 0..3.
    skill = [shop_item(1), shop_item(2, 5000, ads=True), shop_item(3, gem=60), shop_item(4, shard=50)]
    skin = [shop_item(0), shop_item(1, 3000, ads=True), shop_item(2, gem=25), shop_item(3, 30000, ads=True),
            shop_item(4, shard=20), shop_item(5, 300000), shop_item(6, gem=80),
            shop_item(7, 3000000, ads=True), shop_item(8, shard=60), shop_item(9, gem=200)]
    pets = [shop_item(0, 10000, ads=True), shop_item(1, gem=40), shop_item(2, shard=30),
            shop_item(3, 2000000, ads=True), shop_item(4, gem=150), shop_item(5, shard=100)]
    return {"Hair": hair, "Skill": skill, "Skin": skin, "Pets": pets,
            "ic_Hair": ["ic_Hair_%d" % i for i in range(len(hair))],
            "ic_Skins": ["ic_Skins_%d" % i for i in range(len(skin))],
            "ic_Skill": ["ic_Skill_%d" % (i + 1) for i in range(len(skill))],
            "ic_Pets": ["ic_Pets_%d" % i for i in range(len(pets))]}


# ---------------------------------------------------------------------------------------------------------
# Models. A part model is a list of primitive shapes on named bones of the shared humanoid skeleton (in its
# rest pose: arms out along x, left at -x, y up, z forward); the content layer turns each shape into a mesh.
# Below, lengths are written in centimetres and stored in the skeleton's units (metres: the body is about
# 1.8 tall). position is the shape's centre relative to its bone, size its full extents (diameters for
# round shapes; a capsule's or cylinder's length is its y), rotation Euler degrees. Colours are "#RRGGBB"
# or "#RRGGBBAA". Pet shapes sit on "Root", the pet model's own origin.
CM = 0.01


def shape(kind, bone, position, size, color, rotation=(0, 0, 0), emission=None):
    s = {"shape": kind, "bone": bone, "position": [round(v * CM, 4) for v in position],
         "size": [round(v * CM, 4) for v in size], "rotation": list(rotation), "color": color}
    if emission:
        s["emission"] = emission
    return s


def part(name, shapes):
    return {"name": name, "shapes": shapes}


def tint(color, factor, alpha=None):
    """Scales a colour's channels (factor < 1 darkens); alpha adds a transparency byte."""
    r, g, b = (int(color[i:i + 2], 16) for i in (1, 3, 5))
    r, g, b = (max(0, min(255, int(round(c * factor)))) for c in (r, g, b))
    return "#%02X%02X%02X" % (r, g, b) + ("%02X" % alpha if alpha is not None else "")


HAIR_COLORS = ["#2B1B10", "#4A2E1A", "#121212", "#D9B24C", "#8C3B1E", "#3B3B3B",
               "#6B4A2A", "#E8E0C8", "#1E2A4A", "#B03030", "#2E6B3A", "#F2C14E"]


def hair_models(paint):
    c = [paint(h) for h in HAIR_COLORS]
    cap = lambda col, h=8: shape("sphere", "Head", (0, 9, -1), (31, h * 2, 31), col)
    spikes = [shape("capsule", "Head", (x, 16, z), (5, 14, 5), c[1], rotation=(z * 2, 0, -x * 2))
              for x, z in ((-8, 0), (0, 0), (8, 0), (-4, -6), (4, -6), (0, 6))]
    dreads = [shape("capsule", "Head", (x, -2, -10), (4, 22, 4), c[8]) for x in (-10, -5, 0, 5, 10)]
    return [
        part("寸头", [cap(c[0], 5)]),
        part("刺猬头", [cap(c[1], 6)] + spikes),
        part("莫西干", [cap(c[2], 3), shape("box", "Head", (0, 18, -1), (5, 12, 28), c[9])]),
        part("大背头", [shape("sphere", "Head", (0, 10, -5), (31, 18, 36), c[3])]),
        part("爆炸头", [shape("sphere", "Head", (0, 12, -2), (46, 40, 46), c[2])]),
        part("马尾", [cap(c[4]), shape("capsule", "Head", (0, 4, -18), (8, 26, 8), c[4], rotation=(30, 0, 0))]),
        part("丸子头", [cap(c[5]), shape("sphere", "Head", (0, 22, -4), (14, 14, 14), c[5])]),
        part("中分", [shape("sphere", "Head", (-6, 9, 0), (20, 18, 32), c[6]),
                    shape("sphere", "Head", (6, 9, 0), (20, 18, 32), c[6])]),
        part("脏辫", [cap(c[8], 7)] + dreads),
        part("头巾", [cap(c[7], 4), shape("ring", "Head", (0, 8, 0), (33, 5, 33), c[9])]),
        part("飞机头", [cap(c[10]), shape("sphere", "Head", (0, 16, 8), (26, 16, 22), c[10])]),
        part("金色长发", [cap(c[11]), shape("box", "Head", (0, -8, -12), (30, 34, 6), c[11])]),
    ]


SHIRTS = [("背心", "#E6E6E6", 0), ("红色T恤", "#C8312B", 1), ("蓝色T恤", "#2B5FC8", 1), ("绿色卫衣", "#3E8E41", 2),
          ("黑色夹克", "#222222", 2), ("黄色球衣", "#E8B923", 1), ("紫色运动衫", "#6A3FA0", 2),
          ("橙色背心", "#E8731E", 0), ("迷彩T恤", "#5B6B3A", 1), ("金色战袍", "#D4AF37", 2)]


def shirt_models(paint):
    out = []
    for name, color, sleeves in SHIRTS:
        col = paint(color)
        shapes = [shape("box", "Chest", (0, 5, 0), (40, 34, 24), col),
                  shape("box", "Spine", (0, 0, 0), (36, 20, 22), col)]
        if sleeves >= 1:
            length = 16 if sleeves == 1 else 30
            for side, sign in (("Left", -1), ("Right", 1)):
                shapes.append(shape("capsule", side + "UpperArm", (sign * length / 2, 0, 0), (14, length, 14),
                                    col, rotation=(0, 0, 90)))
        if sleeves == 2:
            shapes.append(shape("ring", "Neck", (0, 0, 0), (20, 5, 20), tint(col, 0.7)))
        out.append(part(name, shapes))
    return out


PANTS = [("灰色短裤", "#7A7A7A", False), ("蓝色牛仔裤", "#2E4A7A", True), ("黑色运动裤", "#1C1C1C", True),
         ("红色短裤", "#B22222", False), ("卡其裤", "#B5A27A", True), ("白色运动裤", "#EDEDED", True),
         ("绿色短裤", "#2F7D32", False), ("紫色长裤", "#5A2D82", True), ("迷彩裤", "#56603A", True),
         ("金色战裤", "#C9A227", True)]


def pants_models(paint):
    out = []
    for name, color, long_legs in PANTS:
        col = paint(color)
        shapes = [shape("box", "Hips", (0, 0, 0), (38, 18, 24), col),
                  shape("box", "Hips", (0, 8, 0), (39, 4, 25), tint(col, 0.6))]
        for side in ("Left", "Right"):
            shapes.append(shape("capsule", side + "UpperLeg", (0, -20, 0), (17, 42, 17), col))
            if long_legs:
                shapes.append(shape("capsule", side + "LowerLeg", (0, -20, 0), (15, 40, 15), col))
        out.append(part(name, shapes))
    return out


# Hand models grow and brighten with the hand id; from id 6 on they glow.
HAND_COLORS = ["#E0B18E", "#D9A07A", "#C8885E", "#B5704A", "#E05A2A", "#E8A030",
               "#5AB4E8", "#9B59E8", "#E83A5A", "#FFD700"]


def hand_models(paint):
    out = []
    names = ["普通拳头", "结实拳头", "强壮拳头", "钢铁拳头", "烈焰拳头", "黄金拳套",
             "寒冰巨拳", "雷电巨拳", "血色巨拳", "神圣巨拳"]
    for i, (name, color) in enumerate(zip(names, HAND_COLORS)):
        col = paint(color)
        size = 12 * (1 + 0.1 * i)
        glow = tint(color, 1.0) if i >= 6 else None
        shapes = []
        for side, sign in (("Left", -1), ("Right", 1)):
            shapes.append(shape("sphere", side + "Hand", (sign * size * 0.4, 0, 0), (size, size * 0.9, size), col,
                                emission=glow))
            shapes.append(shape("capsule", side + "LowerArm", (sign * 12.5, 0, 0), (8 + i, 25, 8 + i), col,
                                rotation=(0, 0, 90)))
            if i >= 3:
                # A cuff around the wrist.
                shapes.append(shape("ring", side + "Hand", (0, 0, 0), (size * 1.1, 3, size * 1.1), tint(col, 0.6),
                                    rotation=(0, 0, 90), emission=glow))
        out.append(part(name, shapes))
    return out


SHOES = [("白色运动鞋", "#F0F0F0", 8), ("黑色战靴", "#202020", 16), ("红色拖鞋", "#C03030", 3)]


def shoe_models(paint):
    out = []
    for name, color, height in SHOES:
        col = paint(color)
        out.append(part(name, [shape("box", side + "Foot", (0, height / 2 - 4, 5), (13, height, 26), col)
                               for side in ("Left", "Right")]))
    return out


def body_set(paint):
    return {"hair": hair_models(paint), "shirt": shirt_models(paint), "hands": hand_models(paint),
            "pants": pants_models(paint), "shoes": shoe_models(paint)}


def bodies():
    same = lambda c: c
    return {
        # Set 0 dresses the hero and the shop preview; set 1 (muted) dresses part of the gym crowd.
        "brawnixBody": [body_set(same), body_set(lambda c: tint(c, 0.8))],
        # Bots: darker clothes so they read as opponents.
        "brawnixEnemyBody": [body_set(lambda c: tint(c, 0.65)), body_set(lambda c: tint(c, 0.5))],
        # The see-through body.
        "invicibleBody": body_set(lambda c: tint(c, 1.0, alpha=0x60)),
    }


PET_MODELS = [
    ("小黄鸭", [shape("sphere", "Root", (0, 0, 0), (14, 12, 16), "#F5D033"),
              shape("sphere", "Root", (0, 9, 5), (9, 9, 9), "#F5D033"),
              shape("box", "Root", (0, 8, 10), (4, 2, 5), "#E8731E")]),
    ("萌萌猫", [shape("sphere", "Root", (0, 0, 0), (14, 13, 14), "#A0A0A0"),
              shape("box", "Root", (-4, 8, 0), (3, 5, 2), "#A0A0A0", rotation=(0, 0, 15)),
              shape("box", "Root", (4, 8, 0), (3, 5, 2), "#A0A0A0", rotation=(0, 0, -15))]),
    ("小火龙", [shape("capsule", "Root", (0, 0, 0), (10, 18, 10), "#D9502B", rotation=(90, 0, 0)),
              shape("box", "Root", (0, 6, -2), (22, 2, 8), "#F08A3C", emission="#F08A3C")]),
    ("机器球", [shape("sphere", "Root", (0, 0, 0), (15, 15, 15), "#8FA3B5"),
              shape("ring", "Root", (0, 0, 0), (20, 3, 20), "#3AC8E8", emission="#3AC8E8")]),
    ("幽灵", [shape("capsule", "Root", (0, 0, 0), (14, 20, 14), "#FFFFFFA0"),
            shape("sphere", "Root", (-3, 4, 6), (3, 3, 3), "#101010"),
            shape("sphere", "Root", (3, 4, 6), (3, 3, 3), "#101010")]),
    ("金色凤凰", [shape("sphere", "Root", (0, 0, 0), (12, 12, 16), "#FFD700", emission="#FFB000"),
              shape("box", "Root", (0, 2, -2), (30, 2, 10), "#FF8C00", emission="#FF8C00")]),
]
PET_BONUS = [0.05, 0.1, 0.15, 0.2, 0.3, 0.5]


def pets():
    return {"pet": [{"id": i, "hpBonus": b} for i, b in enumerate(PET_BONUS)],
            "petModels": [part(name, shapes) for name, shapes in PET_MODELS]}


# ---------------------------------------------------------------------------------------------------------
# Daily missions: ids are fixed by the code that counts them. "#" in a text is replaced by the goal.
MISSIONS = [
    ("魔法修炼", "在魔法训练站训练#次", 150, "gem", 5),
    ("手臂修炼", "在手臂训练站训练#次", 150, "exp", 60),
    ("身体修炼", "在身体训练站训练#次", 150, "shard", 3),
    ("击败敌人", "击败#个敌人", 15, "gem", 10),
    ("挑战首领", "挑战首领#次", 1, "exp", 100),
    ("拍击对决", "进行#次拍击对决", 2, "gem", 8),
    ("名列前茅", "在大逃杀中获得前三名#次", 1, "shard", 5),
    ("拳击机", "击打拳击机#次", 1, "gem", 5),
    ("大逃杀", "参加#次大逃杀", 2, "exp", 80),
    ("坚持训练", "今天游戏#秒", 600, "gem", 10),
]


def daily_tasks():
    return {"data": [{"id": i, "name": name, "ic_task": "ic_task_%d" % i, "content": content, "goal": goal,
                      "type": kind, "reward": reward}
                     for i, (name, content, goal, kind, reward) in enumerate(MISSIONS)]}


# ---------------------------------------------------------------------------------------------------------
# Display names of bots, bosses and test accounts, by country code (the flag picture names).
NAMES = {
    "br": ["Lucas", "Gabriel", "Rafael", "Mateus", "Pedro", "Thiago", "Ana Clara", "Beatriz", "Larissa",
           "Camila", "Joaozinho", "Fernanda"],
    "in": ["Arjun", "Rohan", "Vikram", "Aditya", "Rahul", "Priya", "Ananya", "Kavya", "Sanjay", "Deepak",
           "Neha", "Ishaan"],
    "us": ["Mike", "Jake", "Tyler", "Brandon", "Ashley", "Jessica", "Chris", "Ryan", "Kayla", "Logan",
           "Madison", "Ethan"],
    "de": ["Lukas", "Jonas", "Leon", "Felix", "Maximilian", "Lena", "Hannah", "Paul", "Niklas", "Sophie",
           "Tobias", "Marie"],
    "it": ["Marco", "Luca", "Giuseppe", "Francesco", "Alessandro", "Giulia", "Chiara", "Matteo", "Sofia",
           "Lorenzo", "Martina", "Davide"],
    "gb": ["Oliver", "Harry", "George", "Jack", "Charlie", "Amelia", "Olivia", "Isla", "Alfie", "Freddie",
           "Poppy", "Archie"],
    "tr": ["Mehmet", "Mustafa", "Emre", "Burak", "Can", "Elif", "Zeynep", "Yusuf", "Ahmet", "Ayse",
           "Kerem", "Selin"],
    "fr": ["Hugo", "Louis", "Jules", "Gabin", "Arthur", "Chloe", "Manon", "Lea", "Nathan", "Camille",
           "Theo", "Ines"],
    "id": ["Budi", "Agus", "Dewi", "Putri", "Rizky", "Eko", "Siti", "Wahyu", "Fajar", "Indah", "Bayu",
           "Rina"],
    "vn": ["Minh", "Huy", "Tuan", "Linh", "Trang", "Nam", "Duc", "Hoa", "Quang", "Thao", "Khoa", "Mai"],
}


def names():
    rows = []
    for i in range(12):
        for country, names_of in NAMES.items():
            rows.append({"Country": country, "Name": names_of[i]})
    return {"fakeName": rows, "flags": list(NAMES.keys())}


def countries():
    return {country.upper(): [{"Name": n} for n in names_of] for country, names_of in NAMES.items()}


# ---------------------------------------------------------------------------------------------------------
# Pacing report: a player who only trains, taps without pause at the best station, buys the cheapest
# lesson as soon as it can, but first a weight that costs at most WEIGHT_GREED lessons. Arenas pay on top.
WEIGHT_GREED = 4


def pacing_report(lesson_table, level_table):
    lvl = {k: 0 for k in KINDS}
    weight = {k: 0 for k in KINDS}
    money = 0.0
    exp = 0.0
    hero = 0
    t = 0.0
    reqs = [r["expRequired"] for r in level_table["Level"]]
    weight_rows = weights()["Weight"]
    marks = {}
    checkpoints = [60, 600, 1800, 3600, 3 * 3600, 6 * 3600, 10 * 3600, 15 * 3600, 20 * 3600, 30 * 3600]
    first_lesson = None

    def income(k):
        return lesson_table[k][lvl[k]]["income"] * WEIGHT_BONUS[weight[k]]

    while t < checkpoints[-1]:
        station = max(KINDS, key=income)
        candidates = []
        for k in KINDS:
            if lvl[k] + 1 < LESSON_ROWS:
                candidates.append((lesson_table[k][lvl[k]]["price"], "lesson", k))
        if not candidates:
            break
        cheapest_lesson = min(c[0] for c in candidates)
        worth = [(weight_rows[weight[k] + 1][k], "weight", k) for k in KINDS
                 if weight[k] + 1 < len(weight_rows)
                 and weight_rows[weight[k] + 1][k] <= WEIGHT_GREED * cheapest_lesson]
        price, what, k = min(worth or candidates)
        rate = BEATS_PER_SECOND * income(station)
        dt = max(0.0, (price - money) / rate)
        for c in checkpoints:
            if t < c <= t + dt and c not in marks:
                marks[c] = (hero, dict(lvl), dict(weight))
        t += dt
        money += dt * rate - price
        exp += dt * BEATS_PER_SECOND * lesson_table[station][lvl[station]]["exp"]
        while hero + 1 < len(reqs) and exp >= reqs[hero + 1]:
            exp -= reqs[hero + 1]
            hero += 1
        if what == "lesson":
            lvl[k] += 1
            if first_lesson is None:
                first_lesson = t
        else:
            weight[k] += 1
    lines = ["Pacing of a player who only trains (%.1f beats a second while tapping):" % BEATS_PER_SECOND,
             "  first lesson bought after %.0f s of tapping" % first_lesson]
    for c in checkpoints:
        if c in marks:
            hero_at, lv, wt = marks[c]
            lines.append("  after %6.1f min: hero level %3d, lessons %s, weights %s" % (
                c / 60, hero_at + 1, "/".join(str(lv[k]) for k in KINDS), "/".join(str(wt[k]) for k in KINDS)))
    return "\n".join(lines)


# ---------------------------------------------------------------------------------------------------------


def tables():
    lesson_table = lessons()
    level_table = levels()
    return {
        "levels.json": level_table,
        "lessons.json": lesson_table,
        "weights.json": weights(),
        "skills.json": skills(),
        "bossSkills.json": boss_skills(),
        "hands.json": hands(),
        "bodies.json": bodies(),
        "shop.json": shop(),
        "pets.json": pets(),
        "dailyTasks.json": daily_tasks(),
        "names.json": names(),
        "countries.json": countries(),
        "battleRoyale.json": battle_royale(),
        "ioSpawnPlan.json": io_spawn_plan(),
        "slap.json": slap(),
        "wheel.json": wheel(),
        "bosses.json": bosses(),
        "Config_Time.json": config_time(),
    }


def render(table):
    return json.dumps(table, ensure_ascii=False, indent=1) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare with data/ instead of writing")
    args = parser.parse_args()
    all_tables = tables()
    stale = []
    for name, table in all_tables.items():
        path = os.path.join(DATA, name)
        text = render(table)
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(name)
            except FileNotFoundError:
                stale.append(name)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if args.check:
        if stale:
            print("out of date: " + ", ".join(stale))
            return 1
        print("data/ matches the generator")
        return 0
    print("wrote %d tables to %s" % (len(all_tables), DATA))
    print(pacing_report(all_tables["lessons.json"], all_tables["levels.json"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
