// A frame's window on Windows: a child window of the host's window, repainted on WM_PAINT
// through a Direct2D render target bound to the window's paint device context (opaque BGRA,
// 96 DPI), made at the first paint; without one nothing is drawn. Drawing goes through the
// window's device context, as plain painting does, because a render target of a child window
// shows nothing on some systems (Wine) and cannot be read back from the screen. Mouse, wheel and
// key messages become toolkit events: a button press focuses the window first, a double-click
// message counts two clicks, a consumed press captures the mouse until the last button is up. Main
// (user-interface) thread only.
#pragma once

#include <d2d1.h>
#include <windows.h>

#include <cstdint>
#include <memory>

#include "toolkit/events.h"
#include "toolkit/platform/iplatformframe.h"

namespace VSTGUI {
namespace Win32 {

class Frame final : public IPlatformFrame {
public:
    // The largest window side the frame accepts.
    static constexpr CCoord kMaxSide = 32767;

    // A visible child of `parent` of the size of `size` (whole pixels, 1 to kMaxSide a side),
    // of the registered window class `windowClass`. Null, leaving nothing behind, for a
    // parent that is no window, a size it cannot make, or without Direct2D.
    static std::unique_ptr<Frame> create(IPlatformFrameCallback* callback, const CRect& size,
                                         HWND parent, HINSTANCE instance, ATOM windowClass);
    ~Frame() override;

    bool getSize(CRect& size) const override;
    bool setSize(const CRect& size) override;
    bool invalidRect(const CRect& rect) override;
    bool getCurrentMousePosition(CPoint& where) const override;
    bool getCurrentModifiers(Modifiers& modifiers) const override;
    // The system's pop-up menu, modal: `done` is called before this returns.
    bool showPopupMenu(const PopupMenuSpec& spec, PopupMenuDone done) override;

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
    // The window's render target, made when missing; false when it cannot be made.
    bool ensureRenderTarget();
    void releaseRenderTarget();
    // Each returns whether the frame consumed the event; the frame may be closed afterwards
    // (see `liveness`).
    bool mouseDown(MouseButton button, uint32_t clicks, WPARAM wParam, LPARAM lParam);
    bool mouseUp(MouseButton button, WPARAM wParam, LPARAM lParam);
    bool mouseMove(WPARAM wParam, LPARAM lParam);
    bool wheel(bool horizontal, WPARAM wParam, LPARAM lParam);
    bool key(bool down, WPARAM wParam, LPARAM lParam);

    IPlatformFrameCallback* callback;
    HWND hwnd = nullptr;
    ID2D1Factory* factory = nullptr;
    ID2D1DCRenderTarget* renderTarget = nullptr;
    uint32_t paints = 0;
    bool trackingLeave = false;
    // False once destroyed; lets message handlers notice that an event closed the frame.
    std::shared_ptr<bool> liveness = std::make_shared<bool>(true);
};

// The toolkit's key for a Windows virtual-key code (None when it has none).
VirtualKey virtualKeyOf(WPARAM vk);

} // namespace Win32
} // namespace VSTGUI
