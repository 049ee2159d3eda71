// A fixture that runs each of its tests once on every vector width of the block loops
// (fx/lane_width.h): two lanes, and four where the machine has AVX (skipped elsewhere). The
// width detected at the start is chosen again afterwards.
#pragma once

#include "fx/lane_width.h"

#include <gtest/gtest.h>

#include <string>

namespace tovrin::testing {

class EachLaneWidth : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!fxops::set_block_lane_width(GetParam())) {
            GTEST_SKIP() << GetParam() << " lanes: not on this machine";
        }
        ASSERT_EQ(GetParam(), fxops::block_lane_width());
    }
    void TearDown() override { fxops::set_block_lane_width(detected); }

private:
    int detected = fxops::block_lane_width();
};

// "2" and "4" in the tests' names.
inline std::string lane_width_name(const ::testing::TestParamInfo<int>& info) {
    return std::to_string(info.param) + "Lanes";
}

} // namespace tovrin::testing
