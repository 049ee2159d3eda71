#include "editor/resizeable.h"

#include <gtest/gtest.h>

#include "toolkit/cframe.h"
#include "toolkit/platform/headless/headlessplatform.h"

using namespace VSTGUI;
using tovrin::Resizeable;
using tovrin::ResizeView;
using tovrin::ResizeViewA;

namespace {

constexpr ResizeView kFill{0, 0, 0, 0, 1, 0, 0, 1};
constexpr ResizeViewA fillBox(float aspect) {
    return {0, 0, 0, 0, 1, 0, 0, 1, aspect};
}

void expectRect(const CRect& expected, const CRect& actual) {
    EXPECT_NEAR(expected.left, actual.left, 1e-4);
    EXPECT_NEAR(expected.top, actual.top, 1e-4);
    EXPECT_NEAR(expected.right, actual.right, 1e-4);
    EXPECT_NEAR(expected.bottom, actual.bottom, 1e-4);
}

int parentWindow; // stands for a native parent window handle

// An open headless frame without autosizing, as the editor runs it, and views placed in it.
struct ResizeTreeTest : ::testing::Test {
    ResizeTreeTest() {
        frame->setAutosizingEnabled(false);
        EXPECT_TRUE(frame->open(&parentWindow));
    }
    ~ResizeTreeTest() override { frame->close(); }
    template <typename View> View* add(CViewContainer* parent, View* view) {
        EXPECT_TRUE(parent->addView(view));
        return view;
    }
    ScopedHeadlessPlatform platform;
    CFrame* frame = new CFrame(CRect(0, 0, 82, 143), nullptr);
};

using ImageLike = Resizeable<CView, ResizeView>;
using Box = Resizeable<CViewContainer, ResizeViewA>;

} // namespace

TEST(ResizeView, PlacesEachEdgeFromTheParentsWidthAndHeight) {
    struct Case {
        ResizeView policy;
        CRect parent;
        CRect expected;
    } cases[] = {
        {kFill, CRect(0, 0, 328, 572), CRect(0, 0, 328, 572)},
        // a square of side 0.4·H centred horizontally, from 0.1·H to 0.5·H
        {{0.5f, -0.2f, 0, 0.1f, 0.5f, 0.2f, 0, 0.5f},
         CRect(0, 0, 200, 300),
         CRect(40, 30, 160, 150)},
        // the parent's own origin is not added
        {kFill, CRect(50, 60, 150, 100), CRect(0, 0, 100, 40)},
        // an inverted rectangle is applied as it is
        {{1, 0, 0, 1, 0, 0, 0, 0}, CRect(0, 0, 30, 20), CRect(30, 20, 0, 0)},
        {{0.5f, -0.2f, 0, 0.1f, 0.5f, 0.2f, 0, 0.5f}, CRect(7, 9, 7, 9), CRect()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parent.getWidth() << " x " << c.parent.getHeight());
        expectRect(c.expected, c.policy.place(c.parent));
    }
}

TEST(ResizeViewA, FitsACentredBoxOfTheAspectRatio) {
    struct Case {
        CRect parent;
        CRect expected;
    } cases[] = {
        {CRect(0, 0, 100, 300), CRect(0, 75, 100, 225)},  // taller than the box
        {CRect(0, 0, 400, 300), CRect(100, 0, 300, 300)}, // wider
        {CRect(0, 0, 200, 300), CRect(0, 0, 200, 300)},   // exactly the ratio
        {CRect(10, 10, 10, 10), CRect()},                 // nothing
        {CRect(0, 0, 0, 300), CRect(0, 150, 0, 150)},     // no width
        {CRect(0, 0, 300, 0), CRect(150, 0, 150, 0)},     // no height
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parent.getWidth() << " x " << c.parent.getHeight());
        expectRect(c.expected, fillBox(1.5f).place(c.parent));
    }
    // The cross terms act on the box: a centred square of half the box's height.
    const ResizeViewA square{0.5f, -0.25f, 0, 0.25f, 0.5f, 0.25f, 0, 0.75f, 1.5f};
    expectRect(CRect(125, 75, 275, 225), square.place(CRect(0, 0, 400, 300)));
}

TEST(ResizeViews, ComputeInSinglePrecision) {
    // 0.1f·3 rounded to float differs from the same product in double.
    const ResizeView tenth{0.1f, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(static_cast<double>(0.1f * 3.f), tenth.place(CRect(0, 0, 3, 1)).left);
    EXPECT_NE(static_cast<double>(0.1f) * 3., tenth.place(CRect(0, 0, 3, 1)).left);

    // The editor's main box in a 164 x 286 frame: the box sizes in float, the centring offset
    // halved in double.
    const CRect box = fillBox(1.68f).place(CRect(0, 0, 164, 286));
    const float boxHeight = 1.68f * 164.f;
    EXPECT_EQ(static_cast<double>(286.f - boxHeight) / 2., box.top);
    EXPECT_EQ(static_cast<double>(boxHeight) + box.top, box.bottom);
    expectRect(CRect(0, 5.24, 164, 280.76), box);
}

TEST_F(ResizeTreeTest, ABoxPassesItsNewSizeToItsChildren) {
    Box* box = add(frame, new Box(fillBox(1.68f)));
    // a knob-sized square: 0.5·W ± 0.196·H wide, from 0.104·H to 0.496·H
    auto* knob = add(box, new ImageLike({0.5f, -0.196f, 0, 0.104f, 0.5f, 0.196f, 0, 0.496f}));
    auto* panel = add(box, new ImageLike(kFill));
    EXPECT_TRUE(knob->getViewSize().isEmpty()); // no rectangle before the first layout

    ASSERT_TRUE(frame->setSize(164, 286));
    expectRect(CRect(0, 5.24, 164, 280.76), box->getViewSize());
    expectRect(CRect(0, 0, 164, 275.52), panel->getViewSize());
    expectRect(CRect(27.99808, 28.65408, 136.00192, 136.65792), knob->getViewSize());

    // wider than the ratio: the box is centred horizontally, its children follow it
    ASSERT_TRUE(frame->setSize(600, 336));
    const double boxWidth = static_cast<double>(336.f / 1.68f);
    expectRect(CRect((600 - boxWidth) / 2, 0, (600 + boxWidth) / 2, 336), box->getViewSize());
    expectRect(CRect(0, 0, boxWidth, 336), panel->getViewSize());

    // twice the size: every rectangle doubles
    ASSERT_TRUE(frame->setSize(328, 572));
    expectRect(CRect(55.99616, 57.30816, 272.00384, 273.31584), knob->getViewSize());
}

TEST_F(ResizeTreeTest, AnUnchangedParentLeavesTheViewAloneAndUnmarked) {
    auto* view = add(frame, new ImageLike(kFill));
    ASSERT_TRUE(frame->setSize(100, 50));
    EXPECT_TRUE(view->isDirty());
    view->setDirty(false);

    view->parentSizeChanged();
    EXPECT_EQ(CRect(0, 0, 100, 50), view->getViewSize());
    EXPECT_FALSE(view->isDirty());
}

TEST(Resizeable, WithoutAParentKeepsItsRectangle) {
    auto view = owned(new Resizeable<CView, ResizeView>(kFill));
    view->setViewSize(CRect(1, 2, 3, 4));
    view->parentSizeChanged();
    EXPECT_EQ(CRect(1, 2, 3, 4), view->getViewSize());

    auto box = owned(new Box(fillBox(2)));
    box->parentSizeChanged(); // detached: nothing to place, nothing to tell
    EXPECT_TRUE(box->getViewSize().isEmpty());
}
