// The X11 back buffer on a private Xvfb display: what is drawn in it reaches the window, from
// shared memory (the server offers MIT-SHM) and through the socket alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "host_window.h"
#include "toolkit/platform/linux/x11_back_buffer_linux.h"
#include "xvfb_server.h"

namespace {

using namespace VSTGUI;
using tovrin::test::HostWindow;
using tovrin::test::XvfbServer;

// Returns once the server has carried out every request sent on `c` so far: the host's own
// connection reads the window only after that, since the server interleaves clients freely.
void roundTrip(xcb_connection_t* c) {
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

uint32_t pattern(int x, int y) {
    return uint32_t(x * 3 & 0xff) << 16 | uint32_t(y * 5 & 0xff) << 8 | uint32_t((x ^ y) & 0xff);
}

TEST(X11BackBuffer, CopiesReachTheWindowFromSharedMemoryAndThroughTheSocket) {
    ASSERT_NE(nullptr, XvfbServer::shared());
    HostWindow host;
    ASSERT_TRUE(host.ok());
    std::unique_ptr<X11::XcbConnection> connection = X11::XcbConnection::open();
    ASSERT_NE(nullptr, connection);
    xcb_connection_t* c = connection->get();
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, host.id(), 0, nullptr);
    for (bool share : {true, false}) {
        SCOPED_TRACE(share ? "shared memory" : "socket");
        const int width = 64, height = 48;
        auto buffer = X11::BackBuffer::create(*connection, width, height, 24, share);
        ASSERT_NE(nullptr, buffer);
        EXPECT_EQ(share, buffer->shared());
        cairo_surface_t* surface = buffer->surface();
        const auto fill = [&](int shift) {
            buffer->waitUntilRead();
            cairo_surface_flush(surface);
            auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
            const int stride = cairo_image_surface_get_stride(surface) / 4;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    pixels[y * stride + x] = 0xff000000u | pattern(x + shift, y);
            cairo_surface_mark_dirty(surface);
        };
        fill(0);
        // Two rectangles, sent as one series; then the buffer changes at once.
        buffer->copyToWindow(host.id(), gc, CRect(8, 4, 40, 30));
        buffer->copyToWindow(host.id(), gc, CRect(50, 40, 64, 48));
        buffer->copiesSent();
        xcb_flush(c);
        fill(7);
        roundTrip(c);
        for (auto [x, y] : {std::pair{8, 4}, {39, 29}, {20, 17}, {50, 40}, {63, 47}})
            EXPECT_EQ(pattern(x, y), host.pixel(host.id(), x, y)) << x << ", " << y;
        // The next series shows the buffer as it is now.
        buffer->copyToWindow(host.id(), gc, CRect(0, 0, width, height));
        buffer->copiesSent();
        buffer->waitUntilRead();
        roundTrip(c);
        EXPECT_EQ(pattern(10 + 7, 10), host.pixel(host.id(), 10, 10));
        buffer.reset();
        EXPECT_FALSE(connection->broken());
    }
    xcb_free_gc(c, gc);
}

} // namespace
