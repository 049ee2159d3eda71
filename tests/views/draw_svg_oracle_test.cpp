// drawSvg against an independent renderer: each document is drawn into the offscreen context,
// fitted or stretched and turned, and compared with what rsvg-convert renders from the same text
// under the same placement. Documents avoid what drawSvg deliberately draws differently: even-odd
// fills, element opacity, gradient strokes, line joins and miter limits other than the
// context's, gradients whose matrix is not conformal (a linear gradient is laid out
// perpendicular to its direction in context space, a radial one as a circle), and bounding-box
// gradients (the parser takes the box after the shape's transform, and this version of the
// reference renderer takes it after the whole transform when it turns).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "svg_reference.h"

using namespace views_test;

namespace {

class DrawSvgOracle : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(referenceRendererAvailable()) << "rsvg-convert is missing (librsvg2-bin)";
        ASSERT_FALSE(scratch.path().empty());
    }
    void TearDown() override {
        if (HasFailure())
            scratch.keep();
    }

    // Every editor placement (fitted only: `fittedOnly`) within the limits.
    void checkAll(const std::string& name, const std::string& text, bool fittedOnly = false) {
        const auto outcomes =
            compareWithReference(name, text, editorPlacements(fittedOnly), Limits(), scratch.path(),
                                 [](const Placement&) { return true; });
        ASSERT_FALSE(outcomes.empty()) << name << " did not parse or render";
        drawtest::Difference total;
        for (const Outcome& o : outcomes) {
            EXPECT_TRUE(o.withinLimits)
                << name << "-" << describe(o.placement) << ": mean " << o.difference.mean
                << ", bad pixels " << o.difference.badPixels;
            total.mean = std::max(total.mean, o.difference.mean);
            total.worst = std::max(total.worst, o.difference.worst);
            total.badPixels = std::max(total.badPixels, o.difference.badPixels);
        }
        std::printf("%-12s largest mean difference %.3f, most bad pixels %d (worst %d)\n",
                    name.c_str(), total.mean, total.badPixels, total.worst);
    }

    ScratchFolder scratch;
};

} // namespace

TEST_F(DrawSvgOracle, ColourFillsAndStrokes) {
    checkAll("colours", R"SVG(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" width="29.002mm" height="29.003mm" viewBox="0 0 29.002 29.003">
  <circle cx="14.5" cy="14.5" r="13" fill="#202020" stroke="#d4af37" stroke-width="0.8"/>
  <path d="M14.5 3 L16 14.5 L14.5 16 L13 14.5 Z" fill="#2050e0"/>
  <rect x="11" y="17" width="7" height="2" fill="#2050e0" stroke="#ffe000" stroke-width="0.3"/>
  <g transform="rotate(30 14.5 14.5)">
    <rect x="4" y="20" width="6" height="3" rx="1" fill="#40a040" fill-opacity="0.5"/>
  </g>
  <path d="M20 20 C24 18 26 24 22 26 S16 24 20 20 Z" fill="#a03020"/>
  <polyline points="3,10 6,6 9,10 12,6" fill="none" stroke="#ffffff" stroke-width="0.5"/>
</svg>)SVG");
}

// Stretching by unequal scales makes gradients non-conformal: fitted placements only.
TEST_F(DrawSvgOracle, LinearAndCircularRadialGradients) {
    checkAll("gradients", R"SVG(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="40">
  <defs>
    <linearGradient id="across" gradientUnits="userSpaceOnUse" x1="0" y1="2" x2="6" y2="18">
      <stop offset="0" stop-color="#ff0000"/><stop offset="0.5" stop-color="#ffff00"/>
      <stop offset="1" stop-color="#0000ff" stop-opacity="0.6"/>
    </linearGradient>
    <linearGradient id="user" gradientUnits="userSpaceOnUse" x1="35" y1="5" x2="55" y2="15"
                    gradientTransform="rotate(-10 45 10)">
      <stop offset="0.2" stop-color="#000000"/><stop offset="0.8" stop-color="#00ff80"/>
    </linearGradient>
    <linearGradient id="turned" gradientUnits="userSpaceOnUse" x1="36" y1="24" x2="40" y2="36">
      <stop offset="0" stop-color="#ff00ff"/><stop offset="1" stop-color="#00c0c0"/>
    </linearGradient>
    <radialGradient id="round" gradientUnits="userSpaceOnUse" cx="15" cy="30" r="8">
      <stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#804000"/>
    </radialGradient>
  </defs>
  <rect x="2" y="2" width="28" height="16" fill="url(#across)"/>
  <rect x="32" y="2" width="26" height="16" fill="url(#user)" stroke="#ffffff" stroke-width="1"/>
  <circle cx="15" cy="30" r="9" fill="url(#round)"/>
  <g transform="rotate(20 45 30)"><rect x="36" y="24" width="18" height="12" fill="url(#turned)"/></g>
</svg>)SVG",
             true);
}
