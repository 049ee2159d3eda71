// A frame's window on Windows: a child window of the host's window, repainted through the
// window's own WM_PAINT. Main (user-interface) thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "toolkit/platform/iplatformframe.h"

namespace VSTGUI {
namespace Win32 {

class Frame final : public IPlatformFrame {
public:
    // The largest window side the frame accepts.
    static constexpr CCoord kMaxSide = 32767;

    // A visible child of `parent` of the size of `size` (whole pixels, 1 to kMaxSide a side),
    // of the registered window class `windowClass`. Null, leaving nothing behind, for a
    // parent that is no window or a size it cannot make.
    static std::unique_ptr<Frame> create(IPlatformFrameCallback* callback, const CRect& size,
                                         HWND parent, HINSTANCE instance, ATOM windowClass);
    ~Frame() override;

    bool getSize(CRect& size) const override;
    bool setSize(const CRect& size) override;
    bool invalidRect(const CRect& rect) override;
    bool getCurrentMousePosition(CPoint& where) const override;
    bool getCurrentModifiers(Modifiers& modifiers) const override;

    HWND window() const { return hwnd; }
    // False once the window is gone (its parent may have destroyed it).
    bool alive() const { return hwnd != nullptr; }
    // WM_PAINT passes so far.
    uint32_t paintCount() const { return paints; }

    // The window procedure of the frame's window class.
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    explicit Frame(IPlatformFrameCallback* callback) : callback(callback) {}
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void paint();

    IPlatformFrameCallback* callback;
    HWND hwnd = nullptr;
    uint32_t paints = 0;
};

} // namespace Win32
} // namespace VSTGUI
