// `render`: runs an audio file through a plug-in, as a DAW would play it through an insert.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tovrin_host {

// A value typed as a user would type it in a host, for the parameter with that name.
struct ParameterSetting {
    std::string name;
    std::string text;
};

// The same, delivered at a time in the input file.
struct AutomationPoint {
    std::string name;
    double seconds = 0.0;
    std::string text;
};

struct RenderOptions {
    std::string bundle;
    std::string input;
    std::string output;
    std::vector<ParameterSetting> settings;
    std::vector<AutomationPoint> automation;
    std::string preset;      // a .vstpreset to load before the settings (empty: none)
    std::string save_preset; // where to save the states after the settings (empty: nowhere)
    int block = 512;         // frames per process call
    int precision = 32;      // 32 or 64-bit samples
    bool compensate = true;  // remove the reported latency and flush the tail
    bool progress = false;   // draw a progress bar on stderr
};

struct RenderResult {
    std::uint32_t latency = 0; // samples, as the plug-in reports it
    std::int64_t frames = 0;   // frames written
};

class PluginInstance;
struct TypedValue;

// Converts settings typed as text into values for the plug-in, in order (read_typed_value); a
// value beyond its parameter's range is clamped with one warning line on stderr. False with a
// one-line error naming the first setting that does not fit. typed, when given, receives each
// reading.
bool parse_settings(const PluginInstance& plugin, const std::vector<ParameterSetting>& settings,
                    std::vector<std::pair<std::uint32_t, double>>& values, std::string& error,
                    std::vector<TypedValue>* typed = nullptr);

// Renders; messages (latency, the values applied, notes) go to log, warnings to stderr. False
// with a one-line error; the output file and the preset to save are then left as they were.
bool render(const RenderOptions& options, std::ostream& log, RenderResult& result,
            std::string& error);

} // namespace tovrin_host
