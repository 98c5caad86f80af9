"""The default game's content as tables: tuning values, looks, road part kinds, section
templates, levels and hats. generate_scene.py turns them into assets/scene.json.

Edit the tables, run `python3 tools/scene/generate_scene.py`, commit both files.
docs/content.md explains each table.
"""

import json
import os

# --- Tuning -------------------------------------------------------------------------------------

# Forward speed = boardSpeed * speedScaleRatio * (1 + scale): 4 u/s flat, 6 at the neutral 0.5,
# 8 tall. Level lengths below are chosen for 30-60 s at the neutral speed.
SETTINGS = {
    "boardSpeed": 2.0,
    "speedScaleRatio": 2.0,
    "distanceToEasierBot": 4,
    "distanceToHarderBot": -3,
    "useHaptic": True,
}

# Progress a completed level adds to the hat being unlocked: three levels per hat.
HAT_UPDATE_DELTA = 0.34
CLONE_LEVELS_AMOUNT = 10
# How far ahead of the runner (road units) the next obstacle's hint may show: about 4 s.
HINT_ACTIVATION_RANGE = 30
DEFAULT_START_POS = -16

# Track roots: the player's on the left, the bot's on the right; each on its runner's layer.
PLAYER_TRACK = {"name": "PlayerTrack", "x": -2.5, "layer": 8, "roadType": "Player"}
BOT_TRACK = {"name": "BotTrack", "x": 2.5, "layer": 9, "roadType": "Bot"}

# --- The runner's silhouette ---------------------------------------------------------------------
# Scale 0 is a short, wide, slow runner; scale 1 a tall, thin, fast one. Obstacle openings are
# cut from these sizes, so the look of every opening agrees with its scale interval.


def runner_height(scale):
    return 0.8 + 1.6 * scale


def runner_width(scale):
    return 1.8 - 1.3 * scale


def jump_reach(scale):
    """Longest gap a runner of this scale clears."""
    return 0.5 + 4.0 * scale


# --- Looks --------------------------------------------------------------------------------------
# The colour of an obstacle says which shape passes it.
LOOKS = {
    "road": "#9aa3b5",
    "road_edge": "#ffffff",
    "road_side": "#6b7385",
    "ground": "#4f9a48",
    "pit": "#1c1f2b",
    "start_pad": "#7d8699",
    "tall": "#2f8fe8",      # grow tall and thin
    "tall_dark": "#1f64b0",
    "flat": "#f08a24",      # shrink flat and wide
    "flat_dark": "#b85e10",
    "middle": "#f2c630",    # stay near the middle
    "shared": "#9a5ae0",    # shared by both roads: be there first
    "shared_dark": "#6a34a8",
    "hazard": "#e03c3c",    # duck under it
    "steel": "#8a93a6",
    "glass": [0.75, 0.95, 1.0, 0.28],
    "hint": [1.0, 0.15, 0.15, 0.85],
    "coin": "#ffd23a",
    "key": "#2ee6c4",
    "finish_white": "#ffffff",
    "finish_black": "#22252e",
}

