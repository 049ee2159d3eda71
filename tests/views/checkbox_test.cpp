/*
 * Checks that Checkbox draws its off document below the maximum and its on document only at
 * exactly the maximum, whatever that maximum is. Each state is a one-colour page whose blue
 * channel, read back from a RecordingContext, tells which document was drawn. A state whose text
 * does not parse draws nothing, while the other state still draws.
 */
#include "views/checkbox.h"

#include <gtest/gtest.h>

#include <string>

#include "recording_context.h"

using namespace VSTGUI;
using namespace views_test;
using tovrin::Checkbox;

namespace {

// A 20 × 10 page filled with `colour`, so each recorded fill names its state: blue 1 for off, blue
// 2 for on.
std::string page(const char* colour) {
    return std::string("<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
                       "<rect width='20' height='10' fill='") +
           colour + "'/></svg>";
}

const std::string kOff = page("#000001");
const std::string kOn = page("#000002");

// The blue channel of each fill drawn for `value`.
std::vector<int> drawnAt(Checkbox& box, float value) {
    box.setValue(value);
    RecordingContext context;
    box.drawRect(&context, CRect(0, 0, 1, 1));
    std::vector<int> blues;
    for (const auto& call : context.calls)
        blues.push_back(call.color.blue);
    return blues;
}

} // namespace

TEST(Checkbox, ShowsTheOnStateOnlyAtExactlyTheMaximum) {
    auto box = owned(new Checkbox(CRect(0, 0, 40, 10), nullptr, 0, kOff.c_str(), kOn.c_str()));
    struct Case {
        float value;
        int blue;
    } cases[] = {{1.f, 2}, {0.f, 1}, {0.999f, 1}, {0.5f, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(std::vector<int>{c.blue}, drawnAt(*box, c.value)) << c.value;
    // Drawing leaves the view clean.
    EXPECT_FALSE(box->isDirty());

    // Once the maximum is 2, the value 1 no longer counts as on.
    box->setMax(2.f); // the maximum, not 1, is the on state
    EXPECT_EQ(std::vector<int>{1}, drawnAt(*box, 1.f));
    EXPECT_EQ(std::vector<int>{2}, drawnAt(*box, 2.f));
}

TEST(Checkbox, AStateThatDoesNotParseDrawsNothing) {
    auto box = owned(new Checkbox(CRect(0, 0, 40, 10), nullptr, 0, kOff.c_str(), "not svg"));
    EXPECT_EQ(std::vector<int>{}, drawnAt(*box, 1.f));
    EXPECT_EQ(std::vector<int>{1}, drawnAt(*box, 0.f));
}
