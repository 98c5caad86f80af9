#pragma once

// The patch `sizeway tune` writes: the rows of the content's level table (tools/scene/content.py,
// one row a level: `("Name",   ["Section", ...]),`) with their sections replaced, as a unified
// diff that `git apply` or `patch -p1` applies from the repository's root.

#include <map>
#include <string>
#include <vector>

namespace sizeway {

class ContentPatch {
  public:
    /// The line (from 0) of the row of the level named `name`; -1 when no row names it.
    static long FindRow(const std::vector<std::string>& lines, const std::string& name);

    /// `row` with its list of sections replaced by `sections` (its name and spacing kept).
    static std::string Row(const std::string& row, const std::vector<std::string>& sections);

    /// The diff of the file `path` holding `text` that gives each level of `changes` (by name)
    /// its sections; empty when nothing changes. False with `error` set when a level has no row.
    static bool Diff(const std::string& path, const std::string& text,
                     const std::map<std::string, std::vector<std::string>>& changes,
                     std::string& diff, std::string& error);
};

}  // namespace sizeway
