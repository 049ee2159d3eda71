/*
 * Draws paths, gradient fills, clears and text onto a Direct2D render target that the context
 * holds a reference to, together with the target's factory. Each drawing call wraps its work in
 * begin() and end(), which open the target's drawing once and push the device clip with an
 * identity transform, then pop that clip. The target's EndDraw runs only in endDraw, which the
 * destructor calls. Paths become path geometries in createGeometry, with curves flattened into
 * chords, and every COM object a call creates is released before that call returns.
 */
#include "toolkit/platform/win32/d2d_draw_context_win32.h"

#include "toolkit/platform/win32/text_engine_win32.h"

#include <cmath>
#include <vector>

namespace VSTGUI {
namespace {

// Releases once and nulls the pointer, so a second call, or a call on a pointer a failed creation
// left null, does nothing.
template <typename T> void release(T*& object) {
    if (object) {
        object->Release();
        object = nullptr;
    }
}

D2D1_POINT_2F toD2D(const CPoint& p) {
    return D2D1::Point2F(static_cast<FLOAT>(p.x), static_cast<FLOAT>(p.y));
}

// Direct2D applies the matrix to row vectors (x' = x · _11 + y · _21 + _31), so m12 goes to _21
// and m21 to _12.
D2D1_MATRIX_3X2_F toD2D(const CGraphicsTransform& t) {
    return D2D1::Matrix3x2F(static_cast<FLOAT>(t.m11), static_cast<FLOAT>(t.m21),
                            static_cast<FLOAT>(t.m12), static_cast<FLOAT>(t.m22),
                            static_cast<FLOAT>(t.dx), static_cast<FLOAT>(t.dy));
}

D2D1_COLOR_F toD2D(const CColor& c) {
    return D2D1::ColorF(c.normRed<FLOAT>(), c.normGreen<FLOAT>(), c.normBlue<FLOAT>(),
                        c.normAlpha<FLOAT>());
}

D2D1_CAP_STYLE toD2D(CLineStyle::LineCap cap) {
    switch (cap) {
    case CLineStyle::kLineCapRound:
        return D2D1_CAP_STYLE_ROUND;
    case CLineStyle::kLineCapSquare:
        return D2D1_CAP_STYLE_SQUARE;
    // Caps other than round and square draw flat.
    default:
        return D2D1_CAP_STYLE_FLAT;
    }
}

D2D1_LINE_JOIN toD2D(CLineStyle::LineJoin join) {
    switch (join) {
    case CLineStyle::kLineJoinRound:
        return D2D1_LINE_JOIN_ROUND;
    case CLineStyle::kLineJoinBevel:
        return D2D1_LINE_JOIN_BEVEL;
    // Other joins become miter-or-bevel, which turns miters longer than kMiterLimit into bevels.
    default:
        return D2D1_LINE_JOIN_MITER_OR_BEVEL;
    }
}

// Miters longer than this many half line widths become bevels.
constexpr FLOAT kMiterLimit = 10.f;

// How far (device pixels) the chords that stand for a curve may be from it. Curves reach
// Direct2D as chords: some implementations draw each cubic as one quadratic, and split curves
// whose hulls overlap one pair at a time, which takes minutes for detailed artwork; chords this
// close draw the same picture everywhere.
constexpr double kChordTolerance = 0.1;

} // namespace

// The context takes its own reference to the target and, through GetFactory, one to the factory;
// both are dropped in the destructor. With a null target the factory stays null and every platform
// method returns at once.
D2DDrawContext::D2DDrawContext(ID2D1RenderTarget* target, const CRect& size, double scaleFactor)
    : CDrawContext(size, scaleFactor), target(target) {
    if (target) {
        target->AddRef();
        target->GetFactory(&factory);
    }
}

D2DDrawContext::~D2DDrawContext() {
    // Drawing is closed before the target's reference is dropped.
    endDraw();
    release(factory);
    release(target);
}

// The drawing flag keeps BeginDraw from being called twice before EndDraw.
void D2DDrawContext::beginDraw() {
    if (drawing || !target)
        return;
    target->BeginDraw();
    target->SetTransform(D2D1::Matrix3x2F::Identity());
    drawing = true;
}

void D2DDrawContext::endDraw() {
    if (!drawing)
        return;
    // The flag is cleared first, and the HRESULT of EndDraw is kept in lastEndDrawResult.
    drawing = false;
    lastEndDrawResult = target->EndDraw();
}

// Must be paired with end(), which pops the clip pushed here. The clip is the device clip
// rectangle, aliased so that it cuts along whole pixels.
void D2DDrawContext::begin() {
    beginDraw();
    target->SetTransform(D2D1::Matrix3x2F::Identity());
    target->SetAntialiasMode(getDrawMode().antiAliasing() ? D2D1_ANTIALIAS_MODE_PER_PRIMITIVE
                                                          : D2D1_ANTIALIAS_MODE_ALIASED);
    const CRect clip = getDeviceClipRect();
    target->PushAxisAlignedClip(
        D2D1::RectF(static_cast<FLOAT>(clip.left), static_cast<FLOAT>(clip.top),
                    static_cast<FLOAT>(clip.right), static_cast<FLOAT>(clip.bottom)),
        D2D1_ANTIALIAS_MODE_ALIASED);
}

// Leaves the target's drawing open, so later calls reuse it until endDraw.
void D2DDrawContext::end() {
    target->PopAxisAlignedClip();
    target->SetTransform(D2D1::Matrix3x2F::Identity());
}

// Returns a geometry the caller must release, or null on any failure. With mapPoints every point
// goes through toDevice; without it the points stay as given and the caller sets the transform
// instead.
ID2D1PathGeometry* D2DDrawContext::createGeometry(const CGraphicsPath& path, bool evenOdd,
                                                  const CGraphicsTransform& toDevice,
                                                  bool mapPoints) {
    ID2D1PathGeometry* geometry = nullptr;
    if (!factory || FAILED(factory->CreatePathGeometry(&geometry)))
        return nullptr;
    ID2D1GeometrySink* sink = nullptr;
    if (FAILED(geometry->Open(&sink))) {
        release(geometry);
        return nullptr;
    }
    // Alternate is Direct2D's even-odd rule.
    sink->SetFillMode(evenOdd ? D2D1_FILL_MODE_ALTERNATE : D2D1_FILL_MODE_WINDING);
    const auto map = [&](const CPoint& p) { return toD2D(mapPoints ? toDevice.transform(p) : p); };
    bool figureOpen = false;
    CPoint current;
    CPoint subpathStart;
    for (const CGraphicsPath::Element& e : path.getElements()) {
        switch (e.type) {
        case CGraphicsPath::Element::kBeginSubpath:
            // A subpath begun without a close ends the previous figure open.
            if (figureOpen)
                sink->EndFigure(D2D1_FIGURE_END_OPEN);
            sink->BeginFigure(map(e.points[0]), D2D1_FIGURE_BEGIN_FILLED);
            figureOpen = true;
            current = e.points[0];
            subpathStart = current;
            break;
        case CGraphicsPath::Element::kLine:
            sink->AddLine(map(e.points[0]));
            current = e.points[0];
            break;
        // The chord count is measured on device points whether or not the points are mapped. For
        // example, with four chords the points at t = 1/4, 2/4 and 3/4 are added, then the end
        // point itself, so the curve ends exactly on it.
        case CGraphicsPath::Element::kBezierCurve: {
            // Measured in device pixels; the chords' ends are the path's own points.
            const auto device = [&toDevice](const CPoint& p) { return toDevice.transform(p); };
            const CPoint& c1 = e.points[0];
            const CPoint& c2 = e.points[1];
            const CPoint& end = e.points[2];
            const int chords = CGraphicsPath::cubicSegments(device(current), device(c1), device(c2),
                                                            device(end), kChordTolerance);
            for (int i = 1; i < chords; ++i)
                sink->AddLine(
                    map(CGraphicsPath::cubicPointAt(current, c1, c2, end, double(i) / chords)));
            sink->AddLine(map(end));
            current = end;
            break;
        }
        case CGraphicsPath::Element::kCloseSubpath:
            if (figureOpen)
                sink->EndFigure(D2D1_FIGURE_END_CLOSED);
            figureOpen = false;
            // A curve that follows the close then starts from the subpath's first point; a close
            // with no figure open only resets the position.
            current = subpathStart;
            break;
        }
    }
    if (figureOpen)
        sink->EndFigure(D2D1_FIGURE_END_OPEN);
    // If Close fails, the geometry is released and null is returned.
    const HRESULT closed = sink->Close();
    release(sink);
    if (FAILED(closed))
        release(geometry);
    return geometry;
}

// Strokes keep path coordinates and draw under toDevice, so the stroke width is scaled by the
// transform. Fills are mapped point by point and drawn under the identity transform that begin()
// sets.
void D2DDrawContext::platformDrawPath(const CGraphicsPath& path, PathDrawMode mode,
                                      const CGraphicsTransform& toDevice) {
    if (!target)
        return;
    const bool stroke = mode == kPathStroked;
    // A stroke is drawn under the transform, so that the transform shapes the pen too; a fill
    // is mapped point by point.
    ID2D1PathGeometry* geometry =
        createGeometry(path, mode == kPathFilledEvenOdd, toDevice, !stroke);
    ID2D1SolidColorBrush* brush = nullptr;
    // Strokes use the frame colour, fills the fill colour, both through deviceColor. If either the
    // geometry or the brush fails, nothing is drawn.
    if (geometry && SUCCEEDED(target->CreateSolidColorBrush(
                        toD2D(deviceColor(stroke ? getFrameColor() : getFillColor())), &brush))) {
        begin();
        if (stroke) {
            const CLineStyle& style = getLineStyle();
            const D2D1_CAP_STYLE cap = toD2D(style.getLineCap());
            std::vector<FLOAT> dashes;
            if (style.isDashed()) {
                for (CCoord length : style.getDashLengths())
                    dashes.push_back(static_cast<FLOAT>(length));
            }
            const D2D1_STROKE_STYLE_PROPERTIES properties = D2D1::StrokeStyleProperties(
                cap, cap, cap, toD2D(style.getLineJoin()), kMiterLimit,
                dashes.empty() ? D2D1_DASH_STYLE_SOLID : D2D1_DASH_STYLE_CUSTOM,
                static_cast<FLOAT>(style.getDashPhase()));
            ID2D1StrokeStyle* strokeStyle = nullptr;
            // If creation fails, strokeStyle stays null and DrawGeometry draws with Direct2D's
            // default stroke style.
            factory->CreateStrokeStyle(properties, dashes.empty() ? nullptr : dashes.data(),
                                       static_cast<UINT32>(dashes.size()), &strokeStyle);
            // This is set after begin(), which reset the transform; end() resets it again.
            target->SetTransform(toD2D(toDevice));
            target->DrawGeometry(geometry, brush, static_cast<FLOAT>(getStrokeWidth()),
                                 strokeStyle);
            release(strokeStyle);
        } else {
            target->FillGeometry(geometry, brush);
        }
        end();
    }
    release(brush);
    release(geometry);
}

// The brush points are passed unmapped, under the identity transform from begin(), so start, end
// and radius are taken in device pixels while the shape is mapped through toDevice.
void D2DDrawContext::platformFillGradient(const CGraphicsPath& path, const CGradient& gradient,
                                          const GradientGeometry& geometry, bool evenOdd,
                                          const CGraphicsTransform& toDevice) {
    if (!target)
        return;
    std::vector<D2D1_GRADIENT_STOP> stops;
    for (const auto& stop : gradient.getColorStops())
        stops.push_back(
            D2D1::GradientStop(static_cast<FLOAT>(stop.first), toD2D(deviceColor(stop.second))));
    ID2D1GradientStopCollection* collection = nullptr;
    ID2D1Brush* brush = nullptr;
    ID2D1PathGeometry* shape = createGeometry(path, evenOdd, toDevice, true);
    // Gamma 2.2 interpolates the stops in sRGB, and clamping extends the first and last colours
    // beyond the stops.
    if (shape && SUCCEEDED(target->CreateGradientStopCollection(
                     stops.data(), static_cast<UINT32>(stops.size()), D2D1_GAMMA_2_2,
                     D2D1_EXTEND_MODE_CLAMP, &collection))) {
        if (geometry.radial) {
            ID2D1RadialGradientBrush* radial = nullptr;
            const FLOAT radius = static_cast<FLOAT>(geometry.radius);
            // The circle is centred at end with the same radius on both axes. Direct2D's origin
            // offset is relative to the centre, so start − end places the gradient's origin at
            // start.
            if (SUCCEEDED(target->CreateRadialGradientBrush(
                    D2D1::RadialGradientBrushProperties(
                        toD2D(geometry.end), toD2D(geometry.start - geometry.end), radius, radius),
                    collection, &radial)))
                brush = radial;
        } else {
            ID2D1LinearGradientBrush* linear = nullptr;
            if (SUCCEEDED(target->CreateLinearGradientBrush(
                    D2D1::LinearGradientBrushProperties(toD2D(geometry.start), toD2D(geometry.end)),
                    collection, &linear)))
                brush = linear;
        }
    }
    // brush is null when the shape, the stop collection or the brush could not be made.
    if (brush) {
        begin();
        target->FillGeometry(shape, brush);
        end();
    }
    release(brush);
    release(collection);
    release(shape);
}

// Opens drawing without begin(), so the context's clip does not apply; only deviceRect is cleared
// to transparent black. The target stays open until endDraw.
void D2DDrawContext::platformClearRect(const CRect& deviceRect) {
    if (!target)
        return;
    beginDraw();
    target->SetTransform(D2D1::Matrix3x2F::Identity());
    target->PushAxisAlignedClip(
        D2D1::RectF(static_cast<FLOAT>(deviceRect.left), static_cast<FLOAT>(deviceRect.top),
                    static_cast<FLOAT>(deviceRect.right), static_cast<FLOAT>(deviceRect.bottom)),
        D2D1_ANTIALIAS_MODE_ALIASED);
    target->Clear(D2D1::ColorF(0, 0, 0, 0));
    target->PopAxisAlignedClip();
}

void D2DDrawContext::platformDrawString(const CFontDesc& font, const std::string& utf8,
                                        const CPoint& origin, const CGraphicsTransform& toDevice,
                                        const CColor& color, bool antialias) {
    if (!target)
        return;
    // createTextLayout fills in the baseline's distance from the layout's top.
    float baseline = 0;
    IDWriteTextLayout* layout = createTextLayout(font, utf8, baseline);
    ID2D1SolidColorBrush* brush = nullptr;
    if (layout && SUCCEEDED(target->CreateSolidColorBrush(toD2D(color), &brush))) {
        begin();
        target->SetTextAntialiasMode(antialias ? D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE
                                               : D2D1_TEXT_ANTIALIAS_MODE_ALIASED);
        target->SetTransform(toD2D(toDevice));
        // origin is a point on the baseline, so the layout's top is placed baseline above it. The
        // colour is used as given, without deviceColor.
        target->DrawTextLayout(
            D2D1::Point2F(static_cast<FLOAT>(origin.x), static_cast<FLOAT>(origin.y) - baseline),
            layout, brush, D2D1_DRAW_TEXT_OPTIONS_NONE);
        end();
    }
    release(brush);
    release(layout);
}

} // namespace VSTGUI
