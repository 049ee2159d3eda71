/*
 * Tests how the controller carries edits from editor controls to the host and to other editors.
 * Each TestEditor registers its controls by tag with the controller. A gesture on one control
 * reaches the recording handler as begin, perform and end lines. The controller stores the value
 * and refreshes every control with the same tag in the other open editors. Open editors form a
 * chain that starts at the controller's head updater, with the newest editor first, and an editor
 * leaves the chain when it is destroyed.
 */
#include "controller_fixture.h"
#include "test_editor.h"

#include <gtest/gtest.h>

namespace tovrin::testing {
namespace {

using Calls = std::vector<std::string>;

class EditHelperTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // The base SetUp runs first so the headless platform exists before any editor is built;
        // one test later replaces this handler with nullptr.
        controller->setComponentHandler(&handler);
    }
};

TEST_F(EditHelperTest, GestureReachesHostStoresValueAndMirrorsIntoOtherEditors) {
    TestEditor first(*controller);
    TestEditor second(*controller);
    auto* knob = first.addControl(1);
    auto* twin = second.addControl(1);
    auto* other = second.addControl(2);

    // The expected calls show one begin, one perform for each dragged value in order, and one end,
    // all for tag 1.
    TestEditor::drag(knob, {0.25f, 0.75f});

    EXPECT_EQ(handler.calls,
              (Calls{"begin 1", "perform 1 0.250000", "perform 1 0.750000", "end 1"}));
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(1), 0.75);
    EXPECT_FLOAT_EQ(twin->getValue(), 0.75f);
    // Only controls with the dragged tag are refreshed, so tag 2 keeps its default.
    EXPECT_FLOAT_EQ(other->getValue(), 0.5f); // its default, untouched
}

TEST_F(EditHelperTest, ChangeOutsideAGestureIsDropped) {
    TestEditor first(*controller);
    TestEditor second(*controller);
    auto* knob = first.addControl(2);
    auto* twin = second.addControl(2);

    knob->setValue(0.6f);
    // Without an open gesture the change is neither sent nor stored, so both the parameter and the
    // twin stay at 0.5.
    knob->valueChanged();

    EXPECT_TRUE(handler.calls.empty());
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(2), 0.5);
    EXPECT_FLOAT_EQ(twin->getValue(), 0.5f);
}

// The host sees one begin when the first gesture opens and one end only after both gestures close;
// performs from either control pass through in order.
TEST_F(EditHelperTest, NestedGesturesOnOneParameterReachTheHostAsOnePair) {
    TestEditor first(*controller);
    TestEditor second(*controller);
    auto* a = first.addControl(3);
    auto* b = second.addControl(3);

    a->beginEdit();
    b->beginEdit();
    a->setValue(0.5f);
    a->valueChanged();
    a->endEdit();
    b->setValue(0.25f); // the parameter's gesture is still open through b
    b->valueChanged();
    b->endEdit();
    // Neither this extra end nor the controller's own end call may send a second "end 3".
    a->endEdit(); // an end without a begin
    controller->controlEndEdit(a);

    EXPECT_EQ(handler.calls,
              (Calls{"begin 3", "perform 3 0.500000", "perform 3 0.250000", "end 3"}));
}

TEST_F(EditHelperTest, IgnoresNullControlsAndTagsOutOfRange) {
    TestEditor editor(*controller);
    // The parameter IDs are 0 to 3, so each of these tags lies outside them and dragging its
    // control sends nothing.
    for (int32_t tag : {-1, 4, 1000}) {
        auto* control = editor.addControl(tag);
        TestEditor::drag(control, {0.5f});
    }
    controller->controlBeginEdit(nullptr);
    controller->valueChanged(nullptr);
    controller->controlEndEdit(nullptr);
    EXPECT_TRUE(handler.calls.empty());
    // A modifier click on a null control is answered with 0.
    EXPECT_EQ(controller->controlModifierClicked(nullptr, VSTGUI::CButtonState()), 0);
}

TEST_F(EditHelperTest, EditsWithoutAHandlerAreStillStored) {
    controller->setComponentHandler(nullptr);
    TestEditor editor(*controller);
    // With no handler, nothing is sent, yet the dragged 1.0 still becomes the stored value of
    // parameter 0.
    TestEditor::drag(editor.addControl(0), {1.0f});
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(0), 1.0);
}

