#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sizeway {

// Whether WriteFileAtomic and KeepAside flush to the disk: the new file before it is renamed
// into place, and the directory after. On by default, so a player's progress survives a power
// cut. A simulation run whose files are thrown away afterwards turns it off (`--no-sync`): the
// writes stay atomic for the running program (temporary file, then rename), only the flushes
// that wait for the disk are left out. Process-wide.
void SetDurableWrites(bool durable);
/// Whether writes flush to the disk (see SetDurableWrites).
bool DurableWrites();
/// How many flushes to the disk (fsync of a file or a directory) this process has asked for.
std::uint64_t DiskSyncCount();

// The per-user data directory: $XDG_DATA_HOME/sizeway when XDG_DATA_HOME is set and not empty,
// else $HOME/.local/share/sizeway, else ./sizeway-data.
std::filesystem::path DefaultDataDirectory();
/// What kind of file a `st_mode` (from stat or lstat) describes, in words for a message: "a
/// directory", "a link", "a FIFO", …, or "not a regular file".
const char* FileKindName(unsigned int mode);

// The names the program itself keeps in the data directory. A stored file named by a scene may
// not take one of them, nor a name derived from one (its temporary "<name>.tmp", its kept copies
// "<name>.corrupt...").
inline constexpr std::string_view kLockFileName = "lock";
inline constexpr std::string_view kPreferencesFileName = "prefs.json";
inline constexpr std::string_view kAnalyticsFolderName = "analytics";

// What is wrong with `fileName` as the name of a stored file, as a scene gives it: the
// separator, then a plain name ("/save.json") that stays inside the data directory and is none
// of the program's own. Empty when it is sound, else one phrase that quotes the name. An empty name
// would make the path the directory itself, a second separator or ".." would lead elsewhere, and
// "/lock" would replace the lock.
std::string StoredFileNameProblem(std::string_view fileName);

// The persistent data directory that progress files and preferences live in.
class Storage {
  public:
    explicit Storage(std::filesystem::path dataDirectory);

    // The directory as given.
    const std::filesystem::path& DataDirectory() const { return dataDirectory_; }
    // The directory as text without a trailing separator, so a file name that begins with '/'
    // can be appended directly ("<dir>/save.json").
    std::string DataDirectoryString() const;
    // Creates the directory and its parents when missing; false (with the reason) when it
    // cannot be created or a non-directory is in the way.
    bool EnsureDataDirectory(std::string* error = nullptr);
    // The path of the stored file `fileName` ("/save.json") inside the directory; nullopt, with
    // one line naming the name and what is wrong in `error`, when StoredFileNameProblem refuses
    // it. The last guard: nothing outside the directory or of the program's own is ever stored.
    std::optional<std::string> StoredFilePath(std::string_view fileName,
                                              std::string* error = nullptr) const;

  private:
    std::filesystem::path dataDirectory_;
};

// None of these throw; each failure is reported through `error` (when given) as one line that
// names the path and the system's reason.

// The whole file as bytes; nullopt when it is missing or cannot be read. Any kind of file is
// read as it comes (a scene may arrive through a pipe); stored data goes through ReadStoredFile.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path,
                                        std::string* error = nullptr);

// The whole file as bytes, but never more than `maxBytes` of them: a regular file that is
// larger is refused before a byte is read, and anything else (a pipe, which may carry a scene,
// or /dev/zero) once it has delivered more. `holder` names what the file is for in that message:
// "<path> holds N bytes, more than the 16 MB a scene may hold" for holder "a scene".
std::optional<std::string> ReadFileUpTo(const std::filesystem::path& path, std::size_t maxBytes,
                                        std::string_view holder, std::string* error = nullptr);

// The largest file of stored data (a save, the preferences) that is read: 16 MB. The game's own
// files are a few kilobytes; anything larger is refused rather than read into memory.
constexpr std::size_t kMaxStoredFileBytes = std::size_t{16} << 20;

// What reading one file of stored data found.
struct StoredFile {
    enum class State {
        Read,        ///< `bytes` holds the whole file
        Missing,     ///< nothing at all is at the path
        Unreadable,  ///< something is there but cannot be used; `problem` says what and where
    };
    State state = State::Missing;
    std::string bytes;
    std::string problem;
};

// Reads stored data without ever blocking or running out of memory: only a regular file (or a
// link to one) of at most kMaxStoredFileBytes is read. A FIFO, a device, a directory, a socket,
// a dangling link or a larger file is Unreadable, with one line naming the path and the reason.
StoredFile ReadStoredFile(const std::filesystem::path& path);

// True when a regular file (or a link to one) is at `path`.
bool FileExists(const std::filesystem::path& path);

// Replaces the file's content so that, whatever happens (a failed write, a full disk, the
// process killed midway), the file afterwards holds either its old content or `bytes`, whole.
// The bytes go to "<name>.tmp" in the same directory, are flushed to the disk, and the temporary
// file is renamed over the target; the directory is then synced so the rename itself persists
// (both flushes only while DurableWrites() holds).
// The temporary file is always created afresh (exclusively, never through a link): whatever is
// found at its name (a file left by a killed run, a planted link, an empty directory) is removed
// first, and a directory with something in it is moved aside whole to its next kept copy
// ("<name>.tmp.corrupt", see KeepAside), so only the target's own directory entry is ever
// replaced, never a link's target, and nothing at the temporary's name can block every save.
// On failure the temporary file is removed and the old file is left untouched.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     std::string* error = nullptr);

// Appends `bytes` to the file, creating it when missing. Unbuffered, so a full disk or a file
// size limit shows here as false (with the reason); a failed append is cut off again, so the
// file keeps only whole appends. Never blocks on a FIFO without a reader.
bool AppendToFile(const std::filesystem::path& path, std::string_view bytes,
                  std::string* error = nullptr);

// How many kept copies of damaged stored data stay beside it: the newest five.
constexpr int kKeptCopies = 5;

// The name of kept copy `number` of `base`: "<base>.corrupt" for 0, else "<base>.corrupt.<n>".
std::string KeptCopyName(std::string_view base, int number);
// The copy number `name` carries as a kept copy of `base`, or nullopt when it is none.
std::optional<int> KeptCopyNumber(std::string_view base, std::string_view name);

// Where the next kept copy of `base` goes among the `names` present, and which older copies
// then fall out of the newest kKeptCopies. Numbers only grow, so no copy is ever overwritten.
struct KeptCopyPlan {
    int next = 0;
    std::vector<int> expired;
};
KeptCopyPlan PlanKeptCopy(std::string_view base, const std::vector<std::string>& names);

// Moves whatever is at `path` (a damaged file, a FIFO, a link: the entry itself, never what a
// link points to) aside to the next kept-copy name in the same directory, without replacing
// anything there, then removes the copies older than the newest kKeptCopies. Returns the new
// path; nullopt (with the reason) when the entry could not be moved and is still in place.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path,
                                               std::string* error = nullptr);

}  // namespace sizeway
