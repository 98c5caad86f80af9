// Replays the inputs kept in fuzz/ through the fuzz targets' own bodies: fuzz/regressions/<target>
// holds every input a fuzzer found a fault with, fuzz/corpus/<target> the seeds. A fault that
// comes back aborts or trips a sanitizer here, in the normal and the sanitizer builds alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/io/Storage.h"
#include "robustness/FuzzEntries.h"

namespace sizeway {
namespace {

namespace fs = std::filesystem;

// The fuzz folder of the source tree: beside the assets folder the tests are given, else found
// from this file's own path.
fs::path FuzzFolder() {
    if (const char* assets = std::getenv("SIZEWAY_ASSETS"); assets && *assets) {
        fs::path candidate = fs::path(assets).parent_path() / "fuzz";
        if (fs::is_directory(candidate)) return candidate;
    }
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz";
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

struct Target {
    const char* name;
    void (*run)(std::string_view);
};

class FuzzReplayTest : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzReplayTest, KeptInputsRunClean) {
    const Target& target = GetParam();
    const fs::path root = FuzzFolder();
    ASSERT_TRUE(fs::is_directory(root / "corpus" / target.name)) << root;
    int replayed = 0;
    for (const char* kind : {"regressions", "corpus"}) {
        for (const fs::path& file : FilesIn(root / kind / target.name)) {
            SCOPED_TRACE(file.string());
            std::optional<std::string> bytes = ReadTextFile(file);
            ASSERT_TRUE(bytes.has_value());
            target.run(*bytes);
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest,
                         ::testing::Values(Target{"save_text", fuzzing::FuzzSaveText},
                                           Target{"save_binary", fuzzing::FuzzSaveBinary},
                                           Target{"preferences", fuzzing::FuzzPreferences},
                                           Target{"scene_load", fuzzing::FuzzSceneLoad},
                                           Target{"scene_override", fuzzing::FuzzSceneOverride}),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace sizeway
