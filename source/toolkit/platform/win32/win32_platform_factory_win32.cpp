// The Windows platform: child windows of the host's window and message-queue timers.
#include <windows.h>

#include <cwchar>

#include "toolkit/platform/nativeplatform.h"
#include "toolkit/platform/win32/win32_frame_win32.h"
#include "toolkit/platform/win32/win32_timer_win32.h"

namespace VSTGUI {
namespace {

// Registers one window class for the frame windows when built and unregisters it when destroyed;
// every frame it creates uses that class, and timers do not depend on it.
class Win32Platform final : public IPlatformFactory {
public:
    explicit Win32Platform(HINSTANCE instance) : instance(instance) {
        // A class name of its own: several plug-in libraries, and successive factories of
        // one library, may live in one process.
        static unsigned generation = 0;
        // The address and a process-wide counter make the name unique, so a factory built at the
        // address of a freed one still differs by its counter. swprintf cuts the name to fit the
        // 64-character buffer.
        swprintf(className, sizeof className / sizeof *className, L"TovrinFrame%p.%u",
                 static_cast<void*>(this), ++generation);
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        // Without this class style the window gets no double-click messages, which the frame turns
        // into two-click presses.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &Win32::Frame::windowProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.lpszClassName = className;
        // Zero on failure. createFrame then returns null for every request, and the destructor
        // skips unregistering.
        windowClass = RegisterClassExW(&wc);
    }
    ~Win32Platform() override {
        if (windowClass)
            UnregisterClassW(className, instance);
    }

    uint64_t getTicks() const override { return GetTickCount64(); }

    // Accepts HWND parents (kHWND or the default type).
    std::unique_ptr<IPlatformFrame> createFrame(IPlatformFrameCallback* callback, const CRect& size,
                                                void* parent, PlatformType type,
                                                IPlatformFrameConfig* /*config*/) override {
        if (!windowClass || (type != PlatformType::kHWND && type != PlatformType::kDefaultNative))
            return nullptr;
        return Win32::Frame::create(callback, size, static_cast<HWND>(parent), instance,
                                    windowClass);
    }

    std::unique_ptr<IPlatformTimer> createTimer(IPlatformTimerCallback* callback) override {
        if (!callback)
            return nullptr;
        return std::make_unique<Win32::Timer>(callback);
    }

private:
    HINSTANCE instance;
    wchar_t className[64] = {};
    ATOM windowClass = 0;
};

} // namespace

// A null handle falls back to the process's executable module, which then owns the window class.
std::unique_ptr<IPlatformFactory> createNativePlatformFactory(void* moduleHandle) {
    HINSTANCE instance = static_cast<HINSTANCE>(moduleHandle);
    if (!instance)
        instance = GetModuleHandleW(nullptr);
    return std::make_unique<Win32Platform>(instance);
}

} // namespace VSTGUI
