/*
 * Hosts the toolkit's frame in a Win32 child window: turns the window's messages into the
 * callback's mouse, wheel, key, focus and paint calls, and answers the callback's requests for
 * size, invalidation, cursor position, modifiers and pop-up menus. The window finds its Frame
 * through GWLP_USERDATA, which is set in WM_NCCREATE and cleared by whichever side goes first.
 * Painting binds one Direct2D DC render target, kept between paints, to the window's device
 * context and wraps it in a D2DDrawContext for each paint. Since a callback may destroy the frame,
 * handlers that call out hold a copy of the shared liveness flag and, once it is false, touch only
 * locals.
 */
#include "toolkit/platform/win32/win32_frame_win32.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>

#include "toolkit/platform/win32/d2d_draw_context_win32.h"
#include "toolkit/platform/window_size.h"

namespace VSTGUI {
namespace Win32 {

// Refuses a null callback, a parent that is not a live window, or a size windowPixelSize rejects
// (it also gives the pixel width and height within kMaxSide). The class atom is passed as the
// class-name pointer in the MAKEINTATOM way. On any failure the unique_ptr deletes the frame, and
// the destructor releases the factory.
std::unique_ptr<Frame> Frame::create(IPlatformFrameCallback* callback, const CRect& size,
                                     HWND parent, HINSTANCE instance, ATOM windowClass) {
    int width = 0;
    int height = 0;
    if (!callback || !parent || !IsWindow(parent) ||
        !windowPixelSize(size, Frame::kMaxSide, width, height))
        return nullptr;
    std::unique_ptr<Frame> frame(new Frame(callback));
    if (FAILED(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, &frame->factory)))
        return nullptr;
    // WM_NCCREATE stores the frame in the window, so messages sent during creation find it.
    HWND created =
        CreateWindowExW(0, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(windowClass)), nullptr,
                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, width,
                        height, parent, nullptr, instance, frame.get());
    if (!created)
        return nullptr;
    return frame;
}

// The flag goes false first, so a handler still on the stack sees the frame gone. The window's
// pointer is cleared before DestroyWindow, so messages sent during destruction go to
// DefWindowProcW, not to this frame.
Frame::~Frame() {
    *liveness = false;
    releaseRenderTarget();
    if (factory)
        factory->Release();
    if (hwnd) {
        HWND old = hwnd;
        SetWindowLongPtrW(old, GWLP_USERDATA, 0);
        hwnd = nullptr;
        DestroyWindow(old);
    }
}

LRESULT CALLBACK Frame::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE carries the frame given to CreateWindowExW; messages that arrive before it, or
    // after either side has cleared the pointer, find no frame and get default handling.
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
        // A null hwnd tells the frame's members that the window is gone; they then answer false.
        frame->hwnd = nullptr;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return frame->handle(message, wParam, lParam);
}

