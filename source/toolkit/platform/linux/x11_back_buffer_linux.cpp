/*
 * Allocates a window-sized ARGB32 Cairo image, either in a System V shared-memory segment attached
 * to the X server through MIT-SHM or in ordinary memory, and copies rectangles of it to windows. A
 * shared copy sends one ShmPutImage request naming the segment. copiesSent then queues a
 * GetInputFocus request, whose reply arrives only after the earlier requests; waitUntilRead
 * collects that reply before the pixels may change or the segment may go. An unshared copy sends
 * the pixels inside PutImage requests, split into bands of rows that fit the server's request
 * limit. The destructor waits for pending reads, detaches the segment on the server side, and then
 * unmaps it.
 */
#include "toolkit/platform/linux/x11_back_buffer_linux.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace VSTGUI {
namespace X11 {

std::unique_ptr<BackBuffer> BackBuffer::create(XcbConnection& connection, int width, int height,
                                               uint8_t depth, bool shareMemory) {
    std::unique_ptr<BackBuffer> buffer(new BackBuffer(connection, width, height, depth));
    // When sharing fails, the buffer falls back to ordinary memory without reporting it.
    if (shareMemory && buffer->attachSharedImage())
        return buffer;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    buffer->image = surface;
    return buffer;
}

bool BackBuffer::attachSharedImage() {
    xcb_connection_t* c = connection.get();
    if (connection.broken())
        return false;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_shm_id);
    if (!extension || !extension->present)
        return false;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    // The server is given only the full width and reads rows of exactly width times 4 bytes, so
    // padded Cairo rows cannot be shared.
    if (stride != width * 4)
        return false;
    const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0)
        return false;
    void* mapped = shmat(id, nullptr, 0);
    if (mapped == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    const xcb_shm_seg_t name = xcb_generate_id(c);
    // The checked request combined with xcb_request_check blocks until the server answers, so a
    // refused attach is known here.
    xcb_generic_error_t* error =
        xcb_request_check(c, xcb_shm_attach_checked(c, name, static_cast<uint32_t>(id), 1));
    // Both sides are attached now (or the server refused): the segment goes when both let go.
    shmctl(id, IPC_RMID, nullptr);
    if (error || connection.broken()) {
        std::free(error);
        shmdt(mapped);
        return false;
    }
    // Clears the image to transparent, as create promises.
    std::memset(mapped, 0, bytes);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(mapped), CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        // The server has already attached the segment, so it must detach before the mapping goes.
        xcb_shm_detach(c, name);
        shmdt(mapped);
        return false;
    }
    image = surface;
    segment = name;
    memory = mapped;
    return true;
}

BackBuffer::~BackBuffer() {
    if (image)
        cairo_surface_destroy(image);
    if (segment) {
        if (!connection.broken()) {
            // The server may still be reading a copy, so its reads must finish before the detach
            // and unmap.
            waitUntilRead();
            xcb_shm_detach(connection.get(), segment);
            xcb_flush(connection.get());
        }
        shmdt(memory);
    }
}

void BackBuffer::waitUntilRead() {
    if (!copied)
        return;
    // Blocks until the reply arrives; the reply itself carries nothing needed and is freed.
    std::free(xcb_get_input_focus_reply(connection.get(), *copied, nullptr));
    copied.reset();
}

void BackBuffer::copiesSent() {
    if (!segment || connection.broken())
        return;
    // The server answers requests in order: this one's reply comes after the copies were read.
    if (copied)
        xcb_discard_reply(connection.get(), copied->sequence);
    copied = xcb_get_input_focus(connection.get());
}

void BackBuffer::copyToWindow(xcb_window_t window, xcb_gcontext_t gc, const CRect& rect) {
    xcb_connection_t* c = connection.get();
    const int x = static_cast<int>(rect.left);
    const int y = static_cast<int>(rect.top);
    const int w = static_cast<int>(rect.getWidth());
    const int h = static_cast<int>(rect.getHeight());
    if (w <= 0 || h <= 0)
        return;
    if (segment) {
        // The source is the whole buffer, and the source and destination offsets are both (x, y),
        // so the rectangle lands in the same place.
        xcb_shm_put_image(c, window, gc, static_cast<uint16_t>(width),
                          static_cast<uint16_t>(height), static_cast<uint16_t>(x),
                          static_cast<uint16_t>(y), static_cast<uint16_t>(w),
                          static_cast<uint16_t>(h), static_cast<int16_t>(x),
                          static_cast<int16_t>(y), depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment, 0);
        return;
    }
    const int stride = cairo_image_surface_get_stride(image);
    const uint8_t* pixels = cairo_image_surface_get_data(image);
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    constexpr size_t kRequestHeader = 32;
    const size_t maxBytes = connection.maxRequestBytes();
    // For example, a 65536-byte limit and a 100-pixel rect give 400-byte rows and (65536 - 32) /
    // 400 = 163 rows per band. The result is at least one row, even when one row exceeds the
    // limit.
    const int rowsPerBand = static_cast<int>(std::max<size_t>(
        1, maxBytes > kRequestHeader ? (maxBytes - kRequestHeader) / rowBytes : 1));
    for (int top = y; top < y + h; top += rowsPerBand) {
        const int rows = std::min(rowsPerBand, y + h - top);
        // Points at the first pixel of the band in the image.
        const uint8_t* data =
            pixels + static_cast<size_t>(top) * stride + static_cast<size_t>(x) * 4;
        // Rows are repacked into the reused band whenever they are not contiguous, that is, when
        // the rect is narrower than the buffer or the rows are padded.
        if (w != width || static_cast<size_t>(stride) != rowBytes) {
            band.resize(rowBytes * rows);
            for (int row = 0; row < rows; ++row)
                std::memcpy(band.data() + rowBytes * row, data + static_cast<size_t>(stride) * row,
                            rowBytes);
            data = band.data();
        }
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, static_cast<uint16_t>(w),
                      static_cast<uint16_t>(rows), static_cast<int16_t>(x),
                      static_cast<int16_t>(top), 0, depth, static_cast<uint32_t>(rowBytes * rows),
                      data);
    }
}

} // namespace X11
} // namespace VSTGUI
