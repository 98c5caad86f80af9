// The built program keeps the window in its module: its own file names no window, GL, display
// or sound library, the module does, and without the module the program still runs headless
// and says in one line why it has no window.

#include <gtest/gtest.h>

#include <elf.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempDirectory.h"

#if defined(SIZEWAY_PROGRAM)

namespace sizeway {
namespace {

// The DT_NEEDED entries of a 64-bit ELF file: the shared libraries the loader maps before the
// program runs. Empty when the file is not one, with a failure recorded.
std::vector<std::string> NeededLibraries(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<char> file((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    std::vector<std::string> needed;
    // Copies a value out of the file if it fits there whole. The test subtracts rather than adds,
    // so a huge offset cannot wrap round: in a 100-byte file, offset 60 leaves 40 bytes, too few
    // for the 64-byte header.
    auto read = [&](std::size_t offset, auto& value) {
        if (offset > file.size() || file.size() - offset < sizeof value) return false;
        std::memcpy(&value, file.data() + offset, sizeof value);
        return true;
    };
    Elf64_Ehdr header{};
    if (!read(0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64) {
        ADD_FAILURE() << path << " is not a 64-bit ELF file";
        return needed;
    }
    // Section headers form a table: with e_shoff 1000 and entries of 64 bytes, header 6 starts at
    // 1384.
    auto section = [&](std::size_t index, Elf64_Shdr& out) {
        return read(header.e_shoff + index * header.e_shentsize, out);
    };
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr dynamic{};
        Elf64_Shdr strings{};
        if (!section(i, dynamic) || dynamic.sh_type != SHT_DYNAMIC) continue;
        // The dynamic section's sh_link is the index of the string table that holds its names.
        if (!section(dynamic.sh_link, strings)) break;
        for (std::size_t at = dynamic.sh_offset; at < dynamic.sh_offset + dynamic.sh_size;
             at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry{};
            // DT_NULL marks the end of the entries, which may come before the end of the section.
            if (!read(at, entry) || entry.d_tag == DT_NULL) break;
            // For a needed library, d_val is an offset into the string table, not the name itself.
            // The length is bounded by the end of the file in case the name has no terminator.
            const std::size_t name = strings.sh_offset + entry.d_un.d_val;
            if (entry.d_tag == DT_NEEDED && name < file.size()) {
                needed.emplace_back(file.data() + name,
                                    strnlen(file.data() + name, file.size() - name));
            }
        }
    }
    return needed;
}

// Compares only the start of each name, so version endings do not matter: "libGL" matches
// "libGL.so.1".
bool Names(const std::vector<std::string>& libraries, const std::string& prefix) {
    for (const std::string& library : libraries) {
        if (library.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

// The window's libraries, by the start of their file names.
const char* const kWindowLibraries[] = {"libSDL2",   "libGL",  "libEGL",     "libGLES",
                                        "libX11",    "libxcb", "libwayland", "libpulse",
                                        "libasound", "libdrm", "libdecor"};

TEST(WindowModuleTest, TheProgramNeedsNoWindowLibraryAndTheModuleDoes) {
    const std::vector<std::string> program = NeededLibraries(SIZEWAY_PROGRAM);
    // An empty list would pass every check in the loop below, so a library the program is sure to
    // need must be found first.
    ASSERT_TRUE(Names(program, "libc.so")) << "the program's needed list was not read";
    for (const char* library : kWindowLibraries) {
        EXPECT_FALSE(Names(program, library)) << "the program needs " << library;
    }
    const std::vector<std::string> module = NeededLibraries(SIZEWAY_WINDOW_MODULE);
    EXPECT_TRUE(Names(module, "libSDL2")) << "the window module does not need SDL2";
}

struct Result {
    // Stays -1 when the program could not be started or did not exit normally; a real exit status
    // is 0 to 255.
    int status = -1;
    std::string errors;  // what the program wrote to standard error
};

Result RunProgram(const std::string& command) {
    Result result;
    // The order of the redirections matters: standard error is sent to the pipe first, and only
    // then is standard output discarded. The other way round, both would be discarded.
    FILE* pipe = ::popen((command + " 2>&1 >/dev/null").c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        result.errors.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(WindowModuleTest, WithoutTheModuleTheProgramRunsHeadlessAndRefusesAWindowInOneLine) {
    testing::TempDirectory temp("window-module");
    const std::filesystem::path program = temp / "sizeway";
    // The program is copied alone into a new folder, so there is no window module beside it.
    std::filesystem::copy_file(SIZEWAY_PROGRAM, program);
    // The quotes keep a path with spaces in one piece when the shell reads the command.
    std::string command = "'";
    command += program.string();
    command += "' --frames 2 --data-dir '";
    command += (temp / "data").string();
    command += "'";

    const Result headless = RunProgram(command + " --headless");
    EXPECT_EQ(headless.status, 0) << headless.errors;

    const Result window = RunProgram(command);
    EXPECT_EQ(window.status, 1);
    const std::string module = (temp / "sizeway-window.so").string();
    // The error must start with the path of the module in the copy's own folder. The reason that
    // follows is left unchecked up to the advice to run headless.
    EXPECT_EQ(window.errors.rfind("cannot load the window module: " + module, 0), 0u)
        << window.errors;
    EXPECT_NE(window.errors.find("; run with --headless to play without a window.\n"),
              std::string::npos)
        << window.errors;
    EXPECT_EQ(std::count(window.errors.begin(), window.errors.end(), '\n'), 1) << window.errors;
}

}  // namespace
}  // namespace sizeway

#endif