LRESULT Frame::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    // Mouse and key messages not taken by the frame go on to the default handling.
    auto handled = [&](bool consumed) {
        // A consumed message is answered with 0; anything else keeps the system's default
        // behaviour.
        return consumed ? 0 : DefWindowProcW(hwnd, message, wParam, lParam);
    };
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        return handled(
            mouseDown(MouseButton::Left, message == WM_LBUTTONDBLCLK ? 2 : 1, wParam, lParam));
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        return handled(
            mouseDown(MouseButton::Middle, message == WM_MBUTTONDBLCLK ? 2 : 1, wParam, lParam));
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        return handled(
            mouseDown(MouseButton::Right, message == WM_RBUTTONDBLCLK ? 2 : 1, wParam, lParam));
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
        // The X-button messages are answered TRUE whether or not the frame consumed them, as
        // Windows expects of a handled X-button message.
        mouseDown(GET_XBUTTON_WPARAM(wParam) == XBUTTON1 ? MouseButton::Fourth : MouseButton::Fifth,
                  message == WM_XBUTTONDBLCLK ? 2 : 1, wParam, lParam);
        return TRUE;
    case WM_LBUTTONUP:
        return handled(mouseUp(MouseButton::Left, wParam, lParam));
    case WM_MBUTTONUP:
        return handled(mouseUp(MouseButton::Middle, wParam, lParam));
    case WM_RBUTTONUP:
        return handled(mouseUp(MouseButton::Right, wParam, lParam));
    case WM_XBUTTONUP:
        mouseUp(GET_XBUTTON_WPARAM(wParam) == XBUTTON1 ? MouseButton::Fourth : MouseButton::Fifth,
                wParam, lParam);
        return TRUE;
    case WM_MOUSEMOVE:
        return handled(mouseMove(wParam, lParam));
    case WM_MOUSELEAVE: {
        // A TrackMouseEvent leave request fires once, so clearing the flag lets the next mouse
        // move arm it again.
        trackingLeave = false;
        MouseExitEvent exit;
        callback->platformOnEvent(exit);
        return 0;
    }
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        return handled(wheel(message == WM_MOUSEHWHEEL, wParam, lParam));
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // Both plain and system key messages come here; those the frame does not take reach
        // DefWindowProcW, so system keys keep their usual handling.
        return handled(key(message == WM_KEYDOWN || message == WM_SYSKEYDOWN, wParam, lParam));
    case WM_ERASEBKGND:
        return 1; // the paint covers everything
    case WM_PAINT:
        paint();
        return 0;
    case WM_SETFOCUS:
        // Keyboard focus stands for activation: gaining or losing it is passed on as activation.
        callback->platformOnActivate(true);
        return 0;
    case WM_KILLFOCUS:
        callback->platformOnActivate(false);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

namespace {

// Shift and Control come from the message's mouse-key flags; Alt and Super come from GetKeyState,
// which reflects the keyboard at the time of the message and is negative while a key is down.
Modifiers modifiersOf(WPARAM mouseKeys) {
    Modifiers modifiers;
    if (mouseKeys & MK_SHIFT)
        modifiers.add(ModifierKey::Shift);
    if (mouseKeys & MK_CONTROL)
        modifiers.add(ModifierKey::Control);
    if (GetKeyState(VK_MENU) < 0)
        modifiers.add(ModifierKey::Alt);
    if (GetKeyState(VK_LWIN) < 0)
        modifiers.add(ModifierKey::Super);
    return modifiers;
}

// For key messages, whose wParam is a key code rather than mouse flags: Shift and Control flags
// are built from the key state and passed through modifiersOf.
Modifiers heldModifiers() {
    WPARAM keys = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        keys |= MK_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0)
        keys |= MK_CONTROL;
    return modifiersOf(keys);
}

MouseEventButtonState buttonsOf(WPARAM mouseKeys) {
    MouseEventButtonState buttons;
    if (mouseKeys & MK_LBUTTON)
        buttons.add(MouseButton::Left);
    if (mouseKeys & MK_MBUTTON)
        buttons.add(MouseButton::Middle);
    if (mouseKeys & MK_RBUTTON)
        buttons.add(MouseButton::Right);
    if (mouseKeys & MK_XBUTTON1)
        buttons.add(MouseButton::Fourth);
    if (mouseKeys & MK_XBUTTON2)
        buttons.add(MouseButton::Fifth);
    return buttons;
}

CPoint pointOf(LPARAM lParam) {
    return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

} // namespace

