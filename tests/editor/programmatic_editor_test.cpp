// Window sizing with the host, the content scale factor, the parameter under a point, the
// host's context menu and the process-wide update timer.
#include "editor_fixture.h"
#include "tovrin_version.h"

#include <cmath>
#include <limits>

namespace tovrin::testing {
namespace {

using namespace Steinberg;
using VSTGUI::CPoint;

bool sameRect(const ViewRect& a, const ViewRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(EditorTest, SizeConstraintsClampEachDimensionToTheScaledBounds) {
    struct Case {
        float factor;
        ViewRect proposed, expected;
    };
    const Case cases[] = {
        {1, {0, 0, 50, 50}, {0, 0, 82, 143}},
        {1, {0, 0, 9000, 5000}, {0, 0, 7680, 4320}},
        {1, {10, 20, 300, 120}, {10, 20, 300, 163}},
        {1, {0, 0, 1000, 150}, {0, 0, 1000, 150}}, // any aspect ratio inside the bounds
        {2, {0, 0, 50, 50}, {0, 0, 164, 286}},
        {2, {0, 0, 20000, 9000}, {0, 0, 15360, 8640}},
        {1.5f, {5, 5, 10, 10}, {5, 5, 128, 219}},
    };
    TestEditor* editor = makeEditor();
    for (const Case& c : cases) {
        ASSERT_EQ(editor->setContentScaleFactor(c.factor), kResultOk);
        ViewRect r = c.proposed;
        EXPECT_EQ(editor->checkSizeConstraint(&r), kResultTrue);
        EXPECT_TRUE(sameRect(r, c.expected))
            << c.factor << ": " << r.left << " " << r.top << " " << r.right << " " << r.bottom;
    }
    EXPECT_EQ(editor->checkSizeConstraint(nullptr), kInvalidArgument);
    EXPECT_EQ(editor->canResize(), kResultTrue);
}

TEST_F(EditorTest, HostSizesAreRememberedUnscaledAndBadOnesRefused) {
    struct Case {
        float factor;
        int32 width, height;
        tresult result;
        CPoint remembered;
    };
    const Case cases[] = {
        {1, 200, 350, kResultTrue, {200, 350}},
        {2, 400, 600, kResultTrue, {200, 300}},
        {1.5f, 401, 601, kResultTrue, {267, 400}},
        {1, 0, 286, kResultFalse, {}},
        {1, 164, -3, kResultFalse, {}},
        {1, 7681, 400, kResultFalse, {}},
        {2, 400, 8641, kResultFalse, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.factor << " " << c.width << " x " << c.height);
        host.answer = ResizeAnswer::Refuse; // the frame stays as the host has it
        TestEditor* editor = openEditor();
        editor->setContentScaleFactor(c.factor);
        const CPoint before = frameSize(editor);
        const CPoint rememberedBefore = savedSize();
        ViewRect r(0, 0, c.width, c.height);
        EXPECT_EQ(editor->onSize(&r), c.result);
        if (c.result == kResultTrue) {
            EXPECT_EQ(frameSize(editor), CPoint(c.width, c.height));
            EXPECT_EQ(viewSize(editor), CPoint(c.width, c.height));
            EXPECT_EQ(savedSize(), c.remembered);
        } else {
            EXPECT_EQ(frameSize(editor), before);
            EXPECT_EQ(savedSize(), rememberedBefore);
        }
    }
}

TEST_F(EditorTest, OpeningNegotiatesTheWindowWithTheHost) {
    struct Case {
        ResizeAnswer answer;
        CPoint frame;
        std::vector<tresult> onSizeResults;
    };
    const Case cases[] = {
        {ResizeAnswer::Agree, {164, 286}, {}},
        {ResizeAnswer::Refuse, {82, 143}, {}},
        // onSize from inside resizeView: accepted once for the request, once for the report.
        {ResizeAnswer::OnSizeInside, {164, 286}, {kResultTrue, kResultTrue}},
        // Another size from inside the editor's own request is refused; the host's answer to
        // the final report is a plain resize and is followed.
        {ResizeAnswer::OnSizeOtherSize, {174, 286}, {kResultFalse, kResultTrue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        host.answer = c.answer;
        host.onSizeResults.clear();
        TestEditor* editor = openEditor();
        EXPECT_EQ(frameSize(editor), c.frame);
        EXPECT_EQ(viewSize(editor), c.frame);
        EXPECT_EQ(host.onSizeResults, c.onSizeResults);
        if (!c.onSizeResults.empty()) {
            EXPECT_EQ(savedSize(), c.frame);
        }
        editor->removed();
    }
}

// Only a resize after opening that changes the scale the panel is drawn at tells the host the
// project changed; the state then holds the size the editor has, as it always did.
TEST_F(EditorTest, OnlyAResizeThatScalesThePanelMarksTheProjectModified) {
    struct Case {
        const char* what;
        CPoint remembered;   // in the controller state before opening; 0 x 0: none
        double openScale;    // content scale set before attaching
        double laterScale;   // content scale set after opening (0: none)
        ViewRect hostResize; // onSize from the host after opening (empty: none)
        CPoint saved;        // remembered afterwards
        long dirty;
    };
    const Case cases[] = {
        {"opened at the default", {}, 1, 0, {}, {164, 286}, 0},
        {"opened at the remembered size", {328, 572}, 1, 0, {}, {328, 572}, 0},
        {"opened at scale 2", {}, 2, 0, {}, {164, 286}, 0},
        {"opened at the remembered size at scale 1.25", {300, 501}, 1.25, 0, {}, {300, 501}, 0},
        {"scaled to 2 after opening", {}, 1, 2, {}, {164, 286}, 0},
        {"scaled to 1.25 after opening", {}, 1, 1.25, {}, {164, 286}, 0},
        {"the host confirms the opening size", {}, 1, 0, {0, 0, 164, 286}, {164, 286}, 0},
        {"the user makes it larger", {}, 1, 0, {0, 0, 200, 350}, {200, 350}, 1},
        // Only wider: the panel keeps the scale its height gives it, the bands widen.
        {"the user makes it larger at scale 2", {300, 500}, 2, 0, {0, 0, 640, 1000}, {320, 500}, 0},
        {"the user makes it taller at scale 2", {300, 500}, 2, 0, {0, 0, 640, 1100}, {320, 550}, 1},
        {"the user doubles it", {}, 1, 0, {0, 0, 328, 572}, {328, 572}, 1},
        {"the host widens the window around the panel", {}, 1, 0, {0, 0, 426, 286}, {426, 286}, 0},
        {"the host makes it taller than the panel", {}, 1, 0, {0, 0, 164, 400}, {164, 400}, 0},
    };
    host.answer = ResizeAnswer::OnSizeInside;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remember(c.remembered);
        handler.calls.clear();
        TestEditor* editor = makeEditor(controllerEditorSize());
        editor->setContentScaleFactor(c.openScale);
        editor->setFrame(&host);
        ASSERT_EQ(editor->attached(window(), acceptedType), kResultOk);
        if (c.laterScale > 0) {
            EXPECT_EQ(editor->setContentScaleFactor(c.laterScale), kResultOk);
        }
        ViewRect resize = c.hostResize;
        if (resize.getWidth() > 0) {
            EXPECT_EQ(editor->onSize(&resize), kResultTrue);
        }
        EXPECT_EQ(savedSize(), c.saved);
        EXPECT_EQ(dirtyCount(), c.dirty);
        editor->removed();
    }
}

// A host that lays out its plug-in window as wide as its toolbar: after attaching, it reports
// the opening size twice, then its own width. Nothing marks the project modified, and the
// editor reopens at the host's size.
TEST_F(EditorTest, AHostWideningTheWindowAfterOpeningLeavesTheProjectUnmodified) {
    host.answer = ResizeAnswer::Agree;
    TestEditor* editor = makeEditor(controllerEditorSize());
    editor->setFrame(&host);
    ASSERT_EQ(editor->attached(window(), acceptedType), kResultOk);
    for (const ViewRect& size :
         {ViewRect(0, 0, 164, 286), ViewRect(0, 0, 164, 286), ViewRect(0, 0, 426, 286)}) {
        ViewRect r = size;
        EXPECT_EQ(editor->onSize(&r), kResultTrue);
    }
    EXPECT_EQ(dirtyCount(), 0);
    EXPECT_EQ(savedSize(), CPoint(426, 286));
    editor->removed();
    EXPECT_EQ(controllerEditorSize(), CPoint(426, 286));

    // The user then doubles the panel: marked once.
    TestEditor* reopened = makeEditor(controllerEditorSize());
    reopened->setFrame(&host);
    ASSERT_EQ(reopened->attached(window(), acceptedType), kResultOk);
    ViewRect doubled(0, 0, 852, 572);
    EXPECT_EQ(reopened->onSize(&doubled), kResultTrue);
    EXPECT_EQ(dirtyCount(), 1);
    EXPECT_EQ(savedSize(), CPoint(852, 572));
}

TEST_F(EditorTest, ContentScaleAsksTheHostForAProportionalWindow) {
    host.answer = ResizeAnswer::Agree;
    TestEditor* editor = openEditor();
    host.requests.clear();
    EXPECT_EQ(editor->setContentScaleFactor(2), kResultOk);
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].getWidth(), 328);
    EXPECT_EQ(host.requests[0].getHeight(), 572);
    EXPECT_EQ(frameSize(editor), CPoint(164, 286)); // untouched until the host's onSize
    ViewRect r(0, 0, 328, 572);
    EXPECT_EQ(editor->onSize(&r), kResultTrue);
    EXPECT_EQ(frameSize(editor), CPoint(328, 572));
    EXPECT_EQ(savedSize(), CPoint(164, 286));

    // Reopened at the same factor, the window keeps its size.
    editor->removed();
    EXPECT_EQ(editor->attached(window(), acceptedType), kResultOk);
    EXPECT_EQ(frameSize(editor), CPoint(328, 572));

    // Factors that are not a usable number change nothing.
    host.requests.clear();
    for (float bad : {0.0f, -1.0f, 100.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(editor->setContentScaleFactor(bad), kResultFalse) << bad;
        EXPECT_EQ(editor->getContentScaleFactor(), 2.0);
    }
    EXPECT_TRUE(host.requests.empty());
}

TEST_F(EditorTest, AScaleFactorSetBeforeAttachingSizesTheNewFrame) {
    TestEditor* editor = makeEditor();
    EXPECT_EQ(editor->setContentScaleFactor(2), kResultOk);
    editor->setFrame(&host);
    EXPECT_EQ(editor->attached(window(), acceptedType), kResultOk);
    EXPECT_EQ(frameSize(editor), CPoint(328, 572));
    EXPECT_EQ(savedSize(), CPoint(164, 286));
}

TEST_F(EditorTest, FindParameterLooksThroughTransparentControlsWithoutAParameter) {
    struct Case {
        int32 x, y;
        tresult result;
        Vst::ParamID tag;
    };
    const Case cases[] = {
        {20, 20, kResultTrue, 1},   // the knob
        {5, 120, kResultFalse, 0},  // artwork only
        {20, 70, kResultFalse, 0},  // an opaque control without a parameter covers tag 2
        {70, 20, kResultTrue, 3},   // a transparent one lets tag 3 through
        {150, 250, kResultFalse, 0} // nothing there
    };
    TestEditor* editor = makeEditor();
    Vst::ParamID tag = 99;
    EXPECT_EQ(editor->findParameter(20, 20, tag), kResultFalse); // no frame
    editor->setFrame(&host);
    editor->attached(window(), acceptedType);
    for (const Case& c : cases) {
        tag = 0;
        EXPECT_EQ(editor->findParameter(c.x, c.y, tag), c.result) << c.x << ", " << c.y;
        EXPECT_EQ(tag, c.tag) << c.x << ", " << c.y;
    }
}

TEST_F(EditorTest, ARightClickOpensTheHostsMenuOrElseTheEditorsOwn) {
    struct Case {
        bool offersMenu, givesMenu;
        VSTGUI::MouseButton button;
        CPoint where;
        std::vector<std::string> calls;
        bool ownMenu;
    };
    using VSTGUI::MouseButton;
    // Paste is on once any editor of the process copied settings.
    const bool pasteOn = controller->menuEntries()[2].enabled;
    const std::vector<std::string> ourItems{
        "item ---", "item Reset to defaults", "item Copy settings",
        pasteOn ? "item Paste settings" : "item Paste settings (off)",
        "item About Tovrin " + std::string(product_version)};
    const auto withItems = [&](std::vector<std::string> calls) {
        calls.insert(calls.begin() + 1, ourItems.begin(), ourItems.end());
        return calls;
    };
    const Case cases[] = {
        {true, true, MouseButton::Right, {20, 30},
         withItems({"menu 1", "popup 20 30", "menu released"}), false},
        {true, true, MouseButton::Right, {5, 120},
         withItems({"menu none", "popup 5 120", "menu released"}), false},
        {true, true, MouseButton::Left, {20, 30}, {}, false},
        // No menu from the host (as tovrin-host), or no menu interface (as Ardour 7): ours.
        {true, false, MouseButton::Right, {20, 30}, {"menu 1"}, true},
        {false, true, MouseButton::Right, {20, 30}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offersMenu << c.givesMenu << c.where.x);
        MenuHandler menus(c.offersMenu, c.givesMenu);
        controller->setComponentHandler(&menus);
        TestEditor* editor = openEditor();
        menus.calls.clear();
        VSTGUI::MouseDownEvent down(c.where, c.button);
        platform->frames()[0]->sendEvent(down);
        EXPECT_EQ(menus.calls, c.calls);
        EXPECT_EQ(editor->knob->downs, c.button == MouseButton::Left ? 1 : 0);
        const VSTGUI::PopupMenuSpec* own = platform->frames()[0]->popupMenu();
        ASSERT_EQ(own != nullptr, c.ownMenu);
        if (own) {
            EXPECT_EQ(own->where, c.where);
            ASSERT_EQ(own->items.size(), 4u);
            EXPECT_EQ(own->items[0].title, "Reset to defaults");
            EXPECT_EQ(own->items[2].enabled, pasteOn);
        }
        editor->removed();
        controller->setComponentHandler(&handler);
    }
}

TEST_F(EditorTest, TheUpdateTimerRunsWhileAnyEditorIsOpen) {
    TestEditor* first = openEditor();
    TestEditor* second = openEditor();
    EXPECT_EQ(IdleUpdateHandler::users(), 2u);
    EXPECT_TRUE(IdleUpdateHandler::isRunning());
    first->removed();
    EXPECT_TRUE(IdleUpdateHandler::isRunning());
    second->removed();
    EXPECT_FALSE(IdleUpdateHandler::isRunning());
    EXPECT_EQ(IdleUpdateHandler::users(), 0u);
    IdleUpdateHandler::stop(); // one stop too many is ignored
    EXPECT_EQ(IdleUpdateHandler::users(), 0u);
}

TEST_F(EditorTest, TwoOpenEditorsFollowEachOthersControls) {
    TestEditor* first = openEditor();
    TestEditor* second = openEditor();
    first->knob->beginEdit();
    first->knob->setValue(0.25f);
    first->knob->valueChanged();
    first->knob->endEdit();
    EXPECT_FLOAT_EQ(second->knob->getValue(), 0.25f);
    controller->setParamNormalized(1, 0.75);
    EXPECT_FLOAT_EQ(first->knob->getValue(), 0.75f);
    EXPECT_FLOAT_EQ(second->knob->getValue(), 0.75f);
}

} // namespace
} // namespace tovrin::testing
