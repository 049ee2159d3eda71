/*
 * Turns text a user types for a named parameter into a normalized value, the way a host's text
 * field would. parse_parameter finds the parameter by exact title or short title, then by a
 * case-insensitive match, and refuses read-only or hidden ones. It wraps the plug-in's
 * value-to-text and text-to-value calls as ParameterTexts. read_typed_value then treats the text
 * as a switch, a named step or a number, clamping numbers to a range read from the plug-in's own
 * texts at both ends. applied_text renders a result back as a log line and adds a frame count for
 * time units.
 */
#include "console/parameter_input.h"

#include "console/quantity_text.h"

#include "fx/fxops.h"
#include "text/utf16_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace tovrin_host {

namespace {

// Each byte goes through unsigned char, so bytes above 127 are not passed to tolower as negative
// values.
std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Steps beyond this many are not offered by name.
constexpr Steinberg::int32 kMaxNamedSteps = 128;

// One end of the range: its normalized value, the plug-in's text, and that text's number.
struct RangeEnd {
    double normalized = 0.0;
    std::string text;
    // Empty when the end's text does not read as a number in the parameter's unit.
    std::optional<double> number;
};

// "3.3 ms"; a text that carries the unit already is left as it is.
std::string with_unit(const std::string& value, const std::string& units) {
    // This is a suffix test: "3.3 ms" ends with "ms" and stays as it is, while "3.3" becomes "3.3
    // ms". An empty unit matches every text, so nothing is appended.
    const bool has_unit = value.size() >= units.size() &&
                          value.compare(value.size() - units.size(), units.size(), units) == 0;
    return has_unit ? value : value + " " + units;
}

std::string end_text(const RangeEnd& end) {
    // Prefers the number re-formatted by quantity_text and falls back to the plug-in's raw text.
    return end.number ? quantity_text(*end.number) : end.text;
}

struct Range {
    RangeEnd low, high;
    // "-10...10 ms"
    std::string text(const std::string& units) const {
        return with_unit(end_text(low) + "..." + end_text(high), units);
    }
};

Range range_of(const ParameterDescription& parameter, const ParameterTexts& texts) {
    RangeEnd ends[2];
    // Both ends come from the plug-in's texts at normalized 0 and 1. When both are numbers and the
    // one at 1 is smaller, they swap: 10 at 0 and -10 at 1 give low -10 at normalized 1.
    for (int i = 0; i < 2; ++i) {
        ends[i].normalized = i;
        ends[i].text = texts.to_text(i);
        ends[i].number = read_quantity(ends[i].text, parameter.units);
    }
    if (ends[0].number && ends[1].number && *ends[1].number < *ends[0].number)
        std::swap(ends[0], ends[1]);
    return {ends[0], ends[1]};
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// "a, b or c"
std::string alternatives(const std::vector<std::string>& words) {
    std::string joined;
    for (size_t i = 0; i < words.size(); ++i)
        joined += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return joined;
}

bool read_switch(const ParameterDescription& parameter, const std::string& text,
                 const ParameterTexts& texts, TypedValue& result, std::string& error) {
    const std::string off = texts.to_text(0.0), on = texts.to_text(1.0);
    std::vector<std::string> accepted;
    // The accepted words are listed without duplicates or empty texts, with the plug-in's own two
    // texts first.
    for (const std::string& word :
         {off, on, std::string("off"), std::string("on"), std::string("0"), std::string("1")})
        if (!word.empty() && std::find(accepted.begin(), accepted.end(), word) == accepted.end())
            accepted.push_back(word);
    // Matching is exact, so "On" matches only when the plug-in's own text is "On".
    const bool is_on = text == on || text == "on" || text == "1";
    const bool is_off = text == off || text == "off" || text == "0";
    if (is_on == is_off) { // neither, or a plug-in whose two states show the same text
        error = "parameter " + quoted(parameter.title) + " does not accept " + quoted(text) +
                ": it is a switch and takes " + alternatives(accepted);
        return false;
    }
    result.value = {parameter.id, is_on ? 1.0 : 0.0};
    result.shown = is_on ? on : off;
    return true;
}
// Seconds per unit of a time parameter; absent for other units.
std::optional<double> seconds_per(const std::string& units) {
    if (units == "s")
        return 1.0;
    if (units == "ms")
        return 1e-3;
    if (units == "us" || units == "\u00b5s")
        return 1e-6;
    return std::nullopt;
}

// floor(exact + 1e-4) for a signed count of frames: the whole-frame rule, which counts from 0,
// applied to a negative time by counting from the whole number of frames below it.
std::int64_t signed_whole_frames(double exact) {
    // Example of a negative time: -2.3 gives below 3 and whole_frames(0.7) 0, so the count is -3.
    if (exact >= 0.0)
        return static_cast<std::int64_t>(fxops::whole_frames(exact));
    const double below = std::ceil(-exact);
    return static_cast<std::int64_t>(fxops::whole_frames(exact + below)) -
           static_cast<std::int64_t>(below);
}
} // namespace

bool read_typed_value(const ParameterDescription& reported, const std::string& text,
                      const ParameterTexts& texts, TypedValue& result, std::string& error) {
    // Some plug-ins report a blank unit (" ") for none.
    ParameterDescription parameter = reported;
    // Trims spaces and tabs at both ends, so " ms " becomes "ms" and an all-blank unit becomes
    // empty.
    const size_t unit_start = parameter.units.find_first_not_of(" \t");
    parameter.units =
        unit_start == std::string::npos
            ? std::string()
            : parameter.units.substr(unit_start,
                                     parameter.units.find_last_not_of(" \t") + 1 - unit_start);
    // result is reset so fields from an earlier use do not carry into this reading.
    result = {};
    result.title = parameter.title;
    result.units = parameter.units;
    // A step count of 1 means two states, and these are read as a switch.
    if (parameter.step_count == 1)
        return read_switch(parameter, text, texts, result, error);

    std::vector<std::string> step_names; // texts of steps that are not numbers
    // Steps are tried only for 2 to kMaxNamedSteps steps. Each of the step_count + 1 positions k /
    // step_count is compared with the text exactly; 4 steps give 0, 0.25, 0.5, 0.75 and 1. A
    // matching step wins before any number reading.
    if (parameter.step_count > 1 && parameter.step_count <= kMaxNamedSteps) {
        for (Steinberg::int32 k = 0; k <= parameter.step_count; ++k) {
            const double normalized = static_cast<double>(k) / parameter.step_count;
            const std::string step = texts.to_text(normalized);
            if (!step.empty() && step == text) {
                result.value = {parameter.id, normalized};
                result.shown = step;
                return true;
            }
            // Steps whose text is not a number are kept as names for the error message.
            if (!read_quantity(step, parameter.units))
                step_names.push_back(quoted(step));
        }
    }

    const Range range = range_of(parameter, texts);
    const std::optional<double> number = read_quantity(text, parameter.units);
    if (!number) {
        error = "parameter " + quoted(parameter.title) + " does not accept " + quoted(text) +
                ": it takes ";
        // Only the names are offered when neither end of the range is a number.
        if (!step_names.empty() && !range.low.number && !range.high.number)
            error += alternatives(step_names); // a list of names
        else {
            error += "a number within " + range.text(parameter.units);
            error += parameter.units.empty() ? ", with no unit"
                                             : ", optionally followed by " + parameter.units;
            if (!step_names.empty())
                error += ", or " + alternatives(step_names);
        }
        return false;
    }
    // Being out of range is judged against the ends' numbers, so an end without a number never
    // clamps.
    const RangeEnd* beyond = nullptr;
    if (range.low.number && *number < *range.low.number)
        beyond = &range.low;
    else if (range.high.number && *number > *range.high.number)
        beyond = &range.high;
    if (beyond) {
        // Clamped as a host clamps: the end itself, whatever the plug-in would make of it.
        result.value = {parameter.id, beyond->normalized};
        result.number = beyond->number;
        result.shown = beyond->text;
        result.warning = parameter.title + " " +
                         with_unit(quantity_text(*number), parameter.units) + " is beyond " +
                         range.text(parameter.units) + "; " +
                         with_unit(beyond->text, parameter.units) + " used";
        return true;
    }
    // The plug-in reads the number alone, in its own unit, as it reads what a user types.
    const std::optional<double> normalized = texts.from_text(quantity_text(*number));
    // A text the plug-in refuses, or one it answers with NaN or infinity, fails the setting; a
    // finite answer outside 0 to 1 is clamped below.
    if (!normalized || !std::isfinite(*normalized)) {
        error = "parameter " + quoted(parameter.title) + " does not accept " + quoted(text) +
                " (the plug-in refuses it; its range is " + range.text(parameter.units) + ")";
        return false;
    }
    result.value = {parameter.id, std::clamp(*normalized, 0.0, 1.0)};
    result.number = number;
    // shown is the plug-in's own text for the stored value, which applied_text compares with the
    // typed number.
    result.shown = texts.to_text(result.value.second);
    return true;
}

std::string applied_text(const TypedValue& value, double sample_rate) {
    std::string line = value.title + " ";
    // Results without a number, such as switches and named steps, show only their text.
    if (!value.number)
        return line + with_unit(value.shown, value.units);
    line += with_unit(quantity_text(*value.number), value.units);
    const auto unit_seconds = seconds_per(value.units);
    // Times within what a frame count holds (any parameter range does).
    const double frames = sample_rate * *value.number * unit_seconds.value_or(0.0);
    if (unit_seconds && std::fabs(frames) < 1e15)
        line += " = " + std::to_string(signed_whole_frames(frames)) + " samples at " +
                quantity_text(sample_rate) + " Hz";
    const auto shown = read_quantity(value.shown, value.units);
    // The shown text is added when it reads as a different number or does not read as a number at
    // all, for example typed 3.33 shown as 3.3.
    if (!value.shown.empty() && (!shown || *shown != *value.number))
        line += " (shown as " + with_unit(value.shown, value.units) + ")";
    return line;
}

bool parse_parameter(const PluginInstance& plugin, const std::string& name, const std::string& text,
                     TypedValue& result, std::string& error) {
    using Steinberg::Vst::ParameterInfo;
    Steinberg::Vst::IEditController* controller = plugin.edit_controller();
    if (!controller) {
        error = "plug-in \"" + plugin.class_name() +
                "\" has no edit controller: its parameters have no names";
        return false;
    }
    const std::vector<ParameterDescription>& parameters = plugin.parameters();
    const ParameterDescription* match = nullptr;
    // The exact pass runs over all parameters before the case-insensitive one, so an exact match
    // wins over an earlier loose one. Within each pass, the first parameter found wins.
    for (const auto& p : parameters)
        if (!match && (p.title == name || p.short_title == name))
            match = &p;
    for (const auto& p : parameters)
        if (!match && (lower(p.title) == lower(name) || lower(p.short_title) == lower(name)))
            match = &p;
    const auto settable = [](const ParameterDescription& p) {
        // Read-only and hidden parameters cannot be set, and they are also left out of the list of
        // names.
        return (p.flags & (ParameterInfo::kIsReadOnly | ParameterInfo::kIsHidden)) == 0;
    };
    if (!match) {
        error = "unknown parameter \"" + name + "\"; the parameters are";
        const char* separator = " ";
        for (const auto& p : parameters) {
            if (!settable(p))
                continue;
            error += separator + ("\"" + p.title + "\"");
            separator = ", ";
        }
        return false;
    }
    if (!settable(*match)) {
        error = "parameter \"" + match->title + "\" is read-only";
        return false;
    }
    ParameterTexts texts;
    // texts is used only within this call, so the plugin reference it captures stays valid.
    texts.to_text = [&plugin, id = match->id](double normalized) {
        return plugin.value_text(id, normalized);
    };
    texts.from_text = [controller,
                       id = match->id](const std::string& typed) -> std::optional<double> {
        Steinberg::Vst::String128 wide{};
        Steinberg::Vst::ParamValue value = 0.0;
        // When the conversion fails or the controller does not return kResultOk, the text reads as
        // no value.
        if (!tovrin::toUtf16(typed, wide, 128) ||
            controller->getParamValueByString(id, wide, value) != Steinberg::kResultOk)
            return std::nullopt;
        return value;
    };
    return read_typed_value(*match, text, texts, result, error);
}

} // namespace tovrin_host
