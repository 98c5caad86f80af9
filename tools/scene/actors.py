"""The runners of the default scene: the body template, the player's and the bot's runner with
their body, trigger volume and forward motion, and the camera rig that rides with the player.

generate_scene.py calls:
    actors.templates()           the body template ("Runner Body")
    actors.objects()             "HumanPlayer" (with the camera rig) and "BotPlayer"
    actors.game_master_fields()  GameMaster's humanPlayer, botPlayer and cameraMaster
    actors.stats_master_fields() StatsMaster's playerCharMaster and botCharMaster

Everything is plain data in the scene-description form (docs/scene-format.md). The names this
module relies on (tracks, Settings, HatsMaster, TutorialMaster) are listed in
docs/content-actors.md.
"""

import sound
from scene_json import obj, r as _r


def _obj(name, pos=(0, 0, 0), components=None, children=None, scale=None, euler=None, **extra):
    """An object with this module's argument order (components before scale)."""
    return obj(name, pos, scale, components, children, euler, **extra)


try:  # the track tables, when the generator runs beside them
    import content as _content
    _PLAYER_TRACK = _content.PLAYER_TRACK
    _BOT_TRACK = _content.BOT_TRACK
    # Flat (scale 0) and tall (scale 1) silhouettes: height, width.
    _FLAT = (_content.runner_height(0), _content.runner_width(0))
    _TALL = (_content.runner_height(1), _content.runner_width(1))
    _NEUTRAL_HEIGHT = _content.runner_height(0.5)
except ImportError:  # on its own (tests of this module): the same values
    _PLAYER_TRACK = {"name": "PlayerTrack", "x": -2.5, "layer": 8}
    _BOT_TRACK = {"name": "BotTrack", "x": 2.5, "layer": 9}
    _FLAT = (0.8, 1.8)
    _TALL = (2.4, 0.5)
    _NEUTRAL_HEIGHT = 1.6

BODY_TEMPLATE = "Runner Body"
HEAD_BONE = "Bip01 Head"
RAGDOLL_MAIN = "Bip01 Pelvis"

# The body's collider rule works in the container's units: 9.6 of them are the height of a
# runner at the neutral scale. The container is scaled so that this is 1.6 world units, the
# neutral height of the track's silhouette (content.runner_height(0.5)); the body template undoes
# the scale at its root, so the model itself is built in world units.
CONTAINER_UNITS = 6.0

# The trigger volume at the neutral scale, in container units: as wide and deep as the body.
# The body reshapes its height and centre height with the scale; x and z stay as given here.
VOLUME_SIZE = [6.0, 9.6, 3.0]
VOLUME_CENTER = [0.0, 4.6, 0.0]

PLAYER_LOOK = "#f4f6fb"   # the player's runner: white, easy to find on either track
BOT_LOOK = "#30343f"      # the bot's runner: charcoal
LIMB_LOOK = "#ffcf9e"

# Flag sprites the bot shows before a race (the last one is never drawn by the bot's choice, so
# it is a spare that keeps the list's meaning obvious when one is added).
BOT_FLAGS = ["flag_red", "flag_blue", "flag_green", "flag_yellow", "flag_purple", "flag_spare"]


def _material(name, colour, emission=0.0, gloss=0.3):
    floats = [{"name": "_Glossiness", "value": gloss}]
    if emission:
        floats.append({"name": "_Emission", "value": emission})
    return {"name": name, "color": colour, "floats": floats}


def _renderer(mesh, material):
    return {"type": "MeshRenderer", "fields": {"mesh": mesh, "material": material}}


# --- The body template --------------------------------------------------------------------------

def _ragdoll_part(name, pos, scale, mesh, colour, mass, euler=None):
    """One body part: its mesh, and the collider and rigid body the ragdoll uses. While the body
    is animated the part is a kinematic trigger that rides along; when the runner falls it
    becomes a solid body under gravity."""
    return _obj(name, pos, [
        _renderer(mesh, _material(name, colour)),
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1, 1, 1]}},
        {"type": "Rigidbody", "fields": {"mass": mass, "isKinematic": True}},
    ], scale=scale, euler=euler)


