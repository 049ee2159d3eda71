// The editor's end-to-end test on Windows. Under Wine the pointer is moved and pressed in the X
// server (XTest, through xdotool): Wine turns the X events into window messages as it does for
// a user's hand. Elsewhere SendInput puts the same input into the system's input queue.
#include "hosting/editor_e2e_platform.h"

#include <malloc.h>
#include <windows.h>

#include <string>

namespace tovrin::test {

namespace {

bool underWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Pointer input as a base for both: positions on the screen, the moves and buttons for each
// backend, and waiting (while the window handles its messages) until the system has taken them.
class SystemPointer : public UserPointer {
public:
    explicit SystemPointer(tovrin_host::EditorWindow& window)
        : window(window), hwnd(static_cast<HWND>(window.nativeWindow())) {}

    void moveTo(int x, int y) override {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        moveOnScreen(p);
        waitUntil([&] {
            POINT now;
            return GetCursorPos(&now) && now.x == p.x && now.y == p.y;
        });
    }
    void press(Button button) override {
        setButton(button, true);
        waitUntil([&] { return (GetAsyncKeyState(virtualKey(button)) & 0x8000) != 0; });
    }
    void release(Button button) override {
        setButton(button, false);
        waitUntil([&] { return (GetAsyncKeyState(virtualKey(button)) & 0x8000) == 0; });
    }
    void sync() override {}
    void typeKey(Key key) override {
        const WORD code = key == Key::escape ? VK_ESCAPE : key == Key::down ? VK_DOWN : VK_RETURN;
        INPUT keys[2]{};
        for (INPUT& k : keys) {
            k.type = INPUT_KEYBOARD;
            k.ki.wVk = code;
        }
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, keys, sizeof(INPUT));
    }
    bool menusHoldTheThread() const override { return true; }

protected:
    virtual void moveOnScreen(POINT p) = 0;
    virtual void setButton(Button button, bool down) = 0;

private:
    static int virtualKey(Button button) {
        return button == Button::left ? VK_LBUTTON : VK_RBUTTON;
    }
    // Handles the window's messages until `done`: at most two minutes, which only a machine
    // far busier than any test run sees (starting the input program under Wine takes a while).
    template <typename Done> void waitUntil(Done done) {
        const ULONGLONG end = GetTickCount64() + 120000;
        while (!done() && GetTickCount64() < end)
            window.runFor(5);
    }

    tovrin_host::EditorWindow& window;
    HWND hwnd;
};

class XTestPointer final : public SystemPointer {
public:
    using SystemPointer::SystemPointer;

private:
    void moveOnScreen(POINT p) override {
        run("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y));
    }
    void setButton(Button button, bool down) override {
        run(std::string(down ? "mousedown " : "mouseup ") + xButton(button));
    }
    // One program sends all four events: starting a program under Wine on a busy machine can
    // take longer than the double-click time, so four programs would make two single clicks.
    void doubleClick(Button button) override {
        run(std::string("click --repeat 2 --delay 40 ") + xButton(button));
    }
    static const char* xButton(Button button) { return button == Button::left ? "1" : "3"; }
    // Wine starts a program of the host system by its path; it shares the display.
    static void run(const std::string& arguments) {
        std::string command = std::string(TOVRIN_XDOTOOL) + " " + arguments;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &process)) {
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
    }
};

class SendInputPointer final : public SystemPointer {
public:
    using SystemPointer::SystemPointer;

private:
    void moveOnScreen(POINT p) override {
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
    void setButton(Button button, bool down) override {
        INPUT input{};
        input.type = INPUT_MOUSE;
        if (button == Button::left)
            input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
        else
            input.mi.dwFlags = down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
        SendInput(1, &input, sizeof input);
    }
};

} // namespace

std::unique_ptr<UserPointer> UserPointer::create(tovrin_host::EditorWindow& window) {
    if (!IsWindow(static_cast<HWND>(window.nativeWindow())))
        return nullptr;
    if (underWine())
        return std::make_unique<XTestPointer>(window);
    return std::make_unique<SendInputPointer>(window);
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
