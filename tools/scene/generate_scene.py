#!/usr/bin/env python3
"""Writes the default scene (assets/scene.json) from the tables in content.py.

    python3 tools/scene/generate_scene.py            write assets/scene.json
    python3 tools/scene/generate_scene.py --check    exit 1 when assets/scene.json differs
    python3 tools/scene/generate_scene.py --preview 3 /tmp/preview.json
                                                     a scene with level 3 laid on both tracks,
                                                     to look at without the runners

The output depends only on the tables: same tables, same bytes.
"""

import argparse
import copy
import json
import os
import sys

import actors
import content as C
import interface
import sound
from scene_json import obj, r, scene_text

ROAD_WIDTH = 3.6
HALF = ROAD_WIDTH / 2
FLOOR_THICK = 0.6
TRIGGER_TAG = "RoadPartTrigger"
# Distance between the two lanes: a twin part's body is drawn over both.
LANE_GAP = C.BOT_TRACK["x"] - C.PLAYER_TRACK["x"]

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENE_PATH = os.path.join(ROOT, "assets", "scene.json")


# --- Building blocks ----------------------------------------------------------------------------

def material(look, emission=0.0, gloss=0.2, name=None):
    colour = C.LOOKS.get(look, look) if isinstance(look, str) else look
    mat = {"name": name or (look if isinstance(look, str) else "Custom"), "color": r(colour)}
    floats = []
    if emission:
        floats.append({"name": "_Emission", "value": r(emission)})
    if gloss:
        floats.append({"name": "_Glossiness", "value": r(gloss)})
    if floats:
        mat["floats"] = floats
    return mat


def renderer(mesh, look, **kw):
    return {"type": "MeshRenderer", "fields": {"mesh": mesh, "material": material(look, **kw)}}


def box_collider(trigger=False, size=(1, 1, 1)):
    fields = {"size": r(list(size))}
    if trigger:
        fields["isTrigger"] = True
    return {"type": "BoxCollider", "fields": fields}


def solid(name, pos, scale, look, mesh="Box", collider=True, euler=None, **mat):
    comps = [renderer(mesh, look, **mat)]
    if collider:
        comps.append(box_collider())
    return obj(name, pos, scale, comps, euler=euler)


def invisible_blocker(name, pos, scale):
    """A solid collider without a look: it holds a runner until the part lets it through."""
    return obj(name, pos, scale, [box_collider()])


def floor(name, z0, z1, width=ROAD_WIDTH, x=0.0, look="road"):
    length = z1 - z0
    return obj(name, (x, -FLOOR_THICK / 2, (z0 + z1) / 2), None, None, children=[
        solid("Slab", (0, 0, 0), (width, FLOOR_THICK, length), look, gloss=0.1),
        solid("Edge L", (-width / 2 + 0.06, FLOOR_THICK / 2 + 0.01, 0), (0.08, 0.02, length),
              "road_edge", collider=False),
        solid("Edge R", (width / 2 - 0.06, FLOOR_THICK / 2 + 0.01, 0), (0.08, 0.02, length),
              "road_edge", collider=False),
    ])


def trigger(z, depth=0.4, height=3.0, width=ROAD_WIDTH, y=None):
    """The volume a runner's trigger touches to meet the part."""
    return obj("Trigger", (0, height / 2 if y is None else y, z), None,
               [box_collider(True, (width, height, depth))], tag=TRIGGER_TAG)


def hint(z, lo, hi, y=3.6):
    """A red marker above the obstacle, drawn while the runner's shape does not pass it: an arrow
    up (grow tall), an arrow down (shrink flat) or a ball (stay near the middle)."""
    if lo >= 0.5:
        mesh, euler = "Cone", None
    elif hi <= 0.5:
        mesh, euler = "Cone", [0, 0, 180]
    else:
        mesh, euler = "Sphere", None
    return obj("Hint", (0, y, z), (0.7, 0.8, 0.7),
               [renderer(mesh, C.LOOKS["hint"], emission=0.8, gloss=0, name="Hint"),
                {"type": "HintObject"}], euler=euler, active=False)


def brick_piece(name, pos, size, look):
    """One brick as a physical piece: a kinematic rigid body with a trigger box, tagged so that a
    runner's touch reaches its obstacle."""
    comps = [renderer("Box", look, gloss=0.1),
             box_collider(True),
             {"type": "Rigidbody", "fields": {"mass": 1, "isKinematic": True}}]
    return obj(name, pos, (size[0] * 0.96, size[1] * 0.94, size[2] * 0.96), comps,
               tag=TRIGGER_TAG)


def wall_bricks(columns, rows, size, z, looks):
    """Bricks stacked across the road, every other row shifted by half a brick."""
    sx, sy, _ = size
    bricks = []
    for row in range(rows):
        shift = sx / 2 if row % 2 else 0.0
        for col in range(columns):
            x = -HALF + shift + col * sx + sx / 2
            if x > HALF:
                x -= columns * sx
            bricks.append(brick_piece(f"Brick {row}-{col}", (x, row * sy + sy / 2, z), size,
                                      looks[(row + col) % 2]))
    return bricks