def _head():
    """The head bone: a node at world scale 1 whose origin sits just below the crown, so a hat
    template (built around its own origin, brim at y = 0) sits on top of the head."""
    head_mesh = _obj("Head Mesh", (0, -0.21, 0), [_renderer("Sphere", _material("Head", LIMB_LOOK))],
                     scale=(0.5, 0.5, 0.5))
    face = _obj("Face", (0, -0.2, 0.2), [_renderer("Box", _material("Face", "#22252e", gloss=0.6))],
                scale=(0.3, 0.1, 0.12))
    return _obj(HEAD_BONE, (0, 1.56, 0), [
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [0.5, 0.5, 0.5],
                                            "center": [0, -0.21, 0]}},
        {"type": "Rigidbody", "fields": {"mass": 0.6, "isKinematic": True}},
    ], children=[head_mesh, face])


def _state(name, clip, length, loop, transitions=()):
    return {"name": name, "clip": clip, "length": length, "loop": loop,
            "transitions": list(transitions)}


def _to(state, parameter=None, condition="If", exit_time=-1):
    t = {"to": state, "condition": condition if parameter else "None", "exitTime": exit_time}
    if parameter:
        t["parameter"] = parameter
    return t


def _body_animator():
    """The controller the body drives: the scale goes into ScaleAnimTime, Running switches idle and
    run, the jump, long jump, hook and fall triggers play their clips, Win and Lose hold the ending
    pose. Clip lengths are seconds at playback speed 1 (the body plays at scale + 1)."""
    base = "Base Layer."
    idle, run = base + "Idle", base + "Run"
    endings = [_to(base + "Win", "Win"), _to(base + "Lose", "Lose")]
    back_to_run = [_to(run, exit_time=1)]
    states = [
        _state(idle, "Idle", 1.2, True, [_to(run, "Running")] + endings),
        _state(run, "Run", 0.6, True,
               [_to(base + "Jump", "Jump"), _to(base + "LongJump", "LongJump"),
                _to(base + "Hook", "Hook"), _to(idle, "Running", "IfNot")] + endings),
        _state(base + "Jump", "Jump", 0.6, False, back_to_run),
        _state(base + "LongJump", "LongJump", 0.9, False, back_to_run),
        _state(base + "Hook", "Hook", 0.5, False, back_to_run),
        _state(base + "Fall", "Fall", 1.2, False),
        _state(base + "Win", "Win", 1.5, True),
        _state(base + "Lose", "Lose", 1.5, True),
    ]
    parameters = [{"name": "ScaleAnimTime", "type": "Float", "default": 0.5}]
    parameters += [{"name": n, "type": "Bool", "default": 0} for n in ("Running", "Win", "Lose")]
    parameters += [{"name": n, "type": "Trigger", "default": 0}
                   for n in ("Fall", "Jump", "LongJump", "Hook")]
    return {"type": "Animator", "fields": {
        "states": states,
        # A fall interrupts whatever plays, so it is checked from every state.
        "anyStateTransitions": [_to(base + "Fall", "Fall")],
        "parameters": parameters,
        "defaultState": idle,
    }}


def _body_pose():
    """Poses the model from the animator, after it: the scale stretches it between the track's
    flat and tall silhouettes (the numbers of content.runner_height and runner_width), the clips
    move the limbs. The head (its 0.5 above the neck) keeps its size, so the hat is not squashed."""
    part = lambda name: f"#{BODY_TEMPLATE}/{name}"
    return {"type": "BodyPose", "fields": {
        "flatHeight": _r(_FLAT[0]), "flatWidth": _r(_FLAT[1]),
        "tallHeight": _r(_TALL[0]), "tallWidth": _r(_TALL[1]),
        "headHeight": 0.5,
        "head": part(HEAD_BONE),
        "leftArm": part("Bip01 L UpperArm"),
        "rightArm": part("Bip01 R UpperArm"),
        "leftLeg": part("Bip01 L Thigh"),
        "rightLeg": part("Bip01 R Thigh"),
    }}


