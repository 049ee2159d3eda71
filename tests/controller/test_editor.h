// A minimal editor for tests: an EditorUpdater linked to a controller, with an open headless
// frame that reports its views to it, and helpers to add parameter controls.
#pragma once

#include "controller/plugin_controller.h"
#include "toolkit/ccontrol.h"
#include "toolkit/cframe.h"

namespace tovrin::testing {

class TestControl : public VSTGUI::CControl {
public:
    using CControl::CControl;
    void draw(VSTGUI::CDrawContext*) override {}
};

class TestEditor : public EditorUpdater {
public:
    explicit TestEditor(PluginController& controller)
        : EditorUpdater(controller.getHeadUpdater()), controller(controller),
          frame(new VSTGUI::CFrame(VSTGUI::CRect(0, 0, 164, 286), nullptr)) {
        frame->setViewAddedRemovedObserver(this);
        frame->open(&window);
    }
    ~TestEditor() override { frame->close(); }

    // A control listened to by the controller, added to the open frame.
    TestControl* addControl(int32_t tag) {
        auto* control = new TestControl(VSTGUI::CRect(0, 0, 10, 10), &controller, tag);
        frame->addView(control);
        return control;
    }
    void removeControl(VSTGUI::CView* view) { frame->removeView(view); }

    // One user gesture on `control`: begin, the given values, end.
    static void drag(VSTGUI::CControl* control, std::initializer_list<float> values) {
        control->beginEdit();
        for (float value : values) {
            control->setValue(value);
            control->valueChanged();
        }
        control->endEdit();
    }

    PluginController& controller;
    VSTGUI::CFrame* frame;

private:
    int window = 0;
};

} // namespace tovrin::testing
