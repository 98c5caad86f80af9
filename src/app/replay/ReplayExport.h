#pragma once

// "Export my races": every replay kept in the data directory's replays folder, joined in one
// archive (ReplayArchive) and handed to the person: offered as a download where the front end
// can (a page), otherwise written beside the data directory ("<its name>-races-<UTC date and
// time>Z.replays"). Nothing is sent anywhere. The outcome is one short line for the settings
// window and one full line for the log (with the file's whole path).

#include <filesystem>
#include <string>

namespace sizeway {

class FrontEnd;

struct ExportOutcome {
    /// Whether the archive was handed over.
    bool exported = false;
    /// The short line the settings window shows.
    std::string shown;
    /// The full line for the log.
    std::string logged;
    /// The file written beside the data directory (empty for a download or a failure).
    std::filesystem::path file;
};

/// Exports the replays of `dataDirectory` through `frontEnd`.
ExportOutcome ExportRaces(FrontEnd& frontEnd, const std::filesystem::path& dataDirectory);

/// Where a desktop export of `dataDirectory` goes: beside it, named after it and the time now.
std::filesystem::path ExportFileBeside(const std::filesystem::path& dataDirectory);

}  // namespace sizeway
