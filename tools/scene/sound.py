"""The game's sounds: recipes the program synthesizes at start-up (no recordings ship), the
"Sound" object that holds them, and the sources and bindings that say which sound plays where.

A recipe is a few tones on one timeline (core/audio/SoundRecipe.h): an oscillator or filtered noise,
a pitch sweep from startHz to endHz, an attack, a release and an optional exponential decay.
Sounds made on the road come from spatial AudioSources, so the bot's lane plays quieter and to
its side; the rest play at the centre through the SoundMaster.

Levels, as heard at the centre after the master gain (0.8) and the centre's pan (0.71): the bed
under the race (the music loop, the steps, the shape ticks) stays below 0.14 even when all three
meet; the moments (a coin, a break, a blow, the finish) peak from 0.18 up; the win is the loudest
thing in the game, well above the loudest second of a run of coins. The mixer's limiter holds
whatever meets at once below -1 dBFS.
"""

SOUND = "Sound"


def tone(wave, start, duration, hz, end_hz=None, gain=0.5, attack=0.005, release=0.04,
         decay=0.0):
    t = {"wave": wave, "start": start, "duration": duration, "startHz": hz,
         "endHz": hz if end_hz is None else end_hz, "gain": gain, "attack": attack,
         "release": release}
    if decay:
        t["decay"] = decay
    return t


def recipe(name, tones, volume=1.0, run=None, loop_seconds=0.0):
    rec = {"name": name, "volume": volume}
    if run:
        window, step, steps = run
        rec.update({"runWindow": window, "runPitchStep": step, "runMaxSteps": steps})
    if loop_seconds:
        rec.update({"loop": True, "length": loop_seconds})
    rec["tones"] = tones
    return rec


# The music: a soft loop of four bars at 120 beats a minute (C, A minor, F, G), a triangle bass
# on the beats, a sine arpeggio on the eighths and a faint noise tick on the off-beats. Every
# note has faded before the loop's end, so it starts over without a seam.
BEAT = 0.5
MUSIC_BARS = [  # (bass Hz, the arpeggio's four notes in Hz)
    (130.81, (523.25, 659.25, 783.99, 659.25)),
    (110.00, (440.00, 523.25, 659.25, 523.25)),
    (87.31, (349.23, 440.00, 523.25, 440.00)),
    (98.00, (392.00, 493.88, 587.33, 493.88)),
]


def music_tones():
    tones = []
    for bar, (bass, arpeggio) in enumerate(MUSIC_BARS):
        for beat in range(4):
            at = (bar * 4 + beat) * BEAT
            tones.append(tone("Triangle", at, 0.45, bass, gain=0.5, attack=0.01, release=0.1,
                              decay=0.3))
            for half in range(2):
                note = arpeggio[(beat * 2 + half) % 4]
                tones.append(tone("Sine", at + half * BEAT / 2, 0.22, note, gain=0.26,
                                  attack=0.008, release=0.06, decay=0.12))
            tones.append(tone("Noise", at + BEAT / 2, 0.04, 7000, 5000, gain=0.12, attack=0.002,
                              release=0.02, decay=0.015))
    return tones


MUSIC_SECONDS = len(MUSIC_BARS) * 4 * BEAT


# Pitches of a major arpeggio from C5, for the fanfares.
C5, E5, G5, C6, E6 = 523.25, 659.25, 783.99, 1046.5, 1318.5

