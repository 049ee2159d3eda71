#include "views/knobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "parsed_svg.h"
#include "recording_context.h"
#include "toolkit/cframe.h"
#include "toolkit/platform/headless/headlessplatform.h"
#include "views/draw_svg.h"

using namespace VSTGUI;
using namespace views_test;
using tovrin::SpecialKnob;
using tovrin::SpinKnob;

namespace {

constexpr double kDegree = 0.017453292519943295;

// A 10 × 20 page filled with one colour, so that each recorded fill tells its layer.
std::string layer(const char* colour) {
    return std::string("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='20'>"
                       "<rect width='10' height='20' fill='") +
           colour + "'/></svg>";
}

const std::string kLayers[4] = {layer("#010000"), layer("#020000"), layer("#030000"),
                                layer("#040000")};
const CRect kSize(10, 20, 110, 120);

// The transform a layer drawn at `degrees` gets in `rect`.
CGraphicsTransform layerTransform(const CRect& rect, double degrees) {
    const ParsedImage page = parseSvg(kLayers[0]);
    return tovrin::svgDrawingTransform(*page, rect, false, tovrin::rotation(degrees * kDegree));
}

void expectTransform(const CGraphicsTransform& expected, const CGraphicsTransform& actual) {
    for (auto field : {&CGraphicsTransform::m11, &CGraphicsTransform::m12, &CGraphicsTransform::m21,
                       &CGraphicsTransform::m22, &CGraphicsTransform::dx, &CGraphicsTransform::dy})
        EXPECT_NEAR(expected.*field, actual.*field, 1e-4);
}

SharedPointer<SpecialKnob> specialKnob(int32_t steps = 0, const char* second = kLayers[1].c_str()) {
    return owned(new SpecialKnob(kSize, nullptr, 1, -150, 150, kLayers[0].c_str(), second,
                                 kLayers[2].c_str(), kLayers[3].c_str(), steps));
}

} // namespace

TEST(Knobs, QuantiseTheDrawnPositionIntoSteps) {
    struct Case {
        int32_t steps;
        float value;
        float position;
    } cases[] = {
        {4, 0.19f, 0.f}, {4, 0.2f, 0.25f},  {4, 0.5f, 0.5f}, {4, 0.79f, 0.75f},
        {4, 0.8f, 1.f},  {4, 1.f, 1.f},     {4, 0.f, 0.f},   {1, 0.49f, 0.f},
        {1, 0.5f, 1.f},  {0, 0.37f, 0.37f}, {0, 1.f, 1.f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.position, tovrin::quantisedPosition(c.value, c.steps))
            << c.steps << " steps, value " << c.value;
}

TEST(Knobs, TakeTheirAnglesInDegreesAndKeepThemInRadians) {
    auto knob = specialKnob();
    EXPECT_EQ(static_cast<float>(-150.f * 0.017453292519943295), knob->getStartAngle());
    EXPECT_EQ(static_cast<float>(300.f * 0.017453292519943295), knob->getRangeAngle());
    auto spin = owned(new SpinKnob(kSize, nullptr, 2, -30, 60, kLayers[0].c_str(), 0));
    EXPECT_EQ(static_cast<float>(-30.f * 0.017453292519943295), spin->getStartAngle());
    EXPECT_EQ(static_cast<float>(90.f * 0.017453292519943295), spin->getRangeAngle());
}

TEST(SpecialKnob, TurnsLayerFourWithTheValueAndLayerTwoAgainstItAtHalfSpeed) {
    struct Case {
        float value;
        int32_t steps;
        double layer2, layer4; // degrees, clockwise
    } cases[] = {
        {1.f, 0, -75, 150},    {0.f, 0, 75, -150},   {0.5f, 0, 0, 0},
        {0.75f, 0, -37.5, 75}, {0.19f, 4, 75, -150}, // quantised to the start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << ", steps " << c.steps);
        auto knob = specialKnob(c.steps);
        knob->setValue(c.value);
        knob->setDirty(true);
        RecordingContext context;
        knob->drawRect(&context, CRect(0, 0, 1, 1));
        ASSERT_EQ(4u, context.calls.size());
        const double degrees[4] = {0, c.layer2, 0, c.layer4};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(i + 1, context.calls[i].color.red); // drawn in layer order
            expectTransform(layerTransform(kSize, degrees[i]), context.calls[i].toDevice);
        }
        EXPECT_FALSE(knob->isDirty());
    }
}

