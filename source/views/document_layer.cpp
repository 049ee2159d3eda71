#include "views/document_layer.h"

#include <cmath>

#include "views/draw_svg.h"

namespace tovrin {

using namespace VSTGUI;

namespace {

// The angle of `t` when it is a turn about the origin and nothing else.
bool plainTurn(const CGraphicsTransform& t, double& radians) {
    if (t.dx != 0 || t.dy != 0 || t.m11 != t.m22 || t.m12 != -t.m21 ||
        std::fabs(t.m11 * t.m11 + t.m21 * t.m21 - 1) > 1e-9)
        return false;
    radians = std::atan2(t.m21, t.m11);
    return std::isfinite(radians);
}

// How far from the centre of `device` (the document's rectangle in device pixels) the
// document's shapes reach, strokes and edges included.
double reachFromCentre(const NSVGimage& document, const CRect& device, bool stretch) {
    const CGraphicsTransform toDevice =
        svgDrawingTransform(document, device, stretch, CGraphicsTransform());
    const CPoint centre = device.getCenter();
    const double unit = std::fmax(std::fabs(toDevice.m11), std::fabs(toDevice.m22));
    double reach = 0;
    for (const NSVGshape* shape = document.shapes; shape; shape = shape->next) {
        // Mitred joins may reach several stroke widths beyond the outline.
        const double margin = shape->stroke.type != NSVG_PAINT_NONE ? 4.0 * shape->strokeWidth : 0;
        for (int corner = 0; corner < 4; ++corner) {
            const CPoint p(shape->bounds[corner & 1 ? 2 : 0], shape->bounds[corner & 2 ? 3 : 1]);
            const CPoint q = toDevice.transform(p);
            reach = std::fmax(reach, std::hypot(q.x - centre.x, q.y - centre.y) + margin * unit);
        }
    }
    return reach + 2; // edge pixels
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
    const bool turning = radians != 0 || turnable;
    if (!picture || device != deviceRect || stretch != stretched || turning != turnable) {
        picture.reset();
        // A turned picture holds whatever can turn into the rectangle: the shapes out to the
        // circle they turn in, as far as that reaches the rectangle's corners.
        CRect area = device;
        if (turning) {
            const double corners = std::hypot(device.getWidth(), device.getHeight()) / 2;
            const double reach = std::fmin(corners, reachFromCentre(document, device, stretch));
            const CPoint centre = device.getCenter();
            area.unite(
                CRect(centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach));
        }
        const CPoint from(std::floor(area.left), std::floor(area.top));
        const double width = std::ceil(area.right) - from.x;
        const double height = std::ceil(area.bottom) - from.y;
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
