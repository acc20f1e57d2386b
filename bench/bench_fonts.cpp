// The fonts texts are drawn with: the heap the font library holds once the sizes a series and the
// menu draw at have been asked for, and what a text costs to lay out and render when each text comes
// at another size than the one before (as the counters and swelling labels of a series come) and
// when all come at one size. This is the work the painter does for a text it has not drawn yet.
// Run: SDL_VIDEODRIVER=offscreen ./bench/bench_fonts --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/SdlPainter.h"
#include "engine/ui/TextLayout.h"

namespace {

// The (weight, pixel size) pairs the window at 1440x810 asks for in its first minute: the menu's and
// a series'.
struct Size {
    bool bold;
    int pixels;
};
const Size kSizesInUse[] = {{true, 48}, {true, 24}, {true, 15},  {true, 33}, {true, 21},
                            {true, 23}, {true, 45}, {false, 18}, {true, 50}, {true, 36},
                            {true, 52}, {true, 55}, {true, 72},  {true, 39}, {true, 27}};
// The sizes a steady series cycles through, a new text at each: the score, the counters, a swelling
// label's steps.
const int kSeriesCycle[] = {50, 21, 36, 52, 55, 48};

size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Lays out and renders one text, as the painter does for a text it has no texture of.
void DrawText(engine::sdl::FontLibrary& fonts, const std::vector<engine::TextRun>& runs) {
    const engine::sdl::FontMeasurer measurer(fonts);
    const engine::TextBlock block = engine::LayoutText(runs, 1.0f, 0.0f, engine::TextAlign::Center, measurer);
    const SDL_Color white{255, 255, 255, 255};
    for (const engine::TextLine& line : block.lines) {
        for (const engine::TextPiece& piece : line.pieces) {
            TTF_Font* font = fonts.Get(piece.run->bold, static_cast<int>(piece.pixelSize));
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, piece.text.c_str(), white);
            benchmark::DoNotOptimize(glyphs);
            SDL_FreeSurface(glyphs);
        }
    }
}

void BM_FontHeapForTheSizesInUse(benchmark::State& state) {
    for (auto _ : state) {
        const size_t before = HeapInUse();
        engine::sdl::FontLibrary fonts;
        for (const Size& size : kSizesInUse) {
            DrawText(fonts, {{"$123.46K Throw weapons", {}, static_cast<float>(size.pixels), size.bold}});
        }
        state.counters["heap_kb"] = static_cast<double>(HeapInUse() - before) / 1024.0;
    }
}
BENCHMARK(BM_FontHeapForTheSizesInUse)->Unit(benchmark::kMillisecond)->Iterations(3);

// A new number each time, at the size of the cycle's next step (range 1) or always at the first
// (range 0).
void BM_DrawNumber(benchmark::State& state) {
    engine::sdl::FontLibrary fonts;
    const bool switching = state.range(0) != 0;
    std::vector<engine::TextRun> runs{{"", {}, 0.0f, true}};
    size_t step = 0;
    int value = 12345;
    for (auto _ : state) {
        runs[0].text = "$" + std::to_string(value++) + ".00";
        runs[0].fontSize = static_cast<float>(kSeriesCycle[switching ? step++ % std::size(kSeriesCycle) : 0]);
        DrawText(fonts, runs);
    }
}
BENCHMARK(BM_DrawNumber)->ArgName("switching")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (TTF_Init() != 0) return 1;  // held open across the libraries the benchmarks make
    benchmark::RunSpecifiedBenchmarks();
    TTF_Quit();
    benchmark::Shutdown();
    return 0;
}
