/*
 * Packs the replays kept under the data directory into one archive and hands it over as a download
 * or a file. ExportRaces gathers and encodes the entries and asks the front end first; only when
 * that declines does it write to the path ExportFileBeside makes. Each way out fills the same
 * ExportOutcome.
 */
#include "app/replay/ReplayExport.h"

#include <ctime>
#include <system_error>

#include "app/replay/ReplayArchive.h"
#include "app/replay/ReplayStore.h"
#include "core/io/Storage.h"
#include "platform/FrontEnd.h"

namespace sizeway {

namespace fs = std::filesystem;

namespace {

// Eight digits, T, six digits and Z make 16 characters, which fit `stamp` with their closing zero.
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return stamp;
}

std::string Count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

fs::path ExportFileBeside(const fs::path& dataDirectory) {
    std::error_code ec;
    // Made absolute first, since a path such as "." has no folder name of its own: run in /srv/x
    // it becomes /srv/x/, then /srv/x below, and the export lands in /srv as x-races-...
    fs::path directory = fs::absolute(dataDirectory, ec).lexically_normal();
    if (ec) directory = dataDirectory.lexically_normal();
    // "data/" names the folder "data" too.
    if (directory.filename().empty()) directory = directory.parent_path();
    std::string name = directory.filename().string();
    // The root directory has no name to borrow.
    if (name.empty()) name = "sizeway";
    return directory.parent_path() /
           (name + "-races-" + UtcStamp() + std::string(ReplayArchive::kExtension));
}

ExportOutcome ExportRaces(FrontEnd& frontEnd, const fs::path& dataDirectory) {
    ExportOutcome outcome;
    const std::vector<ReplayArchive::Entry> entries =
        ReplayArchive::Gather(dataDirectory / std::string(ReplayStore::kFolderName));
    if (entries.empty()) {
        outcome.shown = "No races kept yet";
        outcome.logged = "export: no races kept yet in " +
                         (dataDirectory / std::string(ReplayStore::kFolderName)).string();
        return outcome;
    }
    const std::string bytes = ReplayArchive::Write(entries);
    const std::string files = Count(entries.size(), "replay", "replays");
    const std::string name = "sizeway-races-" + UtcStamp() + std::string(ReplayArchive::kExtension);
    // Tried before any file is written, so an accepted download leaves `file` empty.
    if (frontEnd.OfferDownload(name, bytes)) {
        outcome.exported = true;
        outcome.shown = "Offered for download";
        outcome.logged = "export: " + files + " offered for download as " + name;
        return outcome;
    }
    const fs::path file = ExportFileBeside(dataDirectory);
    // On failure `exported` keeps its default of false; the short line stays general and the log
    // gets the cause.
    if (std::string error; !WriteFileAtomic(file, bytes, &error)) {
        outcome.shown = "Could not save the races";
        outcome.logged = "export: " + error;
        return outcome;
    }
    outcome.exported = true;
    outcome.file = file;
    outcome.shown = "Saved: " + file.filename().string();
    outcome.logged = "export: " + files + " written to " + file.string();
    return outcome;
}

}  // namespace sizeway
