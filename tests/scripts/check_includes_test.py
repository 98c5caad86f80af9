"""scripts/check-includes on small source trees: which includes pass, which fail and how the
failure names the place."""

import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-includes"

TABLE = """# Architecture

| Floor | Folder | What it knows | What it may include |
|---|---|---|---|
| 0 | `src/core/` | the engine | nothing above |
| 1 | `src/track/` | the road | core |
| 2 | `src/runners/` | the race | core, track |
"""


def run(files, table=TABLE):
    """Writes `files` ({path: text}) and the table into a fresh tree; returns (status, output)."""
    with tempfile.TemporaryDirectory() as root:
        base = pathlib.Path(root)
        (base / "docs").mkdir()
        if table is not None:
            (base / "docs" / "architecture.md").write_text(table)
        for name, text in files.items():
            path = base / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        done = subprocess.run([sys.executable, str(SCRIPT), root], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


class CheckIncludesTest(unittest.TestCase):
    def test_includes_down_or_beside_pass(self):
        cases = [
            ("src/runners/Body.cpp", '#include "runners/Body.h"\n'),
            ("src/runners/Body.h", '#include "track/Road.h"\n#include "core/base/Math.h"\n'),
            ("src/track/Road.h", '#include "Part.h"\n#include <vector>\n'),
            ("src/core/base/Json.h", '#include "nlohmann/json.hpp"\n'),
            ("src/runners/Note.h", '// #include "x" in a comment is not an include\n'),
        ]
        for name, text in cases:
            with self.subTest(name=name):
                self.assertEqual(run({name: text}), (0, ""))

    def test_an_include_going_up_names_file_line_and_both_folders(self):
        status, output = run({
            "src/track/Road.h": '#pragma once\n\n#include "core/base/Math.h"\n#include "runners/Body.h"\n',
            "src/core/object/Scene.cpp": '#include "core/object/Scene.h"\n  #  include "track/Road.h"\n',
        })
        self.assertEqual(status, 1)
        self.assertEqual(output.splitlines(), [
            "src/core/object/Scene.cpp:2: folder core includes folder track, which is above it",
            "src/track/Road.h:4: folder track includes folder runners, which is above it",
        ])

    def test_a_folder_missing_from_the_table_fails(self):
        status, output = run({
            "src/extra/Thing.h": "\n",
            "src/track/Road.h": '#include "extra/Thing.h"\n',
        })
        self.assertEqual(status, 1)
        self.assertIn("src/extra/Thing.h:1: folder extra has no floor", output)
        self.assertIn("src/track/Road.h:1: folder extra has no floor", output)

    def test_a_missing_table_fails_instead_of_passing_everything(self):
        status, output = run({"src/core/A.h": '#include "runners/B.h"\n'}, table="no table\n")
        self.assertEqual(status, 1)
        self.assertIn("no floor table", output)

    def test_an_include_below_that_the_row_does_not_allow_fails(self):
        table = TABLE + """| 3 | `src/platform/` | the front ends | core |
| 4 | `src/app/` | the program | every floor |
| 5 | `src/tools/` | the tools | floors 0 to 1 |
"""
        cases = [
            # (includer, included, allowed)
            ("src/platform/Front.cpp", "core/base/Math.h", True),
            ("src/platform/Front.cpp", "runners/Body.h", False),
            ("src/platform/Front.cpp", "track/Road.h", False),
            ("src/app/Main.cpp", "platform/Front.h", True),
            ("src/app/Main.cpp", "runners/Body.h", True),
            ("src/tools/Tool.cpp", "track/Road.h", True),
            ("src/tools/Tool.cpp", "runners/Body.h", False),
            ("src/runners/Body.cpp", "track/Road.h", True),
            ("src/track/Road.cpp", "core/base/Math.h", True),
        ]
        for includer, included, allowed in cases:
            with self.subTest(includer=includer, included=included):
                status, output = run({includer: f'#include "{included}"\n'}, table)
                if allowed:
                    self.assertEqual((status, output), (0, ""))
                else:
                    folder, target = includer.split("/")[1], included.split("/")[0]
                    self.assertEqual(status, 1)
                    self.assertEqual(output.splitlines(), [
                        f"{includer}:1: folder {folder} includes folder {target}, "
                        "which its row in architecture.md does not allow"])

    def test_a_row_that_allows_a_folder_not_below_it_fails(self):
        for allows in ["runners", "core, runners", "floors 0 to 2"]:
            with self.subTest(allows=allows):
                table = TABLE.replace("| 1 | `src/track/` | the road | core |",
                                      f"| 1 | `src/track/` | the road | {allows} |")
                status, output = run({"src/track/Road.h": "\n"}, table)
                self.assertEqual(status, 1)
                self.assertIn("folder track may include", output)
                self.assertIn("which is not below it", output)

    ROOMS = TABLE + """
| 0 | `src/core/base/` | numbers | the standard library |
| 1 | `src/core/object/` | objects | base |
| 2 | `src/core/physics/` | physics | base, object |
| 2 | `src/core/audio/` | sound | object |
| 3 | `src/core/load/` | the loader | floors 0 to 2 |

| File | May also include | Why |
|---|---|---|
| `src/core/object/Scene.cpp` | physics | the scene owns the world |
"""

    def run_rooms(self, files, table=ROOMS):
        """As run, in a tree that has the file the exceptions table names."""
        return run({"src/core/object/Scene.cpp": "\n", **files}, table)

    def test_rooms_are_floors_among_themselves(self):
        cases = [
            # (includer, included, the fault or None)
            ("src/core/object/Thing.h", "core/base/Math.h", None),
            ("src/core/load/Loader.cpp", "core/audio/Clip.h", None),
            ("src/core/load/Loader.cpp", "core/base/Math.h", None),
            ("src/track/Road.h", "core/physics/Body.h", None),
            ("src/track/Road.h", "core/load/Loader.h", None),
            ("src/core/object/Scene.cpp", "core/physics/World.h", None),
            ("src/core/base/Math.h", "core/object/Thing.h",
             "folder core/base includes folder core/object, which is above it"),
            ("src/core/object/Transform.cpp", "core/physics/World.h",
             "folder core/object includes folder core/physics, which is above it"),
            ("src/core/physics/Body.h", "core/audio/Clip.h",
             "folder core/physics includes folder core/audio, "
             "which its row in architecture.md does not allow"),
            ("src/core/audio/Clip.h", "core/base/Math.h",
             "folder core/audio includes folder core/base, "
             "which its row in architecture.md does not allow"),
            ("src/core/base/Math.h", "track/Road.h",
             "folder core/base includes folder track, which is above it"),
        ]
        for includer, included, fault in cases:
            with self.subTest(includer=includer, included=included):
                status, output = self.run_rooms({includer: f'#include "{included}"\n'})
                if fault is None:
                    self.assertEqual((status, output), (0, ""))
                else:
                    self.assertEqual((status, output.splitlines()), (1, [f"{includer}:1: {fault}"]))

    def test_a_file_outside_every_room_fails(self):
        status, output = self.run_rooms({"src/core/extra/Thing.h": "\n",
                              "src/core/Loose.h": "\n",
                              "src/track/Road.h": '#include "core/extra/Thing.h"\n'})
        self.assertEqual(status, 1)
        self.assertEqual(output.splitlines(), [
            "src/core/extra/Thing.h:1: folder core/extra has no floor in architecture.md",
            "src/track/Road.h:1: folder core/extra has no floor in architecture.md",
        ])

    def test_faults_of_the_rooms_tables(self):
        cases = [
            ("| 1 | `src/core/object/` | objects | base |",
             "| 1 | `src/core/object/` | objects | base, physics |",
             "architecture.md: folder core/object may include core/physics, which is not below it"),
            ("| 2 | `src/core/audio/` | sound | object |",
             "| 2 | `src/core/audio/` | sound | object, track |",
             "architecture.md: folder core/audio may include track, which is not below it"),
            ("| `src/core/object/Scene.cpp` |", "| `src/core/object/Gone.cpp` |",
             "architecture.md: the exception for src/core/object/Gone.cpp names no file"),
        ]
        for old, new, fault in cases:
            with self.subTest(row=new):
                status, output = self.run_rooms({}, self.ROOMS.replace(old, new))
                self.assertEqual((status, output.splitlines()), (1, [fault]))

    def test_includes_planted_in_the_tree_itself_fail(self):
        """The real table and sources, with one include planted going up and one going down where
        the row does not allow it."""
        source = SCRIPT.parents[1]
        cases = [
            ("src/core/base/Math.h", "core/object/Scene.h",
             "folder core/base includes folder core/object, which is above it"),
            ("src/core/physics/PhysicsWorld.h", "core/audio/AudioMixer.h",
             "folder core/physics includes folder core/audio, "
             "which its row in architecture.md does not allow"),
            ("src/platform/headless/HeadlessFrontEnd.h", "flow/GameMaster.h",
             "folder platform includes folder flow, "
             "which its row in architecture.md does not allow"),
            ("src/track/Settings.h", "ui/GuiMaster.h",
             "folder track includes folder ui, which is above it"),
            ("src/app/players/GameView.h", "app/Application.h",
             "folder app/players includes folder app, which is above it"),
            ("src/app/run/GameTurn.h", "app/report/ReportCommand.h",
             "folder app/run includes folder app/report, which is above it"),
            ("src/app/replay/Replay.h", "app/report/RaceTask.h",
             "folder app/replay includes folder app/report, which is above it"),
            ("src/app/run/GameTurn.h", "track/Settings.h",
             "folder app/run includes folder track, "
             "which its row in architecture.md does not allow"),
        ]
        for includer, included, fault in cases:
            with self.subTest(includer=includer), tempfile.TemporaryDirectory() as root:
                base = pathlib.Path(root)
                shutil.copytree(source / "src", base / "src")
                (base / "docs").mkdir()
                shutil.copy(source / "docs" / "architecture.md", base / "docs")
                planted = base / includer
                self.assertTrue(planted.is_file(), includer)
                planted.write_text(planted.read_text() + f'#include "{included}"\n')
                lines = len(planted.read_text().splitlines())
                done = subprocess.run([sys.executable, str(SCRIPT), root],
                                      capture_output=True, text=True)
                self.assertEqual((done.returncode, done.stdout.splitlines()),
                                 (1, [f"{includer}:{lines}: {fault}"]))

    def test_the_tree_itself_passes(self):
        done = subprocess.run([sys.executable, str(SCRIPT)], capture_output=True, text=True)
        self.assertEqual((done.returncode, done.stdout), (0, ""))


if __name__ == "__main__":
    unittest.main()