def floor_tiles(columns, rows, size, span, z0, looks):
    """Tiles laid flat over a gap, rows along the road."""
    sx, sy, sz = size
    return [brick_piece(f"Tile {row}-{col}", (-span / 2 + col * sx + sx / 2, -sy / 2,
                                              z0 + row * sz + sz / 2), size,
                        looks[(row + col) % 2])
            for row in range(rows) for col in range(columns)]


# --- Road parts ---------------------------------------------------------------------------------
# Every part spans local z from 0 to its length; floors have their top at y = 0.

def bot_settings(kind, lo, hi):
    info = C.KINDS[kind]
    if kind in ("Empty", "FinalLevelPoint"):
        f = C.BOT_OPEN_ROAD
        return {"easyLevelScaleFactor": f["easy"], "normalLevelScaleFactor": f["normal"],
                "hardLevelScaleFactor": f["hard"], "customScaleTime": 0}
    width = hi - lo
    normal = (lo + hi) / 2
    hard = hi - C.BOT_HARD_INSET * width
    easy = lo + C.BOT_EASY_SHARE * width
    if kind == "Twister":
        # Scale is not tested: the runner that gets there first opens it, so speed is all.
        easy, normal, hard = 0.6, 0.85, 1.0
    elif info["easy_wrong"]:
        easy = lo - C.BOT_EASY_MISS if lo > 0 else hi + C.BOT_EASY_MISS
        if kind == "Hammer":
            easy = 1.0  # the bot ducks to a random share of this: often not low enough
    snap = -1 if kind in C.BOT_SNAP_KINDS else 0
    return {"easyLevelScaleFactor": r(easy), "normalLevelScaleFactor": r(normal),
            "hardLevelScaleFactor": r(hard), "customScaleTime": snap}


def gentle_bot_settings(kind, lo, hi, snap):
    """The bot's choices on a part of a gentle section: the slow end at every level."""
    if kind in ("Empty", "FinalLevelPoint"):
        f = C.BOT_GENTLE_ROAD
        return {"easyLevelScaleFactor": f["easy"], "normalLevelScaleFactor": f["normal"],
                "hardLevelScaleFactor": f["hard"], "customScaleTime": snap}
    slow = r(lo + C.BOT_GENTLE_SHARE * (hi - lo))
    return {"easyLevelScaleFactor": slow, "normalLevelScaleFactor": slow,
            "hardLevelScaleFactor": slow, "customScaleTime": snap}


def part_root(name, kind, length, lo, hi, children, tpl_path, stub=None, visual=None,
              hint_obj=True, final_effect=None, places=None, force_k=0, passed=None):
    fields = {
        "roadPartType": kind,
        "roadLength": r(length),
        "minScaleFactor": r(lo),
        "maxScaleFactor": r(hi),
        "botRoadSettings": bot_settings(kind, lo, hi),
    }
    if force_k:
        fields["forceK"] = force_k
    if stub:
        fields["stubObj"] = f"{tpl_path}/{stub}"
    if kind in C.TWIN_KINDS:
        fields["isTwinRoad"] = True
    if visual:
        fields["visualObj"] = f"{tpl_path}/{visual}"
    if hint_obj:
        fields["hintObject"] = {"object": f"{tpl_path}/Hint", "component": "HintObject"}
    if final_effect:
        fields["finalEffect"] = f"{tpl_path}/{final_effect}"
    if places:
        fields["collectablePlaces"] = [f"{tpl_path}/{p}" for p in places]
    if passed:
        fields["onRunnerPassed"] = passed
    return sound.bind_hit({"name": name, "components": [{"type": "RoadPart", "fields": fields}],
                           "children": children}, kind, tpl_path)


def empty_part(name, tpl_path, lo, hi):
    length = 12.0
    places = ["Place L", "Place M", "Place R"]
    children = [floor("Floor", 0, length), trigger(0.3, depth=0.3)]
    children += [obj(p, (x, 0.8, length / 2)) for p, x in zip(places, (-0.9, 0, 0.9))]
    return part_root(name, "Empty", length, lo, hi, children, tpl_path, hint_obj=False,
                     places=places)


def hole_part(name, kind, tpl_path, lo, hi):
    gap = C.jump_reach(lo)
    near = 4.0
    length = near + gap + 4.0
    look = "tall"
    children = [
        floor("Floor Near", 0, near),
        floor("Floor Far", near + gap, length),
        solid("Pit", (0, -2.6, near + gap / 2), (ROAD_WIDTH, 0.4, gap), "pit", collider=False),
        solid("Rim Near", (0, 0.03, near - 0.15), (ROAD_WIDTH, 0.06, 0.3), look, collider=False,
              emission=0.3),
        solid("Rim Far", (0, 0.03, near + gap + 0.15), (ROAD_WIDTH, 0.06, 0.3), look,
              collider=False, emission=0.3),
        invisible_blocker("Cover", (0, -FLOOR_THICK / 2, near + gap / 2),
                          (ROAD_WIDTH, FLOOR_THICK, gap)),
        trigger(near - 0.4),
        hint(near, lo, hi),
        pass_pulse("Pulse", tpl_path, ["Rim Near", "Rim Far"], grow=0.8),
    ]
    # A runner that clears the gap lights its rims up for a moment.
    return part_root(name, kind, length, lo, hi, children, tpl_path, stub="Cover",
                     passed=[play_pulse(tpl_path)])


