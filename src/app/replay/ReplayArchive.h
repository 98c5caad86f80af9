#pragma once

// Several replay files in one, as "Export my races" hands them over: the magic, a version byte,
// the count, then each file's name and bytes (docs/replays.md). The files go in whole and
// unchanged, so each one still says by itself which build and scene recorded it; a name is only
// shown, never used as a path.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sizeway {

class ReplayArchive {
  public:
    /// A replay file: its name and bytes.
    using Entry = std::pair<std::string, std::string>;

    /// The first bytes of every archive, then the version byte.
    static constexpr std::string_view kMagic = "SZRA";
    static constexpr std::uint8_t kVersion = 1;
    /// An archive's name ends so.
    static constexpr std::string_view kExtension = ".replays";
    /// The most files an archive may hold.
    static constexpr std::uint64_t kMaxEntries = 4096;
    /// The largest archive that is read (a full replay folder takes 4 MB).
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

    /// True when `bytes` begin as an archive does (whatever follows).
    static bool IsArchive(std::string_view bytes);
    /// The archive of `entries`, in their order.
    static std::string Write(const std::vector<Entry>& entries);
    /// Decodes a whole archive into `entries`; false with `error` set to where and what is wrong.
    static bool Read(std::string_view bytes, std::vector<Entry>& entries, std::string& error);
    /// The replay files of `folder` (ReplayStore's), oldest first; none for a missing folder.
    /// A file that cannot be read is left out.
    static std::vector<Entry> Gather(const std::filesystem::path& folder);
};

}  // namespace sizeway
