// A controller on a display-less platform, with a recording host handler, and a record of the
// pages it asked to open.
#pragma once

#include "controller/plugin_controller.h"
#include "recording_handler.h"
#include "toolkit/platform/headless/headlessplatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tovrin::testing {

inline std::vector<std::string>& openedPages() {
    static std::vector<std::string> pages;
    return pages;
}

inline void recordPage(const char* url) {
    openedPages().push_back(url);
}

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        openedPages().clear();
        VSTGUI::installPlatformFactory(std::make_unique<VSTGUI::HeadlessPlatform>());
    }
    void TearDown() override {
        controller->release();
        VSTGUI::uninstallPlatformFactory();
    }

    PluginController* controller = new PluginController(recordPage);
    RecordingHandler handler;
};

} // namespace tovrin::testing
