// Small views, an observer and an editor that record what the toolkit does to them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "toolkit/ccontrol.h"
#include "toolkit/cframe.h"
#include "toolkit/cviewcontainer.h"
#include "toolkit/events.h"
#include "toolkit/iviewaddedremovedobserver.h"
#include "toolkit/platform/headless/headlessplatform.h"
#include "toolkit/vstguieditorinterface.h"

namespace toolkit_test {

using namespace VSTGUI;

// Counts the parent-size notifications a view receives.
template <typename Base> class Counting : public Base {
public:
    using Base::Base;
    void parentSizeChanged() override {
        ++parentSizeChanges;
        Base::parentSizeChanged();
    }
    int parentSizeChanges = 0;
};

class TestControl : public CControl {
public:
    using CControl::CControl;
    void draw(CDrawContext*) override { setDirty(false); }
};

using TestView = Counting<CView>;
using TestContainer = Counting<CViewContainer>;

// Logs "+name" for onViewAdded and "-name" for onViewRemoved, and which frame reported.
class RecordingObserver : public IViewAddedRemovedObserver {
public:
    void name(const CView* view, std::string text) { names[view] = std::move(text); }
    void onViewAdded(CFrame* frame, CView* view) override {
        log.push_back("+" + describe(frame, view));
    }
    void onViewRemoved(CFrame* frame, CView* view) override {
        log.push_back("-" + describe(frame, view));
    }
    std::vector<std::string> log;

private:
    std::string describe(CFrame* frame, CView* view) {
        auto found = names.find(view);
        std::string text = found == names.end() ? "?" : found->second;
        // A removed view is still linked to its frame during the call.
        if (view->getFrame() != frame)
            text += "(unlinked)";
        return text;
    }
    std::map<const CView*, std::string> names;
};

// An editor that records gestures and size requests into a shared log.
class TestEditor : public VSTGUIEditorInterface {
public:
    explicit TestEditor(std::vector<std::string>* log = nullptr) : log(log) {}
    int32_t getKnobMode() const override { return knobMode; }
    void beginEdit(int32_t index) override { record("editor.begin " + std::to_string(index)); }
    void endEdit(int32_t index) override { record("editor.end " + std::to_string(index)); }
    bool beforeSizeChange(const CRect& newSize, const CRect& oldSize) override {
        sizeRequests.push_back({newSize, oldSize});
        return allowResize;
    }

    int32_t knobMode = -1;
    bool allowResize = true;
    std::vector<std::pair<CRect, CRect>> sizeRequests;

private:
    void record(const std::string& text) {
        if (log)
            log->push_back(text);
    }
    std::vector<std::string>* log;
};

// Sends `event` through a headless window as the platform would; true when it was consumed.
template <typename E> bool deliver(HeadlessFrame* window, E&& event) {
    window->sendEvent(event);
    return static_cast<bool>(event.consumed);
}

inline KeyboardEvent keyDown(VirtualKey virt, Modifiers modifiers = {}) {
    KeyboardEvent event;
    event.virt = virt;
    event.modifiers = modifiers;
    return event;
}

} // namespace toolkit_test
