// A draw context that draws nothing and records what reaches the backend: each path fill or
// stroke with the colour, line width and device transform in force, and each gradient fill with
// its stops and geometry. Device pixels equal context units (scale 1).
#pragma once

#include <vector>

#include "toolkit/cdrawcontext.h"
#include "toolkit/sharedpointer.h"

namespace views_test {

using namespace VSTGUI;

class RecordingContext : public CDrawContext {
public:
    struct Call {
        enum Kind { kFill, kFillEvenOdd, kStroke, kLinearGradient, kRadialGradient } kind;
        CGraphicsPath::Elements elements;
        CGraphicsTransform toDevice;
        CColor color;     // fill colour for fills, frame colour for strokes
        CCoord lineWidth; // strokes only
        GradientColorStopMap stops;
        GradientGeometry geometry{};
    };

    explicit RecordingContext(const CRect& surface = CRect(0, 0, 1000, 1000))
        : CDrawContext(surface, 1.0) {}

    // Refuses to make paths, like a context without a device.
    bool refusePaths = false;
    std::vector<Call> calls;

    CGraphicsPath* createGraphicsPath() override {
        return refusePaths ? nullptr : CDrawContext::createGraphicsPath();
    }

protected:
    void platformDrawPath(const CGraphicsPath& path, PathDrawMode mode,
                          const CGraphicsTransform& toDevice) override {
        Call call{};
        call.kind = mode == kPathStroked         ? Call::kStroke
                    : mode == kPathFilledEvenOdd ? Call::kFillEvenOdd
                                                 : Call::kFill;
        call.elements = path.getElements();
        call.toDevice = toDevice;
        call.color = mode == kPathStroked ? getFrameColor() : getFillColor();
        call.lineWidth = mode == kPathStroked ? getLineWidth() : 0;
        calls.push_back(call);
    }
    void platformFillGradient(const CGraphicsPath& path, const CGradient& gradient,
                              const GradientGeometry& geometry, bool evenOdd,
                              const CGraphicsTransform& toDevice) override {
        Call call{};
        call.kind = geometry.radial ? Call::kRadialGradient : Call::kLinearGradient;
        if (evenOdd)
            call.kind = Call::kFillEvenOdd;
        call.elements = path.getElements();
        call.toDevice = toDevice;
        call.stops = gradient.getColorStops();
        call.geometry = geometry;
        calls.push_back(call);
    }
    void platformClearRect(const CRect&) override {}
};

} // namespace views_test
