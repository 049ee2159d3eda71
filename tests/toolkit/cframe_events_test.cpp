// How a frame routes input events through its tree: observers, topmost view, capture,
// hover, focus and keys, wheel, and what it does after an event.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "testviews.h"
#include "toolkit/cframe.h"
#include "toolkit/events.h"
#include "toolkit/ikeyboardhook.h"
#include "toolkit/imouseobserver.h"
#include "toolkit/platform/headless/headlessplatform.h"

using namespace VSTGUI;
using namespace toolkit_test;

namespace {

// Only the address of this variable is used, as the parent handle that the fixture passes to
// frame->open.
int parentWindow;

using Log = std::vector<std::string>;

// Turns a point into "(x,y)" so that every log entry shows the exact coordinates a handler
// received. For example, CPoint(52, 21) becomes "(52,21)".
std::string at(const CPoint& p) {
    std::ostringstream text;
    text << "(" << p.x << "," << p.y << ")";
    return text.str();
}

// Logs its older mouse handlers' calls (positions as received) and answers downs with
// `downResult`.
class RecordingView : public CView {
public:
    RecordingView(const CRect& size, Log& log, std::string name,
                  CMouseEventResult downResult = kMouseEventHandled)
        : CView(size), log(log), name(std::move(name)), downResult(downResult) {}

