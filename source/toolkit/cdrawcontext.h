// A surface to draw on: the drawing state (draw mode, fill and frame colours, line width and
// style, global alpha, clip rectangle), a stack of saved states, a stack of transforms, and the
// drawing operations. This class keeps the state and checks the arguments; a backend (Cairo,
// Direct2D) turns each operation into the platform's calls. Coordinates are the context's own
// (logical pixels; a backend may scale them to device pixels by its scale factor), mapped by the
// current transform. Reference counted (atomically); used by one thread at a time, normally the
// user-interface thread, between beginDraw() and endDraw().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/ccolor.h"
#include "toolkit/cfontdesc.h"
#include "toolkit/cgradient.h"
#include "toolkit/cgraphicspath.h"
#include "toolkit/cgraphicstransform.h"
#include "toolkit/ireference.h"
#include "toolkit/sharedpointer.h"

namespace VSTGUI {

class OffscreenContext;

enum CDrawModeFlags : uint32_t {
    // Edges snap to whole pixels without smoothing.
    kAliasing = 0,
    // Edges are smoothed.
    kAntiAliasing = 1,
    // OR-ed in: lines and rectangles keep their exact coordinates instead of being aligned to
    // device pixels (paths are never aligned).
    kNonIntegralMode = 0xF0000000,
};

class CDrawMode {
public:
    constexpr CDrawMode(uint32_t mode = kAliasing) : mode(mode) {}
    // kAliasing or kAntiAliasing.
    constexpr uint32_t modeIgnoringIntegralMode() const { return mode & ~kNonIntegralMode; }
    // True unless kNonIntegralMode is set.
    constexpr bool integralMode() const { return (mode & kNonIntegralMode) == 0; }
    constexpr bool antiAliasing() const { return modeIgnoringIntegralMode() == kAntiAliasing; }
    constexpr uint32_t operator()() const { return mode; }
    friend constexpr bool operator==(CDrawMode a, CDrawMode b) { return a.mode == b.mode; }
    friend constexpr bool operator!=(CDrawMode a, CDrawMode b) { return a.mode != b.mode; }

private:
    uint32_t mode;
};

// How drawRect, drawEllipse and drawPolygon paint: the outline (frame colour), the area (fill
// colour) or both, area first.
enum CDrawStyle : uint32_t {
    kDrawStroked = 0,
    kDrawFilled,
    kDrawFilledAndStroked,
};

// Caps, joins and dashes of stroked lines. Dash lengths and the phase are in line widths.
class CLineStyle {
public:
    enum LineCap : uint8_t { kLineCapButt = 0, kLineCapRound, kLineCapSquare };
    enum LineJoin : uint8_t { kLineJoinMiter = 0, kLineJoinRound, kLineJoinBevel };
    using CoordVector = std::vector<CCoord>;

    CLineStyle(LineCap cap = kLineCapButt, LineJoin join = kLineJoinMiter, CCoord dashPhase = 0.,
               const CoordVector& dashLengths = {})
        : cap(cap), join(join), dashPhase(dashPhase), dashLengths(dashLengths) {}

    LineCap getLineCap() const { return cap; }
    void setLineCap(LineCap newCap) { cap = newCap; }
    LineJoin getLineJoin() const { return join; }
    void setLineJoin(LineJoin newJoin) { join = newJoin; }
    CCoord getDashPhase() const { return dashPhase; }
    void setDashPhase(CCoord phase) { dashPhase = phase; }
    const CoordVector& getDashLengths() const { return dashLengths; }
    CoordVector& getDashLengths() { return dashLengths; }
    // True when the lengths describe a dash pattern (at least one length, none negative or
    // non-finite, not all zero); otherwise lines are solid.
    bool isDashed() const;

