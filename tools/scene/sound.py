"""The game's sounds: recipes the program synthesizes at start-up (no recordings ship), the
"Sound" object that holds them, and the sources and bindings that say which sound plays where.

A recipe is a few tones on one timeline (core/SoundRecipe.h): an oscillator or filtered noise,
a pitch sweep from startHz to endHz, an attack, a release and an optional exponential decay.
Sounds made on the road come from spatial AudioSources, so the bot's lane plays quieter and to
its side; the rest play at the centre through the SoundMaster.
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


def recipe(name, tones, volume=1.0, run=None):
    rec = {"name": name, "volume": volume}
    if run:
        window, step, steps = run
        rec.update({"runWindow": window, "runPitchStep": step, "runMaxSteps": steps})
    rec["tones"] = tones
    return rec


# Pitches of a major arpeggio from C5, for the fanfares.
C5, E5, G5, C6, E6 = 523.25, 659.25, 783.99, 1046.5, 1318.5

RECIPES = [
    # Two quick bright notes; a run of coins within 0.45 s climbs a semitone each, up to an
    # octave.
    recipe("coin", [tone("Square", 0, 0.06, 988, gain=0.22),
                    tone("Square", 0.06, 0.16, 1319, gain=0.22, decay=0.06)],
           volume=0.9, run=(0.45, 1, 12)),
    recipe("key", [tone("Triangle", 0, 0.1, E6, gain=0.4),
                   tone("Triangle", 0.08, 0.1, 1568, gain=0.4),
                   tone("Sine", 0.16, 0.3, 2093, gain=0.35, decay=0.12)]),
    # Bricks: a low noise burst with a falling thump under it.
    recipe("wall", [tone("Noise", 0, 0.35, 2400, 300, gain=0.9, decay=0.09),
                    tone("Sine", 0, 0.2, 140, 60, gain=0.6, decay=0.06)]),
    recipe("floor", [tone("Noise", 0, 0.5, 1500, 200, gain=0.8, decay=0.14),
                     tone("Triangle", 0.02, 0.3, 110, 50, gain=0.5, decay=0.1)]),
    # A falling whistle into the hole.
    recipe("fall", [tone("Sine", 0, 0.6, 900, 160, gain=0.35, release=0.1)]),
    # A dull blow.
    recipe("knock", [tone("Sine", 0, 0.18, 180, 70, gain=0.8, decay=0.05),
                     tone("Noise", 0, 0.08, 900, 400, gain=0.4, decay=0.03)]),
    recipe("finish", [tone("Square", 0, 0.12, G5, gain=0.2),
                      tone("Square", 0.1, 0.3, C6, gain=0.2, decay=0.15)]),
    recipe("win", [tone("Square", 0, 0.12, C5, gain=0.2),
                   tone("Square", 0.12, 0.12, E5, gain=0.2),
                   tone("Square", 0.24, 0.12, G5, gain=0.2),
                   tone("Square", 0.36, 0.5, C6, gain=0.22, decay=0.3),
                   tone("Triangle", 0.36, 0.5, E6, gain=0.15, decay=0.3)]),
    recipe("lose", [tone("Triangle", 0, 0.22, 392, gain=0.35),
                    tone("Triangle", 0.22, 0.22, 330, gain=0.35),
                    tone("Triangle", 0.44, 0.6, 262, 220, gain=0.35, release=0.2)]),
    recipe("tap", [tone("Sine", 0, 0.05, 1400, 900, gain=0.35, attack=0.002, decay=0.02)]),
    recipe("hat", [tone("Sine", 0, 0.5, C6, gain=0.25, decay=0.2),
                   tone("Sine", 0.08, 0.5, E6, gain=0.22, decay=0.2),
                   tone("Sine", 0.16, 0.6, 1568, gain=0.2, decay=0.25),
                   tone("Noise", 0, 0.3, 9000, 6000, gain=0.05, decay=0.1)]),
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


def sound_object(listener):
    return {"name": SOUND, "position": [0, 0, 0], "components": [{"type": "SoundMaster", "fields": {
        "recipes": RECIPES,
        "listener": listener,
        "sideDistance": 5,
        "sideVolume": 0.45,
        "sidePan": 0.8,
        "masterVolume": 0.8,
    }}]}
