// Text conversion of parameter values, in both directions, for the host's display and typed
// input. Filled by one run of the effect description; afterwards only its functions are
// called. The texts carry no unit. Element k of each vector serves parameter ID k; callers
// check the ID against the vectors' length. Not for the audio thread (texts allocate).
#pragma once

#include "fx/fxparams.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fxparams {

class param_str : public params {
public:
    // Normalized value (not clamped) to display text.
    using to_text_fn = std::function<std::string(double)>;
    // Typed text to a normalized value in 0 … 1; absent when the text holds no usable number.
    using from_text_fn = std::function<std::optional<double>(std::string)>;

    param_str();
    double amount(ParamName&&, double d) override;
    double bi(ParamName&&, double d) override;
    double time(ParamName&&, double min, double max, double d) override;
    double bypass() override { return 0.0; }

    std::vector<to_text_fn> to_text;
    std::vector<from_text_fn> from_text;
};

} // namespace fxparams