def body_template():
    """The runner's model at the neutral silhouette (1.6 tall, about 1 wide), feet at y = 0.
    The torso comes first, so it is the renderer whose material the body takes over (the runner's
    own colour and the scale's glow)."""
    inv = 1.0 / CONTAINER_UNITS
    parts = [
        _ragdoll_part("Bip01 Spine", (0, 0.88, 0), (0.62, 0.2, 0.42), "Capsule", PLAYER_LOOK, 3),
        _ragdoll_part(RAGDOLL_MAIN, (0, 0.565, 0), (0.5, 0.17, 0.36), "Box", "#5a6172", 3),
        _head(),
        _ragdoll_part("Bip01 L UpperArm", (-0.41, 0.86, 0), (0.15, 0.21, 0.15), "Capsule",
                      LIMB_LOOK, 0.5, euler=(0, 0, -8)),
        _ragdoll_part("Bip01 R UpperArm", (0.41, 0.86, 0), (0.15, 0.21, 0.15), "Capsule",
                      LIMB_LOOK, 0.5, euler=(0, 0, 8)),
        _ragdoll_part("Bip01 L Thigh", (-0.14, 0.235, 0), (0.2, 0.225, 0.2), "Capsule", "#3c4150",
                      1),
        _ragdoll_part("Bip01 R Thigh", (0.14, 0.235, 0), (0.2, 0.225, 0.2), "Capsule", "#3c4150",
                      1),
    ]
    return _obj(BODY_TEMPLATE, (0, 0, 0), [_body_animator(), _body_pose()], children=parts,
                scale=(CONTAINER_UNITS, CONTAINER_UNITS, CONTAINER_UNITS))


def templates():
    return [body_template()]


# --- The runners --------------------------------------------------------------------------------

def _layered(o, layer):
    """Puts an object tree on a physics layer (the runner's, so it meets only its own track)."""
    o["layer"] = layer
    for child in o.get("children", []):
        _layered(child, layer)
    return o


def _character_master(root, character_type, look):
    container = f"{root}/Mover/Container"
    # The runner's own source is spatial: the bot's falls and knocks sound from its lane.
    falls = {
        "onCharFell": [sound.play("PlayClip", root, "fall", "AudioSource")],
        "onCharKnocked": [sound.play("PlayClip", root, "knock", "AudioSource")],
        **sound.steps(root)[0],
    }
    return {"type": "CharacterMaster", "fields": {
        "characterType": character_type,
        "hatsMaster": "HatsMaster",
        "charTemplate": f"#{BODY_TEMPLATE}",
        "customMaterial": _material(f"{root} Body", look, gloss=0.4),
        "charContainer": container,
        "boxCollider": {"object": f"{container}/Volume", "component": "BoxCollider"},
        "usePhysic": True,
        "rigidbody": {"object": container, "component": "Rigidbody"},
        # The scale's glow: tall runners (scale above 0.5) light up, flat ones stay matt.
        "materialFloatValueName": "_Emission",
        "forceK": 2,
        "downYPos": -20,
        "charFellDelay": 0.8,
        "useRagdoll": True,
        "ragdollMainRigidbodyName": RAGDOLL_MAIN,
        "objMover": root,
        "charMover": f"{root}/Mover",
        **falls,
    }}


def _container(root, with_tutorial):
    """The body's frame and the runner's trigger volume: the one collider that meets the road's
    triggers, on a kinematic body that rides with the mover."""
    controller = {"characterMaster": root}
    if with_tutorial:
        controller["tutorialMaster"] = "TutorialMaster"
    # The volume has a node of its own, stretched upright with the silhouette, so a flat runner
    # ducks under what a tall one meets; contacts reach the controller on the body's node.
    volume = _obj("Volume", (0, 0, 0), [
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": VOLUME_SIZE,
                                            "center": VOLUME_CENTER}},
        {"type": "TriggerVolumeShape", "fields": {
            "characterMaster": root, "flatHeight": _r(_FLAT[0]),
            "neutralHeight": _r(_NEUTRAL_HEIGHT), "tallHeight": _r(_TALL[0])}},
    ])
    return _obj("Container", (0, 0, 0), [
        {"type": "Rigidbody", "fields": {"mass": 1, "isKinematic": True, "useGravity": False,
                                          "interpolation": "Extrapolate"}},
        {"type": "CharTriggerController", "fields": controller},
    ], children=[volume], scale=(1 / CONTAINER_UNITS, 1 / CONTAINER_UNITS, 1 / CONTAINER_UNITS))


