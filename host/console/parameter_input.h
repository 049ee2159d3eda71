// A value typed for a parameter on the command line, read as strictly as a number in the
// parameter's own unit and clamped to its range as a host clamps, for any plug-in: what is
// known of the parameter is what the plug-in reports (its unit, its step count, and its own
// texts for normalized values and from typed numbers).
#pragma once

#include "hosting/plugin_instance.h"

#include <functional>
#include <optional>
#include <string>

namespace tovrin_host {

// The plug-in's own text conversions for one parameter.
struct ParameterTexts {
    // The text the plug-in shows for a normalized value; empty when it gives none.
    std::function<std::string(double normalized)> to_text;
    // The normalized value the plug-in reads from a text; absent when it refuses the text.
    std::function<std::optional<double>(const std::string& text)> from_text;
};

// A typed value, as it goes to the plug-in and as the user should see it.
struct TypedValue {
    ParameterValue value;         // the parameter's ID and the normalized value to deliver
    std::string title, units;     // the parameter's, as the plug-in reports them
    std::optional<double> number; // the number applied, in the parameter's unit; absent for a
                                  // switch or a step chosen by its name
    std::string shown;            // the plug-in's own text of the value applied
    std::string warning;          // one line when a number beyond the range was clamped
};

// Reads `text` for `parameter`:
// - a switch (step count 1) takes "off", "on", "0", "1" or the plug-in's own texts of its two
//   states;
// - a parameter of steps takes the plug-in's text of a step, or a number;
// - otherwise a number, optionally followed by the parameter's unit ("3.3", "3.3 ms"). A
//   number beyond the plug-in's texts of its two ends (when they are numbers) is clamped to
//   that end with a warning; any other number is converted by the plug-in itself.
// False with a one-line error naming the parameter, its range and its unit.
bool read_typed_value(const ParameterDescription& parameter, const std::string& text,
                      const ParameterTexts& texts, TypedValue& result, std::string& error);

// Finds a parameter of `plugin` by title or short title (exact first, then ignoring case) and
// reads text as a user types it (read_typed_value), converted with the plug-in's own
// getParamValueByString and getParamStringByValue. False with a one-line error that names the
// parameter and, for an unknown name, the valid ones.
bool parse_parameter(const PluginInstance& plugin, const std::string& name, const std::string& text,
                     TypedValue& result, std::string& error);

// The value applied, for the user: "Offset 3.3 ms = 158 samples at 48000 Hz" for a time
// (ms, s or us), with whole samples at the sample rate by the whole-frame rule of the effect
// core; "Gain 0.30" otherwise; the plug-in's own text is added when it shows a different number
// ("Offset 3.33 ms = 159 samples at 48000 Hz (shown as 3.3 ms)").
std::string applied_text(const TypedValue& value, double sample_rate);

} // namespace tovrin_host