def gate_part(name, kind, tpl_path, lo, hi):
    """A wall across the road with one opening cut to the passing silhouette."""
    length, z = 10.0, 5.0
    wall_h, thick = 3.0, 0.4
    look = C.KINDS[kind]["look"]
    w = min(C.runner_width(lo) + 0.1, ROAD_WIDTH - 0.5)
    h = min(C.runner_height(hi) + 0.1, wall_h - 0.3)
    side = (ROAD_WIDTH - w) / 2
    dark = {"tall": "tall_dark", "flat": "flat_dark"}.get(look, "steel")
    children = [
        floor("Floor", 0, length),
        solid("Wall L", (-(w / 2 + side / 2), wall_h / 2, z), (side, wall_h, thick), look),
        solid("Wall R", (w / 2 + side / 2, wall_h / 2, z), (side, wall_h, thick), look),
        solid("Lintel", (0, h + (wall_h - h) / 2, z), (w, wall_h - h, thick), look),
        solid("Frame", (0, h + 0.05, z - thick / 2 - 0.02), (w + 0.1, 0.1, 0.04), dark,
              collider=False),
        solid("Jamb L", (-(w / 2 + 0.05), h / 2, z - thick / 2 - 0.02), (0.1, h, 0.04), dark,
              collider=False),
        solid("Jamb R", (w / 2 + 0.05, h / 2, z - thick / 2 - 0.02), (0.1, h, 0.04), dark,
              collider=False),
        obj("Glass", (0, h / 2, z), (w, h, 0.06),
            [renderer("Box", C.LOOKS["glass"], gloss=0.9, name="Glass"), box_collider()]),
        trigger(z - thick / 2 - 0.3),
        hint(z - 0.6, lo, hi, y=wall_h + 0.7),
        glass_shards("Shards", (0, h / 2, z)),
        pass_pulse("Pulse", tpl_path, ["Frame", "Jamb L", "Jamb R"], grow=0.6),
    ]
    # A runner through the opening breaks its pane: the glass goes at once, its shards fly and
    # the door's frame swells round the hole.
    return part_root(name, kind, length, lo, hi, children, tpl_path, stub="Glass",
                     passed=[play_burst(tpl_path, "Shards"), play_pulse(tpl_path)])


def pillars_part(name, kind, tpl_path, lo, hi):
    """A row of pillars; the gaps between them fit the passing width."""
    length, z = 10.0, 5.0
    gap = C.runner_width(lo) + 0.08
    big = kind == "BigPillars"
    d = 1.2 if big else 0.35
    height = 3.4 if big else 2.4
    pillars = []
    k = 0
    x = gap / 2 + d / 2
    while x - d / 2 < HALF:
        for sx in (-1, 1):
            pillars.append(solid(f"Pillar {k}", (sx * x, height / 2, z), (d, height / 2, d), "tall",
                                 mesh="Cylinder", gloss=0.4))
            k += 1
        x += gap + d
    children = [floor("Floor", 0, length)] + pillars + [
        obj("Glass", (0, height / 2, z), (ROAD_WIDTH, height, 0.05),
            [renderer("Box", C.LOOKS["glass"], gloss=0.9, name="Glass")]),
        trigger(z - d / 2 - 0.3),
        hint(z - 0.6, lo, hi, y=height + 0.7),
        glass_shards("Shards", (0, height / 2, z)),
    ]
    # The pane across the row breaks as a runner slips through, as a gate's does.
    return part_root(name, kind, length, lo, hi, children, tpl_path, stub="Glass",
                     passed=[play_burst(tpl_path, "Shards")])


def narrow_part(name, tpl_path, lo, hi):
    """The road narrows to a beam over a pit; a runner wider than the beam topples off."""
    length, z0, z1 = 12.0, 2.0, 10.0
    beam = C.runner_width(lo) + 0.05
    side = (ROAD_WIDTH - beam) / 2
    children = [
        floor("Floor Near", 0, z0),
        floor("Floor Far", z1, length),
        solid("Beam", (0, -FLOOR_THICK / 2, (z0 + z1) / 2), (beam, FLOOR_THICK, z1 - z0), "tall",
              gloss=0.3),
        solid("Pit", (0, -2.6, (z0 + z1) / 2), (ROAD_WIDTH, 0.4, z1 - z0), "pit", collider=False),
        obj("Side Covers", (0, -FLOOR_THICK / 2, (z0 + z1) / 2), None, None, children=[
            invisible_blocker("Cover L", (-(beam / 2 + side / 2), 0, 0), (side, FLOOR_THICK, z1 - z0)),
            invisible_blocker("Cover R", (beam / 2 + side / 2, 0, 0), (side, FLOOR_THICK, z1 - z0)),
        ]),
        solid("Beam Edge L", (-beam / 2 + 0.03, 0.01, (z0 + z1) / 2), (0.06, 0.02, z1 - z0),
              "tall_dark", collider=False),
        solid("Beam Edge R", (beam / 2 - 0.03, 0.01, (z0 + z1) / 2), (0.06, 0.02, z1 - z0),
              "tall_dark", collider=False),
        trigger(z0 + 0.3),
        hint(z0, lo, hi),
        pass_pulse("Pulse", tpl_path, ["Beam Edge L", "Beam Edge R"], duration=0.45, grow=1.5),
    ]
    # A runner thin enough for the beam makes its edges flare as it steps on.
    return part_root(name, "Narrow", length, lo, hi, children, tpl_path, stub="Side Covers",
                     passed=[play_pulse(tpl_path)])