    // The down is logged before onDown runs, so a hook that removes the view, closes the frame or
    // invalidates sees its own down already recorded. The returned downResult decides whether the
    // frame captures the view.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState&) override {
        log.push_back(name + ".down" + at(where));
        if (onDown)
            onDown();
        return downResult;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override {
        // The trailing "L" appears only when the left button is reported held. This is how the
        // expectations tell captured drags apart from plain hover moves.
        log.push_back(name + ".move" + at(where) + (buttons.isLeftButton() ? "L" : ""));
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState&) override {
        log.push_back(name + ".up" + at(where));
        return kMouseEventHandled;
    }
    // cancelResult defaults to kMouseEventNotImplemented. When the cancel is not taken, the
    // observer test expects an up outside the view to follow it. When it is kMouseEventHandled,
    // the cancel ends there.
    CMouseEventResult onMouseCancel() override {
        log.push_back(name + ".cancel");
        return cancelResult;
    }
    CMouseEventResult onMouseEntered(CPoint& where, const CButtonState&) override {
        log.push_back(name + ".enter" + at(where));
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseExited(CPoint&, const CButtonState&) override {
        log.push_back(name + ".exit");
        return kMouseEventHandled;
    }
    void onMouseWheelEvent(MouseWheelEvent& event) override {
        log.push_back(name + ".wheel" + at(event.mousePosition));
        // A test sets wheelConsumes to false to let the wheel pass on to views further down.
        event.consumed = wheelConsumes;
    }
    void onKeyboardEvent(KeyboardEvent& event) override {
        log.push_back(name + ".key");
        // keyConsumes is false by default, so a Tab key, after the view has seen it, still reaches
        // the frame's focus navigation.
        event.consumed = keyConsumes;
    }
    // Focus changes are logged so that the order of losing and taking focus can be checked against
    // key deliveries.
    void takeFocus() override { log.push_back(name + ".takeFocus"); }
    void looseFocus() override { log.push_back(name + ".looseFocus"); }

    // The log is a reference into the fixture, so every view and the observer append to one
    // ordered sequence. The fixture must outlive these views.
    Log& log;
    std::string name;
    CMouseEventResult downResult;
    CMouseEventResult cancelResult = kMouseEventNotImplemented;
    bool wheelConsumes = true;
    bool keyConsumes = false;
    // onDown is empty unless a test sets it. onMouseDown checks it before calling.
    std::function<void()> onDown;
};

// Writes observer callbacks into the same log as the views, so the order of observer calls
// relative to view calls can be asserted.
class MouseLog : public IMouseObserver {
public:
    explicit MouseLog(Log& log) : log(log) {}
    void onMouseEntered(CView* view, CFrame*) override {
        log.push_back("observer.entered " + n(view));
    }
    void onMouseExited(CView* view, CFrame*) override {
        log.push_back("observer.exited " + n(view));
    }
    void onMouseEvent(MouseEvent& event, CFrame*) override {
        // The event type is logged as its integer value. In the expectations, 1 is a down, 2 is a
        // move and 3 is an up.
        log.push_back("observer." + std::to_string(static_cast<int>(event.type)) +
                      at(event.mousePosition));
        // consume marks only events of that one type as consumed. With the default Unknown, the
        // ordinary downs, moves and ups sent here pass through to the views.
        if (consume == event.type)
            event.consumed = true;
    }
    // Names a view by its RecordingView name, or "?" for any other view, such as a plain
    // container.
    static std::string n(CView* view) {
        auto* recording = dynamic_cast<RecordingView*>(view);
        return recording ? recording->name : "?";
    }
    Log& log;
    EventType consume = EventType::Unknown;
};

// An open 200 x 100 frame in a headless window; events are sent through the window.
struct FrameEvents : ::testing::Test {
    // Opening creates a headless window. The newest entry in the platform's frame list is that
    // window, so it is read right after open.
    FrameEvents() {
        frame->open(&parentWindow);
        window = platform->frames().back();
    }
    ~FrameEvents() override {
        // frame is null when a test has already closed it itself, as in the
        // closing-inside-an-event test, so close runs only while the pointer is still held.
        if (frame)
            frame->close();
    }
    RecordingView* add(CViewContainer* parent, const CRect& r, const char* name,
                       CMouseEventResult result = kMouseEventHandled) {
        // Each view shares the fixture log. The parent container holds the view after addView, so
        // a raw pointer stays valid only while the view is in the tree.
        auto* view = new RecordingView(r, log, name, result);
        parent->addView(view);
        return view;
    }
    // Events enter through the headless window, the same route a platform event takes. The result
    // is whether the event ended up consumed.
    template <typename E> bool send(E&& event) { return deliver(window, event); }
    bool down(CPoint p, MouseButton b = MouseButton::Left, Modifiers m = {}) {
        MouseDownEvent e(p, b);
        e.modifiers = m;
        // A click count of 1 keeps the derived button word a single click. The modifiers let tests
        // produce modifier clicks.
        e.clickCount = 1;
        return send(e);
    }
    // Moves default to a held left button, as in a drag. Hover tests pass MouseButton::None
    // instead.
    bool move(CPoint p, MouseButton b = MouseButton::Left) { return send(MouseMoveEvent(p, b)); }
    bool up(CPoint p) { return send(MouseUpEvent(p, MouseButton::Left)); }
    bool key(VirtualKey virt, Modifiers m = {}) { return send(keyDown(virt, m)); }

    // The platform is declared first. It therefore exists before the frame is created and is
    // destroyed last, after the destructor has closed the frame.
    ScopedHeadlessPlatform platform;
    Log log;
    CFrame* frame = new CFrame(CRect(0, 0, 200, 100), nullptr);
    HeadlessFrame* window = nullptr;
};

} // namespace

TEST_F(FrameEvents, DownGoesToTheTopmostTakerAndOnlyTransparentViewsLetItThrough) {
    struct Case {
        const char* what;
        CMouseEventResult topResult;
        bool topTransparent;
        bool consumed;
        Log expected;
    };
    // Views receive positions in their parent's coordinates.
    const Case cases[] = {
        {"top takes it", kMouseEventHandled, false, true, {"top.down(10,10)"}},
        {"opaque refusal blocks", kMouseEventNotHandled, false, false, {"top.down(10,10)"}},
        {"transparent refusal falls through",
         kMouseEventNotHandled,
         true,
         true,
         {"top.down(10,10)", "bottom.down(10,10)"}},
        {"not implemented, transparent",
         kMouseEventNotImplemented,
         true,
         true,
         {"top.down(10,10)", "bottom.down(10,10)"}},
    };
    // Each case rebuilds the tree and clears the log, so no views or entries carry over from the
    // previous case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame->removeAll();
        log.clear();
        add(frame, CRect(0, 0, 50, 50), "bottom");
        // top overlaps bottom at (10,10) and is added after it, which makes it the topmost view
        // there. beside lies away from the point and must never hear the down.
        auto* top = add(frame, CRect(5, 5, 40, 40), "top", c.topResult);
        top->setTransparency(c.topTransparent);
        add(frame, CRect(100, 0, 150, 50), "beside");
        // In the opaque-refusal case no other view is asked, so the result is false. In the
        // transparent cases bottom takes the down, so the result is true. Both views are direct
        // children of the frame, so both get (10,10).
        EXPECT_EQ(c.consumed, down({10, 10}));
        EXPECT_EQ(c.expected, log);
    }
}

