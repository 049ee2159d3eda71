/*
 * Gives the visitors that record defaults their methods. param_init writes each default in
 * normalized form into the caller's array, one index per call from 1. param_data appends a named
 * entry after the bypass entry that its constructor adds.
 */
#include "fx/fxparams.h"

#include <utility>

namespace fxparams {

double param_init::amount(ParamName&&, double d) {
    const double v = clamp(d, 0.0, 1.0);
    norm_values[next_index++] = v;
    return v;
}

// This maps -1 … 1 onto 0 … 1, so a default of 0 stores 0.5 and a default of 1 stores 1.
double param_init::bi(ParamName&&, double d) {
    norm_values[next_index++] = clamp(d * 0.5 + 0.5, 0.0, 1.0);
    return clamp(d, -1.0, 1.0);
}

double param_init::time(ParamName&&, double min, double max, double d) {
    norm_values[next_index++] = clamp((d - min) / (max - min), 0.0, 1.0);
    return clamp_time(d, min, max);
}

double param_init::bypass() {
    norm_values[0] = 0.0;
    return 0.0;
}

param_data::param_data() {
    entries.push_back(ParamEntry{"Bypass", "", "Bypass", 0.0});
}

double param_data::append(ParamName&& name, double default_normalized) {
    entries.push_back(ParamEntry{std::string(name.name), std::string(name.units),
                                 std::string(name.short_name), default_normalized});
    return default_normalized;
}

double param_data::amount(ParamName&& name, double d) {
    return append(std::move(name), d);
}

double param_data::bi(ParamName&& name, double d) {
    return append(std::move(name), d * 0.5 + 0.5);
}

// This is not clamped, so a default outside min … max gives a value outside 0 … 1.
double param_data::time(ParamName&& name, double min, double max, double d) {
    return append(std::move(name), (d - min) / (max - min));
}

} // namespace fxparams
