// PNG decoding through WIC; Wine told by its ntdll export.
#include <windows.h>

#include <wincodec.h>

#include "test_platform.h"

namespace drawtest {
namespace {

template <typename T> void release(T* object) {
    if (object)
        object->Release();
}

} // namespace

bool readPNG(const std::string& path, Image& image) {
    // COM is set up per call. CoUninitialize runs only when this call's CoInitializeEx succeeded,
    // which keeps the two balanced.
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    // A Unix path (the build tree seen from Wine) lives on drive Z:.
    const std::string native = !path.empty() && path[0] == '/' ? "Z:" + path : path;
    std::wstring wide(native.begin(), native.end());
    IWICImagingFactory* wic = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICBitmapSource* converted = nullptr;
    UINT width = 0, height = 0;
    // The && chain stops at the first failing step. Pointers after it stay null, and release()
    // skips null, so the cleanup below holds on every path.
    bool ok = SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_IWICImagingFactory, reinterpret_cast<void**>(&wic))) &&
              SUCCEEDED(wic->CreateDecoderFromFilename(wide.c_str(), nullptr, GENERIC_READ,
                                                       WICDecodeMetadataCacheOnDemand, &decoder)) &&
              SUCCEEDED(decoder->GetFrame(0, &frame)) &&
              SUCCEEDED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame, &converted)) &&
              SUCCEEDED(converted->GetSize(&width, &height));
    if (ok) {
        image.width = static_cast<int>(width);
        image.height = static_cast<int>(height);
        image.rgba.assign(std::size_t(width) * height * 4, 0);
        // Rows are copied tightly packed at width × 4 bytes, which is the layout of the Image
        // struct.
        ok = SUCCEEDED(converted->CopyPixels(
            nullptr, width * 4, static_cast<UINT>(image.rgba.size()), image.rgba.data()));
        for (std::size_t i = 0; i < image.rgba.size(); i += 4)
            std::swap(image.rgba[i], image.rgba[i + 2]); // BGRA → RGBA
    }
    // The objects are released in the reverse order of their creation.
    release(converted);
    release(frame);
    release(decoder);
    release(wic);
    if (com)
        CoUninitialize();
    return ok;
}

bool runningUnderWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    // Only Wine's ntdll exports wine_get_version, so finding that export identifies Wine.
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

} // namespace drawtest
