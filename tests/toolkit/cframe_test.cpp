/*
 * Checks how a CFrame behaves toward its window, editor and observer on a headless platform. The
 * checks cover opening and closing with add and remove reports, size and zoom negotiation, and
 * editor delegation of knob mode and edit gestures. They also cover invalidation mapped into
 * window pixels, the remembered repaint history, dirty marks handled in idle, and the mouse
 * position and activation taken from the window. FrameTest builds a 100 x 80 frame with a
 * TestEditor writing into a shared log, plus a RecordingObserver that names views. It opens the
 * frame only when a test asks. Tests that close the frame set the pointer to null, so the
 * destructor does not release it again.
 */
#include "toolkit/cframe.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testviews.h"
#include "toolkit/knobmode.h"
#include "toolkit/platform/headless/headlessplatform.h"

using namespace VSTGUI;
using namespace toolkit_test;

namespace {

int parentWindow; // stands for a native parent window handle

// A headless platform and a 100 x 80 frame owned by the test (released at the end unless
// the test closes it).
struct FrameTest : ::testing::Test {
    // The frame is released only if a test has not closed it. The static dirty switch is reset
    // because the idle test turns it on, and it would otherwise stay on for later tests.
    ~FrameTest() override {
        if (frame)
            frame->forget();
        CView::kDirtyCallAlwaysOnMainThread = false;
    }
    HeadlessFrame* window() const {
        // Returns null when no window exists, either because open was not called or because it was
        // refused.
        return platform->frames().empty() ? nullptr : platform->frames().back();
    }
    // ASSERT_TRUE inside a helper returns only from open itself. A failed open does not stop the
    // calling test.
    void open() { ASSERT_TRUE(frame->open(&parentWindow)); }
    template <typename View> View* add(CViewContainer* parent, View* view, const char* name) {
        // The name is registered before addView, so when the view is reported it appears as
        // "+name" or "-name".
        observer.name(view, name);
        EXPECT_TRUE(parent->addView(view));
        return view;
    }

    ScopedHeadlessPlatform platform;
    std::vector<std::string> log;
    // The editor is declared before frame, so it exists when its address is handed to the CFrame
    // constructor.
    TestEditor editor{&log};
    RecordingObserver observer;
    CFrame* frame = new CFrame(CRect(0, 0, 100, 80), &editor);
};

} // namespace

TEST_F(FrameTest, OpenReportsTheFrameFirstThenEveryViewParentFirst) {
    frame->setViewAddedRemovedObserver(&observer);
    observer.name(frame, "frame");
    auto* outer = add(frame, new TestContainer(CRect(0, 0, 50, 50)), "outer");
    auto* inner = add(outer, new TestContainer(CRect(0, 0, 20, 20)), "inner");
    add(inner, new TestControl(CRect(0, 0, 5, 5)), "knob");
    add(frame, new TestView(CRect(50, 0, 60, 10)), "lamp");
    // The observer is set, but an unopened frame reports nothing, even for views added earlier.
    EXPECT_TRUE(observer.log.empty()); // nothing is reported before the tree is attached

    open();
    // The frame comes first. Then each container precedes its children, in the order they were
    // added: outer, inner, knob, and then the later sibling lamp.
    EXPECT_EQ((std::vector<std::string>{"+frame", "+outer", "+inner", "+knob", "+lamp"}),
              observer.log);
    EXPECT_EQ(nullptr, frame->getParentView());
    EXPECT_EQ(frame, frame->getFrame());
    EXPECT_EQ(outer, inner->getParentView());
    EXPECT_EQ(frame, inner->getFrame());
    // inner, which is two levels down, reaches the frame's editor.
    EXPECT_EQ(&editor, inner->getEditor());
}

