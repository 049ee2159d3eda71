/*
 * Turns normalized parameter values into readout lines. Plain values come from running describe
 * over a param_calc that links the normalized input to a local plain array; the parameter ID then
 * picks the formatting. Signs are decided after rounding, so a value that prints as zero carries
 * none.
 */
#include "editor/readout_text.h"

#include "fx/combined_shift.h"
#include "fx/describe.h"
#include "fx/number_text.h"
#include "fx/parameter_total.h"

#include <cmath>

namespace tovrin {

namespace {

// Fixed positions in the parameter order.
constexpr std::size_t bypassId = 0, offsetId = 1, fineId = 2, gainId = 3;
constexpr const char* minus = "\xe2\x88\x92"; // U+2212
constexpr int unknownRateDecimals = 3;
constexpr int mostDecimals = 6;

// `value` with `decimals` digits and its sign: U+2212 below zero, `plus` above, none when it
// reads as zero.
std::string signedText(double value, int decimals, const char* plus) {
    // Digits come from the magnitude and the sign is chosen separately; -0.004 at 2 decimals
    // prints "0.00" with no sign because only zeros and the point remain.
    std::string digits = fxparams::format_fixed(std::fabs(value), decimals);
    if (digits.find_first_not_of("0.") == std::string::npos)
        return digits;
    return (value < 0 ? minus : plus) + digits;
}

} // namespace

int readoutDecimals(double sampleRate) {
    // Zero, negative, NaN and infinite rates all count as unknown.
    if (!(sampleRate > 0) || !std::isfinite(sampleRate))
        return unknownRateDecimals;
    const double halfSampleMs = 500.0 / sampleRate;
    int decimals = 2;
    // Adds decimals while the step is still coarser than half a sample: at 48 kHz half a sample is
    // about 0.0104 ms, and 0.01 is not larger, so 2 stay; at 88.2 kHz it is about 0.0057 ms, so
    // 0.01 gives way to 3 and 0.001 stops there. Six is the most.
    while (decimals < mostDecimals && std::pow(10.0, -decimals) > halfSampleMs)
        ++decimals;
    return decimals;
}

std::vector<std::string> readoutText(std::size_t id, const double* normalized,
                                     double sampleRate) {
    if (id >= fxparams::parameter_total())
        return {};
    // One zeroed slot per parameter, sized by the compile-time total.
    double plain[fxparams::parameter_total()] = {};
    fxparams::param_calc values(normalized, plain);
    fxops::nothing target;
    describe(values, target);
    switch (id) {
    case bypassId:
        return {plain[bypassId] != 0 ? "Bypass on" : "Bypass off"};
    case offsetId:
    case fineId: {
        std::vector<std::string> lines{
            signedText(plain[id] * 1000.0, readoutDecimals(sampleRate), "+") + " ms"};
        if (sampleRate > 0 && std::isfinite(sampleRate)) {
            const auto shift = static_cast<double>(
                fxparams::combined_shift_frames(sampleRate, normalized));
            // Whole frames, with no plus sign for positive shifts.
            lines.push_back("shift " + signedText(shift, 0, "") + " smp");
        }
        return lines;
    }
    case gainId: {
        const std::string number = signedText(plain[gainId], 2, "+");
        // Polarity is read from the printed number, so a gain that rounds to "0.00" reads as
        // silent.
        const char* polarity = number.rfind(minus, 0) == 0 ? " (inverted)"
                               : number.front() == '+'     ? " (normal)"
                                                           : " (silent)";
        return {number + polarity};
    }
    default:
        // Other IDs within range have no readout.
        return {};
    }
}

} // namespace tovrin
