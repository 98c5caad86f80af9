/*
 * Appends a run's bytes to its own file and keeps the folder of such files within its bounds.
 * Append refuses what would make the file too large, settles the file's name at the first write,
 * and calls Prune only when MayBeOver says a bound may be crossed. Prune lists the folder and
 * leaves behind the totals that MayBeOver then works from.
 */
#include "app/replay/ReplayStore.h"

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

#include "core/io/Storage.h"

namespace sizeway {

namespace fs = std::filesystem;

ReplayStore::ReplayStore(fs::path folder, std::string fileName)
    : folder_(std::move(folder)), fileName_(std::move(fileName)) {}

std::string ReplayStore::RunFileName() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return std::string(stamp) + "-" + std::to_string(::getpid()) + std::string(kExtension);
}

namespace {

// `name` with "-2", "-3", ... before its extension, the first that is not taken in `folder`.
std::string FreeName(const fs::path& folder, const std::string& name) {
    // `name` must end in kExtension, whose length is cut off here: "a.replay" leads to
    // "a-2.replay", then "a-3.replay".
    const std::string stem = name.substr(0, name.size() - ReplayStore::kExtension.size());
    std::error_code ec;
    for (int number = 2;; ++number) {
        std::string candidate =
            stem + "-" + std::to_string(number) + std::string(ReplayStore::kExtension);
        if (!fs::exists(folder / candidate, ec)) return candidate;
    }
}

}  // namespace

bool ReplayStore::Append(std::string_view bytes, std::string& error) {
    if (full_) return false;
    if (written_ + bytes.size() > kMaxFileBytes) {
        // Stays set even if a later block would fit, so the file holds the run's first races
        // without a gap.
        full_ = true;
        error = File().string() + ": holds " + std::to_string(written_) +
                " bytes; the later races of this run are not kept";
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // Two runs begun in one second by processes of one number (a page's is always the same)
    // each get a file of their own.
    if (written_ == 0 && fs::exists(File(), ec)) fileName_ = FreeName(folder_, fileName_);
    if (!AppendToFile(File(), bytes, &error)) return false;
    written_ += bytes.size();
    if (MayBeOver()) Prune();
    return true;
}

bool ReplayStore::MayBeOver() const {
    // The 1 is this run's own file: 49 others are within the 50 allowed, 50 others are not. Before
    // the first survey the answer is always yes.
    return !surveyed_ || othersCount_ + 1 > static_cast<std::size_t>(kMaxFiles) ||
           othersBytes_ + written_ > kMaxBytes;
}

void ReplayStore::Prune() {
    struct Kept {
        std::string name;
        std::uintmax_t bytes;
    };
    std::vector<Kept> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= kExtension.size() || !name.ends_with(kExtension)) continue;
        if (!it->is_regular_file(ec)) continue;
        files.push_back({name, it->file_size(ec)});
    }
    // Names from RunFileName begin with the UTC time, so name order is age order.
    std::sort(files.begin(), files.end(),
              [](const Kept& a, const Kept& b) { return a.name < b.name; });
    std::uintmax_t total = 0;
    for (const Kept& file : files) total += file.bytes;
    std::size_t count = files.size();
    for (const Kept& file : files) {
        if (count <= static_cast<std::size_t>(kMaxFiles) && total <= kMaxBytes) break;
        // The run's own file still counts towards both bounds, so others make room for it.
        if (file.name == fileName_) continue;
        // A file that cannot be removed stays in the totals, and the next oldest is tried.
        if (fs::remove(folder_ / file.name, ec)) {
            --count;
            total -= file.bytes;
        }
    }
    const auto own = std::find_if(files.begin(), files.end(),
                                  [&](const Kept& file) { return file.name == fileName_; });
    const bool listed = own != files.end();
    surveyed_ = true;
    othersCount_ = count - (listed ? 1 : 0);
    // Own bytes are taken out because MayBeOver adds `written_`, which grows between surveys. The
    // minimum keeps the unsigned difference from wrapping.
    othersBytes_ = total - (listed ? std::min(total, own->bytes) : 0);
}

}  // namespace sizeway