// Keypad digits and F1–F12 map by offset, so VK_NUMPAD3 becomes NumPad0 + 3; this needs
// VirtualKey's NumPad0–NumPad9 and F1–F12 to be consecutive. Other codes are looked up in the
// table, and anything not found is None.
VirtualKey virtualKeyOf(WPARAM vk) {
    struct Entry {
        WPARAM vk;
        VirtualKey key;
    };
    static const Entry table[] = {
        {VK_BACK, VirtualKey::Back},
        {VK_TAB, VirtualKey::Tab},
        {VK_CLEAR, VirtualKey::Clear},
        {VK_RETURN, VirtualKey::Return},
        {VK_PAUSE, VirtualKey::Pause},
        {VK_ESCAPE, VirtualKey::Escape},
        {VK_SPACE, VirtualKey::Space},
        {VK_NEXT, VirtualKey::Next},
        {VK_END, VirtualKey::End},
        {VK_HOME, VirtualKey::Home},
        {VK_LEFT, VirtualKey::Left},
        {VK_UP, VirtualKey::Up},
        {VK_RIGHT, VirtualKey::Right},
        {VK_DOWN, VirtualKey::Down},
        {VK_PRIOR, VirtualKey::PageUp},
        {VK_SELECT, VirtualKey::Select},
        {VK_PRINT, VirtualKey::Print},
        {VK_SNAPSHOT, VirtualKey::Snapshot},
        {VK_INSERT, VirtualKey::Insert},
        {VK_DELETE, VirtualKey::Delete},
        {VK_HELP, VirtualKey::Help},
        {VK_MULTIPLY, VirtualKey::Multiply},
        {VK_ADD, VirtualKey::Add},
        {VK_SEPARATOR, VirtualKey::Separator},
        {VK_SUBTRACT, VirtualKey::Subtract},
        {VK_DECIMAL, VirtualKey::Decimal},
        {VK_DIVIDE, VirtualKey::Divide},
        {VK_NUMLOCK, VirtualKey::NumLock},
        {VK_SCROLL, VirtualKey::Scroll},
        {VK_SHIFT, VirtualKey::ShiftModifier},
        {VK_CONTROL, VirtualKey::ControlModifier},
        {VK_MENU, VirtualKey::AltModifier},
        {VK_OEM_PLUS, VirtualKey::Equals},
    };
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return static_cast<VirtualKey>(static_cast<uint32_t>(VirtualKey::NumPad0) +
                                       (vk - VK_NUMPAD0));
    if (vk >= VK_F1 && vk <= VK_F12)
        return static_cast<VirtualKey>(static_cast<uint32_t>(VirtualKey::F1) + (vk - VK_F1));
    for (const Entry& e : table)
        if (e.vk == vk)
            return e.key;
    return VirtualKey::None;
}

// SetFocus sends WM_SETFOCUS at once, which runs the activation callback and may destroy the
// frame, so liveness is checked before the press goes out. The handle is copied because a
// destroyed frame no longer holds it. Capture is taken only when the press is consumed and
// follow-up events are wanted, so moves and the release outside the window still arrive.
bool Frame::mouseDown(MouseButton button, uint32_t clicks, WPARAM wParam, LPARAM lParam) {
    const std::shared_ptr<bool> stillAlive = liveness;
    HWND window = hwnd;
    if (GetFocus() != window)
        SetFocus(window); // activates the frame before it sees the press
    if (!*stillAlive)
        return true;
    MouseDownEvent down(pointOf(lParam), button);
    down.modifiers = modifiersOf(wParam);
    down.clickCount = clicks;
    callback->platformOnEvent(down);
    if (!*stillAlive)
        return true;
    if (down.consumed && !down.ignoreFollowUpMoveAndUpEvents())
        SetCapture(window);
    return down.consumed;
}

// A button-up's wParam lists the buttons still down after this release; capture is released when
// none remain, or when the callback destroyed the frame. The saved handle is used because hwnd may
// be gone by then.
bool Frame::mouseUp(MouseButton button, WPARAM wParam, LPARAM lParam) {
    const std::shared_ptr<bool> stillAlive = liveness;
    HWND window = hwnd;
    MouseUpEvent up(pointOf(lParam), button);
    up.modifiers = modifiersOf(wParam);
    callback->platformOnEvent(up);
    const bool consumed = up.consumed;
    // The capture ends with the last button, or with the frame.
    if (GetCapture() == window && (!*stillAlive || (wParam & (MK_LBUTTON | MK_MBUTTON | MK_RBUTTON |
                                                              MK_XBUTTON1 | MK_XBUTTON2)) == 0))
        ReleaseCapture();
    return consumed;
}