def camera_rig():
    """The main camera rides on the player's mover, above and behind the runner and a little
    towards the bot's track so both are in view; CameraMaster pulls it back as the drag value
    grows, so a tall runner stays in frame."""
    return _obj("Main Camera", (1.8, 7.5, -8.5), [
        # Framed for a 9:16 phone; a narrower screen sees as wide as that one.
        {"type": "Camera", "fields": {"fieldOfView": 60, "minAspect": 9 / 16,
                                      "nearClipPlane": 0.3, "farClipPlane": 160}},
        {"type": "CameraMaster", "fields": {"maxOffset": -1.5, "isActive": True, "speed": 6}},
        # A smash through a wall or a blow shakes the view for a moment.
        {"type": "CameraShake", "fields": {"characterMaster": "HumanPlayer"}},
    ], euler=(30, 3, 0), tag="MainCamera")


def _flag_pole():
    """The bot's flag beside its runner; the bot picks the sprite before each race."""
    pole = _obj("Pole", (0, 1.1, 0), [_renderer("Cylinder", _material("Pole", "#8a93a6"))],
                scale=(0.05, 1.1, 0.05))
    flag = _obj("Flag", (0.28, 1.95, 0), [{"type": "SpriteRenderer", "fields": {
        "sprite": BOT_FLAGS[0], "color": "#e63946"}}], scale=(0.5, 0.32, 1))
    return _obj("Flag Pole", (0.75, 0, -0.3), children=[pole, flag])


# The player's runner: where the player hears the race from.
PLAYER_ROOT = "HumanPlayer"


def human_player():
    root = PLAYER_ROOT
    track = _PLAYER_TRACK
    mover = _obj("Mover", (0, 0, 0), children=[_container(root, True), camera_rig()])
    return _layered(_obj(root, (track["x"], 0, 0), [
        {"type": "HumanPlayer", "fields": {
            "characterMaster": root, "roadMaster": track["name"],
            "onUpdateScale": sound.scale_binding(), **sound.player_outcome()}},
        _character_master(root, "Player", PLAYER_LOOK),
        sound.source(),
        sound.steps(root)[1],
        {"type": "ObjMover", "fields": {"settings": "Settings"}},
    ], children=[mover]), track["layer"])


def bot_player():
    root = "BotPlayer"
    track = _BOT_TRACK
    mover = _obj("Mover", (0, 0, 0), children=[_container(root, False), _flag_pole()])
    return _layered(_obj(root, (track["x"], 0, 0), [
        {"type": "BotPlayer", "fields": {
            "characterMaster": root,
            "roadMaster": track["name"],
            "startBotLevel": "Easy",
            "gameSettings": "Settings",
            "updateTime": 0.3,
            "scaleTime": 0.3,
            "updateDifficultyInterval": 3,
            "flagsList": BOT_FLAGS,
            "flagSprite": f"{root}/Mover/Flag Pole/Flag",
            "updateFlagAndHatTime": 1.5,
            "maxHatsChanged": 30,
        }},
        _character_master(root, "Bot", BOT_LOOK),
        sound.source(),
        sound.steps(root)[1],
        {"type": "ObjMover", "fields": {"settings": "Settings"}},
    ], children=[mover]), track["layer"])


def objects():
    return [human_player(), bot_player()]


def game_master_fields():
    return {
        "humanPlayer": "HumanPlayer",
        "botPlayer": "BotPlayer",
        "cameraMaster": "HumanPlayer/Mover/Main Camera",
    }


def stats_master_fields():
    return {"playerCharMaster": "HumanPlayer", "botCharMaster": "BotPlayer"}