TEST_F(FrameTest, AddingAndRemovingAnywhereInTheOpenTreeIsReported) {
    frame->setViewAddedRemovedObserver(&observer);
    auto* outer = add(frame, new TestContainer(CRect(0, 0, 50, 50)), "outer");
    open();
    observer.log.clear();

    // A detached subtree is reported whole when it joins, parent first.
    auto* group = new TestContainer(CRect(0, 0, 20, 20));
    observer.name(group, "group");
    add(group, new TestControl(CRect()), "a");
    add(group, new TestView(CRect()), "b");
    // The detached group joins the open tree and is reported together with the children it already
    // had. c is added afterwards, to an attached group, and is reported at once.
    add(outer, group, "group");
    auto* deep = add(group, new TestControl(CRect()), "c");
    EXPECT_EQ((std::vector<std::string>{"+group", "+a", "+b", "+c"}), observer.log);
    EXPECT_TRUE(deep->isAttached());

    // Removal reports children before their container, while still linked to the frame.
    observer.log.clear();
    outer->removeView(group);
    // Children are reported in their order, and only then the container.
    EXPECT_EQ((std::vector<std::string>{"-a", "-b", "-c", "-group"}), observer.log);

    observer.log.clear();
    frame->close();
    // close released the frame, so the pointer is cleared and the destructor skips forget.
    frame = nullptr;
    // group was already removed, so closing reports only outer. The frame itself is not reported.
    EXPECT_EQ((std::vector<std::string>{"-outer"}), observer.log);
}

TEST_F(FrameTest, OpenFailsWithoutParentTwiceOrWithoutAWindow) {
    frame->setViewAddedRemovedObserver(&observer);
    EXPECT_FALSE(frame->open(nullptr));
    platform->setRefuseFrames(true);
    // A refused window leaves the frame without a platform frame, unattached, and with nothing
    // reported.
    EXPECT_FALSE(frame->open(&parentWindow));
    EXPECT_EQ(nullptr, frame->getPlatformFrame());
    EXPECT_FALSE(frame->isAttached());
    EXPECT_TRUE(observer.log.empty());

    platform->setRefuseFrames(false);
    // The platform type and the parent reach the window, and the window takes the frame's 100 x 80
    // size.
    ASSERT_TRUE(frame->open(&parentWindow, PlatformType::kX11EmbedWindowID));
    EXPECT_EQ(&parentWindow, window()->parent());
    EXPECT_EQ(PlatformType::kX11EmbedWindowID, window()->type());
    EXPECT_EQ(CRect(0, 0, 100, 80), window()->size());
    // A second open of an open frame fails and creates no second window.
    EXPECT_FALSE(frame->open(&parentWindow));
    EXPECT_EQ(1u, platform->frames().size());
}

TEST(FrameWithoutPlatform, OpenFails) {
    // With no headless platform in scope, open has no platform to ask and fails.
    auto* frame = new CFrame(CRect(0, 0, 10, 10), nullptr);
    int parent = 0;
    EXPECT_FALSE(frame->open(&parent));
    frame->forget();
}

TEST_F(FrameTest, CloseRemovesAndReleasesEveryViewAndTheWindow) {
    auto* view = add(frame, new TestView(CRect()), "view");
    // The extra reference raises the count to 2. The count of 1 after close shows that close
    // dropped the container's reference.
    view->remember(); // watch it
    open();
    // Without this, close would release the frame, and the inspections below would touch a freed
    // object. The fixture's forget drops this reference at the end.
    frame->remember(); // keep the frame to inspect it after close
    frame->close();
    EXPECT_EQ(1, view->getNbReference());
    EXPECT_FALSE(view->isAttached());
    EXPECT_EQ(0u, frame->getNbViews());
    EXPECT_EQ(nullptr, frame->getPlatformFrame());
    EXPECT_TRUE(platform->frames().empty());
    view->forget();
}

