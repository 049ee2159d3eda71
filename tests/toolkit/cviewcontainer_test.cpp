/*
 * Checks how CViewContainer manages its children: the reference it takes on adding and gives back
 * on removing, refusal of additions that would break the tree, insertion order, autosizing of
 * children when the container is resized, mouseable areas, hit-testing under GetViewOptions, and
 * shallow and deep child lookup. Every test starts from a fresh detached TestContainer made by the
 * fixture, and that container is released together with all of its children when the test ends.
 * TestView and TestContainer, from testviews.h, expose the parentSizeChanges counter that the
 * tests read after a resize.
 */
#include "toolkit/cviewcontainer.h"

#include <gtest/gtest.h>

#include "testviews.h"

using namespace VSTGUI;
using namespace toolkit_test;

namespace {

// A detached container of 100 x 100 at (10, 20), released at the end of each test.
struct ContainerTest : ::testing::Test {
    // makeOwned leaves the SharedPointer holding the only reference, so releasing it at the end of
    // the test also releases every child still attached.
    SharedPointer<TestContainer> container = makeOwned<TestContainer>(CRect(10, 20, 110, 120));
};

} // namespace

TEST_F(ContainerTest, AddAdoptsTheReferenceAndRemoveReleasesOrReturnsIt) {
    auto* kept = new TestView(CRect(0, 0, 10, 10));
    auto* dropped = new TestView(CRect(0, 0, 10, 10));
    ASSERT_TRUE(container->addView(kept));
    ASSERT_TRUE(container->addView(dropped));
    // The count is 2: the one from new plus the one the container took when adding.
    EXPECT_EQ(2, kept->getNbReference());
    EXPECT_TRUE(kept->isSubview());

    // Removing with false takes the count from 2 down to 1, so the caller's own reference is still
    // held afterwards.
    ASSERT_TRUE(container->removeView(kept, false));
    EXPECT_EQ(1, kept->getNbReference());
    EXPECT_FALSE(kept->isSubview());
    // removeView returns false for a view that is not a child.
    EXPECT_FALSE(container->removeView(kept)); // no longer a child
    kept->forget();

    // The extra reference keeps the view alive so its count can be read after removal with true,
    // which takes it from 3 down to 1.
    dropped->remember(); // watch it without owning it
    ASSERT_TRUE(container->removeView(dropped, true));
    EXPECT_EQ(1, dropped->getNbReference());
    dropped->forget();
    EXPECT_EQ(0u, container->getNbViews());
}

TEST_F(ContainerTest, RefusesViewsThatWouldCorruptTheTree) {
    auto* child = new TestContainer(CRect(0, 0, 50, 50));
    ASSERT_TRUE(container->addView(child));
    auto other = makeOwned<TestContainer>(CRect(0, 0, 10, 10));
    auto frame = owned(new CFrame(CRect(0, 0, 10, 10), nullptr));

    // Each refused addView returns false and changes nothing. That is why the container still has
    // one child and the frame still has only its own reference.
    EXPECT_FALSE(container->addView(nullptr));
    EXPECT_FALSE(container->addView(container.get())); // itself
    EXPECT_FALSE(other->addView(child));               // already has a parent
    EXPECT_FALSE(child->addView(container.get()));     // its own ancestor
    EXPECT_FALSE(container->addView(frame.get()));     // a frame is a root
    EXPECT_EQ(1u, container->getNbViews());
    EXPECT_EQ(0u, child->getNbViews());
    EXPECT_EQ(1, frame->getNbReference()); // nothing adopted
}

TEST_F(ContainerTest, InsertsBeforeAGivenChildInPaintOrder) {
    auto* a = new TestView(CRect());
    auto* b = new TestView(CRect());
    auto* c = new TestView(CRect());
    container->addView(a);
    container->addView(b);
    // The second argument names the child to insert before, so c lands between a and b. getView
    // past the last index returns nullptr.
    container->addView(c, b);
    EXPECT_EQ(a, container->getView(0));
    EXPECT_EQ(c, container->getView(1));
    EXPECT_EQ(b, container->getView(2));
    EXPECT_EQ(nullptr, container->getView(3));
}