# --- Road part kinds ----------------------------------------------------------------------------
# interval: the scale interval (inclusive) that passes the part cleanly; tight: the narrower
# interval of the hard variant. look: the colour family. easy_wrong: the bot at its easy level
# takes a scale outside the interval here. Only the hammer is so marked: an easy bot that fell
# at every other kind would rarely see the finish (the level report shows it).
KINDS = {
    "Empty":           {"interval": (0.0, 1.0),  "tight": (0.0, 1.0),   "look": "road",   "easy_wrong": False},
    "SmallHole":       {"interval": (0.35, 1.0), "tight": (0.5, 1.0),   "look": "tall",   "easy_wrong": False},
    "BigHole":         {"interval": (0.7, 1.0),  "tight": (0.8, 1.0),   "look": "tall",   "easy_wrong": False},
    "BrickWall":       {"interval": (0.0, 0.4),  "tight": (0.0, 0.3),   "look": "flat",   "easy_wrong": False},
    "BrickFloor":      {"interval": (0.5, 1.0),  "tight": (0.6, 1.0),   "look": "shared", "easy_wrong": False},
    "Narrow":          {"interval": (0.6, 1.0),  "tight": (0.7, 1.0),   "look": "tall",   "easy_wrong": False},
    "SmallPillars":    {"interval": (0.45, 1.0), "tight": (0.55, 1.0),  "look": "tall",   "easy_wrong": False},
    "BigPillars":      {"interval": (0.75, 1.0), "tight": (0.82, 1.0),  "look": "tall",   "easy_wrong": False},
    "Twister":         {"interval": (0.7, 1.0),  "tight": (0.7, 1.0),   "look": "shared", "easy_wrong": False},
    "FinalLevelPoint": {"interval": (0.0, 1.0),  "tight": (0.0, 1.0),   "look": "road",   "easy_wrong": False},
    "Hammer":          {"interval": (0.0, 0.4),  "tight": (0.0, 0.3),   "look": "hazard", "easy_wrong": True},
    "SmallGates":      {"interval": (0.25, 0.5), "tight": (0.3, 0.45),  "look": "middle", "easy_wrong": False},
    "BigGates":        {"interval": (0.75, 1.0), "tight": (0.82, 1.0),  "look": "tall",   "easy_wrong": False},
    "SmallWideGates":  {"interval": (0.0, 0.3),  "tight": (0.0, 0.22),  "look": "flat",   "easy_wrong": False},
    "BigWideGates":    {"interval": (0.55, 1.0), "tight": (0.6, 0.9),   "look": "tall",   "easy_wrong": False},
}

# What a touch does to a runner, per kind: the game's own table (src/track/RoadPartKind.cpp),
# written out as road_kinds.json. Do not edit that file by hand; the track tests rewrite it.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "road_kinds.json")) as _f:
    ROAD_KINDS = json.load(_f)
if set(ROAD_KINDS) != set(KINDS):
    raise SystemExit("content.py: KINDS and road_kinds.json name different kinds: " +
                     ", ".join(sorted(set(ROAD_KINDS) ^ set(KINDS))))

# The restart window names an obstacle in its colour from the game's table: it must be the colour
# the obstacle is drawn in.
for _kind, _row in ROAD_KINDS.items():
    if _row["failure"]["colour"] != LOOKS[KINDS[_kind]["look"]]:
        raise SystemExit(f"content.py: {_kind}'s failure colour {_row['failure']['colour']} is "
                         f"not its look {KINDS[_kind]['look']} ({LOOKS[KINDS[_kind]['look']]})")

# Parts whose activation is shared by the two roads (one body drawn across both): the first
# touch only activates them.
TWIN_KINDS = tuple(k for k, row in ROAD_KINDS.items() if row["firstTouchActivates"])

# The bot's scale factors. Normal aims at the middle of the interval, hard near its fast (tall)
# end, easy at BOT_EASY_SHARE of it, or outside it where easy_wrong is set. Empty parts and the
# finish set the bot's pace on open road. The game starts every level at Easy, so the easy pace
# is as quick as the hard one: a bot that dawdled there would be out of the race in seconds.
BOT_OPEN_ROAD = {"easy": 0.72, "normal": 0.65, "hard": 0.72}
BOT_EASY_MISS = 0.15
# The easy level aims this share of the interval's width above its slow end.
BOT_EASY_SHARE = 0.5
# The hard level aims this share of the interval's width below its fast end.
BOT_HARD_INSET = 0.25
# Sections marked "bot": "gentle" (the first lessons) let a new player win: the bot aims near
# the slow end of every part there, at each level, and dawdles on the open road.
BOT_GENTLE_ROAD = {"easy": 0.35, "normal": 0.45, "hard": 0.55}
BOT_GENTLE_SHARE = 0.15
# Negative: the bot snaps to its scale at once (used before the narrowest tall parts).
BOT_SNAP_KINDS = tuple(k for k, row in ROAD_KINDS.items() if row["botSnaps"])

# --- Section templates --------------------------------------------------------------------------
# Each section: its parts in road order (a kind, or (kind, "tight") for the hard variant), and the
# collectables: (part index, "Coin" | "Key", x, z within the part) or ("row", part, x, z, count).

E = "Empty"


