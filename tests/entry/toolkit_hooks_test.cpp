// The toolkit lives from the first module load to the matching last unload.
#include "entry/module_handle.h"
#include "entry/module_init.h"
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
