// The toolkit lives from the first module load to the matching last unload, and so does the
// editors' shared update timer.
#include "controller/plugin_controller.h"
#include "editor/fake_host.h"
#include "editor/idle_update_handler.h"
#include "editor/test_editor.h"
#include "entry/module_handle.h"
#include "entry/module_init.h"
#include "toolkit/platform/headless/headlessplatform.h"
#include "toolkit/vstguiinit.h"

#include <gtest/gtest.h>

TEST(ToolkitHooks, InitialisedBetweenFirstLoadAndLastUnload) {
    int handle = 0;
    tovrin::setModuleHandle(&handle);
    EXPECT_FALSE(VSTGUI::isInitialized());
    EXPECT_TRUE(tovrin::initModule());
    EXPECT_TRUE(VSTGUI::isInitialized());
    EXPECT_EQ(&handle, VSTGUI::getModuleHandle());
    EXPECT_TRUE(tovrin::initModule());
    EXPECT_TRUE(tovrin::exitModule());
    EXPECT_TRUE(VSTGUI::isInitialized()) << "one load is still open";
    EXPECT_TRUE(tovrin::exitModule());
    EXPECT_FALSE(VSTGUI::isInitialized());
    EXPECT_FALSE(tovrin::exitModule()) << "more unloads than loads";
    tovrin::setModuleHandle(nullptr);
}

// A host that unloads the module with an editor still open: the process-wide update timer goes
// with the toolkit, and closing the editor afterwards is harmless.
TEST(ToolkitHooks, TheLastUnloadReleasesTheSharedUpdateTimer) {
    VSTGUI::ScopedHeadlessPlatform platform;
    ASSERT_TRUE(tovrin::initModule());
    auto* controller = new tovrin::PluginController([](const char*) {});
    Steinberg::IPlugView* view = controller->createView("editor");
    tovrin::testing::FakePlugFrame host;
    view->setFrame(&host);
    int parent = 0;
    ASSERT_EQ(view->attached(&parent, tovrin::testing::acceptedType), Steinberg::kResultOk);
    EXPECT_TRUE(tovrin::IdleUpdateHandler::isRunning());

    EXPECT_TRUE(tovrin::exitModule());
    EXPECT_FALSE(tovrin::IdleUpdateHandler::isRunning());
    EXPECT_EQ(tovrin::IdleUpdateHandler::users(), 0u);

    view->removed();
    view->setFrame(nullptr);
    view->release();
    controller->release();
    EXPECT_EQ(platform->runningTimers(), 0u);
}
