// The plug-in editor's drawing through its real view tree, offscreen: opening it (building the
// tree and parsing its documents) to its first complete paint at 164 × 286 and on a 4K screen
// (1286 × 2160), a full redraw at that size, the redraw of the Offset knob alone while it is
// dragged, the same drag as a gesture with and without the value readout, and a change of
// Offset by the host (the controller told of the new value, and what
// the editor asked to repaint painted). Baseline, in the same run: filling the 4K surface with
// one rectangle.
#include "controller/plugin_controller.h"
#include "editor/fake_host.h"
#include "editor/plugin_editor.h"
#include "time_ratio_report.h"
#include "toolkit/ccontrol.h"
#include "toolkit/cframe.h"
#include "toolkit/platform/headless/headlessplatform.h"
#include "toolkit/platform/offscreen_context.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace Steinberg;
using VSTGUI::CRect;

#if SMTG_OS_WINDOWS
constexpr const char* windowType = "HWND";
#else
constexpr const char* windowType = "X11EmbedWindowID";
#endif

// A controller with an editor attached on the display-less platform at a given size.
class OpenEditor {
public:
    OpenEditor(int width, int height) {
        controller->saveSize(width, height);
        view = static_cast<tovrin::PluginEditor*>(controller->createView("editor"));
        view->setFrame(&host);
        view->attached(&parent, windowType);
    }
    ~OpenEditor() {
        view->removed();
        view->setFrame(nullptr);
        view->release();
        controller->release();
    }
    VSTGUI::CFrame* frame() const { return view->getFrame(); }
    tovrin::PluginEditor& editor() const { return *view; }
    tovrin::PluginController& plugin() const { return *controller; }
    // Paints what the editor asked the window to repaint since the last call.
    void paintInvalidated(VSTGUI::CDrawContext* context) {
        auto* window = static_cast<VSTGUI::HeadlessFrame*>(frame()->getPlatformFrame());
        for (const CRect& rect : window->invalidRects())
            frame()->drawRect(context, rect);
        window->clearInvalidRects();
    }

private:
    tovrin::PluginController* controller = new tovrin::PluginController([](const char*) {});
    tovrin::testing::FakePlugFrame host;
    tovrin::PluginEditor* view = nullptr;
    int parent = 0;
};

void BM_Baseline_FillSurface_4K(benchmark::State& state) {
    auto image = VSTGUI::createOffscreenContext(1286, 2160);
    VSTGUI::CDrawContext* context = image->getDrawContext();
    for (auto _ : state) {
        context->setFillColor(VSTGUI::CColor(10, 20, 30, 255));
        context->drawRect(CRect(0, 0, 1286, 2160), VSTGUI::kDrawFilled);
    }
    image->readPixels();
}

// Opening the editor at `width` x `height` and painting it whole, again and again.
void openToFirstPaint(benchmark::State& state, int width, int height) {
    auto image = VSTGUI::createOffscreenContext(width, height);
    for (auto _ : state) {
        OpenEditor editor(width, height);
        editor.frame()->drawRect(image->getDrawContext(), CRect(0, 0, width, height));
    }
    image->readPixels();
}

void BM_OpenToFirstPaint_Default(benchmark::State& state) {
    openToFirstPaint(state, 164, 286);
}

void BM_OpenToFirstPaint_4K(benchmark::State& state) {
    openToFirstPaint(state, 1286, 2160);
}

void BM_FullRedraw_4K(benchmark::State& state) {
    OpenEditor editor(1286, 2160);
    auto image = VSTGUI::createOffscreenContext(1286, 2160);
    for (auto _ : state) {
        editor.frame()->drawRect(image->getDrawContext(), CRect(0, 0, 1286, 2160));
    }
    image->readPixels();
}

void BM_OffsetKnobDrag_4K(benchmark::State& state) {
    OpenEditor editor(1286, 2160);
    auto image = VSTGUI::createOffscreenContext(1286, 2160);
    auto* main = static_cast<VSTGUI::CViewContainer*>(editor.frame()->getView(1));
    auto* knob = static_cast<VSTGUI::CControl*>(main->getView(2));
    CRect area = knob->getViewSize();
    area.offset(main->getViewSize().left, main->getViewSize().top);
    float value = 0;
    for (auto _ : state) {
        value = value >= 1 ? 0 : value + 0.01f;
        knob->setValue(value);
        editor.frame()->drawRect(image->getDrawContext(), area);
    }
    image->readPixels();
}

// A drag of the Offset knob as the user makes it at 4K: in one gesture the value changes step
// by step, the knob and the value readout ask for their repaints, and what they asked for is
// painted; with the readout showing, or switched off.
void offsetKnobGesture(benchmark::State& state, bool readout) {
    OpenEditor editor(1286, 2160);
    if (!readout)
        editor.editor().getReadout().detach();
    auto image = VSTGUI::createOffscreenContext(1286, 2160);
    VSTGUI::CDrawContext* context = image->getDrawContext();
    editor.frame()->drawRect(context, CRect(0, 0, 1286, 2160));
    editor.paintInvalidated(context);
    auto* main = static_cast<VSTGUI::CViewContainer*>(editor.frame()->getView(1));
    auto* knob = static_cast<VSTGUI::CControl*>(main->getView(2));
    knob->beginEdit();
    const auto turn = [&](float value) {
        knob->setValue(value);
        knob->valueChanged();
        knob->invalid();
        editor.paintInvalidated(context);
    };
    // A first turn builds the turning pictures once; it is not what a step costs.
    turn(0.9f);
    turn(0.1f);
    float value = 0;
    for (auto _ : state) {
        value = value >= 1 ? 0 : value + 0.01f;
        turn(value);
    }
    knob->endEdit();
    image->readPixels();
}

void BM_OffsetKnobGesture_4K_ReadoutOff(benchmark::State& state) {
    offsetKnobGesture(state, false);
}

void BM_OffsetKnobGesture_4K_Readout(benchmark::State& state) {
    offsetKnobGesture(state, true);
}

// One host change of Offset and the repaint it asks for; kept out of line so that a profiler
// counts it per call (valgrind --tool=callgrind: instructions per call).
[[gnu::noinline]] void hostChange(OpenEditor& editor, VSTGUI::CDrawContext* context,
                                  double value) {
    editor.plugin().setParamNormalized(1, value);
    editor.paintInvalidated(context);
}

// The host moves Offset, as automation does, with the editor open at 4K.
void BM_HostChange_4K(benchmark::State& state) {
    OpenEditor editor(1286, 2160);
    auto image = VSTGUI::createOffscreenContext(1286, 2160);
    editor.frame()->drawRect(image->getDrawContext(), CRect(0, 0, 1286, 2160));
    editor.paintInvalidated(image->getDrawContext());
    // A first turn builds the turning pictures once; it is not what a change costs.
    for (const double value : {0.9, 0.1}) {
        editor.plugin().setParamNormalized(1, value);
        editor.paintInvalidated(image->getDrawContext());
    }
    double value = 0;
    for (auto _ : state) {
        value = value >= 1 ? 0 : value + 0.01;
        hostChange(editor, image->getDrawContext(), value);
    }
    image->readPixels();
}

BENCHMARK(BM_Baseline_FillSurface_4K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenToFirstPaint_Default)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenToFirstPaint_4K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostChange_4K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRedraw_4K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffsetKnobDrag_4K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffsetKnobGesture_4K_ReadoutOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffsetKnobGesture_4K_Readout)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    VSTGUI::ScopedHeadlessPlatform platform;
    return tovrin::bench::run_with_time_ratios(argc, argv, "BM_Baseline_FillSurface_4K");
}
