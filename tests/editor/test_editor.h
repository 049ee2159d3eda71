// A programmatic editor for tests with a small fixed tree (frame coordinates, no layout):
// artwork that records wheel events, a parameter control (tag 1) that takes clicks, an opaque
// control without a parameter over the control of tag 2, and a transparent one over tag 3.
#pragma once

#include "controller/editor_updater.h"
#include "controller/plugin_controller.h"
#include "editor/editor_platform.h"
#include "editor/programmatic_editor.h"
#include "toolkit/ccontrol.h"
#include "toolkit/cframe.h"
#include "toolkit/events.h"

#include <vector>

namespace tovrin::testing {

// A window type the editor accepts on this platform.
#if SMTG_OS_WINDOWS
inline constexpr const char* acceptedType = "HWND";
#else
inline constexpr const char* acceptedType = "X11EmbedWindowID";
#endif

class WheelRecorder : public VSTGUI::CView {
public:
    using CView::CView;
    void onMouseWheelEvent(VSTGUI::MouseWheelEvent& event) override {
        wheels.push_back({event.mousePosition, event.deltaX, event.deltaY});
        event.consumed = true;
    }
    struct Wheel {
        VSTGUI::CPoint where;
        double deltaX, deltaY;
    };
    std::vector<Wheel> wheels;
};

class ClickControl : public VSTGUI::CControl {
public:
    using CControl::CControl;
    void draw(VSTGUI::CDrawContext*) override {}
    void onMouseDownEvent(VSTGUI::MouseDownEvent& event) override {
        ++downs;
        event.consumed = true;
    }
    int downs = 0;
};

class TestEditor : public ProgrammaticEditor, public EditorUpdater {
public:
    TestEditor(PluginController* controller, VSTGUI::CPoint size = {164, 286})
        : ProgrammaticEditor(controller, VSTGUI::CPoint(82, 143), size),
          EditorUpdater(controller->getHeadUpdater()) {}

    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override {
        return editorPlatformTypeSupported(type);
    }

    // The views of the open frame (null while closed).
    WheelRecorder* artwork = nullptr;
    ClickControl* knob = nullptr;

protected:
    void createGui() override {
        using VSTGUI::CRect;
        VSTGUI::CFrame* f = getFrame();
        artwork = new WheelRecorder(CRect(0, 0, 82, 143));
        f->addView(artwork);
        knob = add(CRect(10, 10, 50, 50), 1);
        add(CRect(10, 60, 50, 100), 2);
        add(CRect(10, 60, 50, 100), -1);
        add(CRect(60, 10, 80, 50), 3);
        add(CRect(60, 10, 80, 50), -1)->setTransparency(true);
    }
    void close() override {
        ProgrammaticEditor::close();
        artwork = nullptr;
        knob = nullptr;
    }

private:
    ClickControl* add(const VSTGUI::CRect& size, int32_t tag) {
        auto* control = new ClickControl(size, getController(), tag);
        getFrame()->addView(control);
        return control;
    }
};

} // namespace tovrin::testing
