"""The interface of the default scene: the canvas with the drag area and the HUD, the five windows
(templates for their visual objects, scene objects for the windows themselves), the hat screens,
the slider hint and the tutorial stages, and the analytics objects.

generate_scene.py calls:
    interface.templates()                  window visuals, tutorial overlays
    interface.objects_before_game_master() "QuorrinSDK", "AttributionManager": list them before
                                           GameMaster (it asks the SDK for its front at start-up)
    interface.objects()                    "Canvas", "GuiMaster", "Windows", "TutorialMaster",
                                           "AnalyticsAndStats"
    interface.game_master_fields()         GameMaster's inputMaster, guiMaster, tutorialMaster and
                                           analyticsAndStats
    interface.stats_master_fields()        StatsMaster's progress channels bound to the HUD bars
    interface.tutorial_marker(stage, z)    the track marker that starts a tutorial stage (for the
                                           level's section template)

The names this module relies on are listed in docs/content-actors.md.
"""

import sound
from scene_json import r as _r

try:  # the hat table, when the generator runs beside it
    import content as _content
    _HAT_COUNT = len(_content.HATS)
except ImportError:
    _HAT_COUNT = 9

REFERENCE_RESOLUTION = [1080, 1920]
TRIGGER_TAG = "RoadPartTrigger"

# Tutorial stages, by the name their track markers carry.
STAGE_GROW = "GrowTall"
STAGE_SHRINK = "ShrinkFlat"

# Window names and their visual templates.
START_WINDOW = "StartLevelWindow"
COMPLETE_WINDOW = "CompleteLevelWindow"
RESTART_WINDOW = "RestartLevelWindow"
HATS_WINDOW = "SelectHatWindow"
SETTINGS_WINDOW = "SettingsWindow"

WHITE = "#ffffff"
INK = "#1d2030"
PANEL = [0.11, 0.13, 0.2, 0.94]
ACCENT = "#ffd23a"      # coins, the main button
GO = "#2ecc71"          # play / next
RETRY = "#f08a24"
COIN = "#ffd23a"
KEY = "#2ee6c4"
PLAYER_BAR = "#f4f6fb"
BOT_BAR = "#e03c3c"
LOCK = "#d8dce6"


# --- Building blocks ----------------------------------------------------------------------------

def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    """A RectTransform: anchored at one point with a fixed size, or stretched between two
    anchors (then `size` is what it adds to the span)."""
    return {"type": "RectTransform", "fields": {
        "anchorMin": _r(list(anchor)),
        "anchorMax": _r(list(anchor_max if anchor_max else anchor)),
        "pivot": _r(list(pivot)),
        "anchoredPosition": _r(list(pos)),
        "sizeDelta": _r(list(size)),
    }}


def stretch():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))


def image(colour, sprite="", raycast=False, fill=None):
    fields = {"color": colour, "raycastTarget": raycast}
    if sprite:
        fields["sprite"] = sprite
    if fill is not None:
        fields["fillAmount"] = fill
    return {"type": "Image", "fields": fields}


def text(value, size=48, colour=WHITE, align="MiddleCenter"):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "alignment": align,
                                       "color": colour, "raycastTarget": False}}


