// The font atlas a window or the page bakes before its first frame: the Latin-1 glyphs of the
// desktop's font read from its file and rasterized into one bitmap.
//   BM_FontAtlasLoad  FontAtlas::Load of FontAtlas::kDefaultFont, file read included.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/gl/FontAtlas.h"

namespace sizeway {
namespace {

void BM_FontAtlasLoad(benchmark::State& state) {
    for (auto _ : state) {
        FontAtlas atlas;
        std::string error;
        if (!atlas.Load(FontAtlas::kDefaultFont, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(atlas.Pixels().data());
    }
}
BENCHMARK(BM_FontAtlasLoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sizeway