    friend bool operator==(const CLineStyle& a, const CLineStyle& b) {
        return a.cap == b.cap && a.join == b.join && a.dashPhase == b.dashPhase &&
               a.dashLengths == b.dashLengths;
    }
    friend bool operator!=(const CLineStyle& a, const CLineStyle& b) { return !(a == b); }

private:
    LineCap cap;
    LineJoin join;
    CCoord dashPhase;
    CoordVector dashLengths;
};

extern const CLineStyle kLineSolid;
// One line width on, one off.
extern const CLineStyle kLineOnOffDash;

class CDrawContext : public AtomicReferenceCounted {
public:
    enum PathDrawMode : uint32_t {
        // The area, non-zero winding rule, in the fill colour.
        kPathFilled = 0,
        // The area, even-odd rule, in the fill colour.
        kPathFilledEvenOdd,
        // The outline, in the frame colour with the line width and style.
        kPathStroked,
    };

    // --- State ---
    void setDrawMode(CDrawMode mode);
    CDrawMode getDrawMode() const { return state.drawMode; }
    void setFillColor(const CColor& color) { state.fillColor = color; }
    const CColor& getFillColor() const { return state.fillColor; }
    // The colour of lines and outlines.
    void setFrameColor(const CColor& color) { state.frameColor = color; }
    const CColor& getFrameColor() const { return state.frameColor; }
    // In the coordinates lines are drawn in; 0 draws no lines; a negative or non-finite width
    // is ignored.
    void setLineWidth(CCoord width);
    CCoord getLineWidth() const { return state.lineWidth; }
    void setLineStyle(const CLineStyle& style) { state.lineStyle = style; }
    const CLineStyle& getLineStyle() const { return state.lineStyle; }
    // Multiplies the alpha of everything drawn, 0 ... 1 (clamped; NaN is ignored).
    void setGlobalAlpha(float alpha);
    float getGlobalAlpha() const { return state.globalAlpha; }
    // Limits drawing to `rect`, mapped by the current transform when set (only its two corners,
    // so the clip stays axis-aligned) and bounded by the surface. Replaces the clip.
    void setClipRect(const CRect& rect);
    // The clip mapped back into the current coordinates.
    CRect& getClipRect(CRect& rect) const;
    // Clips to the whole surface.
    void resetClipRect();
    // Pushes a copy of the whole state above; restoreGlobalState pops it back (nothing when
    // nothing was saved). Transforms have their own stack.
    void saveGlobalState();
    void restoreGlobalState();

    // --- Transforms ---
    // Makes current · transformation the current transform (`transformation` applies to
    // points first).
    void pushTransform(const CGraphicsTransform& transformation);
    // Back to the transform before the last push; nothing when nothing was pushed.
    void popTransform();
    const CGraphicsTransform& getCurrentTransform() const { return transforms.back(); }
    // The current transform followed by the scale factor: context coordinates to device
    // pixels.
    CGraphicsTransform getCurrentDeviceTransform() const { return getDeviceTransform(); }

    // Pushes a transform for its lifetime (nothing for the identity).
    class Transform {
    public:
        Transform(CDrawContext& context, const CGraphicsTransform& transformation);
        ~Transform();
        Transform(const Transform&) = delete;
        Transform& operator=(const Transform&) = delete;

    private:
        CDrawContext& context;
        bool pushed;
    };

    // --- Surface ---
    // The surface in the context's coordinates (before any transform).
    const CRect& getSurfaceRect() const { return surfaceRect; }
    // Device pixels per context unit.
    double getScaleFactor() const { return scaleFactor; }
    // Brackets a series of drawing operations; backends that need it flush in endDraw().
    virtual void beginDraw() {}
    virtual void endDraw() {}

