#include "align/tovrin_settings.h"

#include "fx/combined_shift.h"
#include "fx/describe.h"
#include "fx/number_text.h"
#include "fx/param_str.h"

#include <algorithm>
#include <cmath>

namespace tovrin_align {

namespace {
constexpr std::size_t kOffset = 1, kFine = 2, kParameterCount = 4;

// The shift for normalized Offset and Fine Offset values, as the processor computes it.
std::int64_t shift_for(double sample_rate, double offset_normalized, double fine_normalized) {
    double normalized[kParameterCount] = {0.0, 0.5, 0.5, 1.0};
    normalized[kOffset] = offset_normalized;
    normalized[kFine] = fine_normalized;
    return fxparams::combined_shift_frames(sample_rate, normalized);
}

const fxparams::param_str& texts() {
    static const fxparams::param_str converter = [] {
        fxparams::param_str c;
        fxops::nothing target;
        describe(c, target);
        return c;
    }();
    return converter;
}

// Decimal text without trailing zeros ("0.0291667", "-3.2", "0").
std::string trimmed(double value, int decimals) {
    std::string text = fxparams::format_fixed(value, decimals);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text == "-0" ? "0" : text;
}
} // namespace

TovrinReach tovrin_reach(double sample_rate) {
    return {shift_for(sample_rate, 0.0, 0.0), shift_for(sample_rate, 1.0, 1.0)};
}

std::optional<std::int64_t> tovrin_shift(double sample_rate, const std::string& offset_text,
                                         const std::string& fine_text) {
    const auto offset = texts().from_text[kOffset](offset_text);
    const auto fine = texts().from_text[kFine](fine_text);
    if (!offset || !fine)
        return std::nullopt;
    return shift_for(sample_rate, *offset, *fine);
}

std::optional<TovrinSettings> tovrin_settings(double sample_rate, std::int64_t shift, bool invert) {
    const TovrinReach reach = tovrin_reach(sample_rate);
    if (shift < reach.earliest || shift > reach.latest)
        return std::nullopt;
    const double total_ms = static_cast<double>(shift) * 1000.0 / sample_rate;
    const double offset_ms = std::clamp(std::round(total_ms * 10.0) / 10.0, -10.0, 10.0);
    TovrinSettings settings{trimmed(offset_ms, 1), "", invert ? "-1" : "1"};
    // The shortest Fine text within a hundred-thousandth of a frame of the exact time that
    // the plug-in turns into the frame; aiming half a frame later is the fallback should
    // rounding ever put the exact time just below it.
    for (const double aim : {0.0, 0.5}) {
        const double fine_ms = total_ms + aim * 1000.0 / sample_rate - offset_ms;
        for (int decimals = 1; decimals <= 17; ++decimals) {
            settings.fine = trimmed(fine_ms, decimals);
            const auto typed = fxparams::parse_number(settings.fine);
            if (typed && std::fabs(*typed - fine_ms) * sample_rate / 1000.0 <= 1e-5 &&
                tovrin_shift(sample_rate, settings.offset, settings.fine) == shift)
                return settings;
        }
    }
    return std::nullopt;
}

std::int64_t tovrin_shift_of(double sample_rate, double offset_normalized, double fine_normalized) {
    return shift_for(sample_rate, offset_normalized, fine_normalized);
}

} // namespace tovrin_align
