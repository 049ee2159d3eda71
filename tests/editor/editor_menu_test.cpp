// The editor's own menu: what its items do to the values and how that reaches the host, the
// host's menu keeping the items' targets beyond the editor, and dismissing it.
#include "controller/editor_menu.h"
#include "controller/maker.h"
#include "editor_fixture.h"

namespace tovrin::testing {
namespace {

using namespace Steinberg;
using VSTGUI::CPoint;

class EditorMenuTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        controller->setComponentHandler(&noMenus);
    }
    void TearDown() override {
        controller->setComponentHandler(&handler);
        EditorTest::TearDown();
    }
    // Opens the editor's own menu with a right click and answers it with `item` (-1: Escape or
    // a click outside).
    void chooseFromMenu(TestEditor* editor, int32_t item) {
        VSTGUI::MouseDownEvent down(CPoint(5, 120), VSTGUI::MouseButton::Right);
        platform->frames().back()->sendEvent(down);
        ASSERT_NE(platform->frames().back()->popupMenu(), nullptr);
        (void)editor;
        platform->frames().back()->choosePopupItem(item);
    }
    std::vector<double> values(PluginController* c) const {
        std::vector<double> v;
        for (Vst::ParamID id = 0; id < 4; ++id)
            v.push_back(c->getParamNormalized(id));
        return v;
    }

    // A host that offers no menu of its own, as tovrin-host.
    MenuHandler noMenus{true, false};
};

TEST_F(EditorMenuTest, ResetToDefaultsReachesTheHostAsOneGroupOfEdits) {
    controller->setParamNormalized(1, 0.9);
    controller->setParamNormalized(3, 0.25);
    controller->setParamNormalized(0, 1.0);
    TestEditor* editor = openEditor();
    noMenus.calls.clear();
    chooseFromMenu(editor, 0);
    EXPECT_EQ(noMenus.calls,
              (std::vector<std::string>{"menu none", "group start", "begin 0", "perform 0 0.000000",
                                        "end 0", "begin 1", "perform 1 0.500000", "end 1",
                                        "begin 3", "perform 3 1.000000", "end 3", "group end"}));
    EXPECT_EQ(values(controller), (std::vector<double>{0, 0.5, 0.5, 1}));
    EXPECT_FLOAT_EQ(editor->knob->getValue(), 0.5f) << "the editor shows it";

    // A single change needs no group.
    controller->setParamNormalized(2, 0.1);
    noMenus.calls.clear();
    chooseFromMenu(editor, 0);
    EXPECT_EQ(noMenus.calls, (std::vector<std::string>{"menu none", "begin 2",
                                                       "perform 2 0.500000", "end 2"}));
}

TEST_F(EditorMenuTest, DismissingTheMenuChangesNothing) {
    controller->setParamNormalized(1, 0.9);
    TestEditor* editor = openEditor();
    noMenus.calls.clear();
    chooseFromMenu(editor, -1);
    EXPECT_EQ(noMenus.calls, std::vector<std::string>{"menu none"});
    EXPECT_EQ(values(controller), (std::vector<double>{0, 0.9, 0.5, 1}));
}

TEST_F(EditorMenuTest, SettingsCopiedInOneInstancePasteIntoAnother) {
    controller->setParamNormalized(1, 0.8);
    controller->setParamNormalized(2, 0.3);
    TestEditor* editor = openEditor();
    chooseFromMenu(editor, 1); // Copy settings

    auto* other = new PluginController(openNoPage);
    MenuHandler otherHost(true, false);
    other->setComponentHandler(&otherHost);
    EXPECT_TRUE(other->menuEntries()[2].enabled);
    other->runMenuAction(MenuAction::pasteSettings);
    EXPECT_EQ(values(other), values(controller));
    EXPECT_EQ(otherHost.calls,
              (std::vector<std::string>{"group start", "begin 1", "perform 1 0.800000", "end 1",
                                        "begin 2", "perform 2 0.300000", "end 2", "group end"}));
    other->setComponentHandler(nullptr);
    other->release();
}

TEST_F(EditorMenuTest, AHostsMenuTargetOutlivesTheEditorAndAboutOpensTheMakersPage) {
    std::vector<std::string> opened;
    static std::vector<std::string>* pages = nullptr;
    pages = &opened;
    auto* owner = new PluginController([](const char* url) { pages->push_back(url); });
    MenuHandler host;
    owner->setComponentHandler(&host);
    owner->setParamNormalized(3, 0.0);
    Vst::IContextMenuTarget* reset = createMenuTarget(owner, MenuAction::resetToDefaults);
    Vst::IContextMenuTarget* about = createMenuTarget(owner, MenuAction::about);
    // The host lets go of the controller before it runs the items it kept.
    owner->setComponentHandler(nullptr);
    owner->release();
    EXPECT_EQ(reset->executeMenuItem(0), kResultOk);
    EXPECT_EQ(about->executeMenuItem(0), kResultOk);
    EXPECT_EQ(opened, std::vector<std::string>{maker_url});
    reset->release();
    about->release();
}

} // namespace
} // namespace tovrin::testing