def node(name, components=None, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def label(name, value, pos, size, font=48, colour=WHITE, align="MiddleCenter", anchor=(0.5, 0.5)):
    return node(name, [rect(pos, size, anchor), text(value, font, colour, align)])


def button(name, caption, pos, size=(440, 140), colour=GO):
    """A pill-shaped button: the image is the hit area, the caption does not catch the pointer."""
    return node(name, [rect(pos, size), image(colour, "button_round", raycast=True),
                       {"type": "Button"}],
                [node("Label", [stretch(), text(caption, 60, INK)])])


def binding(target, call, arg=None, component=None):
    b = {"target": target, "call": call}
    if component:
        b["component"] = component
    if arg is not None:
        b["arg"] = arg
    return b


def window_animator():
    """Open and Close states: their clip lengths are how long opening and closing take."""
    return {"type": "Animator", "fields": {"states": [
        {"name": "Open", "clip": "Open", "length": 0.3, "loop": False},
        {"name": "Close", "clip": "Close", "length": 0.25, "loop": False},
    ]}}


def window_pop():
    """Grows the window in while it opens and shrinks it while it closes."""
    return {"type": "WindowPop", "fields": {"closedScale": 0.85}}


def count_row(name, icon_sprite, icon_colour, y, count_up=False):
    """An icon and a value text named `name` (a window field) on one row; with `count_up` the
    value counts up from 0 once the window is open."""
    value = [rect((60, 0), (260, 90)), text("0", 64, WHITE, "MiddleLeft")]
    if count_up:
        value.append({"type": "CountUpText", "fields": {"delay": 0.3, "duration": 0.8}})
    return node(f"{name} Row", [rect((0, y), (600, 90))], [
        node("Icon", [rect((-120, 0), (72, 72)), image(icon_colour, icon_sprite)]),
        node(name, value),
    ])


# --- Canvas and HUD -----------------------------------------------------------------------------
# The canvas keeps the reference's shorter side (1080) on the screen's shorter side, so text and
# buttons keep their size in portrait and landscape, and the canvas grows along the longer side:
# 1080 x 1920 on a 9:16 phone, 1080 x 2337 on a 19.5:9 one, 2337 x 1080 turned sideways. The HUD
# lies on the safe area and hangs from its top edge; windows are centred and no taller or wider
# than WINDOW_MAX, so each fits on every screen.

WINDOW_MAX = 1040
TOP_BAR_HEIGHT = 160

def _top_bar():
    pulse = {"type": "Animator", "fields": {"states": [
        {"name": "Idle", "clip": "Idle", "length": 1, "loop": True},
        {"name": "Pulse", "clip": "Pulse", "length": 0.25, "loop": False,
         "transitions": [{"to": "Idle", "condition": "None", "exitTime": 1}]},
    ]}}
    # Counters in the corners, on pills rather than a band across the screen: the middle stays
    # clear, where the road ahead comes into view.
    backdrop = [0.08, 0.09, 0.14, 0.55]
    left, right = (0, 0.5), (1, 0.5)
    return node("Top Bar", [rect((0, 0), (0, TOP_BAR_HEIGHT), (0, 1), (1, 1), (0.5, 1))], [
        node("Coins Backdrop", [rect((190, 0), (300, 104), left), image(backdrop, "button_round")]),
        node("Keys Backdrop", [rect((160, -118), (240, 92), left), image(backdrop, "button_round")]),
        node("Level Backdrop", [rect((-220, 0), (360, 104), right),
                                image(backdrop, "button_round")]),
        label("Level Label", "Level", (-320, 0), (220, 90), 52, WHITE, "MiddleRight", right),
        label("Level Text", "1", (-120, 0), (160, 90), 68, ACCENT, "MiddleLeft", right),
        node("Coins", [rect((110, 0), (72, 72), left), image(COIN, "coin"), pulse]),
        label("Coins Text", "0", (235, 0), (170, 90), 56, WHITE, "MiddleLeft", left),
        node("Keys", [rect((95, -118), (50, 64), left), image(KEY, "key")]),
        label("Keys Text", "0", (200, -118), (140, 80), 52, WHITE, "MiddleLeft", left),
        # Ten taps here count towards the hidden debug switch.
        node("Debug Tap", [rect((0, 0), (300, 110)), image([0, 0, 0, 0], raycast=True),
                           {"type": "PointerListener", "fields": {
                               "onPointerDown": [binding("DebugMaster", "IncreaseCount")]}}]),
    ])


def _progress():
    """The two race bars: children 3 and 4 of one parent, the leader's bar moved to 4 (drawn on
    top). The bot's bar starts on top: the player has to earn the front. Each slider shows its
    value through its own image's fill."""
    bars = "Canvas/HUD/Race Panel/Progress"
    bar = lambda name, colour, y: node(name, [
        rect((0, y), (0, 22), (0, 0.5), (1, 0.5)),
        {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 0,
                                      "interactable": False,
                                      "fillImage": {"object": f"{bars}/{name}",
                                                    "component": "Image"}}},
        image(colour, "bar_round", fill=0),
    ])
    # At the bottom edge, below the runners, clear of the road ahead; named rows, so the race
    # reads at a glance.
    return node("Progress", [rect((40, 90), (760, 56), (0.5, 0))], [
        node("Track", [stretch(), image([0.05, 0.06, 0.1, 0.55], "bar_round")]),
        node("Start", [rect((-390, 0), (18, 72)), image(WHITE)]),
        node("Finish", [rect((390, 0), (18, 72)), image(INK)]),
        bar("Player Bar", PLAYER_BAR, -13),
        bar("Bot Bar", BOT_BAR, 13),
        label("Player Label", "YOU", (-470, -20), (120, 44), 40, PLAYER_BAR, "MiddleRight"),
        label("Bot Label", "BOT", (-470, 20), (120, 44), 40, BOT_BAR, "MiddleRight"),
    ])