RECIPES = [
    # Two quick bright bell notes that ring off at once, so a long row of coins stays light;
    # a run of coins within 0.45 s climbs a semitone each, up to an octave.
    recipe("coin", [tone("Sine", 0, 0.07, 1976, gain=0.42, attack=0.002, decay=0.04),
                    tone("Triangle", 0, 0.05, 988, gain=0.12, attack=0.002, decay=0.02),
                    tone("Sine", 0.06, 0.2, 2637, gain=0.42, attack=0.002, decay=0.05)],
           run=(0.45, 1, 12)),
    recipe("key", [tone("Triangle", 0, 0.1, E6, gain=0.45),
                   tone("Triangle", 0.08, 0.1, 1568, gain=0.45),
                   tone("Sine", 0.16, 0.3, 2093, gain=0.4, decay=0.12)]),
    # Bricks: a low noise burst with a falling thump under it (the two stay below full scale).
    recipe("wall", [tone("Noise", 0, 0.35, 2400, 300, gain=0.55, decay=0.09),
                    tone("Sine", 0, 0.2, 140, 60, gain=0.35, decay=0.06)], volume=0.5),
    recipe("floor", [tone("Noise", 0, 0.5, 1500, 200, gain=0.5, decay=0.14),
                     tone("Triangle", 0.02, 0.3, 110, 50, gain=0.3, decay=0.1)], volume=0.5),
    # A falling whistle into the hole.
    recipe("fall", [tone("Sine", 0, 0.6, 900, 160, gain=0.4, release=0.1)]),
    # The runner's body taking a blow; the obstacle adds its own sound (the hit… recipes).
    recipe("knock", [tone("Sine", 0, 0.18, 180, 70, gain=0.5, decay=0.05),
                     tone("Noise", 0, 0.08, 900, 400, gain=0.25, decay=0.03)]),
    # What each obstacle sounds like when it knocks a runner: bricks, stone posts, glass, steel,
    # the turnstile's wooden arms, a slip off the beam.
    recipe("hitWall", [tone("Noise", 0, 0.25, 1200, 200, gain=0.5, decay=0.07),
                       tone("Sine", 0, 0.22, 110, 55, gain=0.4, decay=0.07)]),
    recipe("hitPillars", [tone("Triangle", 0, 0.14, 320, 190, gain=0.5, attack=0.002,
                               decay=0.04),
                          tone("Noise", 0, 0.05, 3000, 1500, gain=0.3, attack=0.001,
                               decay=0.015)]),
    recipe("hitGates", [tone("Sine", 0, 0.35, 2637, gain=0.25, attack=0.002, decay=0.09),
                        tone("Sine", 0.01, 0.3, 3520, gain=0.2, attack=0.002, decay=0.07),
                        tone("Noise", 0, 0.18, 9000, 4000, gain=0.35, attack=0.001,
                             decay=0.05)]),
    recipe("hitHammer", [tone("Square", 0, 0.45, 220, gain=0.2, attack=0.001, decay=0.15),
                         tone("Sine", 0, 0.6, 587, gain=0.3, attack=0.001, decay=0.2),
                         tone("Noise", 0, 0.08, 2000, 600, gain=0.3, attack=0.001,
                              decay=0.03)]),
    recipe("hitTwister", [tone("Noise", 0, 0.15, 400, 2500, gain=0.3, attack=0.03),
                          tone("Triangle", 0.12, 0.16, 260, 140, gain=0.5, attack=0.002,
                               decay=0.05)]),
    recipe("hitNarrow", [tone("Triangle", 0, 0.35, 520, 130, gain=0.4, release=0.08),
                         tone("Noise", 0, 0.2, 1800, 500, gain=0.2, decay=0.08)]),
    recipe("finish", [tone("Square", 0, 0.12, G5, gain=0.3),
                      tone("Square", 0.1, 0.3, C6, gain=0.3, decay=0.15)]),
    # The fanfare: a rising arpeggio of square and triangle octaves into a held chord, the
    # loudest sound of the game.
    recipe("win", [tone("Square", 0, 0.13, C5, gain=0.5),
                   tone("Triangle", 0, 0.13, C6, gain=0.35),
                   tone("Square", 0.12, 0.13, E5, gain=0.5),
                   tone("Triangle", 0.12, 0.13, E6, gain=0.35),
                   tone("Square", 0.24, 0.13, G5, gain=0.5),
                   tone("Triangle", 0.24, 0.13, 1568, gain=0.35),
                   tone("Square", 0.36, 0.9, C6, gain=0.45, release=0.3, decay=1.2),
                   tone("Triangle", 0.36, 0.9, E6, gain=0.3, release=0.3, decay=1.2),
                   tone("Triangle", 0.36, 0.9, G5, gain=0.22, release=0.3, decay=1.2)]),
    recipe("lose", [tone("Triangle", 0, 0.22, 392, gain=0.45),
                    tone("Triangle", 0.22, 0.22, 330, gain=0.45),
                    tone("Triangle", 0.44, 0.6, 262, 220, gain=0.45, release=0.2)]),
    recipe("tap", [tone("Sine", 0, 0.05, 1400, 900, gain=0.35, attack=0.002, decay=0.02)]),
    recipe("hat", [tone("Sine", 0, 0.5, C6, gain=0.25, decay=0.2),
                   tone("Sine", 0.08, 0.5, E6, gain=0.22, decay=0.2),
                   tone("Sine", 0.16, 0.6, 1568, gain=0.2, decay=0.25),
                   tone("Noise", 0, 0.3, 9000, 6000, gain=0.05, decay=0.1)]),
    # The bed under the race.
    recipe("music", music_tones(), volume=0.1, loop_seconds=MUSIC_SECONDS),
    # A footstep: a short dull pat.
    recipe("step", [tone("Noise", 0, 0.06, 900, 250, gain=0.5, attack=0.002, decay=0.02),
                    tone("Sine", 0, 0.05, 130, 80, gain=0.4, attack=0.002, decay=0.02)],
           volume=0.06),
    # One tick of the runner changing shape; the shape sound sets its pitch by the scale.
    recipe("shape", [tone("Sine", 0, 0.05, 700, 760, gain=0.6, attack=0.003, decay=0.018),
                     tone("Triangle", 0, 0.03, 1400, gain=0.2, attack=0.002, decay=0.01)],
           volume=0.08),
]


