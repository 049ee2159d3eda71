/*
 * Defines the scenes for the reference-rendering comparison. Each scene has a name, a pixel size,
 * a drawing function and, optionally, the name of a feature Wine's Direct2D does not draw. The
 * drawing functions cover fill rules, curves and arcs, stroke widths, caps, joins and dashes,
 * transforms on the context and on paths, linear, radial and translucent gradients, and saving and
 * restoring context state with clipping and integral mode. Small helpers make owned paths and set
 * colour, width and style before each path is drawn. scenes() builds the list once and hands out
 * the same list on every call.
 */
#include "draw_scenes.h"

#include <cmath>

#include "toolkit/sharedpointer.h"

using namespace VSTGUI;

namespace drawtest {
namespace {

constexpr double kPi = 3.14159265358979323846;

// owned takes over the reference the context's factory returned, so the path is released when the
// last SharedPointer to it goes away.
SharedPointer<CGraphicsPath> newPath(CDrawContext& context) {
    return owned(context.createGraphicsPath());
}

// Anti-aliased, non-integral drawing places shapes on their exact fractional coordinates rather
// than on whole pixels.
void smooth(CDrawContext& context) {
    context.setDrawMode(kAntiAliasing | kNonIntegralMode);
}

// Sets the fill colour and then draws the path with the chosen fill rule, nonzero by default. An
// optional transform applies to this path only.
void fillPath(CDrawContext& context, const SharedPointer<CGraphicsPath>& path, const CColor& color,
              CDrawContext::PathDrawMode mode = CDrawContext::kPathFilled,
              CGraphicsTransform* t = nullptr) {
    context.setFillColor(color);
    context.drawGraphicsPath(path.get(), mode, t);
}

// Sets the frame colour, width and style on the context, which stay in place after the call, and
// then strokes the path. A later direct line or ellipse must set its own style if it needs a
// different one.
void strokePath(CDrawContext& context, const SharedPointer<CGraphicsPath>& path,
                const CColor& color, CCoord width, const CLineStyle& style = kLineSolid,
                CGraphicsTransform* t = nullptr) {
    context.setFrameColor(color);
    context.setLineWidth(width);
    context.setLineStyle(style);
    context.drawGraphicsPath(path.get(), CDrawContext::kPathStroked, t);
}

// A square ring: both squares clockwise, so only the even-odd rule leaves the hole.
void addSquareRing(CGraphicsPath& path, CCoord left) {
    // The outer square spans 50 units and the inner one is inset by 10 on every side, leaving a
    // band 10 wide.
    path.addRect(CRect(left, 10, left + 50, 60));
    path.addRect(CRect(left + 10, 20, left + 40, 50));
}

// Five points lie on a circle of radius 25, each 144 degrees past the last, starting at -90
// degrees, the top point (center.x, center.y - 25). Joining every second point gives a pentagram
// whose central pentagon is wound twice, so the nonzero rule fills it and even-odd leaves it
// empty.
void addStar(CGraphicsPath& path, const CPoint& center) {
    for (int k = 0; k < 5; ++k) {
        const double a = (-90 + 144 * k) * kPi / 180;
        const CPoint p(center.x + 25 * std::cos(a), center.y + 25 * std::sin(a));
        if (k == 0)
            path.beginSubpath(p);
        else
            path.addLine(p);
    }
    path.closeSubpath();
}

// Each shape is drawn twice, on the left with the nonzero rule and on the right with even-odd, so
// only the right ring and the right star show holes.
void drawFillRules(CDrawContext& context) {
    smooth(context);
    auto ring = newPath(context);
    addSquareRing(*ring, 10);
    fillPath(context, ring, CColor(200, 30, 30));
    ring = newPath(context);
    addSquareRing(*ring, 65);
    fillPath(context, ring, CColor(30, 30, 200), CDrawContext::kPathFilledEvenOdd);
    auto star = newPath(context);
    addStar(*star, {30, 90});
    fillPath(context, star, CColor(20, 150, 40));
    star = newPath(context);
    addStar(*star, {90, 90});
    fillPath(context, star, CColor(150, 40, 150), CDrawContext::kPathFilledEvenOdd);
}

void drawCurves(CDrawContext& context) {
    smooth(context);
    auto path = newPath(context);
    path->beginSubpath({10, 50});
    // A curve from (10, 50) to (60, 10) with two control points, then a straight line down to (60,
    // 55) and closed back to the start.
    path->addBezierCurve({20, 0}, {50, 100}, {60, 10});
    path->addLine({60, 55});
    path->closeSubpath();
    fillPath(context, path, CColor(230, 140, 20));

    path = newPath(context);
    path->addEllipse(CRect(70, 10, 110, 40));
    fillPath(context, path, CColor(20, 120, 200));

    path = newPath(context);
    path->addRoundRect(CRect(10, 65, 55, 110), 10);
    fillPath(context, path, CColor(100, 60, 160));

    // A pie slice: centre, then 230 degrees clockwise from -30.
    path = newPath(context);
    // The arc's rectangle is centred on (90, 85) with radius 25, the same point the subpath starts
    // from, so closing the path makes a slice back to the centre.
    path->beginSubpath({90, 85});
    path->addArc(CRect(65, 60, 115, 110), -30, 200, true);
    path->closeSubpath();
    fillPath(context, path, CColor(40, 160, 120));

    // From 0 to 90 degrees the other way round: three quarters of a turn.
    path = newPath(context);
    // An open stroke around (90, 85) at radius 28, just outside the slice; counter-clockwise from
    // 0 to 90 degrees covers 270 degrees.
    path->addArc(CRect(62, 57, 118, 113), 0, 90, false);
    strokePath(context, path, CColor(0, 0, 0), 2);
}

// An open path from (left, top) to a tip 40 to the right and 20 down, then back to (left, top +
// 40). Stroking it shows one join at the tip and a cap at each end.
void addChevron(CGraphicsPath& path, CCoord left, CCoord top = 20) {
    path.beginSubpath({left, top});
    path.addLine({left + 40, top + 20});
    path.addLine({left, top + 40});
}

// Widths of 8, 10 and 3 with the solid style that strokePath leaves on the context.
void drawStrokes(CDrawContext& context) {
    smooth(context);
    auto path = newPath(context);
    addChevron(*path, 20);
    strokePath(context, path, CColor(30, 30, 30), 8);

    context.setFrameColor(CColor(50, 50, 200));
    context.setLineWidth(10);
    context.setLineStyle(kLineSolid);
    context.drawLine({20, 90}, {60, 90});

    context.setFrameColor(CColor(120, 80, 0));
    context.setLineWidth(3);
    context.drawEllipse(CRect(70, 70, 110, 95));
}

void drawStrokeStyles(CDrawContext& context) {
    smooth(context);
    auto path = newPath(context);
    // The same chevron with round caps and joins here, and with butt caps and bevel joins lower
    // right.
    addChevron(*path, 20);
    strokePath(context, path, CColor(200, 50, 50), 8,
               CLineStyle(CLineStyle::kLineCapRound, CLineStyle::kLineJoinRound));

    path = newPath(context);
    addChevron(*path, 70, 55);
    strokePath(context, path, CColor(0, 90, 140), 8,
               CLineStyle(CLineStyle::kLineCapButt, CLineStyle::kLineJoinBevel));

    context.setFrameColor(CColor(50, 50, 200));
    context.setLineWidth(10);
    // Square caps extend each end of the 20-unit line by half the 10-unit width.
    context.setLineStyle(CLineStyle(CLineStyle::kLineCapSquare));
    context.drawLine({80, 30}, {100, 30});

    // Dashes and their phase in line widths: 2 on, 1 off at width 4.
    context.setFrameColor(CColor(0, 120, 0));
    context.setLineWidth(4);
    // At width 4 the pattern is 8 on and 4 off. The second line's phase of 1 starts it one width,
    // 4 units, into the pattern.
    context.setLineStyle(
        CLineStyle(CLineStyle::kLineCapButt, CLineStyle::kLineJoinMiter, 0, {2, 1}));
    context.drawLine({10, 100}, {60, 100});
    context.setFrameColor(CColor(120, 0, 120));
    context.setLineStyle(
        CLineStyle(CLineStyle::kLineCapRound, CLineStyle::kLineJoinMiter, 1, {2, 1}));
    context.drawLine({10, 112}, {60, 112});
}

void drawTransforms(CDrawContext& context) {
    smooth(context);
    {
        // Both shapes in this block are drawn in coordinates around the origin and placed by this
        // transform, which is undone when the block ends.
        CDrawContext::Transform turned(context, CGraphicsTransform().rotate(30).translate(60, 60));
        auto bar = newPath(context);
        bar->addRect(CRect(-30, -10, 30, 10));
        fillPath(context, bar, CColor(40, 80, 200));

        // The path's own transform scales its stroke too.
        auto triangle = newPath(context);
        triangle->beginSubpath({0, 0});
        triangle->addLine({40, 0});
        triangle->addLine({20, 30});
        triangle->closeSubpath();
        // The same path transform goes to both the fill and the stroke, so the outline lies on the
        // filled triangle and its width is scaled too.
        CGraphicsTransform t = CGraphicsTransform().scale(0.75, 0.5).translate(-15, 15);
        fillPath(context, triangle, CColor(230, 200, 40), CDrawContext::kPathFilled, &t);
        strokePath(context, triangle, CColor(120, 0, 0), 4, kLineSolid, &t);
    }
    auto box = newPath(context);
    box->addRect(CRect(0, 0, 30, 20));
    // A matrix given directly rather than built from steps; stroking the box shows both its skewed
    // outline and its skewed line width.
    CGraphicsTransform skew(1, 0.5, 0, 1, 10, 90);
    strokePath(context, box, CColor(230, 120, 0), 3, kLineSolid, &skew);
}

void drawLinearGradients(CDrawContext& context) {
    smooth(context);
    auto rect = newPath(context);
    rect->addRect(CRect(10, 10, 110, 40));
    // The stops run along the rectangle's full width from x = 10 to 110, so the middle stop falls
    // at x = 60.
    auto rainbow = owned(CGradient::create(GradientColorStopMap{
        {0, CColor(255, 0, 0)}, {0.5, CColor(255, 255, 0)}, {1, CColor(0, 0, 255)}}));
    context.fillLinearGradient(rect.get(), *rainbow, {10, 0}, {110, 0});

    // Padded beyond both ends.
    auto ellipse = newPath(context);
    ellipse->addEllipse(CRect(10, 50, 60, 110));
    auto grey = owned(CGradient::create(0, 0.7, CColor(20, 20, 20), CColor(240, 240, 240)));
    grey->addColorStop(1, CColor(0, 160, 0));
    // Stops at 0 and 0.7 plus green added at 1 along y = 60 to 100: the light grey is reached at y
    // = 88, and the ellipse's 10 units above and below the line take the end colours.
    context.fillLinearGradient(ellipse.get(), *grey, {0, 60}, {0, 100});

    // The transform maps the path only; the gradient stays where it was given.
    auto square = newPath(context);
    square->addRect(CRect(0, 0, 20, 40));
    CGraphicsTransform t = CGraphicsTransform().scale(2, 1).translate(65, 55);
    auto cyan = owned(CGradient::create(0, 1, CColor(0, 0, 0), CColor(0, 200, 255)));
    // The square is scaled to 40 x 40 and placed at (65, 55). The gradient points are already
    // given in canvas coordinates, running corner to corner across that placed square.
    context.fillLinearGradient(square.get(), *cyan, {65, 55}, {105, 95}, false, &t);
}

void drawRadialGradients(CDrawContext& context) {
    smooth(context);
    auto circle = newPath(context);
    circle->addEllipse(CRect(10, 10, 60, 60));
    auto blue = owned(CGradient::create(0, 1, CColor(255, 255, 255), CColor(0, 0, 120)));
    // The gradient radius equals the circle's radius of 25 around (35, 35), so the last stop falls
    // on the edge.
    context.fillRadialGradient(circle.get(), *blue, {35, 35}, 25);

    // The focus moved off the centre; the corners lie beyond the circle.
    auto square = newPath(context);
    square->addRect(CRect(65, 5, 115, 55));
    auto fire = owned(CGradient::create(GradientColorStopMap{
        {0, CColor(255, 255, 0)}, {0.6, CColor(255, 128, 0)}, {1, CColor(80, 0, 0)}}));
    // Half of the square's side is 25, the gradient radius, so only the four corners fall beyond
    // the circle and take the last colour.
    context.fillRadialGradient(square.get(), *fire, {90, 30}, 25, {10, -8});

    // The current transform moves, turns and scales the gradient with the path.
    {
        CDrawContext::Transform t(
            context, CGraphicsTransform().scale(1.2, 1.2).rotate(45).translate(35, 90));
        auto box = newPath(context);
        box->addRect(CRect(-20, -20, 20, 20));
        auto green = owned(CGradient::create(0, 1, CColor(255, 255, 255), CColor(0, 120, 0)));
        // The box spans 20 on each side of the origin, matching the radius of 20, and the focus is
        // offset 6 to the right; all of it is then moved, turned and scaled by the context
        // transform.
        context.fillRadialGradient(box.get(), *green, {0, 0}, 20, {6, 0});
    }

    // The path's transform does not touch the gradient.
    auto ellipse = newPath(context);
    ellipse->addEllipse(CRect(0, 0, 40, 40));
    CGraphicsTransform t = CGraphicsTransform().scale(1, 0.75).translate(70, 65);
    auto magenta = owned(CGradient::create(0, 1, CColor(255, 0, 255), CColor(0, 0, 0)));
    // Scaled and moved, the ellipse covers (70, 65)-(110, 95), centred on (90, 80), the same
    // centre the gradient is given in canvas coordinates. Its radius of 20 reaches the left and
    // right edges.
    context.fillRadialGradient(ellipse.get(), *magenta, {90, 80}, 20, {0, 0}, false, &t);
}

void drawTranslucentGradients(CDrawContext& context) {
    smooth(context);
    auto rect = newPath(context);
    rect->addRect(CRect(10, 10, 110, 50));
    // Opaque red fades to blue with alpha 64. This scene is the one marked as lacking translucent
    // stops under Wine.
    auto fading = owned(CGradient::create(0, 1, CColor(255, 0, 0), CColor(0, 0, 255, 64)));
    context.fillLinearGradient(rect.get(), *fading, {10, 0}, {110, 0});

    auto ellipse = newPath(context);
    ellipse->addEllipse(CRect(20, 55, 100, 115));
    // Here the starting stop is the translucent one, at alpha 128, and the outer stop is opaque.
    auto glow = owned(CGradient::create(0, 1, CColor(0, 160, 0, 128), CColor(255, 255, 0)));
    context.fillRadialGradient(ellipse.get(), *glow, {60, 85}, 30);
}

void drawState(CDrawContext& context) {
    // An opaque background first, so the translucent rectangle below blends over a known colour.
    context.setDrawMode(kAliasing);
    context.setFillColor(CColor(250, 250, 240));
    context.drawRect(CRect(0, 0, 120, 120), kDrawFilled);

    smooth(context);
    context.saveGlobalState();
    context.setClipRect(CRect(20, 20, 60, 50));
    context.setFillColor(CColor(200, 0, 0));
    // The ellipse is clipped to (20, 20)-(60, 50). The alpha set after it affects nothing drawn.
    context.drawEllipse(CRect(10, 10, 70, 60), kDrawFilled);
    context.setGlobalAlpha(0.5f);
    context.restoreGlobalState();

    // Restoring dropped the clip and the alpha of the shape above.
    context.saveGlobalState();
    context.setGlobalAlpha(0.5f);
    context.setFillColor(CColor(0, 0, 200));
    context.drawRect(CRect(50, 40, 110, 80), kDrawFilled);
    context.restoreGlobalState();

    // Integral mode: a one-pixel outline along the rectangle's outermost pixels, a line on
    // pixel centres.
    context.setDrawMode(kAliasing);
    context.setFillColor(CColor(0, 100, 0));
    context.setFrameColor(CColor(255, 255, 255));
    context.setLineWidth(1);
    // Drawn with the fill and a white one-pixel outline in a single call.
    context.drawRect(CRect(10, 90, 60, 110), kDrawFilledAndStroked);
    context.setFrameColor(CColor(0, 0, 0));
    context.drawLine({70, 100}, {110, 100});
}

} // namespace

const std::vector<Scene>& scenes() {
    // Built on the first call only. The names serve both as the stems of the reference files and
    // as the test names, and the optional last entry is the Wine skip text.
    static const std::vector<Scene> all = {
        {"fill_rules", 120, 120, drawFillRules},
        {"curves", 120, 120, drawCurves},
        {"strokes", 120, 120, drawStrokes},
        {"stroke_styles", 120, 120, drawStrokeStyles, "caps, joins other than miter, or dashes"},
        {"transforms", 120, 120, drawTransforms},
        {"linear_gradients", 120, 120, drawLinearGradients},
        {"radial_gradients", 120, 120, drawRadialGradients},
        {"translucent_gradients", 120, 120, drawTranslucentGradients, "translucent gradient stops"},
        {"state", 120, 120, drawState},
    };
    return all;
}

} // namespace drawtest