// Each child starts at (10, 10)-(30, 30). Left alone keeps that position, right alone moves the
// child 20 to the right, left and right together widen it by 20, bottom alone moves it down 40,
// and all flags grow it by (+20, +40).
TEST_F(ContainerTest, AutosizingFollowsEachChildsFlags) {
    struct Case {
        int32_t flags;
        CRect expected; // after growing the container by (+20, +40)
    } cases[] = {
        {kAutosizeNone, CRect(10, 10, 30, 30)},
        {kAutosizeLeft, CRect(10, 10, 30, 30)},
        {kAutosizeRight, CRect(30, 10, 50, 30)},
        {kAutosizeLeft | kAutosizeRight, CRect(10, 10, 50, 30)},
        {kAutosizeBottom, CRect(10, 50, 30, 70)},
        {kAutosizeAll, CRect(10, 10, 50, 70)},
    };
    std::vector<TestView*> views;
    for (const auto& c : cases) {
        views.push_back(new TestView(CRect(10, 10, 30, 30)));
        views.back()->setAutosizeFlags(c.flags);
        container->addView(views.back());
    }
    // The container goes from 100 x 100 to 120 x 140, the (+20, +40) the cases are built on.
    container->setViewSize(CRect(10, 20, 130, 160));
    for (size_t i = 0; i < views.size(); ++i) {
        EXPECT_EQ(cases[i].expected, views[i]->getViewSize()) << "case " << i;
        // A mouseable area that was never set explicitly follows the view size through autosizing.
        EXPECT_EQ(cases[i].expected, views[i]->getMouseableArea()) << "case " << i;
        EXPECT_EQ(1, views[i]->parentSizeChanges);
    }
}

// The width grows from 100 to 200. The two column children each take half of the extra 100: the
// left one widens by 50, and the right one moves 50 and widens by 50.
TEST_F(ContainerTest, ColumnsShareTheGrowthEvenly) {
    auto* left = new TestView(CRect(0, 0, 50, 10));
    auto* right = new TestView(CRect(50, 0, 100, 10));
    left->setAutosizeFlags(kAutosizeColumn);
    right->setAutosizeFlags(kAutosizeColumn);
    container->addView(left);
    container->addView(right);
    container->setViewSize(CRect(10, 20, 210, 120));
    EXPECT_EQ(CRect(0, 0, 100, 10), left->getViewSize());
    EXPECT_EQ(CRect(100, 0, 200, 10), right->getViewSize());
}

// Turning autosizing off keeps each child's size but still notifies it once. Setting the same size
// a second time changes nothing and sends no notification.
TEST_F(ContainerTest, WithoutAutosizingChildrenStayButAreStillTold) {
    auto* child = new TestView(CRect(10, 10, 30, 30));
    child->setAutosizeFlags(kAutosizeAll);
    container->addView(child);
    container->setAutosizingEnabled(false);
    container->setViewSize(CRect(0, 0, 300, 300));
    EXPECT_EQ(CRect(10, 10, 30, 30), child->getViewSize());
    EXPECT_EQ(1, child->parentSizeChanges);
    container->setViewSize(CRect(0, 0, 300, 300)); // unchanged: nothing
    EXPECT_EQ(1, child->parentSizeChanges);
}

