// A top-level window that holds a plug-in's editor view as a DAW holds it: the host's frame
// (IPlugFrame: the view asks for sizes through it), on Linux the host's run loop, the user's
// resizing passed through the view's size constraints, and the window's pixels for pictures.
// One implementation per platform; everything runs on the calling (user-interface) thread.
#pragma once

#include "pluginterfaces/gui/iplugview.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tovrin_host {

class EditorWindow {
public:
    // Opens a window of the view's size (after telling it `scale`, when not 1 and the view
    // supports content scaling), attaches the view to it and shows it. `display` names the X
    // display on Linux (empty: $DISPLAY) and is ignored on Windows. Null with a one-line error.
    static std::unique_ptr<EditorWindow> open(Steinberg::IPlugView* view, double scale,
                                              const std::string& display, std::string& error);
    // Removes the view from the window and closes it; the caller releases the view afterwards.
    virtual ~EditorWindow() = default;

    // Handles window events and the plug-in's timers and descriptors until the user closes
    // the window, calling `tick` about every 20 ms.
    virtual void run(const std::function<void()>& tick) = 0;
    // The same for about `milliseconds`, or until closed. False once the window is closed.
    virtual bool runFor(int milliseconds) = 0;
    // Resizes the window as a user dragging its border would: the view's constraints first.
    virtual void userResize(int width, int height) = 0;
    // The window's size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Waits (up to `timeoutMs`) until the view has painted the whole window and the picture
    // has settled, then reads the window's pixels (0xRRGGBB, rows top to bottom). False with
    // a one-line error.
    virtual bool picture(std::vector<uint32_t>& pixels, int timeoutMs, std::string& error) = 0;
    // The same, written as a PNG file.
    virtual bool savePicture(const std::string& path, int timeoutMs, std::string& error) = 0;
    // The native window (the X window id on Linux) the view is embedded in.
    virtual void* nativeWindow() const = 0;
};

// What every platform's window shares: the event loops, the user's resizing and waiting for a
// settled picture, written once over three primitives of the native window.
class EditorWindowBase : public EditorWindow {
public:
    void run(const std::function<void()>& tick) override;
    bool runFor(int milliseconds) override;
    void userResize(int width, int height) override;
    int width() const override { return currentWidth; }
    int height() const override { return currentHeight; }
    bool picture(std::vector<uint32_t>& pixels, int timeoutMs, std::string& error) override;

protected:
    explicit EditorWindowBase(Steinberg::IPlugView* view) : view(view) {}

    // The window's own colour (0xRRGGBB), which shows wherever the editor has not painted.
    static constexpr uint32_t unpaintedColour = 0xff00ff;

    // Gives the view `frame` and the content scale `scale` (when not 1 and supported), then
    // takes the view's size as the window's. False with a one-line error when it has none.
    bool joinView(Steinberg::IPlugFrame* frame, double scale, std::string& error);
    // The host side of IPlugFrame::resizeView: the window takes the size, then the view.
    Steinberg::tresult resizeForView(Steinberg::IPlugView* asking, Steinberg::ViewRect* newSize);

    // Handles what is due (window events, the plug-in's timers and descriptors), waiting up to
    // `waitMs` for more.
    virtual void pump(int waitMs) = 0;
    // Gives the native window width x height pixels and stores them; nothing when unchanged.
    virtual void configure(int width, int height) = 0;
    // Reads the window's pixels (0xRRGGBB in the low 24 bits, rows top to bottom). False when
    // they cannot all be read, as when part of the window lies beyond the screen.
    virtual bool capture(std::vector<uint32_t>& pixels) = 0;

    Steinberg::IPlugView* view;
    int currentWidth = 0;
    int currentHeight = 0;
    bool closed = false; // set when the user closes the window
};

} // namespace tovrin_host