# How a wall's bricks fly when the runner meets them (InteractObj's throw fields): ahead of it at
# half as fast again as it runs, outward by their distance from its centre line, up, tumbling.
# The break's own push (forceK) is the same for every brick and only shoves the wall forward; the
# bricks above the thrown ones fall, and the thrown ones knock their neighbours aside.
WALL_THROW = {"throwAlong": 1.5, "throwAside": 4, "throwUp": 2.5, "throwSpin": 6}


# A broken wall's puff of dust: see-through grey-brown balls thrown out from the wall's middle.
DUST = [0.84, 0.76, 0.66, 0.75]


def wall_dust(name, pos, pieces=10):
    puffs = [solid(f"Puff {i}", (0, 0, 0), (0.55, 0.55, 0.55), DUST, mesh="Sphere",
                   collider=False, gloss=0) for i in range(pieces)]
    return obj(name, pos, None, [{"type": "BurstEffect", "fields": {
        "lifetime": 0.6, "spreadAcross": 1.8, "spreadAlong": 0.9, "rise": 1.0, "endScale": 0.3}}],
        children=puffs)


GLASS_SHARDS = [0.8, 0.96, 1.0, 0.7]


def glass_shards(name, pos, pieces=8):
    """The shards of a gate's pane, bursting as a runner goes through the opening."""
    shards = [solid(f"Shard {i}", (0, 0, 0), (0.22, 0.22, 0.05), GLASS_SHARDS, collider=False,
                    gloss=0.9) for i in range(pieces)]
    return obj(name, pos, None, [{"type": "BurstEffect", "fields": {
        "lifetime": 0.45, "spreadAcross": 1.4, "spreadAlong": 1.2, "rise": 0.6, "endScale": 0.2}}],
        children=shards)


def pass_pulse(name, tpl_path, targets, duration=0.35, grow=0.0, swing=0.0):
    """A part's reaction to a runner getting through it: the pieces at `targets` (none of them
    colliders, so the race is the same) swell by `grow` and swing by `swing` degrees, then rest."""
    return obj(name, (0, 0, 0), None, [{"type": "PulseEffect", "fields": {
        "targets": [f"{tpl_path}/{t}" for t in targets], "duration": duration, "grow": grow,
        "swing": swing}}])


def play_pulse(tpl_path, name="Pulse"):
    return sound.play("Play", f"{tpl_path}/{name}", component="PulseEffect")


def play_burst(tpl_path, name):
    return sound.play("Play", f"{tpl_path}/{name}", component="BurstEffect")


def brick_wall_part(name, tpl_path, lo, hi):
    """A full wall of bricks: a flat, heavy runner smashes through, a tall thin one bounces off."""
    length, z = 10.0, 5.0
    rows, cols = 6, 6
    size = (ROAD_WIDTH / cols, 0.42, 0.5)
    bricks = wall_bricks(cols, rows, size, z, ["flat", "flat_dark"])
    wall = obj("Bricks", (0, 0, 0), None,
               [{"type": "InteractObj", "fields": {"interactObjType": "BrickWall", "forceK": 8,
                                                    "disableAfter": 1.5, "killAfter": 4,
                                                    **WALL_THROW,
                                                    "onInteract": [
                                                        sound.own(f"{tpl_path}/Bricks"),
                                                        sound.play("Play", f"{tpl_path}/Dust",
                                                                   component="BurstEffect")]}},
                sound.source("wall")],
               children=bricks)
    children = [
        floor("Floor", 0, length),
        wall,
        wall_dust("Dust", (0, 0.9, z)),
        invisible_blocker("Blocker", (0, rows * size[1] / 2, z), (ROAD_WIDTH, rows * size[1], 0.5)),
        trigger(z - 0.55),
        hint(z - 0.6, lo, hi, y=rows * size[1] + 0.8),
    ]
    return part_root(name, "BrickWall", length, lo, hi, children, tpl_path, stub="Blocker",
                     force_k=6)