TEST_F(ContainerTest, MouseableAreaFollowsSizeUntilSetApart) {
    auto* view = new TestView(CRect(0, 0, 10, 10));
    container->addView(view);
    view->setViewSize(CRect(5, 5, 20, 20));
    EXPECT_EQ(CRect(5, 5, 20, 20), view->getMouseableArea());
    // Once the mouseable area has been set explicitly, later size changes no longer move it.
    view->setMouseableArea(CRect(0, 0, 2, 2));
    view->setViewSize(CRect(0, 0, 40, 40));
    EXPECT_EQ(CRect(0, 0, 2, 2), view->getMouseableArea());

    auto* deaf = new TestView(CRect(0, 0, 10, 10));
    // Adding with a mouseable rectangle and false sets both the area and the mouse-enabled flag
    // when the view is added.
    ASSERT_TRUE(container->addView(deaf, CRect(1, 1, 3, 3), false));
    EXPECT_EQ(CRect(1, 1, 3, 3), deaf->getMouseableArea());
    EXPECT_FALSE(deaf->getMouseEnabled());
}

TEST_F(ContainerTest, ViewsAtAPointComeTopmostFirstAndDescendantsBeforeTheirContainer) {
    // Points are in the container's parent coordinates; its origin is (10, 20).
    auto* bottom = new TestView(CRect(0, 0, 100, 100));
    auto* group = new TestContainer(CRect(20, 20, 80, 80));
    auto* inner = new TestView(CRect(0, 0, 30, 30)); // (30, 40)-(60, 70) in the parent
    auto* hidden = new TestView(CRect(0, 0, 100, 100));
    auto* deaf = new TestView(CRect(0, 0, 100, 100));
    container->addView(bottom);
    container->addView(group);
    group->addView(inner);
    container->addView(hidden);
    container->addView(deaf);
    hidden->setVisible(false);
    deaf->setMouseEnabled(false);

    // In container coordinates this point is (25, 25). It falls inside bottom, hidden and deaf,
    // inside group at (20, 20), and so inside inner at group-local (5, 5).
    const CPoint p(35, 45);
    const auto list = [&](const GetViewOptions& options) {
        ViewList views;
        container->getViewsAt(p, views, options);
        std::vector<CView*> raw;
        for (auto& v : views)
            raw.push_back(v.get());
        return raw;
    };
    // Results come topmost first, that is, in reverse order of adding. Hidden views are left out
    // unless includeInvisible is given, and group is left out unless includeViewContainer is
    // given. Without deep the search does not look inside group, so inner is missing too.
    EXPECT_EQ((std::vector<CView*>{deaf, inner, bottom}), list(GetViewOptions().deep()));
    EXPECT_EQ((std::vector<CView*>{deaf, inner, group, bottom}),
              list(GetViewOptions().deep().includeViewContainer()));
    EXPECT_EQ((std::vector<CView*>{inner, bottom}), list(GetViewOptions().deep().mouseEnabled()));
    EXPECT_EQ((std::vector<CView*>{deaf, hidden, inner, bottom}),
              list(GetViewOptions().deep().includeInvisible()));
    EXPECT_EQ((std::vector<CView*>{deaf, bottom}), list(GetViewOptions()));

    // getViewAt returns the first view that getViewsAt would list for the same options.
    EXPECT_EQ(deaf, container->getViewAt(p));
    EXPECT_EQ(inner, container->getViewAt(p, GetViewOptions().deep().mouseEnabled()));
    // (85, 85) becomes group-local (55, 55), outside inner. With deaf excluded, group is the
    // topmost hit.
    EXPECT_EQ(group,
              container->getViewAt(CPoint(85, 85),
                                   GetViewOptions().deep().mouseEnabled().includeViewContainer()));
    ViewList none;
    // getViewsAt returns false for a point outside the container, here to the left of its origin
    // at x = 10.
    EXPECT_FALSE(container->getViewsAt(CPoint(5, 5), none)); // outside the container
}

TEST_F(ContainerTest, ChildLookupIsShallowUnlessDeep) {
    auto* group = new TestContainer(CRect());
    auto* inner = new TestView(CRect());
    container->addView(group);
    group->addView(inner);
    EXPECT_TRUE(container->isChild(group));
    EXPECT_FALSE(container->isChild(inner));
    // Without the second argument only direct children count. With true, grandchildren count as
    // well.
    EXPECT_TRUE(container->isChild(inner, true));
}