bool Frame::mouseMove(WPARAM wParam, LPARAM lParam) {
    // Armed once per stay inside the window; WM_MOUSELEAVE clears the flag.
    if (!trackingLeave) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
        trackingLeave = TrackMouseEvent(&track) != 0;
    }
    MouseMoveEvent move(pointOf(lParam), buttonsOf(wParam));
    move.modifiers = modifiersOf(wParam);
    callback->platformOnEvent(move);
    return move.consumed;
}

// Wheel messages carry screen coordinates, which are mapped to the client area. The delta is
// counted in notches of WHEEL_DELTA: 120 gives 1.0 and −240 gives −2.0, on the X axis for
// horizontal messages and the Y axis otherwise.
bool Frame::wheel(bool horizontal, WPARAM wParam, LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(hwnd, &p); // wheel messages carry screen coordinates
    MouseWheelEvent event;
    event.mousePosition = CPoint(p.x, p.y);
    event.modifiers = modifiersOf(GET_KEYSTATE_WPARAM(wParam));
    const CCoord delta = GET_WHEEL_DELTA_WPARAM(wParam) / static_cast<CCoord>(WHEEL_DELTA);
    if (horizontal)
        event.deltaX = delta;
    else
        event.deltaY = delta;
    callback->platformOnEvent(event);
    return event.consumed;
}

// Keys the table leaves as None, and Space, also get a character from MapVirtualKeyW, with the top
// bit (set for dead keys) cleared. Letters are lowered unless Shift is down: 'A' without Shift
// gives 'a'. A key with neither key code nor character returns false, so it gets default handling.
// Bit 30 of lParam is set when the key was already down, which marks an autorepeat.
bool Frame::key(bool down, WPARAM wParam, LPARAM lParam) {
    KeyboardEvent event(down ? EventType::KeyDown : EventType::KeyUp);
    event.virt = virtualKeyOf(wParam);
    if (event.virt == VirtualKey::None || event.virt == VirtualKey::Space) {
        const UINT character =
            MapVirtualKeyW(static_cast<UINT>(wParam), MAPVK_VK_TO_CHAR) & 0x7fffffff;
        event.character = character >= 'A' && character <= 'Z' && GetKeyState(VK_SHIFT) >= 0
                              ? character - 'A' + 'a'
                              : character;
    }
    if (event.virt == VirtualKey::None && event.character == 0)
        return false;
    event.modifiers = heldModifiers();
    event.isRepeat = down && (lParam & (1 << 30)) != 0;
    callback->platformOnEvent(event);
    return event.consumed;
}

// Made on first need and kept until the device is lost or the frame ends; a failed creation leaves
// it null, so the next paint tries again. At 96 DPI one target unit is one pixel.
bool Frame::ensureRenderTarget() {
    if (renderTarget)
        return true;
    // Opaque pixels: the frame covers its window, and the target's picture is copied into the
    // window's device context as it is.
    const D2D1_RENDER_TARGET_PROPERTIES properties = D2D1::RenderTargetProperties(
        D2D1_RENDER_TARGET_TYPE_DEFAULT,
        D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE), 96.f, 96.f);
    if (FAILED(factory->CreateDCRenderTarget(&properties, &renderTarget))) {
        renderTarget = nullptr;
        return false;
    }
    return true;
}

void Frame::releaseRenderTarget() {
    if (renderTarget)
        renderTarget->Release();
    renderTarget = nullptr;
}

// BeginPaint validates the update region even when nothing is drawn. Each paint wraps the kept
// target in a new context spanning the client area at scale 1 and draws only the update rectangle.
// The handle is copied because the callback may destroy the frame, and EndPaint must still get it.
void Frame::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc)
        return;
    HWND window = hwnd;
    ++paints;
    const CRect area(ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom);
    RECT client;
    if (!area.isEmpty() && GetClientRect(hwnd, &client) && client.right > 0 && client.bottom > 0 &&
        ensureRenderTarget() && SUCCEEDED(renderTarget->BindDC(dc, &client))) {
        const std::shared_ptr<bool> stillAlive = liveness;
        auto* context = new D2DDrawContext(renderTarget, CRect(0, 0, client.right, client.bottom));
        context->beginDraw();
        callback->platformDrawRect(context, area);
        context->endDraw();
        const HRESULT result = context->getLastEndDrawResult();
        context->forget();
        if (!*stillAlive) {
            EndPaint(window, &ps);
            return; // closed while painting
        }
        // The device went away: draw on a new target next time.
        if (result == static_cast<HRESULT>(D2DERR_RECREATE_TARGET)) {
            releaseRenderTarget();
            InvalidateRect(hwnd, nullptr, FALSE);
        }
    }
    EndPaint(window, &ps);
}

