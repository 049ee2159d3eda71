// Editors in real X11 windows, each in a host frame that hands out a run loop of its own, as
// hosts that give every plug-in window its own loop do (and drop the loop with the window).
#include "controller/plugin_controller.h"
#include "editor/plugin_editor.h"
#include "host_window.h"
#include "test_run_loop.h"
#include "toolkit/cframe.h"
#include "toolkit/platform/linux/x11_frame_linux.h"
#include "toolkit/vstguiinit.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace tovrin::testing {
namespace {

using namespace Steinberg;
using tovrin::test::HostWindow;
using tovrin::test::patienceMs;
using tovrin::test::TestRunLoop;
using tovrin::test::XvfbServer;

// A host's plug frame with a run loop of its own, holding a reference to every handler while
// it is registered. A stack object: references are counted for inspection, never deleting it.
class LoopFrame final : public IPlugFrame, public Linux::IRunLoop {
public:
    ~LoopFrame() {
        for (auto& t : timers)
            t->handler->release();
        for (auto& e : events)
            e->handler->release();
    }

    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override {
        return view->onSize(newSize) == kResultTrue ? kResultTrue : kResultFalse;
    }

    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler,
                                            Linux::FileDescriptor fd) override {
        return add(events, std::make_unique<EventAdapter>(handler, fd),
                   [&](EventAdapter* a) { return loop->registerEventHandler(fd, a); });
    }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override {
        return drop(events, handler, [this](EventAdapter* a) { loop->unregisterEventHandler(a); });
    }
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler,
                                     Linux::TimerInterval milliseconds) override {
        return add(timers, std::make_unique<TimerAdapter>(handler),
                   [&](TimerAdapter* a) { return loop->registerTimer(milliseconds, a); });
    }
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override {
        return drop(timers, handler, [this](TimerAdapter* a) { loop->unregisterTimer(a); });
    }

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override {
        using FUnknownPrivate::iidEqual;
        if (iidEqual(iid, FUnknown::iid) || iidEqual(iid, IPlugFrame::iid)) {
            *obj = static_cast<IPlugFrame*>(this);
        } else if (iidEqual(iid, Linux::IRunLoop::iid)) {
            *obj = static_cast<Linux::IRunLoop*>(this);
        } else {
            *obj = nullptr;
            return kNoInterface;
        }
        addRef();
        return kResultOk;
    }
    uint32 PLUGIN_API addRef() override { return ++references; }
    uint32 PLUGIN_API release() override { return --references; }

    // Everything registered with this loop now.
    size_t registrations() const { return timers.size() + events.size(); }
    std::vector<uint64_t> timerIntervals() const { return loop->timerIntervals(); }
    bool runUntil(const std::function<bool()>& done) { return loop->runUntil(done, patienceMs); }

    uint32 references = 1;

private:
    struct TimerAdapter final : VSTGUI::X11::ITimerHandler {
        explicit TimerAdapter(Linux::ITimerHandler* handler) : handler(handler) {}
        void onTimer() override { handler->onTimer(); }
        Linux::ITimerHandler* handler;
    };
    struct EventAdapter final : VSTGUI::X11::IEventHandler {
        EventAdapter(Linux::IEventHandler* handler, int fd) : handler(handler), fd(fd) {}
        void onEvent() override { handler->onFDIsSet(fd); }
        Linux::IEventHandler* handler;
        int fd;
    };

    template <typename Adapter, typename Handler>
    static typename std::vector<std::unique_ptr<Adapter>>::iterator
    find(std::vector<std::unique_ptr<Adapter>>& list, Handler* handler) {
        return std::find_if(list.begin(), list.end(),
                            [handler](const auto& a) { return a->handler == handler; });
    }
    // Registers the adapter's handler (once) and keeps a reference to it.
    template <typename Adapter, typename Register>
    tresult add(std::vector<std::unique_ptr<Adapter>>& list, std::unique_ptr<Adapter> adapter,
                Register registerWithLoop) {
        auto* handler = adapter->handler;
        if (!handler || find(list, handler) != list.end() || !registerWithLoop(adapter.get()))
            return kInvalidArgument;
        handler->addRef();
        list.push_back(std::move(adapter));
        return kResultOk;
    }
    // Unregisters and releases `handler`. The adapter stays allocated until the frame goes,
    // so that a loop pass under way never meets a reused address.
    template <typename Adapter, typename Handler, typename Unregister>
    tresult drop(std::vector<std::unique_ptr<Adapter>>& list, Handler* handler,
                 Unregister unregister) {
        auto it = find(list, handler);
        if (it == list.end())
            return kInvalidArgument;
        unregister(it->get());
        retired.push_back(std::shared_ptr<void>(std::move(*it)));
        list.erase(it);
        handler->release();
        return kResultOk;
    }

    VSTGUI::SharedPointer<TestRunLoop> loop = VSTGUI::makeOwned<TestRunLoop>();
    std::vector<std::unique_ptr<TimerAdapter>> timers;
    std::vector<std::unique_ptr<EventAdapter>> events;
    std::vector<std::shared_ptr<void>> retired;
};