TEST(SpecialKnob, ALayerThatDoesNotParseLeavesTheOthersDrawing) {
    auto knob = specialKnob(0, "not svg");
    RecordingContext context;
    knob->draw(&context);
    ASSERT_EQ(3u, context.calls.size());
    EXPECT_EQ(1, context.calls[0].color.red);
    EXPECT_EQ(3, context.calls[1].color.red);
    EXPECT_EQ(4, context.calls[2].color.red);
}

TEST(SpinKnob, TurnsItsDocumentWithTheValueInTheCurrentViewSize) {
    auto knob = owned(new SpinKnob(CRect(), nullptr, 3, -150, 150, kLayers[3].c_str(), 0));
    knob->setValue(1.f);
    for (const CRect& size : {kSize, CRect(0, 0, 40, 30)}) {
        knob->setViewSize(size);
        RecordingContext context;
        knob->draw(&context);
        ASSERT_EQ(1u, context.calls.size());
        expectTransform(layerTransform(size, 150), context.calls[0].toDevice);
        // the page's centre stays on the view's centre
        const CPoint centre = context.calls[0].toDevice.transform(CPoint(5, 10));
        EXPECT_NEAR(size.getCenter().x, centre.x, 1e-4);
        EXPECT_NEAR(size.getCenter().y, centre.y, 1e-4);
    }
}

namespace {

int parentWindow; // stands for a native parent window handle

// A needle from the centre of a 100 × 100 page upwards, 4 wide and 20 long: it reaches
// hypot(2, 20) ≈ 20.1 from the centre, 23.1 with the edge and interpolation margins.
const char* const kNeedle = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                            "<rect x='48' y='30' width='4' height='20' fill='#000'/></svg>";
const CRect kKnobSize(0, 0, 100, 100);
const CRect kNeedleSquare(26, 26, 74, 74); // made whole pixels outwards by the frame

// A spin knob in an open headless frame, with what the knob asks the window to repaint.
struct KnobInFrame {
    KnobInFrame() {
        frame->addView(knob);
        EXPECT_TRUE(frame->open(&parentWindow));
        window = platform->frames().back();
    }
    ~KnobInFrame() { frame->close(); }
    void draw() {
        RecordingContext context;
        knob->draw(&context);
        window->clearInvalidRects();
    }

    ScopedHeadlessPlatform platform;
    CFrame* frame = new CFrame(CRect(0, 0, 200, 200), nullptr);
    SpinKnob* knob = new SpinKnob(kKnobSize, nullptr, 1, -150, 150, kNeedle, 0);
    HeadlessFrame* window = nullptr;
};

} // namespace