def T(kind):
    return (kind, "tight")


SECTIONS = [
    {"name": "Warm-up Straight", "parts": [E, E, E, E, E],
     "items": [("row", 1, 0.0, 2.0, 5), ("row", 3, -0.9, 2.0, 5)]},
    # Level 1's straight after its door: the bot dawdles there too, so a new player wins the race.
    {"name": "Warm-up Lesson", "parts": [E, E, E, E, E], "bot": "gentle",
     "items": [("row", 1, 0.0, 2.0, 5), ("row", 3, -0.9, 2.0, 5)]},
    # Level 2's own opening, carrying the marker that starts the tutorial stage for the level's
    # first obstacle (stage name, road units before the section's end).
    {"name": "Door Lesson", "parts": [E, "BigWideGates", E],
     "items": [("row", 0, 0.0, 3.0, 4), ("row", 2, 0.0, 3.0, 3)], "tutorial": ("ShrinkFlat", 4)},
    {"name": "Short Start", "parts": [E, E],
     "items": [("row", 1, 0.0, 3.0, 4)]},
    {"name": "Open Door", "parts": [E, "BigWideGates", E],
     "items": [("row", 0, 0.0, 3.0, 4), ("row", 2, 0.0, 3.0, 3)]},
    {"name": "Low Slot", "parts": [E, "SmallWideGates", E],
     "items": [("row", 0, 0.9, 3.0, 4), ("Key", 2, 0.0, 4.0)]},
    {"name": "Hop Hops", "parts": [E, "SmallHole", E, "SmallHole"],
     "items": [("row", 0, 0.0, 3.0, 4), ("row", 2, 0.0, 3.0, 4)]},
    {"name": "Long Jump", "parts": [E, "BigHole", E],
     "items": [("row", 0, -0.9, 3.0, 3), ("Key", 2, 0.0, 3.0)]},
    {"name": "Brick Smash", "parts": [E, "BrickWall", E],
     "items": [("row", 0, 0.0, 3.0, 4), ("row", 2, 0.9, 3.0, 4)]},
    {"name": "Shared Floor", "parts": [E, "BrickFloor", E],
     "items": [("row", 0, 0.0, 3.0, 3), ("Key", 2, 0.0, 4.0)]},
    {"name": "Tightrope", "parts": [E, "Narrow", E],
     "items": [("row", 1, 0.0, 4.0, 4), ("row", 2, 0.0, 3.0, 3)]},
    {"name": "Pillar Walk", "parts": [E, "SmallPillars", E, "BigPillars"],
     "items": [("row", 0, 0.0, 3.0, 4), ("Key", 2, 0.0, 5.0)]},
    {"name": "Turnstile", "parts": [E, "Twister", E],
     "items": [("row", 0, 0.0, 3.0, 4), ("row", 2, -0.9, 3.0, 4)]},
    {"name": "Hammer Alley", "parts": [E, "Hammer", E, E],
     "items": [("row", 0, 0.0, 3.0, 4), ("row", 2, 0.0, 3.0, 3)]},
    {"name": "Gate Row", "parts": [E, "SmallGates", E, "BigGates"],
     "items": [("row", 0, 0.0, 3.0, 4), ("Key", 2, 0.0, 4.0)]},
    {"name": "Tight Gates", "parts": [E, T("SmallWideGates"), T("BigGates"), E, T("SmallGates")],
     "items": [("row", 0, 0.0, 3.0, 4), ("Key", 3, 0.0, 4.0)]},
    {"name": "Gauntlet", "parts": [E, T("BigHole"), T("BrickWall"), E, T("Narrow"), T("Hammer")],
     "items": [("row", 0, 0.0, 3.0, 3), ("row", 3, 0.0, 3.0, 4)]},
    {"name": "Switchback", "parts": [E, T("BigPillars"), T("SmallWideGates"), T("SmallHole"),
                                     T("BrickFloor"), E],
     "items": [("row", 0, 0.9, 3.0, 3), ("Key", 5, 0.0, 4.0)]},
    {"name": "Twin Trouble", "parts": [E, T("BrickFloor"), E, T("SmallPillars")],
     "items": [("row", 0, 0.0, 3.0, 4), ("row", 2, 0.0, 3.0, 4)]},
    {"name": "Finish Line", "parts": [E, "FinalLevelPoint"], "finish": True,
     "items": [("row", 0, 0.0, 3.0, 5)]},
    # Level 1 opens on its door, with the bot taking it slowly, and its lesson's marker 10 road
    # units before the door: the first decision comes within seconds of PLAY.
    {"name": "First Door", "parts": [E, "BigWideGates", E], "bot": "gentle",
     "items": [("row", 0, 0.0, 3.0, 4), ("row", 2, 0.0, 3.0, 3)], "tutorial": ("GrowTall", 27)},
    # The short start with the bot dawdling on it: what `sizeway tune` puts into a level that
    # falls under the difficulty curve (listed last, so the sections before it keep their places).
    {"name": "Gentle Start", "parts": [E, E], "bot": "gentle",
     "items": [("row", 1, 0.0, 3.0, 4)]},
]

