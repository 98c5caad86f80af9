#pragma once

// What a level of a scene holds, read from its section templates without racing it: its
// number and name, its length, its road parts by kind, the coins placed on it, and the scale
// intervals of its parts that no scale can meet.

#include <map>
#include <string>
#include <vector>

namespace sizeway {

class Scene;

struct LevelFacts {
    /// The level number shown (1 for the first level) and its name.
    int number = 0;
    std::string name;
    /// Sum of the sections' lengths (road units).
    double length = 0;
    /// Road parts by kind name, the plain road and the finish included.
    std::map<std::string, int> parts;
    /// Coins placed in the sections.
    int coins = 0;
    /// Parts whose interval is empty or lies outside [0, 1], as "Section/part (kind)".
    std::vector<std::string> impossible;
};

/// The levels of the scene's level list, in order; empty without a LevelMaster.
std::vector<LevelFacts> ReadLevelFacts(Scene& scene);

}  // namespace sizeway