TEST_F(FrameTest, SetSizeAsksTheEditorThenTheWindowThenLaysOut) {
    auto* child = add(frame, new TestView(CRect(0, 0, 10, 10)), "child");
    child->setAutosizeFlags(kAutosizeAll);
    open();

    // An unchanged size succeeds without asking the editor.
    EXPECT_TRUE(frame->setSize(100, 80)); // unchanged: nobody asked
    EXPECT_TRUE(editor.sizeRequests.empty());

    editor.allowResize = false;
    EXPECT_FALSE(frame->setSize(200, 160));
    ASSERT_EQ(1u, editor.sizeRequests.size());
    EXPECT_EQ(CRect(0, 0, 200, 160), editor.sizeRequests[0].first);
    // Each request records the new rectangle and then the current one.
    EXPECT_EQ(CRect(0, 0, 100, 80), editor.sizeRequests[0].second);
    EXPECT_EQ(CRect(0, 0, 100, 80), frame->getViewSize());

    editor.allowResize = true;
    window()->setRefuseResize(true);
    EXPECT_FALSE(frame->setSize(200, 160));
    EXPECT_EQ(CRect(0, 0, 100, 80), frame->getViewSize());

    window()->setRefuseResize(false);
    EXPECT_TRUE(frame->setSize(200, 160));
    EXPECT_EQ(CRect(0, 0, 200, 160), window()->size());
    CRect reported;
    EXPECT_TRUE(frame->getSize(reported));
    EXPECT_EQ(CRect(0, 0, 200, 160), reported);
    // Growing by 100 x 80 with kAutosizeAll stretches the child by the same amount: 10 + 100 = 110
    // and 10 + 80 = 90.
    EXPECT_EQ(CRect(0, 0, 110, 90), child->getViewSize());
    EXPECT_EQ(1, child->parentSizeChanges);

    const size_t asked = editor.sizeRequests.size();
    // Negative, NaN and infinite sizes are rejected before the editor is asked.
    for (double bad : {-1.0, double(NAN), double(INFINITY)})
        EXPECT_FALSE(frame->setSize(bad, 10));
    EXPECT_EQ(asked, editor.sizeRequests.size());

    // setViewSize touches neither the editor nor the window.
    frame->setViewSize(CRect(0, 0, 300, 300));
    EXPECT_EQ(asked, editor.sizeRequests.size());
    EXPECT_EQ(CRect(0, 0, 200, 160), window()->size());
}

TEST_F(FrameTest, ZoomScalesTheWindowButNotTheChildren) {
    auto* child = add(frame, new TestView(CRect(0, 0, 10, 10)), "child");
    child->setAutosizeFlags(kAutosizeAll);
    open();
    EXPECT_TRUE(frame->setZoom(2));
    EXPECT_EQ(2, frame->getZoom());
    // The view size is the 100 x 80 frame times 2, while the child keeps its own coordinates.
    EXPECT_EQ(CRect(0, 0, 200, 160), frame->getViewSize());
    EXPECT_EQ(CRect(0, 0, 10, 10), child->getViewSize());
    EXPECT_TRUE(frame->getAutosizingEnabled());

    editor.allowResize = false;
    // The editor's refusal keeps zoom 2 and its scale transform.
    EXPECT_FALSE(frame->setZoom(3));
    EXPECT_EQ(2, frame->getZoom());
    EXPECT_EQ(CGraphicsTransform().scale(2, 2), frame->getTransform());
    // Zero, negative and NaN zooms are rejected.
    for (double bad : {0.0, -1.0, double(NAN)})
        EXPECT_FALSE(frame->setZoom(bad));
    EXPECT_EQ(2, frame->getZoom());
}

TEST_F(FrameTest, KnobModeAndGesturesGoToTheEditor) {
    EXPECT_EQ(CFrame::kDefaultKnobMode, frame->getKnobMode());
    editor.knobMode = kLinearMode;
    EXPECT_EQ(kLinearMode, frame->getKnobMode());
    frame->beginEdit(3);
    frame->endEdit(3);
    EXPECT_EQ((std::vector<std::string>{"editor.begin 3", "editor.end 3"}), log);

    auto* lonely = new CFrame(CRect(), nullptr);
    // With no editor, the default knob mode is returned, and beginEdit is silently ignored.
    EXPECT_EQ(CFrame::kDefaultKnobMode, lonely->getKnobMode());
    lonely->beginEdit(1); // no editor: nothing happens
    lonely->forget();
}

