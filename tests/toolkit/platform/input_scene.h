// The controls the real-window input tests drive on every platform: a 240 x 240 frame in
// linear knob mode holding a 40 x 40 knob (tag 1) at (40, 160) with value 0.25 and default
// 0.3, and an on/off button (tag 2) at (150, 20). Listener and editor calls go to one log.
#pragma once

#include <string>
#include <vector>

#include "../testviews.h"
#include "toolkit/cknobbase.h"
#include "toolkit/conoffbutton.h"
#include "toolkit/knobmode.h"

namespace toolkit_test {

class SceneKnob : public CKnobBase {
public:
    SceneKnob(const CRect& size, IControlListener* listener, int32_t tag)
        : CKnobBase(size, listener, tag) {}
    void draw(CDrawContext*) override { setDirty(false); }
};

class GestureListener : public IControlListener {
public:
    explicit GestureListener(std::vector<std::string>& log) : log(log) {}
    void valueChanged(CControl*) override { log.push_back("value"); }
    void controlBeginEdit(CControl*) override { log.push_back("listener.begin"); }
    void controlEndEdit(CControl*) override { log.push_back("listener.end"); }
    std::vector<std::string>& log;
};

struct InputScene {
    InputScene() {
        editor.knobMode = kLinearMode;
        knob->setValue(0.25f);
        knob->setDefaultValue(0.3f);
        frame->addView(knob);
        frame->addView(button);
    }
    ~InputScene() {
        CControl::CheckDefaultValueEventFunc = savedRule;
        if (frame->getPlatformFrame())
            frame->close();
        else
            frame->forget();
    }
    // Makes a double click (rather than Control-click) restore a control's default.
    void useDoubleClickDefault() {
        CControl::CheckDefaultValueEventFunc = [](CControl*, MouseDownEvent& event) {
            return event.buttonState.isLeft() && event.clickCount == 2;
        };
    }
    bool logged(const std::string& entry) const {
        for (const std::string& e : log)
            if (e == entry)
                return true;
        return false;
    }
    // Begin and end of one gesture on the control `tag`: listener first in, editor first out.
    bool gestureInOrder(int tag) const {
        const std::string t = std::to_string(tag);
        return log.size() >= 4 && log[0] == "listener.begin" && log[1] == "editor.begin " + t &&
               log[log.size() - 2] == "editor.end " + t && log.back() == "listener.end";
    }

    std::vector<std::string> log;
    GestureListener listener{log};
    TestEditor editor{&log};
    CFrame* frame = new CFrame(CRect(0, 0, 240, 240), &editor);
    SceneKnob* knob = new SceneKnob(CRect(40, 160, 80, 200), &listener, 1);
    COnOffButton* button = new COnOffButton(CRect(150, 20, 190, 60), &listener, 2);
    CControl::CheckDefaultValueEventFuncT savedRule = CControl::CheckDefaultValueEventFunc;
};

} // namespace toolkit_test
