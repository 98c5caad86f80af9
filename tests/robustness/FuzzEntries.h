#pragma once

// The bodies of the fuzz targets in fuzz/. Each takes one input as bytes, feeds it to one reader
// of data the game stores or ships, and aborts with a line on standard error when a property that
// must hold for every input is broken; the sanitizers report everything else. The robustness
// tests replay kept inputs through these same functions, so a fixed fault stays fixed in the
// normal and the sanitizer builds.

#include <string_view>

namespace sizeway::fuzzing {

/// The save text: parse into the root, link against a fixed hat list, write it and read it back.
/// A text that is refused leaves the root as it was; a text that is taken round-trips.
void FuzzSaveText(std::string_view input);
/// The binary save form: the LEB128 prefix and string reader, then the input as a save file read
/// by SaveLoadMaster's binary form.
void FuzzSaveBinary(std::string_view input);
/// The preferences file: the input as prefs.json opened by the store, then a set, a save and a
/// reload that must find what was set and no damage.
void FuzzPreferences(std::string_view input);
/// A scene description loaded with every registered type; when it loads, a few frames run.
void FuzzSceneLoad(std::string_view input);
/// Each line of the input as a designer override on a fixed small scene, then a few frames.
void FuzzSceneOverride(std::string_view input);

}  // namespace sizeway::fuzzing