# --- Levels -------------------------------------------------------------------------------------
# Each level lists its sections in road order; the finish line is added at the end. Early levels
# open with the long warm-up straight, later ones with the short start.
FINISH = "Finish Line"
STARTS = ("Warm-up Straight", "Short Start")

# The order weighs as much as the sections. Tight Squeeze and Endurance once met Tight Gates right
# after their start, and each was a wall in the curve: the novice fell at those gates or, in
# Endurance, lost to a bot that had turned harder by the Gauntlet's hammer and came through it.
# Tight Squeeze now meets them after the beam and the plain Gate Row, Endurance last of all.
LEVELS = [
    ("First Steps",      ["First Door", "Warm-up Lesson", "Warm-up Straight", "Short Start"]),
    ("Duck Down",        ["Gentle Start", "Warm-up Straight", "Door Lesson", "Low Slot", "Warm-up Straight"]),
    ("Mind the Gap",     ["Warm-up Straight", "Hop Hops", "Open Door", "Low Slot"]),
    ("Leap of Faith",    ["Warm-up Straight", "Low Slot", "Long Jump", "Hop Hops"]),
    ("Bricklayer",       ["Warm-up Straight", "Brick Smash", "Hop Hops", "Tightrope"]),
    ("Crumbling Floor",  ["Warm-up Straight", "Shared Floor", "Brick Smash", "Long Jump"]),
    ("Balance",          ["Warm-up Straight", "Tightrope", "Low Slot", "Shared Floor"]),
    ("Colonnade",        ["Warm-up Straight", "Pillar Walk", "Open Door", "Gentle Start", "Hop Hops"]),
    ("Spin Cycle",       ["Gentle Start", "Warm-up Straight", "Turnstile", "Pillar Walk", "Brick Smash"]),
    ("Hammer Time",      ["Warm-up Straight", "Gentle Start", "Hammer Alley", "Pillar Walk", "Tightrope"]),
    ("Gatekeeper",       ["Gentle Start", "Short Start", "Gate Row", "Hammer Alley", "Pillar Walk", "Tightrope"]),
    ("Mixed Bag",        ["Short Start", "Gate Row", "Pillar Walk", "Brick Smash", "Long Jump"]),
    ("Tight Squeeze",    ["Gentle Start", "Short Start", "Tightrope", "Gate Row", "Tight Gates", "Hop Hops"]),
    ("Gauntlet Run",     ["Short Start", "Gauntlet", "Low Slot", "Pillar Walk", "Gate Row"]),
    ("Back and Forth",   ["Short Start", "Switchback", "Tightrope", "Long Jump", "Brick Smash"]),
    ("Double Trouble",   ["Short Start", "Twin Trouble", "Gate Row", "Gauntlet", "Tight Gates"]),
    ("Shape Shifter",    ["Short Start", "Tight Gates", "Switchback", "Brick Smash", "Hop Hops"]),
    ("Iron Will",        ["Gentle Start", "Short Start", "Gauntlet", "Twin Trouble", "Pillar Walk", "Low Slot"]),
    ("Quick Change",     ["Short Start", "Switchback", "Gate Row", "Tight Gates", "Long Jump"]),
    ("Long Haul",        ["Short Start", "Tight Gates", "Gauntlet", "Twin Trouble", "Hammer Alley"]),
    ("Narrow Escape",    ["Short Start", "Tight Gates", "Gauntlet", "Brick Smash"]),
    ("Twin Peaks",       ["Short Start", "Switchback", "Twin Trouble", "Gauntlet", "Gate Row"]),
    ("No Mercy",         ["Short Start", "Gauntlet", "Tight Gates", "Twin Trouble", "Switchback"]),
    ("Marathon",         ["Short Start", "Switchback", "Gauntlet", "Tight Gates", "Long Jump"]),
    ("Endurance",        ["Short Start", "Gauntlet", "Twin Trouble", "Switchback", "Tight Gates"]),
    ("Grand Finale",     ["Short Start", "Gauntlet", "Switchback", "Twin Trouble", "Tight Gates"]),
]

