// The editor's end-to-end test on Windows: SendInput into the system's input queue, which moves
// the pointer (under Wine, the X server's pointer too) and lets the window system route the
// buttons to the window under it, as for a user's hand.
#include "editor_e2e_platform.h"

#include <malloc.h>
#include <windows.h>

#include <string>

namespace tovrin::test {

namespace {

class SystemPointer final : public UserPointer {
public:
    explicit SystemPointer(HWND window) : window(window) {}

    void moveTo(int x, int y) override {
        POINT p{x, y};
        ClientToScreen(window, &p);
        // Absolute positions are in 1/65536 of the screen; rounded up, they map back to p.
        const LONG width = GetSystemMetrics(SM_CXSCREEN);
        const LONG height = GetSystemMetrics(SM_CYSCREEN);
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = static_cast<LONG>((LONGLONG(p.x) * 65536 + width - 1) / width);
        input.mi.dy = static_cast<LONG>((LONGLONG(p.y) * 65536 + height - 1) / height);
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &input, sizeof input);
    }
    void press(Button button) override {
        send(button == Button::left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN);
    }
    void release(Button button) override {
        send(button == Button::left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP);
    }
    // SendInput has queued everything by the time it returns.
    void sync() override {}

private:
    static void send(DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        SendInput(1, &input, sizeof input);
    }

    HWND window;
};

} // namespace

std::unique_ptr<UserPointer> UserPointer::create(tovrin_host::EditorWindow& window) {
    HWND hwnd = static_cast<HWND>(window.nativeWindow());
    if (!IsWindow(hwnd))
        return nullptr;
    return std::make_unique<SystemPointer>(hwnd);
}

Steinberg::FIDString hostWindowType() {
    return Steinberg::kPlatformTypeHWND;
}

namespace {

BOOL CALLBACK countWindow(HWND window, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    EnumChildWindows(window, countWindow, count);
    return TRUE;
}

} // namespace

// The C runtime's heap is the one the test, the host tool and the plug-in allocate from. Wine
// reports no handle or GDI/USER object counts (0); Windows does.
std::string heldResources() {
    DWORD handles = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handles);
    int windows = 0;
    EnumThreadWindows(GetCurrentThreadId(), countWindow, reinterpret_cast<LPARAM>(&windows));
    long long heapBytes = 0;
    _HEAPINFO block{};
    while (_heapwalk(&block) == _HEAPOK)
        if (block._useflag == _USEDENTRY)
            heapBytes += static_cast<long long>(block._size);
    return "handles " + std::to_string(handles) + ", windows " + std::to_string(windows) +
           ", GDI objects " + std::to_string(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) +
           ", USER objects " +
           std::to_string(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)) + ", heap " +
           std::to_string(heapBytes) + " bytes";
}

} // namespace tovrin::test