TEST_F(FrameEvents, InvisibleAndMouseDisabledViewsAreSkipped) {
    add(frame, CRect(0, 0, 50, 50), "bottom");
    // hidden and deaf both cover (1,1) and are added after bottom. Only because both are skipped
    // does bottom receive the down.
    add(frame, CRect(0, 0, 50, 50), "hidden")->setVisible(false);
    add(frame, CRect(0, 0, 50, 50), "deaf")->setMouseEnabled(false);
    down({1, 1});
    EXPECT_EQ((Log{"bottom.down(1,1)"}), log);
}

TEST_F(FrameEvents, CaptureSendsMovesAndTheUpToTheDownViewInItsCoordinates) {
    // A nested container at (50, 20) in a frame zoomed by 2: window pixels halve, then the
    // container's origin is subtracted.
    ASSERT_TRUE(frame->setZoom(2));
    auto* group = new CViewContainer(CRect(50, 20, 100, 50));
    frame->addView(group);
    add(group, CRect(0, 0, 10, 10), "knob");
    // cover fills the frame, is topmost, transparent and refuses downs. It is asked first and
    // passes the down to knob, and later it is the hover target.
    add(frame, CRect(0, 0, 200, 100), "cover", kMouseEventNotHandled)->setTransparency(true);
    log.clear();

    // At zoom 2, the window point (104,42) becomes (52,21) in frame coordinates, which cover
    // receives. Subtracting the group origin (50,20) gives knob (2,1).
    EXPECT_TRUE(down({104, 42}));
    // (300,0) halves to (150,0), and minus (50,20) this is (100,-20). That lies far outside knob,
    // yet the capture still delivers the move with the button held.
    EXPECT_TRUE(move({300, 0}));
    EXPECT_TRUE(up({300, 0}));
    // No capture any more: the move goes to the view under the pointer, without buttons.
    EXPECT_TRUE(move({104, 42}));
    EXPECT_EQ((Log{"cover.down(52,21)", "knob.down(2,1)", "knob.move(100,-20)L", "knob.up(100,-20)",
                   "cover.enter(52,21)", "cover.move(52,21)"}),
              log);
}