// Client size in pixels with its origin at 0, 0; false once the window is gone.
bool Frame::getSize(CRect& size) const {
    RECT r;
    if (!hwnd || !GetClientRect(hwnd, &r))
        return false;
    size = CRect(0, 0, r.right - r.left, r.bottom - r.top);
    return true;
}

// Keeps the window's position and z-order, then invalidates it all so it is repainted at the new
// size.
bool Frame::setSize(const CRect& size) {
    int width = 0;
    int height = 0;
    if (!hwnd || !windowPixelSize(size, Frame::kMaxSide, width, height))
        return false;
    if (!SetWindowPos(hwnd, nullptr, 0, 0, width, height,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE))
        return false;
    InvalidateRect(hwnd, nullptr, FALSE);
    return true;
}

bool Frame::invalidRect(const CRect& rect) {
    if (!hwnd)
        return false;
    // Rounded outward so that partly covered pixels are repainted: 1.5, 2.2, 10.1, 20.0 gives 1,
    // 2, 11, 20.
    const RECT r{static_cast<LONG>(std::floor(rect.left)), static_cast<LONG>(std::floor(rect.top)),
                 static_cast<LONG>(std::ceil(rect.right)),
                 static_cast<LONG>(std::ceil(rect.bottom))};
    return InvalidateRect(hwnd, &r, FALSE) != 0;
}

// In client pixels; the point may lie outside the window.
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
    // GetAsyncKeyState reads the keys as they are now, not as they were at the last message,
    // unlike modifiersOf.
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

// The menu is modal: TrackPopupMenu returns only when an item is picked or the menu is dismissed.
// TPM_RETURNCMD makes it return the chosen ID instead of posting WM_COMMAND, and TPM_NONOTIFY
// holds back notification messages. `done` gets the item's index, or −1 when dismissed: picking
// the third item gives ID 3 and index 2. True is returned even when nothing is picked.
bool Frame::showPopupMenu(const PopupMenuSpec& spec, PopupMenuDone done) {
    if (!hwnd || spec.items.empty())
        return false;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return false;
    for (size_t i = 0; i < spec.items.size(); ++i) {
        const std::string& title = spec.items[i].title;
        const int length = MultiByteToWideChar(CP_UTF8, 0, title.data(),
                                               static_cast<int>(title.size()), nullptr, 0);
        // A failed conversion returns 0, which gives an empty title.
        std::wstring wide(static_cast<size_t>(std::max(length, 0)), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, title.data(), static_cast<int>(title.size()), wide.data(),
                            length);
        // Command IDs start at 1: TrackPopupMenu answers 0 for a dismissed menu.
        AppendMenuW(menu, MF_STRING | (spec.items[i].enabled ? 0u : MF_GRAYED),
                    static_cast<UINT_PTR>(i + 1), wide.c_str());
    }
    // spec.where is in client coordinates; TrackPopupMenu wants screen coordinates.
    POINT where{static_cast<LONG>(spec.where.x), static_cast<LONG>(spec.where.y)};
    ClientToScreen(hwnd, &where);
    const BOOL command = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN |
                                                  TPM_TOPALIGN | TPM_RIGHTBUTTON,
                                        where.x, where.y, 0, hwnd, nullptr);
    DestroyMenu(menu);
    if (done)
        done(command > 0 ? static_cast<int32_t>(command - 1) : -1);
    return true;
}

} // namespace Win32
} // namespace VSTGUI
