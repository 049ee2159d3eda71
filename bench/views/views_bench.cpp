// Drawing time of the editor's artwork into the offscreen context: every document of a full
// redraw placed as the editor lays it out, at the default size (164 × 286) and on a 4K screen
// (1286 × 2160), and one knob's four layers at the 4K size. The baseline, measured in the same
// run, fills the whole surface with one rectangle; each case reports its ratio to it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/resize_view.h"
#include "resource/tovrin_artwork.h"
#include "toolkit/platform/offscreen_context.h"
#include "views/draw_svg.h"
#include "views/svg_document.h"

namespace {

using namespace VSTGUI;
using tovrin::ResizeView;
using tovrin::ResizeViewA;
using tovrin::SvgDocument;

// One document drawn into a rectangle of the main box, turned by `turn` × the knob angle.
struct Piece {
    const char* name;
    const char* text;
    ResizeView place;
    double turn; // 0: still, 1: with the value, -0.5: against it at half speed
};

// The editor's main box children, in drawing order (the layout's coefficients).
const std::vector<Piece>& pieces() {
    static const std::vector<Piece> list = {
        {"panel", artwork::panel, {0, 0, 0, 0, 1, 0, 0, 1}, 0},
        {"offset_unit_label", artwork::offset_unit_label, {0, 0, 0, 0.06f, 1, 0, 0, 0.09f}, 0},
        {"offset_scale",
         artwork::offset_scale,
         {0.5f, -0.196f, 0, 0.104f, 0.5f, 0.196f, 0, 0.496f},
         0},
        {"offset_ornament_ring",
         artwork::offset_ornament_ring,
         {0.5f, -0.196f, 0, 0.104f, 0.5f, 0.196f, 0, 0.496f},
         -0.5},
        {"offset_star",
         artwork::offset_star,
         {0.5f, -0.196f, 0, 0.104f, 0.5f, 0.196f, 0, 0.496f},
         0},
        {"offset_needle",
         artwork::offset_needle,
         {0.5f, -0.196f, 0, 0.104f, 0.5f, 0.196f, 0, 0.496f},
         1},
        {"fine_unit_label", artwork::fine_unit_label, {0, 0, 0, 0.82f, 1, 0, 0, 0.84f}, 0},
        {"fine_dial_face",
         artwork::fine_dial_face,
         {0.5f, -0.125f, 0, 0.55f, 0.5f, 0.125f, 0, 0.8f},
         0},
        {"fine_needle", artwork::fine_needle, {0.5f, -0.125f, 0, 0.55f, 0.5f, 0.125f, 0, 0.8f}, 1},
        {"gain_label", artwork::gain_label, {0.7f, -0.032f, 0, 0.9284f, 1, -0.08f, 0, 0.9452f}, 0},
        {"gain_dial_face",
         artwork::gain_dial_face,
         {0.7f, -0.032f, -0.3f, 0.968f, 1, -0.08f, 0, 0.92f},
         0},
        {"gain_needle",
         artwork::gain_needle,
         {0.7f, -0.032f, -0.3f, 0.968f, 1, -0.08f, 0, 0.92f},
         1},
        {"bypass_off", artwork::bypass_off, {0.6f, -0.225f, 0, 0.85f, 0.6f, 0, 0, 0.95f}, 0},
        {"ornament", artwork::ornament, {0.1f, 0, 0, 0.74f, 0.3f, 0, 0.14992504f, 0.74f}, 0},
    };
    return list;
}

constexpr double kAngle = -1.2; // radians: a knob a little left of its middle

struct Placed {
    const char* name;
    std::unique_ptr<SvgDocument> document;
    CRect rect;
    bool stretch;
    CGraphicsTransform transform;
};

// Every document of a full redraw of a width × height editor, parsed once.
std::vector<Placed> editor(int width, int height, bool knobOnly) {
    std::vector<Placed> placed;
    const CRect frame(0, 0, width, height);
    if (!knobOnly)
        placed.push_back(
            {"background", std::make_unique<SvgDocument>(artwork::background), frame, true, {}});
    const CRect box = ResizeViewA{0, 0, 0, 0, 1, 0, 0, 1, 1.68f}.place(frame);
    for (const Piece& piece : pieces()) {
        if (knobOnly && piece.place.leftH != -0.196f)
            continue;
        CRect rect = piece.place.place(box);
        rect.offset(box.left, box.top);
        placed.push_back({piece.name, std::make_unique<SvgDocument>(piece.text), rect, false,
                          tovrin::rotation(piece.turn * kAngle)});
    }
    return placed;
}

void drawAll(benchmark::State& state, int width, int height, bool knobOnly) {
    const std::vector<Placed> placed = editor(width, height, knobOnly);
    auto offscreen = createOffscreenContext(width, height);
    CDrawContext* context = offscreen->getDrawContext();
    context->beginDraw();
    for (auto _ : state) {
        for (const Placed& p : placed)
            p.document->draw(context, p.rect, p.stretch, p.transform);
        context->endDraw(); // the pixels are finished
    }
    state.SetLabel(std::to_string(width) + " x " + std::to_string(height));
}

// One document of the 4K editor (argument: its index in drawing order).
void BM_Document_4K(benchmark::State& state) {
    std::vector<Placed> placed = editor(1286, 2160, false);
    const Placed& p = placed[static_cast<std::size_t>(state.range(0))];
    auto offscreen = createOffscreenContext(1286, 2160);
    CDrawContext* context = offscreen->getDrawContext();
    context->beginDraw();
    for (auto _ : state) {
        p.document->draw(context, p.rect, p.stretch, p.transform);
        context->endDraw();
    }
    state.SetLabel(p.name);
}

void fillSurface(benchmark::State& state, int width, int height) {
    auto offscreen = createOffscreenContext(width, height);
    CDrawContext* context = offscreen->getDrawContext();
    context->beginDraw();
    context->setFillColor(kBlackCColor);
    for (auto _ : state) {
        context->drawRect(CRect(0, 0, width, height), kDrawFilled);
        context->endDraw();
    }
    state.SetLabel(std::to_string(width) + " x " + std::to_string(height));
}

void BM_Baseline_FillSurface_Default(benchmark::State& state) {
    fillSurface(state, 164, 286);
}
void BM_Baseline_FillSurface_4K(benchmark::State& state) {
    fillSurface(state, 1286, 2160);
}
void BM_Editor_Default(benchmark::State& state) {
    drawAll(state, 164, 286, false);
}
void BM_Editor_4K(benchmark::State& state) {
    drawAll(state, 1286, 2160, false);
}
void BM_OffsetKnobLayers_4K(benchmark::State& state) {
    drawAll(state, 1286, 2160, true);
}

BENCHMARK(BM_Baseline_FillSurface_Default)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Editor_Default)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_FillSurface_4K)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Editor_4K)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OffsetKnobLayers_4K)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Document_4K)->DenseRange(0, 14)->Unit(benchmark::kMicrosecond);

} // namespace

// After the usual report: each case's time per draw and its ratio to the 4K baseline.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
                msPerDraw.push_back({run.benchmark_name(), run.GetAdjustedRealTime() / 1000});
    }
    std::vector<std::pair<std::string, double>> msPerDraw; // times reported in microseconds
};

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double baseline = 0;
    for (const auto& [name, ms] : reporter.msPerDraw)
        if (name == "BM_Baseline_FillSurface_4K")
            baseline = ms;
    std::printf("\n%-36s %12s %14s\n", "benchmark", "ms per draw", "x 4K fill");
    for (const auto& [name, ms] : reporter.msPerDraw)
        std::printf("%-36s %12.3f %14.2f\n", name.c_str(), ms, baseline > 0 ? ms / baseline : 0.);
    benchmark::Shutdown();
    return 0;
}