# The hints stand on the player's half of the screen (the left, over the player's road), on a dark
# backing, so their white text reads at well over 4.5:1 whatever road lies behind them, and the
# bot's lane stays clear.
HINT_X = -270
HINT_BACKING = [0.05, 0.06, 0.1, 0.9]


def _finger(x, y_from, y_to, track_height=300):
    """A finger stroking the screen from y_from to y_to, over the track it drags along."""
    return [
        node("Track", [rect((x, (y_from + y_to) / 2), (36, track_height)),
                       image([1, 1, 1, 0.35], "bar_round")]),
        node("Finger", [rect((x, y_from), (110, 110)), image(WHITE, "knob"),
                        {"type": "FingerSwipe", "fields": {"from": [x, y_from], "to": [x, y_to],
                                                           "strokeTime": 0.9, "restTime": 0.4}}]),
    ]


def _slider_hint():
    """The drag gesture, shown while a level waits and for a few seconds into the race."""
    return node("Slider Hint", [rect((0, 180), (1080, 620))], [
        node("Backing", [rect((HINT_X, 0), (500, 620)), image(HINT_BACKING, "panel")], [
            *_finger(-180, 130, -130),
            label("Up", "UP", (-180, 250), (140, 60), 40, WHITE),
            label("Down", "DOWN", (-180, -250), (140, 60), 40, WHITE),
            label("Hint Text", "Slide DOWN: tall\nand fast\n\nSlide UP: small\nand wide",
                  (70, 0), (340, 560), 36, WHITE, "MiddleLeft"),
        ]),
    ], active=False)


def _fly_coin():
    """The coin flight's template: a hidden element whose copies fly to the counter."""
    return node("Fly Coin", [
        rect((0, 0), (64, 64)),
        image(COIN, "coin"),
        {"type": "FlyToUIPoint", "fields": {
            "targetPosition": {"object": "Canvas/HUD/Top Bar/Coins", "component": "RectTransform"},
            "flyDuration": 0.6,
            "targetScaleMult": 0.8,
            "canvasRectT": {"object": "Canvas", "component": "RectTransform"},
            "canvasScaler": "Canvas",
        }},
    ], active=False)


def canvas():
    """Sibling order is drawing and hit order: the drag area lies under everything, the window
    stub and the windows over everything."""
    drag_area = node("Drag Area", [
        stretch(),
        image([0, 0, 0, 0], raycast=True),
        {"type": "InputMaster", "fields": {
            "uiCanvas": "Canvas",
            "maxYPercentageForNormalize": 0.3,
            "isActive": False,
            "useSmoothChange": True,
            "speed": 4,
            # The first touch of a level makes the gesture hint go away.
            "onFirstTap": [binding("TutorialMaster", "EndSliderTutorial")],
        }},
    ])
    hud = node("HUD", [stretch(), {"type": "SafeArea"}],
               [_top_bar(), node("Race Panel", [stretch()], [_progress()])])
    return {
        "name": "Canvas",
        "components": [
            {"type": "Canvas", "fields": {"sortOrder": 0}},
            {"type": "CanvasScaler", "fields": {"referenceResolution": REFERENCE_RESOLUTION,
                                                "matchWidthOrHeight": 0,
                                                "matchShorterSide": True}},
            {"type": "CanvasReferenceScaler"},
            {"type": "RectTransform"},
        ],
        "children": [
            drag_area,
            hud,
            _slider_hint(),
            node("Tutorial", [stretch()]),
            node("Fly Coins", [stretch()], [_fly_coin()]),
            # A hit on the player's runner flares this red tint at once (HitFlash).
            node("Hit Flash", [stretch(), image([0.9, 0.12, 0.12, 0]),
                               {"type": "HitFlash", "fields": {"characterMaster": "HumanPlayer"}}]),
            # A pass in style gets a word over the player's runner (PassMark).
            node("Pass Mark", [rect((-170, 260), (520, 120)),
                               text("", 84, ACCENT),
                               {"type": "PassMark", "fields": {"characterMaster": "HumanPlayer"}}]),
            node("Window Stub", [stretch(), image([0.03, 0.04, 0.08, 0.6], raycast=True)],
                 active=False),
            node("Window Layer", [stretch()]),
        ],
    }


