#pragma once

// Where a program keeps its replays: the folder `replays/` of the data directory, one file per
// run (ReplayFormat), named by the time the run began. The folder stays bounded: after each
// write the oldest files go until at most kMaxFiles remain and they hold at most kMaxBytes,
// the file being written always kept; a run's file stops growing at kMaxFileBytes (the races
// after that are not kept). Nothing leaves the machine.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace sizeway {

class ReplayStore {
  public:
    /// The folder's name inside the data directory.
    static constexpr std::string_view kFolderName = "replays";
    /// A replay file's name ends so.
    static constexpr std::string_view kExtension = ".replay";
    static constexpr int kMaxFiles = 50;
    static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{4} << 20;
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 20;

    /// Writes the run's replay as `fileName` in `folder` (made when the first bytes come).
    ReplayStore(std::filesystem::path folder, std::string fileName);

    /// A name for a run beginning now: UTC date and time and the process id, so names sort as
    /// the runs began ("20270102T013000Z-4242.replay").
    static std::string RunFileName();
    /// Appends `bytes` to the run's file and prunes the folder; false with `error` set when they
    /// could not be written (or the file is full; then `error` says so once, later calls are
    /// false with it empty).
    bool Append(std::string_view bytes, std::string& error);
    /// The run's file.
    std::filesystem::path File() const { return folder_ / fileName_; }

  private:
    /// Removes the oldest other files until the folder is within its bounds, and remembers what
    /// the other files left take.
    void Prune();
    /// Whether the folder, as last surveyed and with this run's file as it now is, may be over
    /// a bound.
    bool MayBeOver() const;

    std::filesystem::path folder_;
    std::string fileName_;
    std::uintmax_t written_ = 0;
    bool full_ = false;
    // The other files as the last prune left them: a run appends only to its own file, so the
    // folder is listed again only when that file's growth may cross a bound.
    bool surveyed_ = false;
    std::size_t othersCount_ = 0;
    std::uintmax_t othersBytes_ = 0;
};

}  // namespace sizeway
