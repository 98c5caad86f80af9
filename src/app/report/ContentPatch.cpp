/*
 * Diff looks up the row of each level to change, rewrites it in a copy of the file's lines, and
 * prints original and copy against each other as a single hunk. Rows are replaced one for one, so
 * both sides keep the same line count and one index serves both. Row relies on FindRow having
 * chosen a line that contains a '['.
 */
#include "app/report/ContentPatch.h"

#include <algorithm>
#include <sstream>

namespace sizeway {

namespace {

// Lines of context around the changed rows, as `diff -u` gives.
constexpr long kContext = 3;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

long ContentPatch::FindRow(const std::vector<std::string>& lines, const std::string& name) {
    // The closing quote and comma are part of the match, so looking for "Hill" does not stop at a
    // row named "Hill 2".
    const std::string start = "(\"" + name + "\",";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos || line.compare(first, start.size(), start) != 0) continue;
        if (line.find('[', first + start.size()) != std::string::npos) return static_cast<long>(i);
    }
    return -1;
}

std::string ContentPatch::Row(const std::string& row, const std::vector<std::string>& sections) {
    // Everything after the first '[' is written anew: ("A", ["X"]), with sections Y and Z becomes
    // ("A", ["Y", "Z"]),.
    std::string line = row.substr(0, row.find('[') + 1);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        line += (i ? ", \"" : "\"") + sections[i] + "\"";
    }
    return line + "]),";
}

bool ContentPatch::Diff(const std::string& path, const std::string& text,
                        const std::map<std::string, std::vector<std::string>>& changes,
                        std::string& diff, std::string& error) {
    const std::vector<std::string> lines = Lines(text);
    std::vector<std::string> changed = lines;
    long first = -1, last = -1;
    for (const auto& [name, sections] : changes) {
        const long row = FindRow(lines, name);
        if (row < 0) {
            // This return comes before diff is cleared, so on failure the caller's diff keeps its
            // old content.
            error = path + ": no row of the level table names the level \"" + name + "\"";
            return false;
        }
        changed[static_cast<std::size_t>(row)] =
            Row(lines[static_cast<std::size_t>(row)], sections);
        // A row that comes out the same must not widen the hunk.
        if (changed[static_cast<std::size_t>(row)] == lines[static_cast<std::size_t>(row)])
            continue;
        // The map runs in order of name, not of row, so both ends have to be tracked.
        first = first < 0 ? row : std::min(first, row);
        last = std::max(last, row);
    }
    diff.clear();
    if (first < 0) return true;
    // One hunk from the first changed row to the last, with the rows between as context.
    const long from = std::max(0L, first - kContext);
    const long to = std::min(static_cast<long>(lines.size()) - 1, last + kContext);
    const long count = to - from + 1;
    std::ostringstream out;
    out << "--- a/" << path << "\n+++ b/" << path << "\n@@ -" << from + 1 << "," << count << " +"
        << from + 1 << "," << count << " @@\n";
    for (long i = from; i <= to; ++i) {
        const std::string& before = lines[static_cast<std::size_t>(i)];
        const std::string& after = changed[static_cast<std::size_t>(i)];
        if (before == after) {
            out << " " << before << "\n";
        } else {
            out << "-" << before << "\n+" << after << "\n";
        }
    }
    diff = out.str();
    return true;
}

}  // namespace sizeway