def gui_master():
    top = "Canvas/HUD/Top Bar"
    bars = "Canvas/HUD/Race Panel/Progress"
    return node("GuiMaster", [{"type": "GuiMaster", "fields": {
        "playerData": "PlayerData",
        "playerProgressBar": f"{bars}/Player Bar",
        "botProgressBar": f"{bars}/Bot Bar",
        "inputMaster": "Canvas/Drag Area",
        "levelText": f"{top}/Level Text",
        "coinsText": f"{top}/Coins Text",
        "keysText": f"{top}/Keys Text",
        "coinsTarget": f"{top}/Coins",
        "imagePulseAnimName": "Pulse",
        "flyCoinTemplate": {"object": "Canvas/Fly Coins/Fly Coin", "component": "FlyToUIPoint"},
        # Death and a race lost at the finish both end in EndGame: offer the restart then.
        "onEndGame": [binding("GuiMaster", "OpenRestartWindow")],
        "_windowsManager": "Windows",
        "levelGUI": ["Canvas/HUD/Race Panel"],
    }}])


# --- Windows ------------------------------------------------------------------------------------

def _panel(children, size=(900, 1000), pos=(0, 0)):
    assert max(size) <= WINDOW_MAX, f"a window panel of {size} does not fit every screen"
    return node("Panel", [rect(pos, size), image(PANEL, "panel", raycast=True)], children)


def start_window_visual():
    return node(f"{START_WINDOW} Visual", [stretch(), window_animator(), window_pop()], [_panel([
        label("Title", "Next race", (0, 380), (800, 90), 56, [1, 1, 1, 0.7]),
        label("StartLevelField", "", (0, 270), (820, 120), 80, ACCENT),
        label("Rules", "Change your shape to fit each obstacle.\nReach the finish before the bot!",
              (0, 90), (800, 200), 44, WHITE),
        button("PlayButton", "PLAY", (0, -150), (520, 160), GO),
        button("HatsButton", "HATS", (0, -360), (360, 120), ACCENT),
        _gear_button("SettingsButton", (360, 410)),
    ])])


def _gear_button(name, pos, size=110):
    """A round button with a gear drawn on it: a disc with eight teeth and a hole."""
    tooth = size * 0.22
    reach = size * 0.42
    teeth = []
    for i, (dx, dy) in enumerate([(1, 0), (0.7071, 0.7071), (0, 1), (-0.7071, 0.7071),
                                  (-1, 0), (-0.7071, -0.7071), (0, -1), (0.7071, -0.7071)]):
        teeth.append(node(f"Tooth {i + 1}", [rect((reach * dx, reach * dy), (tooth, tooth)),
                                             image(WHITE, "tooth")]))
    return node(name, [rect(pos, (size, size)), image([1, 1, 1, 0], raycast=True),
                       {"type": "Button"}], teeth + [
        node("Wheel", [rect((0, 0), (size * 0.72, size * 0.72)), image(WHITE, "gear_round")]),
        node("Hole", [rect((0, 0), (size * 0.3, size * 0.3)), image(PANEL, "dot")]),
    ])