// One editor of the controller in a host window of its own.
struct OpenEditor {
    HostWindow window;
    LoopFrame host;
    IPlugView* view = nullptr;

    VSTGUI::X11::Frame* platformFrame() const {
        VSTGUI::CFrame* frame = static_cast<PluginEditor*>(view)->getFrame();
        return frame ? dynamic_cast<VSTGUI::X11::Frame*>(frame->getPlatformFrame()) : nullptr;
    }
    // Runs its loop until the window has been painted at least `paints` times.
    bool paintedAtLeast(uint32_t paints) {
        return host.runUntil([&] { return platformFrame()->paintCount() >= paints; });
    }
};

class EditorsOnTheirOwnLoops : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(nullptr, XvfbServer::shared());
        VSTGUI::init(nullptr);
    }
    void TearDown() override {
        controller->release();
        VSTGUI::exit();
    }

    std::unique_ptr<OpenEditor> open() {
        auto editor = std::make_unique<OpenEditor>();
        editor->view = controller->createView("editor");
        editor->view->setFrame(&editor->host);
        EXPECT_EQ(editor->view->attached(editor->window.parent(), kPlatformTypeX11EmbedWindowID),
                  kResultOk);
        return editor;
    }
    static void close(OpenEditor& editor) {
        EXPECT_EQ(editor.view->removed(), kResultOk);
        EXPECT_EQ(editor.host.registrations(), 0u) << "nothing of the editor left on its loop";
        EXPECT_EQ(editor.host.references, 2u) << "the host's own and the one setFrame holds";
        editor.view->setFrame(nullptr);
        editor.view->release();
        EXPECT_EQ(editor.host.references, 1u);
    }

    PluginController* controller = new PluginController([](const char*) {});
};

TEST_F(EditorsOnTheirOwnLoops, ClosingEitherLeavesNothingOnItsLoopAndTheOtherWorksOn) {
    for (const bool firstClosesFirst : {true, false}) {
        SCOPED_TRACE(firstClosesFirst ? "the first closes first" : "the second closes first");
        std::unique_ptr<OpenEditor> first = open();
        std::unique_ptr<OpenEditor> second = open();
        ASSERT_TRUE(first->platformFrame() && second->platformFrame());
        ASSERT_TRUE(first->paintedAtLeast(1));
        ASSERT_TRUE(second->paintedAtLeast(1));
        // Each editor's idle timer (300 ms) is on its own loop.
        for (OpenEditor* editor : {first.get(), second.get()}) {
            const std::vector<uint64_t> timers = editor->host.timerIntervals();
            EXPECT_EQ(std::count(timers.begin(), timers.end(), 300u), 1);
        }

        std::unique_ptr<OpenEditor>& closing = firstClosesFirst ? first : second;
        std::unique_ptr<OpenEditor>& staying = firstClosesFirst ? second : first;
        close(*closing);
        closing.reset();

        // The shared update timer (33 ms) lives on with the editor still open, on its loop.
        const std::vector<uint64_t> timers = staying->host.timerIntervals();
        EXPECT_EQ(std::count(timers.begin(), timers.end(), 300u), 1);
        EXPECT_EQ(std::count(timers.begin(), timers.end(), 33u), 1);

        // A change from the host still redraws the editor left open.
        const uint32_t paints = staying->platformFrame()->paintCount();
        controller->setParamNormalized(1, firstClosesFirst ? 1.0 : 0.0);
        EXPECT_TRUE(staying->paintedAtLeast(paints + 1));
        close(*staying);
    }
}

} // namespace
} // namespace tovrin::testing