    // --- Drawing ---
    // An empty path (count 1; wrap it in owned()), or null when the context cannot draw paths.
    virtual CGraphicsPath* createGraphicsPath();
    // Fills or strokes `path` (see PathDrawMode). `transformation` maps the path before the
    // current transform, and applies to the stroke too: the line width is in the path's own
    // units. Nothing for a null path.
    void drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode = kPathFilled,
                          CGraphicsTransform* transformation = nullptr);
    // Fills `path` with the gradient's stops laid along `startPoint` → `endPoint` (current
    // coordinates, not mapped by `transformation`, which maps the path only), padded with the
    // end colours beyond both ends.
    void fillLinearGradient(CGraphicsPath* path, const CGradient& gradient,
                            const CPoint& startPoint, const CPoint& endPoint, bool evenOdd = false,
                            CGraphicsTransform* transformation = nullptr);
    // Fills `path` with the gradient's first stop at the focus (`center` + `originOffset`,
    // kept inside the circle) and its last stop on the circle of `radius` around `center`,
    // colours interpolated along rays from the focus and padded outside the circle. The
    // geometry is in current coordinates; `transformation` maps the path only.
    void fillRadialGradient(CGraphicsPath* path, const CGradient& gradient, const CPoint& center,
                            CCoord radius, const CPoint& originOffset = CPoint(0, 0),
                            bool evenOdd = false, CGraphicsTransform* transformation = nullptr);

    // A line in the frame colour.
    void drawLine(const CPoint& start, const CPoint& end);
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked);
    // The closed polygon through `points`.
    void drawPolygon(const std::vector<CPoint>& points, CDrawStyle style = kDrawStroked);
    // Makes `rect` fully transparent (inside the clip).
    void clearRect(const CRect& rect);

    // --- Text ---
    // The font strings are drawn in (held with a reference; null: none, nothing is drawn) and
    // their colour (opaque white at first). Both belong to the saved state.
    void setFont(const CFontRef font);
    CFontRef getFont() const { return state.font.get(); }
    void setFontColor(const CColor& color) { state.fontColor = color; }
    const CColor& getFontColor() const { return state.fontColor; }
    // How far `utf8` reaches in the current font, in current coordinates; all zero without a
    // font or for text that is not valid UTF-8.
    CTextExtent getStringExtent(const char* utf8) const;
    CCoord getStringWidth(const char* utf8) const { return getStringExtent(utf8).width; }
    // One line of `utf8` in the current font and font colour, its baseline starting at
    // `origin`, mapped by the current transform (the font's size grows with it). Nothing
    // without a font or for text that is not valid UTF-8.
    void drawString(const char* utf8, const CPoint& origin, bool antialias = true);
    // The same placed in `rect`: aligned by `align` horizontally, the font's ascent and descent
    // centred vertically. The text is not clipped to `rect`.
    void drawString(const char* utf8, const CRect& rect, CHoriTxtAlign align = kCenterText,
                    bool antialias = true);

    // --- Layers ---
    // Pictures drawn once and laid down again many times, where a backend makes that cheaper
    // than drawing them again (the Cairo backend on surfaces of 4K-screen size).
    // A transparent picture of `width` x `height` device pixels (scale factor 1), drawn by the
    // same backend with the same edge quality as this context; null when this context keeps
    // no layers (the default), and then the caller draws directly.
    virtual std::unique_ptr<OffscreenContext> createLayer(int32_t width, int32_t height);
    // Lays `layer` (made by createLayer of this context or one like it) over the surface
    // inside the clip: its pixel (0, 0) at device pixel `origin` (whole pixels), turned by
    // `radians` (clockwise on screen) about device point `center`; turned pictures are
    // interpolated between their pixels. The current transform plays no part. False, drawing
    // nothing, when the layer is not one of this backend's or the global alpha is not 1.
    virtual bool drawLayer(OffscreenContext& layer, const CPoint& origin, double radians,
                           const CPoint& center);
    // The clip in whole device pixels.
    CRect getDeviceClipRect() const;
    // The clip in whole device pixels that setClipRect(rect) would give.
    CRect deviceClipFor(const CRect& rect) const;

    // --- Kept pixels ---
    // What the surface shows within a rectangle, copied to be put back later in place of
    // drawing it again (a view keeps what lies beneath it). Backends whose surface is not in
    // memory keep nothing (the default).
    struct KeptPixels {
        CRect deviceRect; // whole device pixels; empty when nothing is kept
        std::vector<uint32_t> pixels;
    };
    // Copies the surface's pixels within `deviceRect` (whole device pixels inside the surface)
    // into `kept` when every one of them is opaque, so that putting them back replaces what is
    // there whatever it is. False, with `kept` emptied, otherwise.
    virtual bool keepOpaquePixels(const CRect& deviceRect, KeptPixels& kept);
    // Whether putOpaquePixels can put `kept` back on this context's surface.
    virtual bool canPutOpaquePixels(const KeptPixels& kept) const;
    // Puts kept pixels back where they were copied from, inside the clip, whatever the global
    // alpha; nothing when canPutOpaquePixels is false.
    virtual void putOpaquePixels(const KeptPixels& kept);

