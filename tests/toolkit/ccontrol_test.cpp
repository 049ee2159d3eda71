/*
 * Tests CControl through a TestControl with tag 7 that is wired to a LoggingListener. Every
 * listener call, and every editor call in the gesture test, appends a "name.event tag" line to one
 * shared log, and the tests compare that log with the expected sequence. The tests cover value
 * clamping and normalization, dirty state after setValue, nesting of edit gestures, listener
 * registration and tag-change notifications. Only the gesture test attaches the control to an
 * opened CFrame on the headless platform, which is why only there does the editor also see begin
 * and end.
 */
#include "toolkit/ccontrol.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testviews.h"
#include "toolkit/platform/headless/headlessplatform.h"

using namespace VSTGUI;
using namespace toolkit_test;

namespace {

// Logs every listener call, prefixed with its name.
class LoggingListener : public IControlListener {
public:
    // Keeps a reference to the log, so the log must outlive the listener.
    LoggingListener(std::vector<std::string>& log, std::string name)
        : log(log), name(std::move(name)) {}
    void valueChanged(CControl* c) override { add("valueChanged", c); }
    void controlBeginEdit(CControl* c) override { add("begin", c); }
    void controlEndEdit(CControl* c) override { add("end", c); }
    void controlTagWillChange(CControl* c) override { add("tagWillChange", c); }
    void controlTagDidChange(CControl* c) override { add("tagDidChange", c); }

private:
    void add(const char* what, CControl* c) {
        // The tag is read when the callback runs, so a tag change logs the old tag before the
        // change and the new tag after it.
        log.push_back(name + "." + what + " " + std::to_string(c->getTag()));
    }
    std::vector<std::string>& log;
    std::string name;
};

struct ControlTest : ::testing::Test {
    // The declaration order matters: log is constructed before listener, which refers to it, and
    // listener before control, which is given its address.
    std::vector<std::string> log;
    LoggingListener listener{log, "listener"};
    SharedPointer<TestControl> control = makeOwned<TestControl>(CRect(0, 0, 10, 10), &listener, 7);
};

} // namespace

TEST_F(ControlTest, Defaults) {
    EXPECT_EQ(0.f, control->getValue());
    EXPECT_EQ(0.f, control->getMin());
    EXPECT_EQ(1.f, control->getMax());
    EXPECT_EQ(0.5f, control->getDefaultValue());
    EXPECT_EQ(1.f, control->getOldValue());
    EXPECT_FLOAT_EQ(0.1f, control->getWheelInc());
    EXPECT_EQ(7, control->getTag());
    EXPECT_FALSE(control->getTransparency());
    EXPECT_TRUE(control->getMouseEnabled());
    EXPECT_FALSE(control->wantsFocus());
    EXPECT_FALSE(control->isEditing());
}

// With a range of -2 to 2, a value of 1 normalizes to (1 + 2) / 4 = 0.75. Out-of-range values are
// clamped, and NaN keeps the previous value, which here is -2 from the row before it.
TEST_F(ControlTest, ValuesAreBoundedToTheRangeAndNaNIsIgnored) {
    control->setMin(-2);
    control->setMax(2);
    struct Case {
        float in;
        float stored;
        float normalized;
    } cases[] = {{1, 1, 0.75f}, {5, 2, 1}, {-3, -2, 0}, {NAN, -2, 0}, {-INFINITY, -2, 0}};
    for (const auto& c : cases) {
        control->setValue(c.in);
        EXPECT_EQ(c.stored, control->getValue()) << c.in;
        EXPECT_EQ(c.normalized, control->getValueNormalized()) << c.in;
    }

    // 0.25 maps to -2 + 0.25 * 4 = -1. A normalized 7 is clamped to the maximum, and NaN leaves
    // the value at 2.
    control->setValueNormalized(0.25f);
    EXPECT_EQ(-1.f, control->getValue());
    control->setValueNormalized(7);
    EXPECT_EQ(2.f, control->getValue());
    control->setValueNormalized(NAN);
    EXPECT_EQ(2.f, control->getValue());

    // Narrowing the range moves the value inside it.
    control->setMax(1);
    EXPECT_EQ(1.f, control->getValue());
    // A NaN minimum is ignored, so the minimum stays at -2.
    control->setMin(NAN);
    EXPECT_EQ(-2.f, control->getMin());
}