TEST_F(FrameTest, InvalidationReachesTheWindowMappedAndWidenedToWholePixels) {
    auto* group = add(frame, new TestContainer(CRect(10, 10, 60, 60)), "group");
    auto* view = add(group, new TestView(CRect(5.5, 5.5, 20.2, 20.2)), "view");
    view->invalid(); // not open: no window to tell
    open();
    // Opening invalidates the whole frame.
    EXPECT_EQ((std::vector<CRect>{CRect(0, 0, 100, 80)}), window()->invalidRects());

    window()->clearInvalidRects();
    view->invalid();
    // (5.5,5.5,20.2,20.2) offset by the group's (10,10) becomes (15.5,15.5,30.2,30.2). It is
    // widened outward to whole pixels, (15,15,31,31).
    EXPECT_EQ((std::vector<CRect>{CRect(15, 15, 31, 31)}), window()->invalidRects());

    // Clipped to the container, and silent while the container is hidden.
    window()->clearInvalidRects();
    view->invalidRect(CRect(40, 40, 90, 90));
    // (40,40,90,90) becomes (50,50,100,100) in the frame. Clipped to the group's (10,10,60,60), it
    // leaves (50,50,60,60).
    EXPECT_EQ((std::vector<CRect>{CRect(50, 50, 60, 60)}), window()->invalidRects());
    group->setVisible(false);
    window()->clearInvalidRects();
    view->invalid();
    EXPECT_TRUE(window()->invalidRects().empty());
    group->setVisible(true);

    // Removing one view repaints its area; removing all repaints nothing.
    auto* other = add(group, new TestView(CRect(0, 0, 10, 10)), "other");
    window()->clearInvalidRects();
    group->removeView(other);
    // other's (0,0,10,10) offset by (10,10) is repainted on removal.
    EXPECT_EQ((std::vector<CRect>{CRect(10, 10, 20, 20)}), window()->invalidRects());
    add(group, new TestView(CRect(0, 0, 10, 10)), "other");
    window()->clearInvalidRects();
    group->removeAll();
    EXPECT_TRUE(window()->invalidRects().empty());
    view = add(group, new TestView(CRect(5.5, 5.5, 20.2, 20.2)), "view");

    window()->clearInvalidRects();
    frame->setZoom(2);
    // The list is cleared again after setZoom, so only the view's own request is checked.
    window()->clearInvalidRects();
    view->invalid();
    // At zoom 2 the view maps to (31,31,60.4,60.4), which is widened to (31,31,61,61).
    EXPECT_EQ((std::vector<CRect>{CRect(31, 31, 61, 61)}), window()->invalidRects());
}

