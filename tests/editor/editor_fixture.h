// Editors on a display-less platform, created from a controller whose host handler records
// edits and menus, inside a fake host frame.
#pragma once

#include "editor/idle_update_handler.h"
#include "editor/plugin_editor.h"
#include "fake_host.h"
#include "public.sdk/source/common/memorystream.h"
#include "test_editor.h"
#include "toolkit/platform/headless/headlessplatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace tovrin::testing {

inline void openNoPage(const char*) {}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        controller->setComponentHandler(&handler);
        dirtyCallsBefore = VSTGUI::CView::kDirtyCallAlwaysOnMainThread;
    }
    void TearDown() override {
        for (TestEditor* editor : editors) {
            editor->removed();
            editor->release();
        }
        controller->setComponentHandler(nullptr);
        controller->release();
        // Editors switch the process-wide repaint mode; other tests expect their own.
        VSTGUI::CView::kDirtyCallAlwaysOnMainThread = dirtyCallsBefore;
    }

    // A new editor of `size` (unscaled pixels), released by the fixture.
    TestEditor* makeEditor(VSTGUI::CPoint size = {164, 286}) {
        editors.push_back(new TestEditor(controller, size));
        return editors.back();
    }
    // A new editor given the host frame and attached.
    TestEditor* openEditor(VSTGUI::CPoint size = {164, 286}) {
        TestEditor* editor = makeEditor(size);
        editor->setFrame(&host);
        EXPECT_EQ(editor->attached(window(), acceptedType), Steinberg::kResultOk);
        return editor;
    }

    void* window() { return &parentWindow; }

    // The size the controller remembers (0 x 0 when none).
    VSTGUI::CPoint savedSize() {
        Steinberg::MemoryStream stream;
        controller->getState(&stream);
        if (stream.getSize() != 9)
            return {};
        std::int32_t size[2];
        std::memcpy(size, stream.getData() + 1, sizeof size);
        return VSTGUI::CPoint(size[0], size[1]);
    }
    // Puts `size` (unscaled pixels; 0 x 0: none) into the controller state, as a host
    // restoring a project does.
    void remember(VSTGUI::CPoint size) {
        Steinberg::MemoryStream stream;
        const unsigned char version = 1;
        const std::int32_t dimensions[2] = {static_cast<std::int32_t>(size.x),
                                            static_cast<std::int32_t>(size.y)};
        stream.write(const_cast<unsigned char*>(&version), 1, nullptr);
        stream.write(const_cast<std::int32_t*>(dimensions), sizeof dimensions, nullptr);
        stream.seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
        ASSERT_EQ(controller->setState(&stream), Steinberg::kResultOk);
    }
    // The size the controller creates its editor with.
    VSTGUI::CPoint controllerEditorSize() {
        Steinberg::IPlugView* view = controller->createView("editor");
        Steinberg::ViewRect r;
        view->getSize(&r);
        view->release();
        return VSTGUI::CPoint(r.getWidth(), r.getHeight());
    }
    // How often the host was told that the controller state changed.
    long dirtyCount() const {
        return static_cast<long>(std::count(handler.calls.begin(), handler.calls.end(), "dirty 1"));
    }

    static VSTGUI::CPoint frameSize(ProgrammaticEditor* editor) {
        return editor->getFrame()->getViewSize().getSize();
    }
    static VSTGUI::CPoint viewSize(ProgrammaticEditor* editor) {
        Steinberg::ViewRect r;
        editor->getSize(&r);
        return VSTGUI::CPoint(r.getWidth(), r.getHeight());
    }

    VSTGUI::ScopedHeadlessPlatform platform;
    PluginController* controller = new PluginController(openNoPage);
    MenuHandler handler;
    FakePlugFrame host;
    std::vector<TestEditor*> editors;

private:
    int parentWindow = 0;
    bool dirtyCallsBefore = false;
};

// The plug-in's own editor, opened from the controller at a given size.
class PluginEditorTest : public EditorTest {
protected:
    void TearDown() override {
        close();
        EditorTest::TearDown();
    }
    void open(VSTGUI::CPoint size = {164, 286}) {
        controller->saveSize(static_cast<std::int32_t>(size.x), static_cast<std::int32_t>(size.y));
        editor = static_cast<PluginEditor*>(controller->createView("editor"));
        ASSERT_NE(editor, nullptr);
        editor->setFrame(&host);
        ASSERT_EQ(editor->attached(window(), acceptedType), Steinberg::kResultOk);
    }
    void close() {
        if (!editor)
            return;
        editor->removed();
        editor->release();
        editor = nullptr;
    }

    PluginEditor* editor = nullptr;
};

} // namespace tovrin::testing