def brick_floor_part(name, tpl_path, lo, hi):
    """A floor of loose bricks shared by both roads: the first runner over it breaks it, the
    second must jump the gap it leaves."""
    near = 3.0
    gap = C.jump_reach(lo)
    length = near + gap + 4.0
    span = ROAD_WIDTH + LANE_GAP
    cols, rows = 8, max(2, round(gap / 0.6))
    size = (span / cols, 0.3, gap / rows)
    tiles = floor_tiles(cols, rows, size, span, near, ["shared", "shared_dark"])
    # The body over both roads is centred between the lanes (this part's road is the left one).
    shared = obj("Shared Body", (LANE_GAP / 2, 0, 0), None, None, children=[
        obj("Tiles", (0, 0, 0), None,
            [{"type": "InteractObj", "fields": {
                "interactObjType": "BrickFloor", "interactDelay": 0.35, "killAfter": 5,
                "onInteract": [sound.own(f"{tpl_path}/Shared Body/Tiles")]}},
             sound.source("floor")],
            children=tiles),
        solid("Pit", (0, -2.6, near + gap / 2), (span, 0.4, gap), "pit", collider=False),
        invisible_blocker("Supports", (0, -0.45, near + gap / 2), (span, 0.3, gap)),
    ])
    children = [
        floor("Floor Near", 0, near),
        floor("Floor Far", near + gap, length),
        shared,
        solid("Rim Near", (0, 0.03, near - 0.15), (ROAD_WIDTH, 0.06, 0.3), "shared",
              collider=False, emission=0.3),
        solid("Rim Far", (0, 0.03, near + gap + 0.15), (ROAD_WIDTH, 0.06, 0.3), "shared",
              collider=False, emission=0.3),
        trigger(near - 0.3),
        hint(near, lo, hi),
        pass_pulse("Pulse", tpl_path, ["Rim Near", "Rim Far"], grow=0.8),
    ]
    # A runner that hops the floor (or its gap) lights up the rims, as over a hole.
    return part_root(name, "BrickFloor", length, lo, hi, children, tpl_path,
                     stub="Shared Body/Supports", visual="Shared Body",
                     passed=[play_pulse(tpl_path)])


def twister_part(name, tpl_path, lo, hi):
    """A turnstile between the two roads with a lock bar across both: the first runner to reach
    it opens it and the spinning arms knock the second one back."""
    length, z = 10.0, 5.0
    span = ROAD_WIDTH + LANE_GAP
    shared = obj("Shared Body", (LANE_GAP / 2, 0, 0), None, None, children=[
        solid("Post", (0, 1.3, z), (0.5, 1.3, 0.5), "shared", mesh="Cylinder", gloss=0.5),
        solid("Cap", (0, 2.7, z), (0.8, 0.3, 0.8), "shared_dark", mesh="Sphere"),
        solid("Arm A", (0, 1.9, z), (span * 0.8, 0.22, 0.22), "shared", euler=[0, 35, 0],
              collider=False, gloss=0.5),
        solid("Arm B", (0, 1.9, z), (span * 0.8, 0.22, 0.22), "shared", euler=[0, -35, 0],
              collider=False, gloss=0.5),
        obj("Lock Bar", (0, 1.1, z), (span, 0.2, 0.2),
            [renderer("Box", "middle", emission=0.2), box_collider()]),
    ])
    children = [floor("Floor", 0, length), shared, trigger(z - 0.5), hint(z - 0.6, lo, hi),
                pass_pulse("Pulse", tpl_path, ["Shared Body/Arm A", "Shared Body/Arm B"],
                           duration=0.6, swing=50)]
    # Whoever gets there first opens it, and its arms swing round as the lock bar goes; the
    # player's part holds the pair and is the one drawn, so both openings play there.
    part = part_root(name, "Twister", length, lo, hi, children, tpl_path,
                     stub="Shared Body/Lock Bar", visual="Shared Body")
    fields = part["components"][0]["fields"]
    fields["onPlayerActivated"] = [play_pulse(tpl_path)]
    fields["onBotActivated"] = [play_pulse(tpl_path)]
    return part


def hammer_part(name, tpl_path, lo, hi):
    """A hammer hanging from a frame: its head is the part's trigger, so only a runner low enough
    to pass under it is never touched."""
    length, z = 10.0, 5.0
    bottom = C.runner_height(hi) + 0.1
    head_h = 0.8
    top = 3.6
    head = obj("Head", (0, bottom + head_h / 2, z), (2.8, head_h, 0.9),
               [renderer("Box", "hazard", gloss=0.5), box_collider(True)], tag=TRIGGER_TAG)
    children = [
        floor("Floor", 0, length),
        solid("Post L", (-HALF - 0.15, top / 2, z), (0.3, top / 2, 0.3), "steel", mesh="Cylinder"),
        solid("Post R", (HALF + 0.15, top / 2, z), (0.3, top / 2, 0.3), "steel", mesh="Cylinder"),
        solid("Beam", (0, top, z), (ROAD_WIDTH + 0.6, 0.3, 0.3), "steel"),
        solid("Handle", (0, (top + bottom + head_h) / 2, z),
              (0.2, (top - bottom - head_h) / 2, 0.2), "steel", mesh="Cylinder", collider=False),
        head,
        solid("Stripe", (0, bottom + 0.05, z - 0.46), (2.8, 0.1, 0.02), "flat", collider=False,
              emission=0.4),
        hint(z - 1.2, lo, hi, y=top + 0.7),
    ]
    return part_root(name, "Hammer", length, lo, hi, children, tpl_path)


def finish_burst(name, pos, colours, pieces=16):
    """The win's burst: bright pieces thrown up and out from the finish line."""
    flakes = [solid(f"Flake {i}", (0, 0, 0), (0.26, 0.26, 0.06), colours[i % len(colours)],
                    collider=False, emission=0.6, euler=[i * 25 % 90, i * 40 % 180, 0])
              for i in range(pieces)]
    return obj(name, pos, None, [{"type": "BurstEffect", "fields": {
        "lifetime": 1.0, "spreadAcross": 2.6, "spreadAlong": 1.6, "rise": 3.2, "endScale": 0.5}}],
        children=flakes)


