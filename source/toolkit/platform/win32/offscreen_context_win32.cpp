// The offscreen context on Windows: a WIC bitmap (premultiplied BGRA) under a Direct2D render
// target; PNG files through WIC's encoder.
#include <windows.h>

#include <d2d1.h>
#include <wincodec.h>

#include <algorithm>
#include <cmath>

#include "toolkit/platform/offscreen_context.h"
#include "toolkit/platform/win32/d2d_draw_context_win32.h"
#include "toolkit/sharedpointer.h"

namespace VSTGUI {
namespace {

// Holds a COM reference and releases it.
template <typename T> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() {
        if (object)
            object->Release();
    }
    // Hands the address of the held pointer to a creating call; an object already held would be
    // overwritten without a Release, so each ComPtr here is filled once.
    T** put() { return &object; }
    T* get() const { return object; }
    T* operator->() const { return object; }
    explicit operator bool() const { return object != nullptr; }

private:
    T* object = nullptr;
};

// Two passes of MultiByteToWideChar: the first, with no buffer, returns the UTF-16 length, and the
// second fills a string of exactly that length, so no terminator is counted in its size.
std::wstring widen(const std::string& text) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

// COM for the calling thread while it lives. A thread that chose another apartment mode
// already can use COM too, but that initialisation is not ours to undo.
class ComScope {
public:
    // SUCCEEDED covers both S_OK and S_FALSE, and each of those needs one CoUninitialize; a thread
    // already in another apartment mode gets a failure here and is left as it is.
    ComScope() : initialized(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        if (initialized)
            CoUninitialize();
    }

private:
    bool initialized;
};

// Every COM pointer stays null until create() has run, so create() must succeed before any other
// member is used; createOffscreenContext keeps this order.
class WicOffscreenContext final : public OffscreenContext {
public:
    WicOffscreenContext(int32_t width, int32_t height) : OffscreenContext(width, height) {}

    // Steps: WIC factory, a width × height premultiplied BGRA bitmap, a Direct2D factory, then a
    // render target on that bitmap at 96 DPI so one target unit is one pixel. The context spans
    // pixels divided by scale: 200 × 100 pixels at scale 2 give a 100 × 50 context.
    bool create(double scale) {
        if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IWICImagingFactory, reinterpret_cast<void**>(wic.put()))))
            return false;
        if (FAILED(wic->CreateBitmap(static_cast<UINT>(getWidth()), static_cast<UINT>(getHeight()),
                                     GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad,
                                     bitmap.put())))
            return false;
        if (FAILED(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, factory.put())))
            return false;
        const D2D1_RENDER_TARGET_PROPERTIES properties = D2D1::RenderTargetProperties(
            D2D1_RENDER_TARGET_TYPE_DEFAULT,
            D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), 96.f,
            96.f);
        if (FAILED(
                factory->CreateWicBitmapRenderTarget(bitmap.get(), properties, renderTarget.put())))
            return false;
        context = owned(new D2DDrawContext(
            renderTarget.get(), CRect(0, 0, getWidth() / scale, getHeight() / scale), scale));
        // A first bracket clears the new bitmap to transparent black, and its EndDraw result
        // decides whether creation counts as a success.
        context->beginDraw();
        renderTarget->Clear(D2D1::ColorF(0, 0, 0, 0));
        context->endDraw();
        return SUCCEEDED(context->getLastEndDrawResult());
    }

    CDrawContext* getDrawContext() override { return context.get(); }

    std::vector<uint8_t> readPixels() override {
        // Closes any bracket still open, so that everything drawn so far is in the bitmap before
        // it is copied.
        context->endDraw();
        // Rows are packed tightly, four bytes per pixel, with no padding.
        const UINT stride = static_cast<UINT>(getWidth()) * 4;
        std::vector<uint8_t> pixels(std::size_t(stride) * getHeight());
        if (FAILED(bitmap->CopyPixels(nullptr, stride, static_cast<UINT>(pixels.size()),
                                      pixels.data())))
            return {};
        // Premultiplied BGRA → straight RGBA.
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            // Un-premultiplies each channel with rounding, (c·255 + a/2) / a clamped to 255: a =
            // 128, c = 64 gives (16320 + 64) / 128 = 128. A fully transparent pixel gets zero
            // colour.
            const uint32_t a = pixels[i + 3];
            const uint32_t b = pixels[i], g = pixels[i + 1], r = pixels[i + 2];
            const auto straight = [a](uint32_t c) {
                return a == 0
                           ? uint8_t(0)
                           : static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
            };
            // Red is written to byte 0 and blue to byte 2, so the same pass also turns BGRA order
            // into RGBA.
            pixels[i] = straight(r);
            pixels[i + 1] = straight(g);
            pixels[i + 2] = straight(b);
        }
        return pixels;
    }

    // Writes straight, not premultiplied, pixels: readPixels un-premultiplies them, and the swap
    // below only restores BGRA byte order for the encoder.
    bool savePNG(const std::string& path) override {
        std::vector<uint8_t> pixels = readPixels();
        if (pixels.empty())
            return false;
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            std::swap(pixels[i], pixels[i + 2]); // RGBA → BGRA
        ComPtr<IWICStream> stream;
        ComPtr<IWICBitmapEncoder> encoder;
        ComPtr<IWICBitmapFrameEncode> frame;
        // SetPixelFormat may replace this with the nearest format the encoder supports; the
        // IsEqualGUID test then refuses to write, since the buffer is laid out as 32-bit BGRA.
        WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
        const std::wstring widePath = widen(path);
        const UINT stride = static_cast<UINT>(getWidth()) * 4;
        // The && chain stops at the first failing step and returns false; the ComPtrs release
        // whatever was made, and a partly written file may remain.
        return SUCCEEDED(wic->CreateStream(stream.put())) &&
               SUCCEEDED(stream->InitializeFromFilename(widePath.c_str(), GENERIC_WRITE)) &&
               SUCCEEDED(wic->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put())) &&
               SUCCEEDED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) &&
               SUCCEEDED(encoder->CreateNewFrame(frame.put(), nullptr)) &&
               SUCCEEDED(frame->Initialize(nullptr)) &&
               SUCCEEDED(
                   frame->SetSize(static_cast<UINT>(getWidth()), static_cast<UINT>(getHeight()))) &&
               SUCCEEDED(frame->SetPixelFormat(&format)) &&
               IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA) &&
               SUCCEEDED(frame->WritePixels(static_cast<UINT>(getHeight()), stride,
                                            static_cast<UINT>(pixels.size()), pixels.data())) &&
               SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
    }

private:
    // Declared first: released last.
    ComScope com;
    // Members are destroyed in reverse order: the draw context goes before the render target it
    // draws on, and every COM object before com uninitialises.
    ComPtr<IWICImagingFactory> wic;
    ComPtr<IWICBitmap> bitmap;
    ComPtr<ID2D1Factory> factory;
    ComPtr<ID2D1RenderTarget> renderTarget;
    SharedPointer<D2DDrawContext> context;
};

} // namespace

// Refuses a size isValidOffscreenSize rejects and a scale that is zero, negative, infinite or NaN;
// any failing step of create() also yields null.
std::unique_ptr<OffscreenContext> createOffscreenContext(int32_t width, int32_t height,
                                                         double scaleFactor) {
    if (!isValidOffscreenSize(width, height) || !std::isfinite(scaleFactor) || scaleFactor <= 0)
        return nullptr;
    auto offscreen = std::make_unique<WicOffscreenContext>(width, height);
    if (!offscreen->create(scaleFactor))
        return nullptr;
    return offscreen;
}

} // namespace VSTGUI