protected:
    // `surfaceRect` in context units; `scaleFactor` device pixels per unit (> 0).
    CDrawContext(const CRect& surfaceRect, double scaleFactor);
    ~CDrawContext() override = default;

    // What a gradient fill lays out, in device pixels.
    struct GradientGeometry {
        bool radial;
        CPoint start;  // linear: first stop; radial: the focus
        CPoint end;    // linear: last stop; radial: the centre
        CCoord radius; // radial only
    };

    // The backend's primitives. Arguments are checked, the path is not empty and the clip is
    // not empty. `toDevice` maps path coordinates to device pixels; the clip is in whole
    // device pixels (getDeviceClipRect); colours already carry the global alpha (gradients:
    // use deviceColor() on each stop).
    virtual void platformDrawPath(const CGraphicsPath& path, PathDrawMode mode,
                                  const CGraphicsTransform& toDevice) = 0;
    virtual void platformFillGradient(const CGraphicsPath& path, const CGradient& gradient,
                                      const GradientGeometry& geometry, bool evenOdd,
                                      const CGraphicsTransform& toDevice) = 0;
    // Sets the pixels of `deviceRect` (whole pixels, inside the clip) to transparent.
    virtual void platformClearRect(const CRect& deviceRect) = 0;
    // Draws valid, non-empty UTF-8 text in `font` (units: context coordinates before
    // `toDevice`) with the left end of its baseline at `origin`, in `color` (the global alpha
    // applied). Backends without a text engine draw nothing (the default).
    virtual void platformDrawString(const CFontDesc& /*font*/, const std::string& /*utf8*/,
                                    const CPoint& /*origin*/,
                                    const CGraphicsTransform& /*toDevice*/,
                                    const CColor& /*color*/, bool /*antialias*/) {}

    // Context coordinates → device pixels, with `extra` applied first.
    CGraphicsTransform getDeviceTransform(const CGraphicsTransform* extra = nullptr) const;
    // `color` with the global alpha applied.
    CColor deviceColor(const CColor& color) const;
    // A clip in surface coordinates as whole device pixels.
    CRect toDeviceClip(const CRect& surfaceClip) const;
    // The stroke width in the path's units (never 0 in platformDrawPath).
    CCoord getStrokeWidth() const { return state.lineWidth; }

private:
    struct State {
        CDrawMode drawMode{kAliasing};
        CColor fillColor{kBlackCColor};
        CColor frameColor{kWhiteCColor};
        CCoord lineWidth = 1;
        CLineStyle lineStyle;
        float globalAlpha = 1.f;
        SharedPointer<CFontDesc> font;
        CColor fontColor{kWhiteCColor};
        // In the surface's coordinates (after the transform at the time it was set).
        CRect clipRect;
    };

    bool canDraw() const;
    // In integral mode: `point` moved to the nearest device pixel corner, then by `offset`
    // device pixels on both axes. Otherwise `point`.
    CPoint alignToPixels(const CPoint& point, double offset) const;
    // 0.5 when the line width covers an odd number of device pixels, else 0.
    double strokeAlignment() const;
    void drawShape(CGraphicsPath& path, CDrawStyle style);

    CRect surfaceRect;
    double scaleFactor;
    State state;
    std::vector<State> savedStates;
    std::vector<CGraphicsTransform> transforms;
};

} // namespace VSTGUI