def _hat_widget():
    """The hat being unlocked: its own picture in grey, the same picture in colour filling it up
    from the left with this level's step, the percentage, and a marker with the coloured picture
    once it is complete. The caption about the coming hat gives way to the marker's."""
    base = f"#{COMPLETE_WINDOW} Visual/Panel/Hat Progress"
    return node("Hat Progress", [
        rect((0, -120), (700, 260)),
        {"type": "UIHatController", "fields": {
            "newHatObject": f"{base}/New Hat",
            "hatFiller": {"object": f"{base}/Hat Fill", "component": "Image"},
            "hatPercentText": {"object": f"{base}/Hat Percent", "component": "Text"},
            "grayHatUI": {"object": f"{base}/Gray Hat", "component": "Image"},
            "coloredHatUI": {"object": f"{base}/New Hat/Colored Hat", "component": "Image"},
            "progressCaption": f"{base}/Hat Caption",
        }},
    ], [
        # The widget draws the hat's model inside these: grey in the backdrop, in colour in the
        # fill (whose own rectangle is clear, its parts cut at the fill).
        node("Gray Hat", [rect((-170, 0), (220, 220)), image([1, 1, 1, 0.1])]),
        node("Hat Fill", [rect((-170, 0), (220, 220)), image([1, 1, 1, 0], fill=0)]),
        label("Hat Percent", "0%", (130, 30), (320, 100), 64, WHITE, "MiddleLeft"),
        label("Hat Caption", "next hat", (130, -50), (320, 60), 36, [1, 1, 1, 0.6], "MiddleLeft"),
        node("New Hat", [rect((0, 0), (700, 260))], [
            node("Glow", [rect((-170, 0), (250, 250)), image([1, 0.82, 0.23, 0.25], "glow_round")]),
            node("Colored Hat", [rect((-170, 0), (220, 220)), image([1, 1, 1, 0])]),
            label("New Hat Text", "New hat!", (130, -50), (320, 60), 40, GO, "MiddleLeft"),
        ], active=False),
    ])


def complete_window_visual():
    return node(f"{COMPLETE_WINDOW} Visual", [stretch(), window_animator(), window_pop()], [_panel([
        label("Title", "You win!", (0, 400), (800, 110), 84, ACCENT),
        label("LevelField", "", (0, 300), (800, 80), 52, WHITE),
        count_row("CoinsField", "coin", COIN, 190, count_up=True),
        count_row("KeysField", "key", KEY, 90),
        _hat_widget(),
        button("NextButton", "NEXT", (0, -380), (520, 160), GO),
    ])])


def restart_window_visual():
    """The title and the cause are the RestartWindow's to write: what knocked the runner out, in
    that obstacle's colour, and the gesture that passes it."""
    return node(f"{RESTART_WINDOW} Visual", [stretch(), window_animator(), window_pop()], [_panel([
        label("Title", "So close!", (0, 380), (800, 110), 84, RETRY),
        label("CauseField", "", (0, 240), (820, 150), 46, WHITE),
        label("Subtitle", "The level's coins are lost. Try again?", (0, 120), (800, 70), 38,
              WHITE),
        count_row("CoinsField", "coin", COIN, 20),
        count_row("KeysField", "key", KEY, -80),
        button("RestartButton", "TRY AGAIN", (0, -300), (560, 160), RETRY),
    ], size=(900, 960))])


HAT_CELL_STEP = 230


def _lock(pos):
    """A padlock: a ring for the shackle over a rounded body."""
    return node("Lock", [rect(pos, (44, 56))], [
        node("Shackle", [rect((0, 10), (28, 34)), image(LOCK, "outline_round")]),
        node("Body", [rect((0, -10), (44, 32)), image(LOCK, "lock")]),
        node("Keyhole", [rect((0, -10), (8, 12)), image(PANEL, "dot")]),
    ], active=False)


