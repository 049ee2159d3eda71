// The parameter-description interface and the visitors that give one effect description its
// meanings: count, defaults, plain values, the values handed to the chain, host descriptions.
//
// Parameter IDs are zero-based; ID 0 is always the bypass parameter, and each `amount`, `bi`
// or `time` call takes the next ID from 1 in call order. Normalized values are 0 … 1; plain
// values are in the parameter's own terms (seconds for `time`, a factor for `bi`).
//
// The index-based visitors hold raw pointers into arrays the caller sized with the parameter
// count; they neither check nor allocate, so they are safe on the audio thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fxparams {

// Names of one parameter, UTF-8. The description passes string literals, so building one
// costs three pointer-and-length pairs and never allocates: the audio thread builds three per
// run of the description. A visitor that keeps the names copies them into owned strings.
struct ParamName {
    std::string_view name;
    std::string_view units;
    std::string_view short_name;
};

struct ParamEntry {
    std::string name;
    std::string units;
    std::string short_name;
    double default_normalized;
};

// clamp(x, a, b): the larger of x and a, then the smaller of that and b.
inline double clamp(double x, double a, double b) {
    const double low = x < a ? a : x;
    return b < low ? b : low;
}

// The `time` default clamp: max when max < default, else the larger of min and default.
inline double clamp_time(double value, double min, double max) {
    if (max < value) {
        return max;
    }
    return value < min ? min : value;
}

class params {
public:
    virtual double amount(ParamName&& name, double default_value) = 0;
    virtual double bi(ParamName&& name, double default_value) = 0;
    virtual double time(ParamName&& name, double min, double max, double default_value) = 0;
    virtual double bypass() = 0;

protected:
    // Never deleted through the interface.
    ~params() = default;
};

// Hands the chain every parameter's default plain value, clamped to its range, and bypass 0.
class nothing : public params {
public:
    double amount(ParamName&&, double d) override { return clamp(d, 0.0, 1.0); }
    double bi(ParamName&&, double d) override { return clamp(d, -1.0, 1.0); }
    double time(ParamName&&, double min, double max, double d) override {
        return clamp_time(d, min, max);
    }
    double bypass() override { return 0.0; }
};

// Counts the parameters; start `n` at 1 for the bypass parameter.
class count : public nothing {
public:
    double amount(ParamName&& name, double d) override {
        ++n;
        return nothing::amount(std::move(name), d);
    }
    double bi(ParamName&& name, double d) override {
        ++n;
        return nothing::bi(std::move(name), d);
    }
    double time(ParamName&& name, double min, double max, double d) override {
        ++n;
        return nothing::time(std::move(name), min, max, d);
    }

    std::uint64_t n = 1;
};

// Writes each parameter's default in normalized form, clamped to 0 … 1.
class param_init : public params {
public:
    explicit param_init(double* norm) : norm_values(norm) {}
    double amount(ParamName&&, double d) override;
    double bi(ParamName&&, double d) override;
    double time(ParamName&&, double min, double max, double d) override;
    double bypass() override;

    double* norm_values;
    std::uint64_t next_index = 1;
};

// Turns normalized values into plain values, writing them and returning them.
class param_calc : public params {
public:
    param_calc(const double* norm, double* plain) : norm_values(norm), plain_values(plain) {}
    double amount(ParamName&&, double) override {
        const double v = norm_values[next_index];
        plain_values[next_index++] = v;
        return v;
    }
    double bi(ParamName&&, double) override {
        const double n = norm_values[next_index];
        const double v = (n + n) - 1.0;
        plain_values[next_index++] = v;
        return v;
    }
    double time(ParamName&&, double min, double max, double) override {
        const double v = (max - min) * norm_values[next_index] + min;
        plain_values[next_index++] = v;
        return v;
    }
    double bypass() override {
        // Not-a-number counts as on.
        const double v = norm_values[0] < 0.5 ? 0.0 : 1.0;
        plain_values[0] = v;
        return v;
    }

    const double* norm_values;
    double* plain_values;
    std::uint64_t next_index = 1;
};

// Hands the chain stored plain values, one per call.
class param_vals final : public params {
public:
    explicit param_vals(const double* plain) : plain_values(plain) {}
    double amount(ParamName&&, double) override { return plain_values[next_index++]; }
    double bi(ParamName&&, double) override { return plain_values[next_index++]; }
    double time(ParamName&&, double, double, double) override { return plain_values[next_index++]; }
    double bypass() override { return plain_values[0]; }

    const double* plain_values;
    std::uint64_t next_index = 1;
};

// Collects one entry per parameter in ID order; holds the bypass entry from construction on.
// The defaults are converted to normalized form but not clamped.
class param_data : public params {
public:
    param_data();
    double amount(ParamName&& name, double d) override;
    double bi(ParamName&& name, double d) override;
    double time(ParamName&& name, double min, double max, double d) override;
    double bypass() override { return 0.0; }

    std::size_t size() const { return entries.size(); }
    const ParamEntry& operator[](std::size_t id) const { return entries[id]; }

    std::vector<ParamEntry> entries;

private:
    double append(ParamName&& name, double default_normalized);
};

} // namespace fxparams