def final_part(name, tpl_path, lo, hi):
    """The finish: a checkered line under an arch; confetti shows when the level is won."""
    length, z = 14.0, 3.0
    tiles = []
    for row in range(2):
        for col in range(8):
            look = "finish_white" if (row + col) % 2 == 0 else "finish_black"
            tiles.append(solid(f"Check {row}-{col}",
                               (-HALF + ROAD_WIDTH / 16 * (col + 0.5), 0.01, z - 0.45 + row * 0.45),
                               (ROAD_WIDTH / 8, 0.02, 0.45), look, collider=False))
    confetti = []
    colours = ["#ff4d6d", "#ffd23a", "#2ee6c4", "#2f8fe8", "#9a5ae0", "#7cf05a"]
    for i in range(18):
        x = -HALF + (i * 0.83) % ROAD_WIDTH
        y = 3.2 + (i * 0.37) % 1.6
        zz = z - 1.5 + (i * 0.61) % 3.0
        confetti.append(solid(f"Piece {i}", (x, y, zz), (0.18, 0.18, 0.05), colours[i % 6],
                              collider=False, emission=0.6, euler=[i * 20 % 90, i * 35 % 180, 0]))
    children = [
        floor("Floor", 0, length),
        obj("Checkers", (0, 0, 0), None, None, children=tiles),
        solid("Post L", (-HALF - 0.2, 1.6, z), (0.35, 1.6, 0.35), "finish_white", mesh="Cylinder"),
        solid("Post R", (HALF + 0.2, 1.6, z), (0.35, 1.6, 0.35), "finish_white", mesh="Cylinder"),
        solid("Banner", (0, 3.1, z), (ROAD_WIDTH + 0.8, 0.5, 0.15), "finish_black", emission=0.1),
        solid("Banner Stripe", (0, 3.1, z - 0.09), (ROAD_WIDTH + 0.8, 0.15, 0.02), "middle",
              collider=False, emission=0.5),
        trigger(z),
        obj("Confetti", (0, 0, 0), None, None, children=confetti, active=False),
        finish_burst("Burst", (0, 0.5, z), colours),
    ]
    part = part_root(name, "FinalLevelPoint", length, lo, hi, children, tpl_path,
                     hint_obj=False, final_effect="Confetti")
    fields = part["components"][0]["fields"]
    fields["onFinalLevelPointReached"] = [sound.own(tpl_path)]
    # The win bursts from the line as the confetti shows overhead.
    fields["onFinalEffectShown"] = [play_burst(tpl_path, "Burst")]
    part["components"].append(sound.source("finish"))
    return part


BUILDERS = {
    "Empty": lambda n, p, lo, hi: empty_part(n, p, lo, hi),
    "SmallHole": lambda n, p, lo, hi: hole_part(n, "SmallHole", p, lo, hi),
    "BigHole": lambda n, p, lo, hi: hole_part(n, "BigHole", p, lo, hi),
    "BrickWall": brick_wall_part,
    "BrickFloor": brick_floor_part,
    "Narrow": narrow_part,
    "SmallPillars": lambda n, p, lo, hi: pillars_part(n, "SmallPillars", p, lo, hi),
    "BigPillars": lambda n, p, lo, hi: pillars_part(n, "BigPillars", p, lo, hi),
    "Twister": twister_part,
    "FinalLevelPoint": final_part,
    "Hammer": hammer_part,
    "SmallGates": lambda n, p, lo, hi: gate_part(n, "SmallGates", p, lo, hi),
    "BigGates": lambda n, p, lo, hi: gate_part(n, "BigGates", p, lo, hi),
    "SmallWideGates": lambda n, p, lo, hi: gate_part(n, "SmallWideGates", p, lo, hi),
    "BigWideGates": lambda n, p, lo, hi: gate_part(n, "BigWideGates", p, lo, hi),
}


# --- Sections -----------------------------------------------------------------------------------

def collectable_template(name, kind):
    if kind == "Coin":
        look = [renderer("Cylinder", "coin", emission=0.35, gloss=0.9)]
        body = [obj("Disc", (0, 0, 0), (0.55, 0.04, 0.55), look, euler=[90, 0, 0])]
    else:
        body = [
            solid("Ring", (0, 0.18, 0), (0.3, 0.3, 0.08), "key", mesh="Sphere", collider=False,
                  emission=0.35, gloss=0.9),
            solid("Shaft", (0, -0.1, 0), (0.09, 0.4, 0.06), "key", collider=False, emission=0.35),
            solid("Tooth", (0.08, -0.24, 0), (0.12, 0.06, 0.06), "key", collider=False,
                  emission=0.35),
        ]
    return obj(name, (0, 0, 0), None,
               [{"type": "CollectableItem", "fields": {"collectableItemType": kind,
                                                        "onCollected": [sound.own(f"#{name}")]}},
                box_collider(True, (0.8, 0.8, 0.8)), sound.source(kind.lower())],
               children=body, tag=TRIGGER_TAG)