def _hat_cell(index, column, row, rows):
    name = f"Cell {index + 1}"
    base = f"#{HATS_WINDOW} Visual/Panel/Cells/{name}"
    top = HAT_CELL_STEP * (rows - 1) / 2
    return node(name, [
        rect((HAT_CELL_STEP * (column - 1), top - HAT_CELL_STEP * row), (210, 210)),
        image([0.2, 0.23, 0.32, 1], "cell", raycast=True),
        {"type": "Button"},
        {"type": "HatVisual", "fields": {
            "currentImage": {"object": f"{base}/Picture", "component": "Image"},
            "progressImage": {"object": f"{base}/Progress", "component": "Image"},
            "currentChosenHatObject": f"{base}/Worn",
            "button": {"object": base, "component": "Button"},
            "nameText": {"object": f"{base}/Name", "component": "Text"},
            "lockObject": f"{base}/Lock",
            "levelsText": {"object": f"{base}/Levels", "component": "Text"},
        }},
    ], [
        # A soft backdrop; the cell draws the hat's model inside it, grey while locked.
        node("Picture", [rect((0, 40), (116, 116)), image([1, 1, 1, 0.12])]),
        label("Name", "", (0, -40), (206, 40), 34, WHITE),
        label("Levels", "", (0, -74), (206, 36), 33, [1, 1, 1, 0.65]),
        node("Progress", [rect((0, -98), (172, 8)), image(ACCENT, "bar_round", fill=0)]),
        _lock((74, 74)),
        # The worn hat's cell: a green frame round it and a badge on its top edge.
        node("Worn", [rect((0, 0), (210, 210))], [
            node("Frame", [stretch(), image(GO, "outline")]),
            node("Badge", [rect((0, 102), (124, 44)), image(GO, "badge_round")], [
                node("Badge Text", [stretch(), text("WORN", 34, INK)]),
            ]),
        ], active=False),
    ])


