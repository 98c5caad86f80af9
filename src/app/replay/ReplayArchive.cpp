/*
 * Joins replay files into one byte string and takes such a string apart again. Gather collects
 * pairs of name and bytes from a folder, Write lays them out one after another, and Read decodes
 * them, refusing the whole input at the first fault. Nothing is kept between calls, and what an
 * entry's bytes mean is not looked into here.
 */
#include "app/replay/ReplayArchive.h"

#include <algorithm>
#include <system_error>

#include "app/replay/ReplayFormat.h"
#include "app/replay/ReplayStore.h"
#include "core/base/BinaryStream.h"
#include "core/io/Storage.h"

namespace sizeway {

namespace fs = std::filesystem;

bool ReplayArchive::IsArchive(std::string_view bytes) {
    return bytes.starts_with(kMagic);
}

std::string ReplayArchive::Write(const std::vector<Entry>& entries) {
    BinaryWriter out;
    out.WriteBytes(kMagic);
    out.WriteByte(kVersion);
    out.WriteUleb128(entries.size());
    for (const auto& [name, bytes] : entries) {
        out.WriteString(name);
        out.WriteString(bytes);
    }
    return out.Bytes();
}

bool ReplayArchive::Read(std::string_view bytes, std::vector<Entry>& entries, std::string& error) {
    entries.clear();
    // Each failure also empties `entries`, so a caller never sees half an archive.
    auto fail = [&](std::size_t at, const char* what) {
        error = "byte " + std::to_string(at) + ": " + what;
        entries.clear();
        return false;
    };
    if (!IsArchive(bytes)) return fail(0, "not a replay archive (it does not begin with SZRA)");
    BinaryReader reader(bytes.substr(kMagic.size()));
    // The reader starts after the magic, so 4 is added to count from the archive's first byte.
    auto at = [&] { return kMagic.size() + reader.Position(); };
    std::uint8_t version = 0;
    if (!reader.ReadByte(version)) return fail(at(), "the file ends early");
    // The version byte is already consumed, hence the minus 1: a wrong version is reported at byte
    // 4.
    if (version != kVersion) return fail(at() - 1, "an archive format this program does not know");
    std::uint64_t count = 0;
    if (!reader.ReadUleb128(count)) return fail(at(), "the count is cut off or too long");
    if (count > kMaxEntries) return fail(at(), "more files than an archive may hold");
    for (std::uint64_t i = 0; i < count; ++i) {
        Entry entry;
        if (!reader.ReadString(entry.first) || !reader.ReadString(entry.second))
            return fail(at(), "the file ends early");
        entries.push_back(std::move(entry));
    }
    if (at() != bytes.size()) return fail(at(), "bytes follow the last file");
    return true;
}

std::vector<ReplayArchive::Entry> ReplayArchive::Gather(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // An error ends the walk without throwing and keeps the files found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // A name that is the extension alone is passed over.
        if (name.size() > ReplayStore::kExtension.size() && name.ends_with(ReplayStore::kExtension))
            files.push_back(it->path());
    }
    // Directory iteration has no set order; sorting by path makes the archive's order repeatable.
    std::sort(files.begin(), files.end());
    std::vector<Entry> entries;
    for (const fs::path& file : files) {
        std::optional<std::string> bytes =
            ReadFileUpTo(file, ReplayFormat::kMaxFileBytes, "a replay");
        if (bytes) entries.emplace_back(file.filename().string(), std::move(*bytes));
    }
    return entries;
}

}  // namespace sizeway
