// The editor's window on Windows: a top-level window the view is embedded in ("HWND"), its
// message loop, and the window's pixels read from the screen and written with WIC.
#include "hosting/editor_window.h"

#include <wincodec.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace tovrin_host {

using namespace Steinberg;

namespace {

using Clock = std::chrono::steady_clock;

// The window's own colour, which shows wherever the editor has not painted yet.
constexpr COLORREF unpaintedBrushColour = RGB(255, 0, 255);
// Shared by CreateWindowExW and outerRect, so the outer size computed for a client size matches
// the window actually made. WS_CLIPCHILDREN keeps this window's background painting off the
// editor's child window.
constexpr DWORD windowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// Registered once per process; later windows reuse the class.
constexpr wchar_t className[] = L"tovrin-host editor";

// Hosts the view in a top-level Win32 window; the window procedure finds this object through the
// window's user data and turns close and size messages into closed and userResize.
class Win32EditorWindow final : public EditorWindowBase, public IPlugFrame {
public:
    explicit Win32EditorWindow(IPlugView* view) : EditorWindowBase(view) {}

    // The user data is cleared before DestroyWindow, so the messages that destruction sends find
    // no object and go straight to the default procedure.
    ~Win32EditorWindow() override {
        if (attached)
            view->removed();
        view->setFrame(nullptr);
        if (hwnd) {
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            DestroyWindow(hwnd);
        }
    }

    // On any failure it returns false with error set and leaves the destructor to destroy whatever
    // it made.
    bool create(double scale, std::string& error) {
        if (!joinView(this, scale, error))
            return false;
        HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.hbrBackground = CreateSolidBrush(unpaintedBrushColour);
        windowClass.lpszClassName = className;
        RegisterClassExW(&windowClass); // fails harmlessly when registered already
        RECT outer = outerRect(currentWidth, currentHeight);
        // this travels as the creation parameter; windowProc stores it at WM_NCCREATE, so messages
        // sent during creation already reach the object.
        hwnd = CreateWindowExW(0, className, L"tovrin-host", windowStyle, 0, 0,
                               outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                               instance, this);
        if (!hwnd) {
            error = "cannot create a window";
            return false;
        }
        // Shown and painted before attaching, so the editor embeds into a visible window.
        ShowWindow(hwnd, SW_SHOWNORMAL);
        UpdateWindow(hwnd);
        if (view->isPlatformTypeSupported(kPlatformTypeHWND) != kResultTrue) {
            error = "the editor does not support Windows windows";
            return false;
        }
        // On Windows the native handle is passed directly as the parent pointer.
        if (view->attached(hwnd, kPlatformTypeHWND) != kResultOk) {
            error = "the editor could not open in the window";
            return false;
        }
        attached = true;
        return true;
    }

    // --- EditorWindow ---

    void* nativeWindow() const override { return hwnd; }

    bool savePicture(const std::string& path, int timeoutMs, std::string& error) override {
        std::vector<uint32_t> pixels;
        if (!picture(pixels, timeoutMs, error))
            return false;
        if (!writePng(path, pixels)) {
            error = "cannot write " + path;
            return false;
        }
        return true;
    }

    // --- IPlugFrame ---

    tresult PLUGIN_API resizeView(IPlugView* asking, ViewRect* newSize) override {
        return resizeForView(asking, newSize);
    }