def section_template(section):
    name = section["name"]
    path = f"#{name}"
    parts, refs, items = [], [], []
    z = 0.0
    lengths = []
    for i, planned in enumerate(section["parts"]):
        kind, variant = (planned, None) if isinstance(planned, str) else planned
        lo, hi = C.KINDS[kind]["tight" if variant else "interval"]
        pname = f"{i + 1:02d} {kind}"
        part = BUILDERS[kind](pname, f"{path}/{pname}", lo, hi)
        if section.get("bot") == "gentle":
            fields = part["components"][0]["fields"]
            fields["botRoadSettings"] = gentle_bot_settings(
                kind, lo, hi, fields["botRoadSettings"]["customScaleTime"])
        part["position"] = [0, 0, r(z)]
        length = part["components"][0]["fields"]["roadLength"]
        lengths.append(length)
        parts.append(part)
        refs.append(f"{path}/{pname}")
        z += length
    counter = 0
    for item in section.get("items", []):
        if item[0] == "row":
            _, index, x, z0, count = item
            places = [(x, z0 + 1.2 * k) for k in range(count)]
            kind = "Coin"
        else:
            kind, index, x, z0 = item
            places = [(x, z0)]
        for px, pz in places:
            counter += 1
            iname = f"{kind} {counter}"
            parts[index]["children"].append(
                {"instance": kind, "name": iname, "position": r([px, 0.8, pz])})
            items.append({"object": f"{path}/{parts[index]['name']}/{iname}",
                          "component": "CollectableItem"})
    fields = {"roadParts": refs, "collectableItems": items, "totalLength": r(sum(lengths))}
    if section.get("finish"):
        fields["finalLevelPoint"] = True
    children = parts
    if section.get("tutorial"):
        stage, before_end = section["tutorial"]
        children = parts + [interface.tutorial_marker(stage, r(sum(lengths) - before_end))]
    return {"name": name, "components": [{"type": "ComplexRoadPart", "fields": fields}],
            "children": children}


# --- Hats ---------------------------------------------------------------------------------------

def hat_template(name, pieces):
    children = []
    for i, (mesh, pos, scale, colour, euler) in enumerate(pieces):
        children.append(solid(f"{mesh} {i}", pos, scale, colour, mesh=mesh, collider=False,
                              euler=euler, gloss=0.5, emission=0.6 if name == "Halo" else 0.0))
    return obj(f"Hat {name}", (0, 0, 0), None, None, children=children)


def hat_object(name):
    key = name.lower()
    return obj(name, components=[{"type": "Hat", "fields": {
        "hatSaveLoadData": {"name": name, "progress": 0, "isOpened": False},
        "hatTemplate": f"#Hat {name}",
        "graySprite": f"hat_{key}_gray",
        "coloredSprite": f"hat_{key}_colored",
        "onNewHatOpened": [sound.play(arg="hat")],
    }}])


# --- The scene ----------------------------------------------------------------------------------

def level_sections(names):
    return list(names) + [C.FINISH]


def flow_objects():
    levels = [{"name": name, "complexRoadParts": [f"#{s}" for s in level_sections(secs)]}
              for name, secs in C.LEVELS]
    empty_player = {"coins": 0, "level": 0, "currentWearHat": ""}
    game_master = {
        "saveLoadMaster": "SaveLoadMaster",
        "levelMaster": "LevelMaster",
        "statsMaster": "StatsMaster",
        "hatsMaster": "HatsMaster",
        "timeMaster": "TimeMaster",
        "settings": "Settings",
        "gravityMultiplayer": 1,
    }
    game_master.update(actors.game_master_fields())
    game_master.update(interface.game_master_fields())
    game_master.update(sound.game_master_fields())
    stats_master = {
        "playerRoadMaster": f"{C.PLAYER_TRACK['name']}",
        "botRoadMaster": f"{C.BOT_TRACK['name']}",
    }
    stats_master.update(actors.stats_master_fields())
    stats_master.update(interface.stats_master_fields())
    return [
        obj("GameMaster", components=[{"type": "GameMaster", "fields": game_master}]),
        obj("Settings", components=[{"type": "Settings", "fields": dict(C.SETTINGS)}]),
        obj("LevelMaster", components=[{"type": "LevelMaster", "fields": {
            "playerData": "PlayerData",
            "levelMode": "Order",
            "levels": levels,
            "cloneLevelsAmount": C.CLONE_LEVELS_AMOUNT,
            "loopLevels": True,
        }}]),
        obj("TimeMaster", components=[{"type": "TimeMaster", "fields": {
            "slowTimeMod": 0.4, "speed": 1.6}}]),
        obj("StatsMaster", components=[{"type": "StatsMaster", "fields": stats_master}]),
        obj("DebugMaster", components=[{"type": "DebugMaster", "fields": {"activateCount": 10}}]),
        obj("SaveLoadMaster", components=[{"type": "SaveLoadMaster", "fields": {
            "saveLoadData": {"playerSaveLoadData": empty_player, "hatSaveLoadData": []},
            "playerData": "PlayerData",
            "hatsMaster": "HatsMaster",
            "fileFormat": "Text",
            "fileName": "/save.json",
            "prefsString": "Valmora",
        }}]),
        obj("PlayerData", components=[{"type": "PlayerData", "fields": {
            "playerSaveLoadData": empty_player}}]),
        obj("HatsMaster", components=[{"type": "HatsMaster", "fields": {
            "playerData": "PlayerData",
            "hats": [f"Hats/{name}" for name, _ in C.HATS],
            "hatUpdateDelta": C.HAT_UPDATE_DELTA,
        }}]),
        obj("Hats", children=[hat_object(name) for name, _ in C.HATS]),
    ]


