#include "toolkit/platform/win32/win32_frame_win32.h"

#include <cmath>

namespace VSTGUI {
namespace Win32 {
namespace {

bool validSize(const CRect& size, int& width, int& height) {
    const CCoord w = size.getWidth();
    const CCoord h = size.getHeight();
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1 || w > Frame::kMaxSide ||
        h > Frame::kMaxSide)
        return false;
    width = static_cast<int>(std::lround(w));
    height = static_cast<int>(std::lround(h));
    return true;
}

} // namespace

std::unique_ptr<Frame> Frame::create(IPlatformFrameCallback* callback, const CRect& size,
                                     HWND parent, HINSTANCE instance, ATOM windowClass) {
    int width = 0;
    int height = 0;
    if (!callback || !parent || !IsWindow(parent) || !validSize(size, width, height))
        return nullptr;
    std::unique_ptr<Frame> frame(new Frame(callback));
    // WM_NCCREATE stores the frame in the window, so messages sent during creation find it.
    HWND created =
        CreateWindowExW(0, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(windowClass)), nullptr,
                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, width,
                        height, parent, nullptr, instance, frame.get());
    if (!created)
        return nullptr;
    return frame;
}

Frame::~Frame() {
    if (hwnd) {
        HWND old = hwnd;
        SetWindowLongPtrW(old, GWLP_USERDATA, 0);
        hwnd = nullptr;
        DestroyWindow(old);
    }
}

LRESULT CALLBACK Frame::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* frame = static_cast<Frame*>(create->lpCreateParams);
        frame->hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frame));
    }
    auto* frame = reinterpret_cast<Frame*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!frame)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Taken down by its parent: the frame outlives its window.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        frame->hwnd = nullptr;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return frame->handle(message, wParam, lParam);
}

LRESULT Frame::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // the paint covers everything
    case WM_PAINT:
        paint();
        return 0;
    case WM_SETFOCUS:
        callback->platformOnActivate(true);
        return 0;
    case WM_KILLFOCUS:
        callback->platformOnActivate(false);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void Frame::paint() {
    PAINTSTRUCT ps;
    if (!BeginPaint(hwnd, &ps))
        return;
    ++paints;
    EndPaint(hwnd, &ps);
}

bool Frame::getSize(CRect& size) const {
    RECT r;
    if (!hwnd || !GetClientRect(hwnd, &r))
        return false;
    size = CRect(0, 0, r.right - r.left, r.bottom - r.top);
    return true;
}

bool Frame::setSize(const CRect& size) {
    int width = 0;
    int height = 0;
    if (!hwnd || !validSize(size, width, height))
        return false;
    return SetWindowPos(hwnd, nullptr, 0, 0, width, height,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) != 0;
}

bool Frame::invalidRect(const CRect& rect) {
    if (!hwnd)
        return false;
    const RECT r{static_cast<LONG>(std::floor(rect.left)), static_cast<LONG>(std::floor(rect.top)),
                 static_cast<LONG>(std::ceil(rect.right)),
                 static_cast<LONG>(std::ceil(rect.bottom))};
    return InvalidateRect(hwnd, &r, FALSE) != 0;
}

bool Frame::getCurrentMousePosition(CPoint& where) const {
    POINT p;
    if (!hwnd || !GetCursorPos(&p) || !ScreenToClient(hwnd, &p))
        return false;
    where = CPoint(p.x, p.y);
    return true;
}

bool Frame::getCurrentModifiers(Modifiers& modifiers) const {
    if (!hwnd)
        return false;
    auto down = [](int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; };
    Modifiers held;
    if (down(VK_SHIFT))
        held.add(ModifierKey::Shift);
    if (down(VK_CONTROL))
        held.add(ModifierKey::Control);
    if (down(VK_MENU))
        held.add(ModifierKey::Alt);
    if (down(VK_LWIN))
        held.add(ModifierKey::Super);
    modifiers = held;
    return true;
}

} // namespace Win32
} // namespace VSTGUI