def play(call="Play", target=SOUND, arg=None, component=None):
    b = {"target": target, "call": call}
    if component:
        b["component"] = component
    if arg is not None:
        b["arg"] = arg
    return b


def source(clip="", spatial=True):
    fields = {"spatial": spatial}
    if clip:
        fields["clip"] = clip
    return {"type": "AudioSource", "fields": fields}


def own(path):
    """A binding that plays the AudioSource on the object at `path` (its own clip)."""
    return play("Play", path, component="AudioSource")


# The sound each obstacle makes when it knocks a runner, by road-part kind; it plays from the
# part itself, so the bot's blows sound from its lane.
HITS = {
    "BrickWall": "hitWall",
    "SmallPillars": "hitPillars",
    "BigPillars": "hitPillars",
    "SmallGates": "hitGates",
    "BigGates": "hitGates",
    "SmallWideGates": "hitGates",
    "BigWideGates": "hitGates",
    "Hammer": "hitHammer",
    "Twister": "hitTwister",
    "Narrow": "hitNarrow",
}


def bind_hit(part, kind, path):
    """Gives a road part of `kind` (at `path`) the sound of the blow it deals, if it deals one."""
    clip = HITS.get(kind)
    if not clip:
        return part
    part["components"][0]["fields"]["onRunnerKnocked"] = [own(path)]
    part["components"].append(source(clip))
    return part


def steps(root):
    """The bindings and the component that make a runner's footsteps (on the runner at `root`)."""
    return ({"onUpdatePos": [play("MoveTo", root, component="StepSound")]},
            {"type": "StepSound", "fields": {"clip": "step", "stride": 1.8, "volume": 1,
                                             "otherFootPitch": 0.9, "spatial": True}})


def game_master_fields():
    """The music plays through each race: from its start to its end (a fall, a loss) or win."""
    return {"onStartGame": [play("StartMusic")], "onEndGame": [play("StopMusic")]}


def player_outcome():
    """The player's win and loss: the music fades out under the jingle."""
    return {"onPlayerWin": [play("StopMusic"), play(arg="win")],
            "onPlayerLose": [play("StopMusic"), play(arg="lose")]}


def sound_object(listener):
    components = [{"type": "SoundMaster", "fields": {
        "recipes": RECIPES,
        "listener": listener,
        "sideDistance": 5,
        "sideVolume": 0.45,
        "sidePan": 0.8,
        "masterVolume": 0.8,
        "music": "music",
        "musicVolume": 1,
        # The music comes in under the race's first second and goes under the window at its
        # end, rather than starting and stopping with a click.
        "musicFadeIn": 0.8,
        "musicFadeOut": 0.5,
    }}, {"type": "ShapeSound", "fields": {"clip": "shape", "notch": 0.125, "volume": 1,
                                          "lowPitch": 0.75, "highPitch": 1.5,
                                          "minInterval": 0.06}}]
    return {"name": SOUND, "position": [0, 0, 0], "components": components}


def scale_binding():
    """The player's scale channel's binding: a tick at each notch of a shape change."""
    return [play("FollowScale", component="ShapeSound")]