// A value change repaints the square the turning needle reaches, as long as everything else
// the knob shows is as last drawn; anything else repaints the whole knob.
TEST(TurningKnob, AValueChangeRepaintsOnlyWhereTheLayersTurn) {
    struct Case {
        const char* what;
        std::function<void(KnobInFrame&)> change;
        CRect repainted;
    } cases[] = {
        {"a new value", [](auto& t) { t.knob->setValue(0.8f); }, kNeedleSquare},
        {"the same value", [](auto&) {}, kKnobSize},
        {"a new value, never drawn", [](auto& t) { t.knob->setValue(0.8f); }, kKnobSize},
        {"a new value and a new size",
         [](auto& t) {
             t.knob->setValue(0.8f);
             t.knob->setViewSize(CRect(0, 0, 120, 120), false);
         },
         CRect(0, 0, 120, 120)},
        {"a new value and a new alpha",
         [](auto& t) {
             t.knob->setValue(0.8f);
             t.knob->setAlphaValue(0.5f);
             t.window->clearInvalidRects(); // the alpha's own repaint is the base's
         },
         kKnobSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KnobInFrame t;
        if (std::string(c.what).find("never drawn") == std::string::npos)
            t.draw();
        t.window->clearInvalidRects();
        c.change(t);
        t.knob->invalid();
        EXPECT_EQ((std::vector<CRect>{c.repainted}), t.window->invalidRects());
    }
}

TEST(TurningKnob, HidingAfterAValueChangeRepaintsTheWholeKnob) {
    KnobInFrame t;
    t.draw();
    t.knob->setValue(0.8f);
    t.knob->setVisible(false);
    EXPECT_EQ((std::vector<CRect>{kKnobSize}), t.window->invalidRects());
}

namespace {

// A rectangle of one colour that counts its paints.
class Patch : public CView {
public:
    explicit Patch(const CRect& size) : CView(size) {}
    void draw(CDrawContext* context) override {
        ++paints;
        context->setDrawMode(kAliasing);
        context->setFillColor(colour);
        context->drawRect(getViewSize(), kDrawFilled);
        CView::draw(context);
    }
    CColor colour{0, 0, 200};
    int paints = 0;
};

} // namespace

namespace {

// The largest difference between two pictures' bytes. A document drawn directly into part of
// a picture may differ from it drawn whole by a few levels at antialiased edges (the
// rasterizer samples rows where edges start or end differently); what lay beneath before would
// differ by far more.
int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

} // namespace

namespace {

// The test below at one zoom of the frame (window pixels per frame unit).
void expectPutBackUntilAnythingBeneathChanges(double zoom) {
    SCOPED_TRACE(::testing::Message() << "zoom " << zoom);
    KnobInFrame t;
    t.frame->setZoom(zoom);
    auto* beneath = new Patch(CRect(40, 40, 60, 60)); // under the needle's square
    auto* elsewhere = new Patch(CRect(150, 150, 170, 170));
    t.frame->addView(beneath, t.knob);
    t.frame->addView(elsewhere);
    const int side = static_cast<int>(200 * zoom);
    const CRect whole(0, 0, side, side);
    auto shown = createOffscreenContext(side, side);
    if (!shown)
        return; // no offscreen drawing without the platform's display
    t.frame->drawRect(shown->getDrawContext(), whole);
    t.window->clearInvalidRects();
    CDrawContext::KeptPixels probe; // whether this platform's offscreen images keep pixels
    const bool keeps = shown->getDrawContext()->keepOpaquePixels(CRect(0, 0, 1, 1), probe);
    // The first change measures the square and keeps what lies beneath.
    t.knob->setValue(0.9f);
    t.knob->invalid();

    const auto turn = [&](float value) {
        t.knob->setValue(value);
        t.knob->invalid();
    };
    const struct {
        const char* what;
        std::function<void()> change;
        bool putBack;
    } cases[] = {
        {"a turn", [&] { turn(0.8f); }, true},
        {"a change elsewhere, a turn",
         [&] {
             elsewhere->colour = CColor(0, 200, 0);
             elsewhere->invalid();
             turn(0.7f);
         },
         true},
        {"a change beneath",
         [&] {
             beneath->colour = CColor(0, 200, 0);
             beneath->invalid();
         },
         false},
        {"a change beneath, a turn",
         [&] {
             beneath->colour = CColor(200, 0, 0);
             beneath->invalid();
             turn(0.3f);
         },
         false},
        {"a turn again", [&] { turn(0.6f); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Paint what the last change asked for.
        for (const CRect& r : t.window->invalidRects())
            t.frame->drawRect(shown->getDrawContext(), r);
        t.window->clearInvalidRects();
        const int paintsBefore = beneath->paints;
        c.change();
        for (const CRect& r : t.window->invalidRects())
            t.frame->drawRect(shown->getDrawContext(), r);
        t.window->clearInvalidRects();
        if (keeps) {
            EXPECT_EQ(c.putBack, paintsBefore == beneath->paints);
        }
        auto fresh = createOffscreenContext(side, side);
        t.frame->drawRect(fresh->getDrawContext(), whole);
        EXPECT_LE(largestDifference(shown->readPixels(), fresh->readPixels()), 8);
    }
}

} // namespace

// Once it has drawn all of its turning square, a knob puts back what lies beneath its needle
// there in place of having it painted again, until a repaint is asked for within the square by
// anything else: every repaint shows what a whole new paint shows.
TEST(TurningKnob, PutsBackWhatLiesBeneathUntilAnythingBeneathChanges) {
    for (const double zoom : {1.0, 2.0})
        expectPutBackUntilAnythingBeneathChanges(zoom);
}
