/*
 * Draws a multi-shape SVG document through a cached layer in device pixels, turned by the caller's
 * rotation when it is laid down. Each call checks the turn and the device mapping. It then
 * compares the device rectangle, the stretch and the need to turn with what the picture was drawn
 * for. Any change discards the picture and redraws it; otherwise only drawLayer runs.
 */
#include "views/document_layer.h"

#include <cmath>

#include "views/draw_svg.h"

namespace tovrin {

using namespace VSTGUI;

namespace {

// The angle of `t` when it is a turn about the origin and nothing else.
bool plainTurn(const CGraphicsTransform& t, double& radians) {
    // Accepts only a rotation matrix: no shift, equal diagonal entries, opposite off-diagonal
    // entries and unit length. A 2× scale fails the last test.
    if (t.dx != 0 || t.dy != 0 || t.m11 != t.m22 || t.m12 != -t.m21 ||
        std::fabs(t.m11 * t.m11 + t.m21 * t.m21 - 1) > 1e-9)
        return false;
    radians = std::atan2(t.m21, t.m11);
    return std::isfinite(radians);
}

} // namespace

bool DocumentLayer::draw(CDrawContext& context, const NSVGimage& document, const CRect& rect,
                         bool stretch, const CGraphicsTransform& transform) {
    double radians = 0;
    if (!document.shapes || !document.shapes->next || !plainTurn(transform, radians))
        return false;
    const CGraphicsTransform toDevice = context.getCurrentDeviceTransform();
    if (toDevice.m12 != 0 || toDevice.m21 != 0 || !(toDevice.m11 > 0) || !(toDevice.m22 > 0))
        return false;
    CRect device = toDevice.transform(rect);
    device.normalize();
    if (device.isEmpty() || !std::isfinite(device.left) || !std::isfinite(device.top) ||
        !std::isfinite(device.right) || !std::isfinite(device.bottom))
        return false;
    // Once a picture has room to turn it keeps it, so going back to angle 0 reuses the larger
    // picture instead of redrawing it.
    const bool turning = radians != 0 || turnable;
    if (!picture || device != deviceRect || stretch != stretched || turning != turnable) {
        picture.reset();
        // A turned picture holds whatever can turn into the rectangle: the shapes out to the
        // circle they turn in, as far as that reaches the rectangle's corners.
        CRect area = device;
        if (turning) {
            // Example: a 100×100 rectangle gives corners ≈ 70.7. Shapes reaching 90 are cut to
            // 70.7, so the area grows to about 141 pixels square.
            const double corners = std::hypot(device.getWidth(), device.getHeight()) / 2;
            const double reach = std::fmin(corners, svgReach(document, device, stretch));
            const CPoint centre = device.getCenter();
            area.unite(
                CRect(centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach));
        }
        // Whole pixels around the area: left 10.4 and right 60.2 give origin 10 and width 51.
        const CPoint from(std::floor(area.left), std::floor(area.top));
        const double width = std::ceil(area.right) - from.x;
        const double height = std::ceil(area.bottom) - from.y;
        // The clamp keeps the conversion to int32_t defined for huge sizes.
        if (!isValidOffscreenSize(static_cast<int32_t>(std::fmin(width, 1e9)),
                                  static_cast<int32_t>(std::fmin(height, 1e9))))
            return false;
        picture = context.createLayer(static_cast<int32_t>(width), static_cast<int32_t>(height));
        if (!picture)
            return false;
        CRect local = device;
        local.offset(-from.x, -from.y);
        drawSvg(picture->getDrawContext(), &document, local, stretch, nullptr);
        deviceRect = device;
        stretched = stretch;
        turnable = turning;
        origin = from;
    }
    return context.drawLayer(*picture, origin, radians, device.getCenter());
}

} // namespace tovrin