def track_object(track, use_hint):
    name = track["name"]
    layer = track["layer"]
    start = obj("Start Pad", (0, -FLOOR_THICK / 2, -6), (ROAD_WIDTH, FLOOR_THICK, 12),
                [renderer("Box", "start_pad", gloss=0.1), box_collider()], layer=layer)
    # Road position -16 (the first section) sits at the root's z = 0, where the runner starts.
    road = obj("Road", (0, 0, -C.DEFAULT_START_POS), None, None, layer=layer)
    # The runner of this track goes here (its mover, body container and trigger volume).
    return obj(name, (track["x"], 0, 0), None, [{"type": "ComplexRoadMaster", "fields": {
        "settings": "Settings",
        "roadPartParent": f"{name}/Road",
        "levelMaster": "LevelMaster",
        "defaultStartPos": C.DEFAULT_START_POS,
        "roadType": track["roadType"],
        "useHint": use_hint,
        "hintActivationRange": C.HINT_ACTIVATION_RANGE,
    }}], children=[road, start], layer=layer)


def world_objects():
    # The main camera rides on the player's runner (actors.py), so it follows the race.
    return [
        obj("Ground", (0, -6, 150), (80, 1, 340), [renderer("Box", "ground", gloss=0)]),
    ]


def build_scene():
    templates = [collectable_template("Coin", "Coin"), collectable_template("Key", "Key")]
    templates += [section_template(s) for s in C.SECTIONS]
    templates += [hat_template(name, pieces) for name, pieces in C.HATS]
    templates += actors.templates() + interface.templates()
    # The analytics SDK wakes before the game controller, which starts everything else.
    objects = world_objects() + interface.objects_before_game_master() + flow_objects()
    objects += [track_object(C.PLAYER_TRACK, True), track_object(C.BOT_TRACK, False)]
    objects += actors.objects() + interface.objects()
    # Last, so the places of the others stay as they were; nothing sounds while the scene wakes.
    objects += [sound.sound_object(actors.PLAYER_ROOT)]
    return {"templates": templates, "objects": objects}


def to_text(scene):
    return scene_text(scene)


# --- Preview: a level laid on both tracks, as the roads would lay it ---------------------------

def rewrite_refs(value, old, new):
    if isinstance(value, str):
        return new + value[len(old):] if value == old or value.startswith(old + "/") else value
    if isinstance(value, list):
        return [rewrite_refs(v, old, new) for v in value]
    if isinstance(value, dict):
        return {k: rewrite_refs(v, old, new) for k, v in value.items()}
    return value


def preview_scene(level_number):
    scene = build_scene()
    by_name = {t["name"]: t for t in scene["templates"]}
    if level_number == 0:
        secs = [s["name"] for s in C.SECTIONS if s["name"] not in C.STARTS + (C.FINISH,)]
        secs = secs[-5:] + secs[:-5]
        sections = secs + [C.FINISH]
    else:
        sections = level_sections(C.LEVELS[level_number - 1][1])
    tracks = {o["name"]: o for o in scene["objects"]}
    for track, is_bot in ((C.PLAYER_TRACK, False), (C.BOT_TRACK, True)):
        road = tracks[track["name"]]["children"][0]
        road["children"] = []
        z = C.DEFAULT_START_POS
        for i, sname in enumerate(sections):
            copy_name = f"{i + 1:02d} {sname}"
            section = rewrite_refs(copy.deepcopy(by_name[sname]), f"#{sname}",
                                   f"{track['name']}/Road/{copy_name}")
            section["name"] = copy_name
            section["position"] = [0, 0, r(z)]
            if is_bot:
                for part in section["children"]:
                    for child in part["children"]:
                        if child["name"] == "Shared Body":
                            child["active"] = False
            road["children"].append(section)
            z += section["components"][0]["fields"]["totalLength"]
    return scene


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the committed scene instead of writing it")
    parser.add_argument("--output", default=SCENE_PATH, help="where to write the scene")
    parser.add_argument("--preview", nargs=2, metavar=("LEVEL", "FILE"),
                        help="write a scene with level LEVEL (from 1) laid on both tracks; "
                        "0 lays every obstacle section once")
    args = parser.parse_args()
    if args.preview:
        with open(args.preview[1], "w", encoding="utf-8") as f:
            f.write(to_text(preview_scene(int(args.preview[0]))))
        return 0
    text = to_text(build_scene())
    if args.check:
        try:
            with open(args.output, encoding="utf-8") as f:
                current = f.read()
        except OSError as e:
            print(f"{args.output}: {e}", file=sys.stderr)
            return 1
        if current != text:
            print(f"{args.output} differs from the generator's output; run "
                  "python3 tools/scene/generate_scene.py and commit the result", file=sys.stderr)
            return 1
        return 0
    with open(args.output, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
