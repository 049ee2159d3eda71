// Each scene drawn into the offscreen context is compared with the independent renderer's
// picture of its twin SVG document (rendered at build time). On failure our picture and a
// difference picture are saved beside the references.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "draw_scenes.h"
#include "image_compare.h"
#include "test_canvas.h"
#include "test_platform.h"

using namespace drawtest;

namespace {

// One test instance for each scene returned by scenes().
class DrawOracle : public ::testing::TestWithParam<Scene> {};

TEST_P(DrawOracle, MatchesTheReferenceRendering) {
    const Scene& scene = GetParam();
    // A scene that names a missing feature in wineLacks is skipped under Wine, and the skip
    // message names that feature.
    if (scene.wineLacks && runningUnderWine())
        GTEST_SKIP() << "Wine's Direct2D draws no " << scene.wineLacks;
    // The reference picture and any saved failure pictures share this path stem in the scene
    // directory.
    const std::string base = std::string(TOVRIN_DRAW_SCENE_DIR) + "/" + scene.name;
    Image reference;
    ASSERT_TRUE(readPNG(base + ".png", reference)) << base << ".png";
    // The sizes must match before any pixels are compared.
    ASSERT_EQ(scene.width, reference.width);
    ASSERT_EQ(scene.height, reference.height);

    VSTGUI::OffscreenContext* offscreen = sharedCanvas(scene.width, scene.height);
    ASSERT_TRUE(offscreen);
    scene.draw(*offscreen->getDrawContext());
    Image ours{scene.width, scene.height, offscreen->readPixels()};
    // RGBA at 4 bytes per pixel, so a 120 x 120 scene gives 57600 bytes.
    ASSERT_EQ(std::size_t(scene.width) * scene.height * 4, ours.rgba.size());

    // The scene passes when both the mean difference and the count of pixels beyond the tolerance
    // stay within their limits.
    const Difference d = compare(ours, reference, TOVRIN_DRAW_TOLERANCE);
    std::printf("%-18s mean %.3f worst %d bad pixels %d\n", scene.name, d.mean, d.worst,
                d.badPixels);
    EXPECT_LE(d.mean, TOVRIN_DRAW_MAX_MEAN);
    EXPECT_LE(d.badPixels, TOVRIN_DRAW_MAX_BAD_PIXELS);
    // HasFailure covers every earlier expectation in this test, so our picture and a difference
    // picture are saved on any failure.
    if (::testing::Test::HasFailure()) {
        EXPECT_TRUE(offscreen->savePNG(base + "-ours.png"));
        EXPECT_TRUE(saveDifference(ours, reference, base + "-diff.png"));
        std::printf("saved %s-ours.png and %s-diff.png\n", base.c_str(), base.c_str());
    }
}

// Test names are the scene names, so each name must be usable as a test name, such as the names
// with underscores in scenes().
INSTANTIATE_TEST_SUITE_P(Scenes, DrawOracle, ::testing::ValuesIn(scenes()),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                             return std::string(info.param.name);
                         });

// The comparison must see a shape missing or moved by a few pixels.
TEST(DrawOracleComparison, SeesMissingAndMovedShapes) {
    // Checks the comparison itself on the first scene: a blank picture and a copy moved by (3, 2)
    // must both exceed the bad-pixel limit.
    const Scene& scene = scenes().front();
    VSTGUI::OffscreenContext* canvas = sharedCanvas(scene.width, scene.height);
    ASSERT_TRUE(canvas);
    scene.draw(*canvas->getDrawContext());
    const Image drawn{scene.width, scene.height, canvas->readPixels()};
    const Image empty{scene.width, scene.height,
                      std::vector<uint8_t>(std::size_t(scene.width) * scene.height * 4, 0)};
    EXPECT_GT(compare(drawn, empty, TOVRIN_DRAW_TOLERANCE).badPixels, TOVRIN_DRAW_MAX_BAD_PIXELS);

    canvas = sharedCanvas(scene.width, scene.height);
    {
        // The translation lasts only while this object exists, and the block ends it before the
        // pixels are read.
        VSTGUI::CDrawContext::Transform moved(*canvas->getDrawContext(),
                                              VSTGUI::CGraphicsTransform().translate(3, 2));
        scene.draw(*canvas->getDrawContext());
    }
    const Image shifted{scene.width, scene.height, canvas->readPixels()};
    EXPECT_GT(compare(shifted, drawn, TOVRIN_DRAW_TOLERANCE).badPixels, TOVRIN_DRAW_MAX_BAD_PIXELS);
}

} // namespace