// When min equals max, normalizing returns 0 instead of dividing by a zero range, and any
// normalized input yields the single allowed value.
TEST_F(ControlTest, ZeroRangeNormalizesToZeroAndSetsTheMinimum) {
    control->setMin(0.5f);
    control->setMax(0.5f);
    EXPECT_EQ(0.5f, control->getValue());
    EXPECT_EQ(0.f, control->getValueNormalized());
    control->setValueNormalized(0.9f);
    EXPECT_EQ(0.5f, control->getValue());
}

TEST_F(ControlTest, SettingAValueNeitherNotifiesNorRepaints) {
    control->setDirty(false);
    control->setValue(0.3f);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(control->isDirty()); // the new value is not drawn yet
    // invalid() clears the dirty flag and records the current value as the old value, as the next
    // two checks show.
    control->invalid();
    EXPECT_FALSE(control->isDirty());
    EXPECT_EQ(0.3f, control->getOldValue());
    control->setDirty(true);
    EXPECT_TRUE(control->isDirty());
}

TEST_F(ControlTest, GesturesNestAndReportInTheDocumentedOrder) {
    // Opening a CFrame needs a platform; the scoped object provides the headless one for the
    // duration of the test.
    ScopedHeadlessPlatform platform;
    TestEditor editor(&log);
    auto* frame = new CFrame(CRect(0, 0, 50, 50), &editor);
    // Adds a reference for the frame, which takes one when the view is added, so the fixture's
    // SharedPointer keeps its own.
    control->remember();
    frame->addView(control.get());
    int parent = 0;
    ASSERT_TRUE(frame->open(&parent));
    LoggingListener extra(log, "extra");
    control->registerControlListener(&extra);
    control->registerControlListener(&extra); // once only

    // Only the outermost beginEdit and the matching last endEdit notify. Begin reaches the
    // listeners and then the editor; end reaches the editor first and then the listeners.
    control->beginEdit();
    control->beginEdit();
    control->valueChanged();
    control->endEdit();
    EXPECT_TRUE(control->isEditing());
    control->endEdit();
    control->endEdit(); // no gesture open: ignored
    EXPECT_FALSE(control->isEditing());
    EXPECT_EQ((std::vector<std::string>{"listener.begin 7", "extra.begin 7", "editor.begin 7",
                                        "listener.valueChanged 7", "extra.valueChanged 7",
                                        "editor.end 7", "listener.end 7", "extra.end 7"}),
              log);

    log.clear();
    control->unregisterControlListener(&extra);
    control->valueChanged();
    EXPECT_EQ((std::vector<std::string>{"listener.valueChanged 7"}), log);
    frame->close();
}

// The control is not attached to a frame here, so no editor receives the gesture.
TEST_F(ControlTest, DetachedGesturesReachOnlyTheListeners) {
    control->beginEdit();
    control->endEdit();
    EXPECT_EQ((std::vector<std::string>{"listener.begin 7", "listener.end 7"}), log);
}

TEST_F(ControlTest, TagChangeIsAnnouncedAroundTheChange) {
    control->setTag(3);
    EXPECT_EQ((std::vector<std::string>{"listener.tagWillChange 7", "listener.tagDidChange 3"}),
              log);
}

// addView with a second view inserts the TestView before the control, so the control ends up at
// index 1. The remember call adds the reference that the container takes.
TEST_F(ControlTest, IsFoundAsAControlThroughTheViewTree) {
    auto container = makeOwned<CViewContainer>(CRect(0, 0, 20, 20));
    control->remember();
    container->addView(control.get());
    container->addView(new TestView(CRect(0, 0, 20, 20)), control.get());
    EXPECT_NE(nullptr, dynamic_cast<CControl*>(container->getView(1)));
    EXPECT_EQ(nullptr, dynamic_cast<CControl*>(container->getView(0)));
}