def hats_window_visual():
    rows = (_HAT_COUNT + 2) // 3
    cells = [_hat_cell(i, i % 3, i // 3, rows) for i in range(_HAT_COUNT)]
    height = 330 + HAT_CELL_STEP * rows
    return node(f"{HATS_WINDOW} Visual", [stretch(), window_animator(), window_pop()], [
        # Over the start window: nothing below takes the pointer while the hats are shown.
        node("Dim", [stretch(), image([0.03, 0.04, 0.08, 0.6], raycast=True)]),
        _panel([
            label("Title", "Hats", (0, height / 2 - 70), (800, 90), 72, ACCENT),
            node("Cells", [rect((0, 15), (3 * HAT_CELL_STEP, HAT_CELL_STEP * rows))], cells),
            button("CloseButton", "DONE", (0, -height / 2 + 85), (400, 120), GO),
        ], size=(900, height), pos=(0, 0)),
    ])


def _small_button(name, caption, pos, size, colour):
    """A pill-shaped button with a caption small enough for a few words."""
    return node(name, [rect(pos, size), image(colour, "button_round", raycast=True),
                       {"type": "Button"}],
                [node("Label", [stretch(), text(caption, 46, INK)])])


def _switch_button(name, state_name, pos):
    """A switch: a pill whose colour (green on, grey off) and knob (right on, left off) the
    settings window sets; its caption is the state text ("ON" or "OFF") at the free end."""
    return node(name, [rect(pos, (260, 120)), image(GO, "button_round", raycast=True),
                       {"type": "Button"}],
                [node(state_name, [rect((-42, 0), (150, 120)), text("ON", 52, INK)]),
                 node("Knob", [rect((70, 0), (100, 100)), image(WHITE, "knob")])])


def settings_window_visual():
    return node(f"{SETTINGS_WINDOW} Visual", [stretch(), window_animator(), window_pop()], [
        # Over the start window: nothing below takes the pointer while the settings are shown.
        node("Dim", [stretch(), image([0.03, 0.04, 0.08, 0.6], raycast=True)]),
        _panel([
            label("Title", "Settings", (0, 350), (800, 100), 72, ACCENT),
            label("Sound Label", "Sound", (-150, 190), (420, 100), 60, WHITE, "MiddleLeft"),
            _switch_button("SoundButton", "SoundState", (220, 190)),
            label("Haptic Label", "Vibration", (-150, 30), (420, 100), 60, WHITE, "MiddleLeft"),
            _switch_button("HapticButton", "HapticState", (220, 30)),
            # The kept replays, handed to the player as one file; the line below says where.
            _small_button("ExportButton", "EXPORT MY RACES", (0, -120), (640, 110), ACCENT),
            label("ExportState", "", (0, -215), (880, 60), 36, WHITE),
            button("CloseButton", "DONE", (0, -340), (400, 130), GO),
        ], size=(900, 900), pos=(0, 0)),
    ])


def _window(type_name, name, visual, buttons, before_open=-1, stub=True, extra=None):
    fields = {
        "name": name,
        "windowTemplate": f"#{visual['name']}",
        "windowParent": "Canvas/Window Layer",
        "stubImage": "Canvas/Window Stub" if stub else None,
        "beforeOpenDelay": before_open,
        "windowBaseContext": {"name": name, "buttonConnectors": buttons},
    }
    fields.update(extra or {})
    return node(name, [{"type": type_name, "fields": fields}])


def _connector(button_name, clicked=(), closed=()):
    # Every button taps first, whatever it then does.
    return {"buttonName": button_name, "buttonClickedEvent": [sound.play(arg="tap")] + list(clicked),
            "windowClosedEvent": list(closed)}


def windows():
    """The window objects. Start and restart go at once on their button; the next level is
    prepared only once the complete window has closed, so that its start window (opened 0.1 s
    later) finds the manager free. The hat and settings windows are opened by the start window's
    buttons directly, on top of it, and close back to it; while one of them shows, the start
    window's visual object is hidden, so the two windows' texts never show through each other."""
    w = "Windows"
    start = _window("WindowBase", START_WINDOW, start_window_visual(), [
        _connector("PlayButton", [binding(f"{w}/{START_WINDOW}", "CloseWindow"),
                                  binding("GameMaster", "StartGame")]),
        _connector("HatsButton", [binding(f"{w}/{HATS_WINDOW}", "OpenWindow")]),
        _connector("SettingsButton", [binding(f"{w}/{SETTINGS_WINDOW}", "OpenWindow")]),
    ])
    over_start = {
        "onWindowStartOpening": [binding(f"{w}/{START_WINDOW}", "ShowWindowObject", False)],
        "onWindowClosed": [binding(f"{w}/{START_WINDOW}", "ShowWindowObject", True)],
    }
    complete = _window("CompleteLevelWindow", COMPLETE_WINDOW, complete_window_visual(), [
        _connector("NextButton", [binding(f"{w}/{COMPLETE_WINDOW}", "CloseWindow")],
                   [binding("GameMaster", "NextLevel")]),
    ], before_open=1.2, extra={"hatsMaster": "HatsMaster"})
    restart = _window("RestartWindow", RESTART_WINDOW, restart_window_visual(), [
        _connector("RestartButton", [binding(f"{w}/{RESTART_WINDOW}", "CloseWindow"),
                                     binding("GameMaster", "RestartGame")]),
    ], before_open=1.0, extra={"humanPlayer": "HumanPlayer"})
    hats = _window("SelectHatWindow", HATS_WINDOW, hats_window_visual(), [
        _connector("CloseButton", [binding(f"{w}/{HATS_WINDOW}", "CloseWindow")]),
    ], stub=False, extra={"hatsMaster": "HatsMaster", "playerData": "PlayerData", **over_start})
    settings = _window("SettingsWindow", SETTINGS_WINDOW, settings_window_visual(), [
        _connector("SoundButton", [binding(f"{w}/{SETTINGS_WINDOW}", "SwitchSound")]),
        _connector("HapticButton", [binding(f"{w}/{SETTINGS_WINDOW}", "SwitchHaptic")]),
        _connector("ExportButton", [binding(f"{w}/{SETTINGS_WINDOW}", "ExportRaces")]),
        _connector("CloseButton", [binding(f"{w}/{SETTINGS_WINDOW}", "CloseWindow")]),
    ], stub=False, extra={"onHapticSwitched": [binding("GameMaster", "SetHapticOn")],
                          "onSoundSwitched": [binding(sound.SOUND, "SetSoundOn")],
                          **over_start})
    children = [start, complete, restart, hats, settings]
    manager = {"type": "WindowsManager", "fields": {
        "windows": [f"{w}/{c['name']}" for c in children]}}
    return node(w, [manager], children)


# --- Tutorial -----------------------------------------------------------------------------------

def _overlay(name, caption, down):
    """The stage's ask: a finger stroking the way the gesture goes, and its words under it, on the
    player's half of the screen, hung from the bottom edge clear of the road ahead."""
    y_from, y_to = (130, -130) if down else (-130, 130)
    return node(f"Tutorial {name}", [stretch()], [
        node("Panel", [rect((HINT_X, 460), (500, 760), (0.5, 0)), image(HINT_BACKING, "panel")], [
            *_finger(0, 170 + y_from, 170 + y_to),
            label("Tutorial Text", caption, (0, -240), (460, 260), 44, WHITE),
        ]),
    ])


# Each stage holds the race nearly still (TUTORIAL_SLOWDOWN of its speed) until the player makes
# the gesture, and asks TUTORIAL_ASKS times, TUTORIAL_ASK_TIME real seconds each, before the race
# goes on without it: a player who never touches the screen meets the obstacle unprepared.
TUTORIAL_SLOWDOWN = 0.02
TUTORIAL_ASKS = 2
TUTORIAL_ASK_TIME = 4.0

STAGES = [
    # Level 1: the first door asks for a tall runner.
    {"name": STAGE_GROW, "min": 0.62, "max": 1.0, "down": True,
     "text": "Slide DOWN\nto grow tall\nand fit through\nthe door!"},
    # Level 2: the low slot asks for a flat one.
    {"name": STAGE_SHRINK, "min": 0.0, "max": 0.28, "down": False,
     "text": "Slide UP\nto shrink flat\nand slip under\nthe bar!"},
]


def tutorial_master():
    stages = []
    for s in STAGES:
        stages.append(node(s["name"], [{"type": "TutorialStage", "fields": {
            "name": s["name"],
            "slowdownTime": True,
            "tutorialTemplate": f"#Tutorial {s['name']}",
            "templateParent": "Canvas/Tutorial",
            "textConnectors": [{"textName": "Tutorial Text", "textValue": s["text"]}],
            "endTutorialMinScale": s["min"],
            "endTutorialMaxScale": s["max"],
            "minTime": 1.0,
            "maxTime": TUTORIAL_ASK_TIME,
            "slowdownScale": TUTORIAL_SLOWDOWN,
            "asks": TUTORIAL_ASKS,
        }}]))
    return node("TutorialMaster", [{"type": "TutorialMaster", "fields": {
        "tutorialSlider": "Canvas/Slider Hint",
        "tutorialSliderDuration": 4,
        "timeMaster": "TimeMaster",
        "inputMaster": "Canvas/Drag Area",
        "gameMaster": "GameMaster",
        "tutorialStages": [f"TutorialMaster/{s['name']}" for s in STAGES],
    }}], stages)


def tutorial_marker(stage_name, z, width=3.6, height=3.0):
    """The track object that starts `stage_name` when the player's trigger volume touches it.
    Put it in the level's own section template, under the section root (not under a road part,
    so the contact is only the tutorial's), about 8 road units before the obstacle it teaches."""
    return {"name": f"Tutorial Marker {stage_name}", "tag": TRIGGER_TAG,
            "position": _r([0, height / 2, z]),
            "components": [
                {"type": "BoxCollider", "fields": {"isTrigger": True,
                                                   "size": _r([width, height, 0.4])}},
                {"type": "TutorialRoadPartStarter", "fields": {"tutorialStageName": stage_name}},
            ]}


# --- Analytics ----------------------------------------------------------------------------------

def objects_before_game_master():
    return [
        node("QuorrinSDK", [{"type": "QuorrinSDK"}]),
        # Found by this name when the SDK starts its analytics.
        node("AttributionManager", [{"type": "AttributionManager", "fields": {
            "appToken": "sizeway-default", "environment": "sandbox"}}]),
    ]


def analytics():
    return node("AnalyticsAndStats", [{"type": "AnalyticsAndStats", "fields": {
        "guiMaster": "GuiMaster", "levelMaster": "LevelMaster", "sendStats": True}}])


# --- Module interface ---------------------------------------------------------------------------

def templates():
    return [start_window_visual(), complete_window_visual(), restart_window_visual(),
            hats_window_visual(), settings_window_visual()] + [_overlay(s["name"], s["text"], s["down"]) for s in STAGES]


def objects():
    return [canvas(), gui_master(), windows(), tutorial_master(), analytics()]


def game_master_fields():
    return {
        "inputMaster": "Canvas/Drag Area",
        "guiMaster": "GuiMaster",
        "tutorialMaster": "TutorialMaster",
        "analyticsAndStats": "AnalyticsAndStats",
    }


def stats_master_fields():
    return {
        "onUpdatePlayerProgress": [binding("GuiMaster", "UpdatePlayerProgress")],
        "onUpdateBotProgress": [binding("GuiMaster", "UpdateBotProgress")],
    }