# --- Hats ---------------------------------------------------------------------------------------
# Unlock order. Each hat is a small model of primitives: (mesh, position, scale, colour, euler).
HATS = [
    ("Cap", [
        ("Sphere", [0, 0.05, 0], [0.55, 0.35, 0.55], "#e23b3b", None),
        ("Box", [0, 0.04, 0.3], [0.62, 0.05, 0.32], "#b82020", None),
    ]),
    ("TopHat", [
        ("Cylinder", [0, 0.3, 0], [0.42, 0.3, 0.42], "#1d1d24", None),
        ("Cylinder", [0, 0.02, 0], [0.7, 0.02, 0.7], "#1d1d24", None),
        ("Cylinder", [0, 0.1, 0], [0.44, 0.05, 0.44], "#c0392b", None),
    ]),
    ("Crown", [
        ("Cylinder", [0, 0.1, 0], [0.5, 0.1, 0.5], "#f5c518", None),
        ("Cone", [0.18, 0.3, 0], [0.14, 0.2, 0.14], "#f5c518", None),
        ("Cone", [-0.18, 0.3, 0], [0.14, 0.2, 0.14], "#f5c518", None),
        ("Cone", [0, 0.3, 0.18], [0.14, 0.2, 0.14], "#f5c518", None),
        ("Sphere", [0, 0.15, 0.25], [0.1, 0.1, 0.1], "#e0245e", None),
    ]),
    ("PartyCone", [
        ("Cone", [0, 0.3, 0], [0.4, 0.6, 0.4], "#ff6ec7", None),
        ("Sphere", [0, 0.62, 0], [0.14, 0.14, 0.14], "#fff36e", None),
    ]),
    ("Viking", [
        ("Sphere", [0, 0.05, 0], [0.56, 0.4, 0.56], "#9aa3ad", None),
        ("Cone", [0.3, 0.22, 0], [0.14, 0.4, 0.14], "#f3ead2", [0, 0, -40]),
        ("Cone", [-0.3, 0.22, 0], [0.14, 0.4, 0.14], "#f3ead2", [0, 0, 40]),
    ]),
    ("Chef", [
        ("Cylinder", [0, 0.15, 0], [0.45, 0.15, 0.45], "#ffffff", None),
        ("Sphere", [0, 0.38, 0], [0.62, 0.35, 0.62], "#ffffff", None),
    ]),
    ("Propeller", [
        ("Sphere", [0, 0.05, 0], [0.55, 0.35, 0.55], "#3ac0f0", None),
        ("Cylinder", [0, 0.28, 0], [0.05, 0.08, 0.05], "#444a55", None),
        ("Box", [0, 0.37, 0], [0.8, 0.03, 0.12], "#f2d230", [0, 30, 0]),
    ]),
    ("Halo", [
        ("Cylinder", [0, 0.45, 0], [0.6, 0.02, 0.6], "#fff7b0", None),
    ]),
    ("Wizard", [
        ("Cylinder", [0, 0.02, 0], [0.8, 0.02, 0.8], "#3b2a8a", None),
        ("Cone", [0, 0.45, 0], [0.45, 0.85, 0.45], "#3b2a8a", None),
        ("Sphere", [0.1, 0.4, 0.2], [0.08, 0.08, 0.08], "#ffe15a", None),
    ]),
]
