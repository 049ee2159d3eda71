// The parameter visitors over the effect description and over a small description of our own.
#include "fx/describe.h"
#include "fx/fxparams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace fxparams;

namespace {

// A description with an out-of-range default, to show where defaults are clamped.
void describe_with_loud_amount(params& p) {
    // The amount is described before bypass, yet the expectations below find it at index 1; its
    // 1.5, the bi default -2.0 and the time default 0.75 all lie outside their ranges.
    p.amount({"Mix", "", "Mix"}, 1.5);
    p.bypass();
    p.bi({"Pan", "", "Pan"}, -2.0);
    p.time({"Pre", "s", "Pre"}, 0.0, 0.5, 0.75);
}

} // namespace

// The effect's description counts four parameters, and param_init writes one normalized default
// per slot in description order, leaving next_index one past the last slot written.
TEST(Params, CountAndDefaults) {
    fxops::nothing target;
    count counter;
    describe(counter, target);
    EXPECT_EQ(4u, counter.n);

    // Filled with -1.0 so that a slot param_init never wrote would fail the comparison.
    std::vector<double> norm(4, -1.0);
    param_init init(norm.data());
    describe(init, target);
    EXPECT_EQ((std::vector<double>{0.0, 0.5, 0.5, 1.0}), norm);
    EXPECT_EQ(4u, init.next_index);
}

TEST(Params, DefaultsOutOfRangeClampedExceptInEntries) {
    count counter;
    EXPECT_EQ(1.0, counter.amount({"", "", ""}, 1.5));

    nothing defaults;
    EXPECT_EQ(1.0, defaults.amount({}, 1.5));
    EXPECT_EQ(-1.0, defaults.bi({}, -2.0));
    EXPECT_EQ(0.5, defaults.time({}, 0.0, 0.5, 0.75));
    // A default below the range clamps to its lower end.
    EXPECT_EQ(0.0, defaults.time({}, 0.0, 0.5, -1.0));

    std::vector<double> norm(4, -1.0);
    param_init init(norm.data());
    // Defaults are clamped before normalizing: amount 1.5 becomes 1.0, bi -2.0 becomes -1.0 and
    // normalizes to 0.0, and time 0.75 becomes 0.5 and normalizes to (0.5 - 0.0) / (0.5 - 0.0) =
    // 1.0.
    describe_with_loud_amount(init);
    EXPECT_EQ((std::vector<double>{0.0, 1.0, 0.0, 1.0}), norm);

    param_data data;
    // param_data keeps the unclamped default, so bi -2.0 normalizes to (-2.0 + 1.0) / 2 = -0.5 and
    // time 0.75 to 0.75 / 0.5 = 1.5.
    describe_with_loud_amount(data);
    ASSERT_EQ(4u, data.size());
    EXPECT_EQ(1.5, data[1].default_normalized);
    EXPECT_EQ(-0.5, data[2].default_normalized);
    EXPECT_EQ(1.5, data[3].default_normalized);
}

TEST(Params, CalcAndValsFollowTheKinds) {
    fxops::nothing target;
    const std::vector<double> norm{0.5, 0.0, 1.0, 0.25};
    std::vector<double> plain(4, -7.0);
    param_calc calc(norm.data(), plain.data());
    describe(calc, target);
    // Offset 0.0 gives -0.01, fine 1.0 gives 0.001, and gain 0.25 maps linearly over -1 … 1 to
    // -0.5.
    EXPECT_EQ((std::vector<double>{1.0, -0.01, 0.001, -0.5}), plain);

    struct {
        double normalized, plain;
    } bypass_cases[] = {{0.4999, 0.0}, {0.5, 1.0}, {0.0, 0.0}, {1.0, 1.0}, {std::nan(""), 1.0}};
    for (const auto& c : bypass_cases) {
        const double n[1] = {c.normalized};
        double p[1] = {-1};
        param_calc one(n, p);
        EXPECT_EQ(c.plain, one.bypass()) << c.normalized;
        EXPECT_EQ(c.plain, p[0]);
    }

    const std::vector<double> stored{1.0, 0.005, 0.0, 0.5};
    // param_vals hands back the stored plain values in call order and ignores the ranges it is
    // given, so time returns 0.005 and then 0.0 unchanged.
    param_vals vals(stored.data());
    EXPECT_EQ(1.0, vals.bypass());
    EXPECT_EQ(0.005, vals.time({}, -1, 1, 0));
    EXPECT_EQ(0.0, vals.time({}, -1, 1, 0));
    EXPECT_EQ(0.5, vals.bi({}, 0));
}

TEST(Params, DataDescribesTheEffect) {
    fxops::nothing target;
    param_data data;
    // A fresh param_data already holds one entry, which the expectations show to be Bypass.
    ASSERT_EQ(1u, data.size());
    describe(data, target);
    ASSERT_EQ(4u, data.size());
    struct {
        const char *name, *units, *short_name;
        double default_normalized;
    } expected[] = {{"Bypass", "", "Bypass", 0.0},
                    {"Offset", "ms", "Offset", 0.5},
                    {"Fine Offset", "ms", "Fine", 0.5},
                    {"Gain", "", "Gain", 1.0}};
    for (std::size_t id = 0; id < 4; ++id) {
        EXPECT_EQ(expected[id].name, data[id].name);
        EXPECT_EQ(expected[id].units, data[id].units);
        EXPECT_EQ(expected[id].short_name, data[id].short_name);
        EXPECT_EQ(expected[id].default_normalized, data[id].default_normalized);
    }
}