TEST_F(EditHelperTest, AddedControlTakesStoredAndDefaultValue) {
    // A value stored before the editor exists is applied when the control is added. Defaults come
    // from the parameter list: 0.5 for tag 1 and 1.0 for tag 3.
    controller->setParamNormalized(1, 0.3);
    TestEditor editor(*controller);
    auto* knob = editor.addControl(1);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.3f);
    EXPECT_FLOAT_EQ(knob->getDefaultValue(), 0.5f);
    EXPECT_FLOAT_EQ(editor.addControl(3)->getDefaultValue(), 1.0f);

    // Views that are no parameter control: registered nowhere, values untouched.
    editor.frame->addView(new VSTGUI::CView(VSTGUI::CRect(0, 0, 5, 5)));
    // Controls with out-of-range tags are not registered, so setting all four IDs to 0.1 leaves
    // them at 0.9 while the tag 1 knob follows.
    auto* negative = editor.addControl(-1);
    auto* beyond = editor.addControl(4);
    negative->setValue(0.9f);
    beyond->setValue(0.9f);
    for (Steinberg::Vst::ParamID id = 0; id < 4; ++id) {
        controller->setParamNormalized(id, 0.1);
    }
    EXPECT_FLOAT_EQ(negative->getValue(), 0.9f);
    EXPECT_FLOAT_EQ(beyond->getValue(), 0.9f);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.1f);
}

TEST_F(EditHelperTest, HostChangesReachEveryOpenEditorUntilItCloses) {
    auto first = std::make_unique<TestEditor>(*controller);
    TestEditor second(*controller);
    auto* gone = first->addControl(2);
    auto* kept = second.addControl(2);
    (void)gone;

    controller->setParamNormalized(2, 0.4);
    EXPECT_FLOAT_EQ(kept->getValue(), 0.4f);

    first.reset();
    // After the first editor is destroyed the chain is head, then second, then its end.
    EXPECT_EQ(controller->getHeadUpdater().getNext(), &second);
    EXPECT_EQ(second.getNext(), nullptr);
    controller->setParamNormalized(2, 0.8);
    EXPECT_FLOAT_EQ(kept->getValue(), 0.8f);
}

TEST_F(EditHelperTest, NewestEditorIsLinkedFirstAndUnlinksFromTheMiddle) {
    TestEditor oldest(*controller);
    auto middle = std::make_unique<TestEditor>(*controller);
    TestEditor newest(*controller);
    // The chain runs head, newest, middle, oldest. Destroying middle links newest straight to
    // oldest.
    EXPECT_EQ(controller->getHeadUpdater().getNext(), &newest);
    EXPECT_EQ(newest.getNext(), middle.get());
    middle.reset();
    EXPECT_EQ(newest.getNext(), &oldest);
}

TEST_F(EditHelperTest, RemovingAControlClearsItsSlotEvenAfterAReplacement) {
    TestEditor editor(*controller);
    auto* first = editor.addControl(1);
    // A second control with the same tag takes the slot, so only the replacement is refreshed.
    auto* replacement = editor.addControl(1);
    controller->setParamNormalized(1, 0.2);
    EXPECT_FLOAT_EQ(replacement->getValue(), 0.2f);
    EXPECT_FLOAT_EQ(first->getValue(), 0.5f); // replaced: no longer refreshed

    // Removing the replaced control still empties the slot, so the replacement stops following and
    // stays at 0.2.
    editor.removeControl(first);
    controller->setParamNormalized(1, 0.7);
    EXPECT_FLOAT_EQ(replacement->getValue(), 0.2f);
}

TEST_F(EditHelperTest, SavedSizeMarksTheControllerStateDirtyWhenTheHostCanBeTold) {
    // Saving a size calls setDirty(true), recorded as "dirty 1". This happens only when the
    // handler offers IComponentHandler2. A plain handler and no handler both get nothing.
    controller->saveSize(200, 350);
    EXPECT_EQ(handler.calls, (Calls{"dirty 1"}));

    RecordingHandler plain(false);
    controller->setComponentHandler(&plain);
    controller->saveSize(210, 360);
    controller->setComponentHandler(nullptr);
    controller->saveSize(220, 370);
    EXPECT_TRUE(plain.calls.empty());
    EXPECT_EQ(handler.calls.size(), 1u);
}

} // namespace
} // namespace tovrin::testing