TEST_F(FrameEvents, DownThatNeedsNoFollowUpIsNotCaptured) {
    // This result leaves no mouse-down view. The following up therefore has no receiver, and the
    // log keeps a single entry.
    add(frame, CRect(0, 0, 50, 50), "button", kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_TRUE(down({1, 1}));
    EXPECT_FALSE(frame->getMouseDownView());
    up({1, 1});
    EXPECT_EQ((Log{"button.down(1,1)"}), log);
}

TEST_F(FrameEvents, ObserversSeeMouseEventsFirstAndCanKeepThemFromViews) {
    MouseLog observer(log);
    frame->registerMouseObserver(&observer);
    auto* view = add(frame, CRect(0, 0, 50, 50), "view");
    ASSERT_TRUE(frame->setZoom(2));
    log.clear();

    // At zoom 2, (20,20) arrives as (10,10) both at the observer and at the view. The observer is
    // called first.
    down({20, 20});
    EXPECT_EQ((Log{"observer.1(10,10)", "view.down(10,10)"}), log);

    // A consumed up cancels the capture instead; a cancel the view does not take is
    // followed by an up outside the view.
    log.clear();
    observer.consume = EventType::MouseUp;
    // The up still counts as consumed. The view is cancelled instead of receiving the up. Because
    // its cancel is not implemented, it then gets an up at (-10,-10), and the capture is gone.
    EXPECT_TRUE(up({20, 20}));
    EXPECT_EQ((Log{"observer.3(10,10)", "view.cancel", "view.up(-10,-10)"}), log);
    EXPECT_FALSE(frame->getMouseDownView());

    // A consumed down reaches no view.
    log.clear();
    observer.consume = EventType::MouseDown;
    // A down consumed by the observer makes the send return true, even though no view sees it.
    EXPECT_TRUE(down({20, 20}));
    EXPECT_EQ((Log{"observer.1(10,10)"}), log);

    // Unregistering inside the callback is safe; the observer hears nothing more.
    struct Leaving : IMouseObserver {
        void onMouseEntered(CView*, CFrame*) override {}
        void onMouseExited(CView*, CFrame*) override {}
        // The observer unregisters itself from within its own callback. The second down must then
        // make no call, which keeps calls at 1.
        void onMouseEvent(MouseEvent&, CFrame* f) override {
            ++calls;
            f->unregisterMouseObserver(this);
        }
        int calls = 0;
    } leaving;
    frame->unregisterMouseObserver(&observer);
    frame->registerMouseObserver(&leaving);
    // With the cancel handled, the cancel that the second down issues to the still-captured view
    // is not followed by an up. That leaves "view.cancel" just before the new "view.down(10,10)".
    view->cancelResult = kMouseEventHandled;
    down({20, 20});
    down({20, 20}); // the second down cancels the first capture; the view takes the cancel
    EXPECT_EQ(1, leaving.calls);
    EXPECT_EQ("view.cancel", log[log.size() - 2]);
}

TEST_F(FrameEvents, ModifierClickIsOfferedToTheControlListenerFirst) {
    struct Listener : IControlListener {
        void valueChanged(CControl*) override {}
        // The listener receives the older button word. A nonzero answer means the click was taken,
        // and the control's onMouseDown is then skipped.
        int32_t controlModifierClicked(CControl*, CButtonState buttons) override {
            seen = buttons.getButtonState();
            return answer;
        }
        int32_t seen = -1;
        int32_t answer = 1;
    } listener;
    struct Clickable : TestControl {
        using TestControl::TestControl;
        CMouseEventResult onMouseDown(CPoint&, const CButtonState&) override {
            ++downs;
            return kMouseEventHandled;
        }
        int downs = 0;
    };
    auto* control = new Clickable(CRect(0, 0, 50, 50), &listener, 1);
    frame->addView(control);

    EXPECT_TRUE(down({1, 1}, MouseButton::Left, Modifiers(ModifierKey::Alt)));
    // Alt with the left button yields kLButton | kAlt.
    EXPECT_EQ(kLButton | kAlt, listener.seen);
    EXPECT_EQ(0, control->downs);

    // With an answer of 0, the same modifier click goes on to the control.
    listener.answer = 0;
    EXPECT_TRUE(down({1, 1}, MouseButton::Left, Modifiers(ModifierKey::Alt)));
    EXPECT_EQ(1, control->downs);

    listener.seen = -1;
    // Without a modifier the listener is not consulted, so seen keeps its -1 sentinel.
    down({1, 1}); // no modifier: not offered
    EXPECT_EQ(-1, listener.seen);
}

TEST_F(FrameEvents, HoverEntersOutermostFirstAndExitsInnermostFirst) {
    MouseLog observer(log);
    frame->registerMouseObserver(&observer);
    // panel is transparent and refuses, and knob sits on top of it. Panel is only entered where
    // knob is absent, as at (50,50).
    add(frame, CRect(0, 0, 100, 100), "panel", kMouseEventNotHandled)->setTransparency(true);
    auto* knob = add(frame, CRect(10, 10, 20, 20), "knob");
    (void)knob;
    move({15, 15}, MouseButton::None);
    move({50, 50}, MouseButton::None);
    // Leaving the window exits everything.
    MouseExitEvent left;
    EXPECT_TRUE(send(left));
    // Each hover change calls the view's own handler before the observer's entered or exited
    // callback. The observer then sees the move before the view does.
    EXPECT_EQ(
        (Log{"knob.enter(15,15)", "observer.entered knob", "observer.2(15,15)", "knob.move(15,15)",
             "knob.exit", "observer.exited knob", "panel.enter(50,50)", "observer.entered panel",
             "observer.2(50,50)", "panel.move(50,50)", "panel.exit", "observer.exited panel"}),
        log);
}

TEST_F(FrameEvents, HoverIsFrozenDuringACapture) {
    add(frame, CRect(0, 0, 50, 50), "a");
    add(frame, CRect(50, 0, 100, 50), "b");
    // The down at (10,10) captures a. The move to (60,10) lies over b, yet b is neither entered
    // nor is a exited. The move goes to a with the button held.
    move({10, 10}, MouseButton::None);
    down({10, 10});
    move({60, 10});
    up({60, 10});
    EXPECT_EQ(
        (Log{"a.enter(10,10)", "a.move(10,10)", "a.down(10,10)", "a.move(60,10)L", "a.up(60,10)"}),
        log);
}

TEST_F(FrameEvents, KeysGoToTheFocusChainOnly) {
    auto* group = new CViewContainer(CRect(0, 0, 100, 100));
    frame->addView(group);
    // first sits inside a group that is added before second, so it comes first in tree order.
    // plain never wants focus.
    auto* first = add(group, CRect(0, 0, 10, 10), "first");
    auto* second = add(frame, CRect(20, 0, 30, 10), "second");
    first->setWantsFocus(true);
    second->setWantsFocus(true);
    add(frame, CRect(40, 0, 50, 10), "plain");

    // Before activation there is no focus view. The key is unconsumed and nothing is logged.
    EXPECT_FALSE(key(VirtualKey::Up)); // no focus view: no view hears it
    EXPECT_TRUE(log.empty());

    window->activate(true); // the first view that wants focus gets it
    EXPECT_EQ(first, frame->getFocusView());
    // first hears Up but does not consume it, so the send returns false.
    EXPECT_FALSE(key(VirtualKey::Up));
    // first hears Tab without consuming it, the frame then moves focus to second, and the send
    // returns true. Shift+Tab moves back the same way.
    EXPECT_TRUE(key(VirtualKey::Tab));
    EXPECT_EQ(second, frame->getFocusView());
    EXPECT_TRUE(key(VirtualKey::Tab, Modifiers(ModifierKey::Shift)));
    EXPECT_EQ(first, frame->getFocusView());
    // Control+Tab is heard by first but is not a focus move, so it stays unconsumed.
    EXPECT_FALSE(key(VirtualKey::Tab, Modifiers(ModifierKey::Control))); // not a focus move
    // Tab reaches the focus view first; a Tab nobody takes moves the focus.
    EXPECT_EQ(
        (Log{"first.takeFocus", "first.key", "first.key", "first.looseFocus", "second.takeFocus",
             "second.key", "second.looseFocus", "first.takeFocus", "first.key"}),
        log);

    // Hooks come first and can keep the key from the views.
    struct Hook : IKeyboardHook {
        // This hook consumes every key, so the next Up returns true while no view logs anything.
        // It is unregistered before the removal check.
        void onKeyboardEvent(KeyboardEvent& e, CFrame*) override { e.consumed = true; }
    } hook;
    frame->registerKeyboardHook(&hook);
    log.clear();
    EXPECT_TRUE(key(VirtualKey::Up));
    EXPECT_TRUE(log.empty());
    frame->unregisterKeyboardHook(&hook);

    // A removed focus view is forgotten (and told so).
    log.clear();
    // Removing the focused view clears the focus and calls its looseFocus. The next Up finds no
    // focus view and returns false.
    group->removeView(first);
    EXPECT_EQ(nullptr, frame->getFocusView());
    EXPECT_EQ((Log{"first.looseFocus"}), log);
    EXPECT_FALSE(key(VirtualKey::Up));
}

TEST_F(FrameEvents, FocusIsOnlyRememberedWhileInactive) {
    auto* view = add(frame, CRect(0, 0, 10, 10), "view");
    // While the frame is inactive, setFocusView only records the view and calls no takeFocus.
    frame->setFocusView(view);
    EXPECT_TRUE(log.empty());
    window->activate(true);
    // Deactivating calls looseFocus but keeps the recorded focus view.
    window->activate(false);
    EXPECT_EQ(view, frame->getFocusView());
    auto* detached = new RecordingView(CRect(), log, "detached");
    // This logs nothing for detached or for view. The log ends with the single takeFocus and
    // looseFocus pair.
    frame->setFocusView(detached); // not in the tree: counts as null
    EXPECT_EQ(nullptr, frame->getFocusView());
    // detached was never added, so the test releases it itself.
    detached->forget();
    EXPECT_EQ((Log{"view.takeFocus", "view.looseFocus"}), log);
}

TEST_F(FrameEvents, WheelGoesToTheTopmostViewUnderThePointer) {
    add(frame, CRect(0, 0, 50, 50), "bottom");
    auto* top = add(frame, CRect(0, 0, 50, 50), "top");
    MouseWheelEvent wheel;
    wheel.mousePosition = {5, 5};
    wheel.deltaY = 1;
    // top is topmost and consumes the first wheel, so bottom never sees it.
    EXPECT_TRUE(send(wheel));
    top->wheelConsumes = false;
    top->setTransparency(true);
    MouseWheelEvent second;
    second.mousePosition = {5, 5};
    // Now top is transparent and does not consume, so bottom also gets the wheel at the same frame
    // position. The expected log also holds one top.enter between the two wheel calls.
    EXPECT_TRUE(send(second));
    EXPECT_EQ((Log{"top.wheel(5,5)", "top.enter(5,5)", "top.wheel(5,5)", "bottom.wheel(5,5)"}),
              log);
}

TEST_F(FrameEvents, RepaintsAreSentOnceAtTheEndAndQueuedFunctionsRunAfterwards) {
    auto* view = add(frame, CRect(0, 0, 50, 50), "view");
    window->clearInvalidRects();
    view->onDown = [&] {
        // The two rectangles overlap. During the event nothing reaches the window. At the end,
        // their union (0,0,20,20) is sent once.
        view->invalidRect(CRect(0, 0, 10, 10));
        view->invalidRect(CRect(5, 5, 20, 20));
        EXPECT_TRUE(window->invalidRects().empty());
        EXPECT_TRUE(frame->inEventProcessing());
        // Queued functions run after the event, in the order they were queued. "after 2 1" shows
        // that the merged repaint was already sent when they run.
        EXPECT_TRUE(frame->doAfterEventProcessing([&] { log.push_back("after 1"); }));
        EXPECT_TRUE(frame->doAfterEventProcessing(
            [&] { log.push_back("after 2 " + std::to_string(window->invalidRects().size())); }));
    };
    down({1, 1});
    EXPECT_EQ((Log{"view.down(1,1)", "after 1", "after 2 1"}), log);
    EXPECT_EQ((std::vector<CRect>{CRect(0, 0, 20, 20)}), window->invalidRects());
    EXPECT_FALSE(frame->inEventProcessing());
    bool ran = false;
    // Outside event processing, the call returns false and the function is not kept, so the next
    // down never runs it.
    EXPECT_FALSE(frame->doAfterEventProcessing([&] { ran = true; }));
    view->onDown = nullptr;
    down({1, 1});
    EXPECT_FALSE(ran);
}

TEST_F(FrameEvents, AViewRemovedWhileHandlingItsDownIsNotCaptured) {
    auto* view = add(frame, CRect(0, 0, 50, 50), "view");
    // The view removes itself during its own down.
    view->onDown = [&] { frame->removeView(view); };
    // The down counts as handled, but the frame keeps no mouse-down view. The next move finds
    // neither a capture nor a view under the pointer, so it is unconsumed.
    EXPECT_TRUE(down({1, 1}));
    EXPECT_FALSE(frame->getMouseDownView());
    EXPECT_FALSE(move({2, 2}));
}

TEST_F(FrameEvents, ClosingTheFrameInsideAnEventIsSafe) {
    auto* view = add(frame, CRect(0, 0, 50, 50), "view");
    // std::exchange nulls the fixture's pointer before closing, so the fixture destructor does not
    // close the frame a second time.
    view->onDown = [&] { std::exchange(frame, nullptr)->close(); };
    EXPECT_TRUE(down({1, 1}));
    // The window is gone once the down returns.
    EXPECT_TRUE(platform->frames().empty());
}

TEST(Events, OlderButtonWordFromAnEvent) {
    struct Case {
        MouseButton button;
        Modifiers modifiers;
        uint32_t clicks;
        int32_t expected;
    };
    // Click counts of 0 and 1 add no bit, while 2 and 3 both add kDoubleClick. Super adds nothing
    // to the older word. For example, Right with Shift and count 0 gives kRButton | kShift.
    const Case cases[] = {
        {MouseButton::Left, {}, 1, kLButton},
        {MouseButton::Right, Modifiers(ModifierKey::Shift), 0, kRButton | kShift},
        {MouseButton::Middle, Modifiers().add(ModifierKey::Control).add(ModifierKey::Alt), 2,
         kMButton | kControl | kAlt | kDoubleClick},
        {MouseButton::Left, Modifiers(ModifierKey::Super), 3, kLButton | kDoubleClick},
    };
    for (const Case& c : cases) {
        MouseDownEvent e({0, 0}, c.button);
        e.modifiers = c.modifiers;
        e.clickCount = c.clicks;
        EXPECT_EQ(c.expected, buttonStateFromMouseEvent(e).getButtonState());
    }
    MouseEventButtonState both(MouseButton::Left);
    both.add(MouseButton::Right);
    // With a second button added, isLeft is false, while has still finds Left.
    EXPECT_FALSE(both.isLeft());
    EXPECT_TRUE(both.has(MouseButton::Left));

    EventConsumeState state;
    MouseDownEvent down;
    down.ignoreFollowUpMoveAndUpEvents(true);
    down.consumed = true;
    // Setting consumed to false clears only the handled bit. The ignore-follow-up flag set above
    // survives.
    down.consumed = false; // only the handled bit
    EXPECT_TRUE(down.ignoreFollowUpMoveAndUpEvents());
    EXPECT_FALSE(down.consumed);
    // A plain event of a mouse type is never taken for a richer one.
    MouseEvent odd(EventType::MouseDown);
    // A plain MouseEvent typed as a down is not taken for a down or down-up-move event, but it
    // does count as a position event.
    EXPECT_EQ(nullptr, asMouseDownEvent(odd));
    EXPECT_EQ(nullptr, asMouseDownUpMoveEvent(odd));
    EXPECT_NE(nullptr, asMousePositionEvent(odd));
}
