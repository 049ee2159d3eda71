// Parsing cost of the editor's artwork: all sixteen documents, as an editor does when it opens
// (each view copies its text, then parses the copy). The baseline is the copying alone, so the
// ratio of the two shows what parsing adds.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "resource/tovrin_artwork.h"
#include "svg/svg_parser.h"

namespace {

std::size_t totalBytes() {
    std::size_t n = 0;
    for (const artwork::Document& d : artwork::documents)
        n += std::strlen(d.text);
    return n;
}

void BM_CopyAllArtwork(benchmark::State& state) {
    for (auto _ : state) {
        for (const artwork::Document& d : artwork::documents) {
            std::string copy(d.text);
            benchmark::DoNotOptimize(copy.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * totalBytes()));
}
BENCHMARK(BM_CopyAllArtwork)->Unit(benchmark::kMicrosecond);

void BM_ParseAllArtwork(benchmark::State& state) {
    int shapes = 0;
    for (auto _ : state) {
        shapes = 0;
        for (const artwork::Document& d : artwork::documents) {
            std::string copy(d.text);
            NSVGimage* image = nsvgParse(copy.data(), "px", 96.0f);
            for (NSVGshape* s = image ? image->shapes : nullptr; s; s = s->next)
                ++shapes;
            nsvgDelete(image);
        }
    }
    state.counters["shapes"] = shapes;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * totalBytes()));
}
BENCHMARK(BM_ParseAllArtwork)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