// The frame remembers its latest repaint requests in window pixels (mapped and widened as
// sent), so that a view can tell whether any since some moment reached into an area; too many
// since then, or a moment not yet come, count as reaching it.
TEST_F(FrameTest, RemembersWhereRepaintsWereAskedFor) {
    // At zoom 2 this view maps to (21,20,40,40) in window pixels, which is the area every case is
    // compared with.
    auto* view = add(frame, new TestView(CRect(10.5, 10, 20, 20)), "view");
    open();
    frame->setZoom(2);
    const uint64_t start = frame->getRepaintRequestCount();
    view->invalid();
    EXPECT_EQ(start + 1, frame->getRepaintRequestCount());
    const struct {
        CRect area; // window pixels
        bool reached;
    } cases[] = {
        {CRect(21, 20, 40, 40), true},
        {CRect(39, 39, 45, 45), true},
        {CRect(40, 20, 60, 40), false}, // touching the edge only
        {CRect(0, 0, 20, 20), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.reached, frame->repaintRequestedWithin(c.area, start))
            << c.area.left << ", " << c.area.top;
    // Counting from start + 1 leaves out the view's request.
    EXPECT_FALSE(frame->repaintRequestedWithin(CRect(21, 20, 40, 40), start + 1));
    // start + 2 has not been reached yet, so any area counts as reached.
    EXPECT_TRUE(frame->repaintRequestedWithin(CRect(0, 0, 1, 1), start + 2));

    const uint64_t before = frame->getRepaintRequestCount();
    for (int i = 0; i < 16; ++i)
        frame->invalidRect(CRect(45, 35, 50, 40));
    // None of these 16 requests reaches the area, and all of them are still told apart.
    EXPECT_FALSE(frame->repaintRequestedWithin(CRect(0, 0, 40, 40), before));
    frame->invalidRect(CRect(45, 35, 50, 40));
    // A seventeenth request since before is more than the frame keeps, so the answer turns true.
    EXPECT_TRUE(frame->repaintRequestedWithin(CRect(0, 0, 40, 40), before)); // too many to tell
    // A whole-frame repaint reaches any area, even counted from the latest request alone.
    frame->invalid();
    EXPECT_TRUE(
        frame->repaintRequestedWithin(CRect(0, 0, 1, 1), frame->getRepaintRequestCount() - 1));
}

TEST_F(FrameTest, IdleTurnsDirtyMarksIntoRepaintsUnlessDirtyCallsAreImmediate) {
    auto* view = add(frame, new TestView(CRect(0, 0, 10, 10)), "view");
    open();
    frame->setDirty(false); // as after a paint
    window()->clearInvalidRects();

    // setDirty only marks the view. Nothing is sent until idle.
    view->setDirty();
    EXPECT_TRUE(window()->invalidRects().empty());
    EXPECT_TRUE(frame->isDirty());
    // idle sends the view's area and clears its dirty mark.
    frame->idle();
    EXPECT_EQ((std::vector<CRect>{CRect(0, 0, 10, 10)}), window()->invalidRects());
    EXPECT_FALSE(view->isDirty());

    CView::kDirtyCallAlwaysOnMainThread = true;
    window()->clearInvalidRects();
    // With immediate dirty calls, the repaint is sent at once and the view does not stay dirty.
    view->setDirty();
    EXPECT_FALSE(view->isDirty());
    EXPECT_EQ((std::vector<CRect>{CRect(0, 0, 10, 10)}), window()->invalidRects());
    // With immediate dirty calls, moving a view repaints the old and the new area.
    window()->clearInvalidRects();
    view->setViewSize(CRect(20, 20, 30, 30));
    // The old area is sent before the new one.
    EXPECT_EQ((std::vector<CRect>{CRect(0, 0, 10, 10), CRect(20, 20, 30, 30)}),
              window()->invalidRects());
}

TEST_F(FrameTest, MouseLocationComesFromTheWindow) {
    CPoint where(-1, -1);
    // Without a window there is no location, so the call fails.
    EXPECT_FALSE(frame->getCurrentMouseLocation(where)); // no window yet
    open();
    window()->setMousePosition({12, 34});
    ASSERT_TRUE(frame->getCurrentMouseLocation(where));
    EXPECT_EQ(CPoint(12, 34), where);
    window()->setPointerUnknown(true);
    where = CPoint(-1, -1);
    // With the pointer unknown, the call fails and where is left untouched.
    EXPECT_FALSE(frame->getCurrentMouseLocation(where));
    EXPECT_EQ(CPoint(-1, -1), where);
}

TEST_F(FrameTest, ActivationComesFromTheWindow) {
    open();
    // An opened frame is inactive until its window activates.
    EXPECT_FALSE(frame->isActive());
    window()->activate(true);
    EXPECT_TRUE(frame->isActive());
}
