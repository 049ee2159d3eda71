// A host's side of an editor for tests: a plug frame that answers the editor's resize requests
// in one of several ways (and, on Linux, lends a run loop that only records registrations), and
// a component handler that offers the context-menu interface and records menus and popups.
// Stack objects: reference counts are tracked for inspection but never delete them.
#pragma once

#include "controller/recording_handler.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstcontextmenu.h"

#include <string>
#include <vector>

namespace tovrin::testing {

// How the host answers IPlugFrame::resizeView.
enum class ResizeAnswer {
    Agree,           // kResultTrue, without calling onSize
    Refuse,          // kResultFalse
    OnSizeInside,    // calls onSize with the requested size, then kResultTrue
    OnSizeOtherSize, // calls onSize with a size 10 pixels wider, then kResultTrue
};

class FakePlugFrame : public Steinberg::IPlugFrame
#if SMTG_OS_LINUX
    ,
                      public Steinberg::Linux::IRunLoop
#endif
{
public:
    explicit FakePlugFrame(ResizeAnswer answer = ResizeAnswer::OnSizeInside, bool hasRunLoop = true)
        : answer(answer), hasRunLoop(hasRunLoop) {}

    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view,
                                             Steinberg::ViewRect* newSize) override {
        requests.push_back(*newSize);
        switch (answer) {
        case ResizeAnswer::Agree:
            return Steinberg::kResultTrue;
        case ResizeAnswer::Refuse:
            return Steinberg::kResultFalse;
        case ResizeAnswer::OnSizeInside: {
            Steinberg::ViewRect size = *newSize;
            onSizeResults.push_back(view->onSize(&size));
            return Steinberg::kResultTrue;
        }
        case ResizeAnswer::OnSizeOtherSize: {
            Steinberg::ViewRect size = *newSize;
            size.right += 10;
            onSizeResults.push_back(view->onSize(&size));
            return Steinberg::kResultTrue;
        }
        }
        return Steinberg::kResultFalse;
    }

#if SMTG_OS_LINUX
    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler*,
                                                       Steinberg::Linux::FileDescriptor) override {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API
    unregisterEventHandler(Steinberg::Linux::IEventHandler*) override {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler*,
                                                Steinberg::Linux::TimerInterval) override {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler*) override {
        return Steinberg::kResultOk;
    }
#endif

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override {
        using Steinberg::FUnknownPrivate::iidEqual;
        if (iidEqual(iid, Steinberg::FUnknown::iid) || iidEqual(iid, Steinberg::IPlugFrame::iid)) {
            *obj = static_cast<Steinberg::IPlugFrame*>(this);
#if SMTG_OS_LINUX
        } else if (hasRunLoop && iidEqual(iid, Steinberg::Linux::IRunLoop::iid)) {
            *obj = static_cast<Steinberg::Linux::IRunLoop*>(this);
#endif
        } else {
            *obj = nullptr;
            return Steinberg::kNoInterface;
        }
        addRef();
        return Steinberg::kResultOk;
    }
    Steinberg::uint32 PLUGIN_API addRef() override {
        return ++references;
    }
    Steinberg::uint32 PLUGIN_API release() override {
        return --references;
    }

    ResizeAnswer answer;
    bool hasRunLoop;
    std::vector<Steinberg::ViewRect> requests;
    std::vector<Steinberg::tresult> onSizeResults;
    Steinberg::uint32 references = 1;
};

// A context menu that records the items added to it and where it was popped up, and keeps
// their targets until it goes; deletes itself on the last release.
class FakeContextMenu final : public Steinberg::Vst::IContextMenu {
public:
    explicit FakeContextMenu(std::vector<std::string>& calls) : calls(calls) {}
    virtual ~FakeContextMenu() {
        for (Steinberg::Vst::IContextMenuTarget* target : targets)
            if (target)
                target->release();
    }

    Steinberg::int32 PLUGIN_API getItemCount() override {
        return static_cast<Steinberg::int32>(items.size());
    }
    Steinberg::tresult PLUGIN_API getItem(Steinberg::int32 index, Item& item,
                                          Steinberg::Vst::IContextMenuTarget** target) override {
        if (index < 0 || index >= getItemCount())
            return Steinberg::kResultFalse;
        item = items[static_cast<size_t>(index)];
        if (target)
            *target = targets[static_cast<size_t>(index)];
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API addItem(const Item& item,
                                          Steinberg::Vst::IContextMenuTarget* target) override {
        std::string title;
        for (const Steinberg::Vst::TChar* c = item.name; *c; ++c)
            title += static_cast<char>(*c < 128 ? *c : '?');
        if (item.flags & Item::kIsSeparator)
            title = "---";
        if ((item.flags & Item::kIsDisabled) && !(item.flags & Item::kIsSeparator))
            title += " (off)";
        calls.push_back("item " + title);
        items.push_back(item);
        if (target)
            target->addRef();
        targets.push_back(target);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API removeItem(const Item&,
                                             Steinberg::Vst::IContextMenuTarget*) override {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API popup(Steinberg::UCoord x, Steinberg::UCoord y) override {
        calls.push_back("popup " + std::to_string(x) + " " + std::to_string(y));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override {
        if (--references == 0) {
            calls.push_back("menu released");
            delete this;
            return 0;
        }
        return references;
    }

private:
    std::vector<std::string>& calls;
    std::vector<Item> items;
    std::vector<Steinberg::Vst::IContextMenuTarget*> targets;
    Steinberg::uint32 references = 1;
};

// A component handler that also builds the host's parameter context menus (when asked to offer
// that interface), recording "menu ID" or "menu none" for each.
class MenuHandler : public RecordingHandler, public Steinberg::Vst::IComponentHandler3 {
public:
    explicit MenuHandler(bool offersMenu = true, bool givesMenu = true)
        : offersMenu(offersMenu), givesMenu(givesMenu) {}

    Steinberg::Vst::IContextMenu* PLUGIN_API
    createContextMenu(Steinberg::IPlugView*, const Steinberg::Vst::ParamID* paramID) override {
        calls.push_back(paramID ? "menu " + std::to_string(*paramID) : "menu none");
        return givesMenu ? new FakeContextMenu(calls) : nullptr;
    }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override {
        if (offersMenu &&
            Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::Vst::IComponentHandler3::iid)) {
            *obj = static_cast<Steinberg::Vst::IComponentHandler3*>(this);
            addRef();
            return Steinberg::kResultOk;
        }
        return RecordingHandler::queryInterface(iid, obj);
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return RecordingHandler::addRef(); }
    Steinberg::uint32 PLUGIN_API release() override { return RecordingHandler::release(); }

private:
    bool offersMenu;
    bool givesMenu;
};

} // namespace tovrin::testing