    // Owned by the tool: the plug-in's references keep nothing alive.
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override {
        // Only IPlugFrame and FUnknown are offered; every other request gets kNoInterface with obj
        // set to null.
        if (FUnknownPrivate::iidEqual(iid, IPlugFrame::iid) ||
            FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
            *obj = static_cast<IPlugFrame*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    // Grows a client rectangle by the frame and caption of windowStyle without a menu. The result
    // usually has negative left and top, so callers take right - left and bottom - top as the
    // outer size.
    static RECT outerRect(int width, int height) {
        RECT r{0, 0, width, height};
        AdjustWindowRectEx(&r, windowStyle, FALSE, 0);
        return r;
    }

    // Static because Win32 calls a plain function; messages that arrive before WM_NCCREATE find no
    // object and go to the default procedure.
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<Win32EditorWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self) {
            if (message == WM_CLOSE) {
                self->closed = true;
                // Returning without DefWindowProcW keeps the window alive; the owner sees closed
                // and decides when to destroy it.
                return 0;
            }
            // Size messages count as user resizes only once the view is attached and not while
            // configure's own SetWindowPos runs, so the tool's resizes are not fed back as the
            // user's.
            if (message == WM_SIZE && self->attached && !self->configuring) {
                const int width = LOWORD(lParam);
                const int height = HIWORD(lParam);
                // A minimised window reports a zero size, which is ignored.
                if (width > 0 && height > 0 &&
                    (width != self->currentWidth || height != self->currentHeight))
                    self->userResize(width, height);
            }
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    void configure(int width, int height) override {
        if (width == currentWidth && height == currentHeight)
            return;
        currentWidth = width;
        currentHeight = height;
        const RECT outer = outerRect(width, height);
        // SetWindowPos sends WM_SIZE synchronously, so the flag must be set before it and cleared
        // after it.
        configuring = true;
        SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        configuring = false;
    }

    void pump(int waitMs) override {
        // Waits until any message is queued or waitMs passes, a negative wait becoming 0; then all
        // queued messages are drained, including those meant for the editor's own windows on this
        // thread.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::max(0, waitMs)),
                                  QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    // The client area's pixels as the window shows them, 0x00RRGGBB, rows top to bottom. False
    // when part of it lies beyond the screen: the system keeps no pixels there, and reading
    // them gives black instead of a failure.
    bool capture(std::vector<uint32_t>& pixels) override {
        if (!onScreen())
            return false;
        // A 32-bit top-down DIB section gives pixels in row order with memory laid out B, G, R, X,
        // which reads as 0x00RRGGBB once the top byte is cleared.
        HDC window = GetDC(hwnd);
        HDC memory = CreateCompatibleDC(window);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = currentWidth;
        info.bmiHeader.biHeight = -currentHeight; // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bool ok = false;
        if (bitmap) {
            HGDIOBJ old = SelectObject(memory, bitmap);
            // Copies from the window's device context, so it gets what the screen shows there,
            // including any overlapping windows.
            ok = BitBlt(memory, 0, 0, currentWidth, currentHeight, window, 0, 0, SRCCOPY) != 0;
            // GDI may batch drawing, so it is flushed before bits is read directly.
            GdiFlush();
            if (ok) {
                const auto* data = static_cast<const uint32_t*>(bits);
                pixels.assign(data, data + static_cast<size_t>(currentWidth) * currentHeight);
                for (uint32_t& p : pixels)
                    p &= 0xffffff;
            }
            // The original bitmap is selected back before the DIB is deleted, since a bitmap still
            // selected into a context cannot be deleted.
            SelectObject(memory, old);
            DeleteObject(bitmap);
        }
        DeleteDC(memory);
        ReleaseDC(hwnd, window);
        return ok;
    }

    // Compares the client area's corners in screen coordinates against the virtual screen, the
    // rectangle spanning all monitors. Example: left -1920 and width 3840 allow x from -1920 to
    // 1920.
    bool onScreen() const {
        POINT topLeft{0, 0};
        POINT bottomRight{currentWidth, currentHeight};
        ClientToScreen(hwnd, &topLeft);
        ClientToScreen(hwnd, &bottomRight);
        const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
        const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
        return topLeft.x >= left && topLeft.y >= top &&
               bottomRight.x <= left + GetSystemMetrics(SM_CXVIRTUALSCREEN) &&
               bottomRight.y <= top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    }

    bool writePng(const std::string& path, std::vector<uint32_t>& pixels) {
        // CoUninitialize is called only when this call's initialisation succeeded, S_FALSE
        // included, so each successful call is balanced; a thread already in another mode still
        // proceeds.
        const bool comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        bool ok = false;
        IWICImagingFactory* factory = nullptr;
        IWICStream* stream = nullptr;
        IWICBitmapEncoder* encoder = nullptr;
        IWICBitmapFrameEncode* frame = nullptr;
        // A UTF-8 string never needs more UTF-16 units than it has bytes, so path.size() + 1 holds
        // the path and its NUL. The returned count includes the NUL, hence units - 1; a failed
        // conversion gives an empty path, which makes InitializeFromFilename fail.
        std::wstring widePath(path.size() + 1, L'\0');
        const int units = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, widePath.data(),
                                              static_cast<int>(widePath.size()));
        widePath.resize(units > 0 ? static_cast<size_t>(units - 1) : 0);
        WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
        // Each step runs only if the one before succeeded, so ok is true only when the whole file
        // was committed.
        if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_IWICImagingFactory,
                                       reinterpret_cast<void**>(&factory))) &&
            SUCCEEDED(factory->CreateStream(&stream)) &&
            SUCCEEDED(stream->InitializeFromFilename(widePath.c_str(), GENERIC_WRITE)) &&
            SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
            SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
            SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) &&
            SUCCEEDED(frame->Initialize(nullptr)) &&
            SUCCEEDED(frame->SetSize(static_cast<UINT>(currentWidth),
                                     static_cast<UINT>(currentHeight))) &&
            SUCCEEDED(frame->SetPixelFormat(&format)) && format == GUID_WICPixelFormat32bppBGR &&
            SUCCEEDED(frame->WritePixels(
                static_cast<UINT>(currentHeight), static_cast<UINT>(currentWidth) * 4,
                static_cast<UINT>(pixels.size() * 4), reinterpret_cast<BYTE*>(pixels.data()))) &&
            SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit()))
            ok = true;
        // Released in reverse order of creation; objects never created are still null and skipped.
        for (IUnknown* object : {static_cast<IUnknown*>(frame), static_cast<IUnknown*>(encoder),
                                 static_cast<IUnknown*>(stream), static_cast<IUnknown*>(factory)})
            if (object)
                object->Release();
        if (comStarted)
            CoUninitialize();
        return ok;
    }

    HWND hwnd = nullptr;
    bool attached = false;
    // True only while configure's SetWindowPos runs; windowProc reads it to skip the tool's own
    // WM_SIZE.
    bool configuring = false;
};

} // namespace

std::unique_ptr<EditorWindow> EditorWindow::open(IPlugView* view, double scale,
                                                 const std::string& /*display*/,
                                                 std::string& error) {
    auto window = std::make_unique<Win32EditorWindow>(view);
    if (!window->create(scale, error))
        return nullptr;
    return window;
}

} // namespace tovrin_host
