/*
 * Renders a mono or stereo file through a plug-in block by block. render reads the input format
 * and loads the plug-in and preset. It turns settings and timed automation into parameter values,
 * negotiates channels, starts the plug-in and opens the writer. The loop feeds input padded with
 * silence, delivers each block's automation at its frame offset, and writes the output frames that
 * follow the latency skip. The preset states after the settings are captured before any audio runs
 * and are written only once the output is finished.
 */
#include "commands/render.h"

#include "align/tovrin_settings.h"
#include "audio/audio_file.h"
#include "console/parameter_input.h"
#include "console/progress_bar.h"
#include "console/quantity_text.h"
#include "hosting/plugin_instance.h"
#include "hosting/preset_file.h"

#include "processor/plugin_ids.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>

namespace tovrin_host {

namespace {
// An automation point resolved to a frame of the input, kept together with its time in seconds and
// its log text.
struct TimedChange {
    std::int64_t frame;
    ParameterValue value;
    double seconds;
    std::string text; // as applied_text shows it
};

// Channels the plug-in's main buses run with for a file of file_channels; dual mono when a
// mono file goes through a stereo-only plug-in.
bool negotiate_channels(PluginInstance& plugin, int file_channels, bool& dual_mono,
                        std::string& error) {
    // The file's own channel count is tried first, and a plug-in that refuses it but already runs
    // with that count also passes. Only a mono file falls back to stereo: a 1-channel file through
    // a plug-in that accepts 2 gives dual mono.
    dual_mono = false;
    if (plugin.set_main_channels(file_channels) || plugin.main_input_channels() == file_channels)
        return true;
    if (file_channels == 1 && (plugin.set_main_channels(2) || plugin.main_input_channels() == 2)) {
        dual_mono = true;
        return true;
    }
    error = "plug-in \"" + plugin.class_name() + "\" cannot process " +
            std::to_string(file_channels) + "-channel audio (its main input has " +
            std::to_string(plugin.main_input_channels()) + " channels)";
    return false;
}

// One setting or automation point, read as parse_settings reads them.
bool read_setting(const PluginInstance& plugin, const std::string& name, const std::string& text,
                  TypedValue& typed, std::string& error) {
    if (!parse_parameter(plugin, name, text, typed, error))
        return false;
    // A clamped value still succeeds; its warning goes straight to stderr rather than to the log.
    if (!typed.warning.empty())
        std::cerr << "tovrin-host: " << typed.warning << "\n";
    return true;
}

// For Tovrin, the shift its Offset and Fine Offset give together after latency compensation:
// the plug-in rounds their sum with its 11 ms centre to whole frames, so the shift can differ
// by a frame from the sum of the figures shown for each. Empty for other plug-ins.
std::string tovrin_shift_text(const PluginInstance& plugin, double sample_rate) {
    if (plugin.class_id() != tovrin::processor_class_id)
        return {};
    std::optional<double> bypass, offset, fine;
    for (const auto& p : plugin.parameters()) {
        if (p.title == "Bypass")
            bypass = plugin.parameter_value(p.id);
        else if (p.title == "Offset")
            offset = plugin.parameter_value(p.id);
        else if (p.title == "Fine Offset")
            fine = plugin.parameter_value(p.id);
    }
    // All three parameters must be found by title, otherwise no line is given.
    if (!bypass || !offset || !fine)
        return {};
    // Bypass counts as on at a normalized value of 0.5 or above, which makes the shift 0.
    const std::int64_t shift =
        *bypass >= 0.5 ? 0 : tovrin_align::tovrin_shift_of(sample_rate, *offset, *fine);
    return "shift after latency compensation: " + std::to_string(shift) + " samples at " +
           quantity_text(sample_rate) + " Hz" + (*bypass >= 0.5 ? " (Bypass on)" : "");
}
} // namespace

bool parse_settings(const PluginInstance& plugin, const std::vector<ParameterSetting>& settings,
                    std::vector<ParameterValue>& values, std::string& error,
                    std::vector<TypedValue>* typed) {
    // Stops at the first setting that fails, and values appended before it stay in values.
    for (const auto& setting : settings) {
        TypedValue value;
        if (!read_setting(plugin, setting.name, setting.text, value, error))
            return false;
        values.push_back(value.value);
        if (typed)
            typed->push_back(value);
    }
    return true;
}

bool render(const RenderOptions& options, std::ostream& log, RenderResult& result,
            std::string& error) {
    auto reader = open_audio_reader(options.input, error);
    if (!reader)
        return false;
    const AudioFormat in_format = reader->format();
    // Files of more than two channels are refused before the plug-in is loaded.
    if (in_format.channels > 2) {
        error = "\"" + options.input + "\" has " + std::to_string(in_format.channels) +
                " channels; only mono and stereo files are supported";
        return false;
    }
    LoadedPlugin loaded;
    if (!loaded.load(options.bundle, error))
        return false;
    PluginInstance& plugin = *loaded.instance;
    // The preset is loaded before the settings are parsed, so the typed settings are applied on
    // top of its states.
    if (!options.preset.empty() && !load_preset(plugin, options.preset, error))
        return false;

    std::vector<ParameterValue> initial;
    std::vector<TypedValue> applied;
    if (!parse_settings(plugin, options.settings, initial, error, &applied))
        return false;
    const std::int64_t total = reader->frames();
    std::vector<TimedChange> changes;
    for (const auto& point : options.automation) {
        TimedChange change;
        TypedValue typed;
        if (!read_setting(plugin, point.name, point.text, typed, error))
            return false;
        change.value = typed.value;
        change.text = applied_text(typed, in_format.sample_rate);
        change.seconds = point.seconds;
        // The frame is rounded to the nearest: 0.5 s at 44100 Hz is frame 22050. A negative or NaN
        // time fails the >= test, and a frame at or past the end counts as outside the file.
        change.frame = std::llround(point.seconds * in_format.sample_rate);
        if (!(point.seconds >= 0.0) || change.frame >= total) {
            error = "automation of \"" + point.name + "\" at " + std::to_string(point.seconds) +
                    " s lies outside the file (0 to " +
                    std::to_string(static_cast<double>(total) / in_format.sample_rate) + " s)";
            return false;
        }
        changes.push_back(change);
    }
    // The stable sort keeps points that share a frame in the order they were given.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const TimedChange& a, const TimedChange& b) { return a.frame < b.frame; });

    bool dual_mono = false;
    if (!negotiate_channels(plugin, in_format.channels, dual_mono, error))
        return false;
    // These are read after negotiation, so they are the counts the buses actually run with.
    const int plugin_in = plugin.main_input_channels();
    const int plugin_out = plugin.main_output_channels();
    if (plugin_out < 1) {
        error = "plug-in \"" + plugin.class_name() + "\" has no audio output";
        return false;
    }
    if (!plugin.start(in_format.sample_rate, options.block, options.precision, true, error) ||
        !plugin.apply_initial_values(initial, error))
        return false;
    // The states after the settings, written once the audio is complete.
    std::vector<char> preset;
    // Captured right after the initial values and before any block is processed, so automation
    // changes are not in it.
    if (!options.save_preset.empty() && !preset_bytes(plugin, preset, error))
        return false;

    AudioFormat out_format = in_format;
    // With dual mono the file keeps one channel even though the plug-in outputs two.
    out_format.channels = dual_mono ? 1 : plugin_out;
    auto writer = create_audio_writer(options.output, out_format, error);
    if (!writer)
        return false;

    result.latency = plugin.latency_samples();
    log << "latency: " << result.latency << " samples";
    if (!options.compensate)
        log << " (not compensated)";
    log << "\n";
    for (const auto& value : applied)
        log << applied_text(value, in_format.sample_rate) << "\n";
    const std::string shift = tovrin_shift_text(plugin, in_format.sample_rate);
    if (!shift.empty())
        log << shift << "\n";
    for (const auto& change : changes)
        log << "at " << quantity_text(change.seconds) << " s: " << change.text << "\n";
    if (dual_mono)
        log << "note: the mono file ran as dual mono through the stereo plug-in; the output is "
               "mono (the mean of both channels)\n";

    // The input is followed by silence for as long as the latency, and the first `latency`
    // output frames are dropped: the output lines up with the input and has its length.
    const std::int64_t skip = options.compensate ? result.latency : 0;
    const int block = options.block;
    const int file_channels = in_format.channels;
    // One interleaved buffer serves both reading and writing, so it is sized for the wider of the
    // file and the plug-in output.
    std::vector<double> interleaved(static_cast<size_t>(block) *
                                    std::max(file_channels, plugin_out));
    // There is always at least one input channel buffer, even for a plug-in with no main input
    // channels.
    std::vector<std::vector<double>> in(static_cast<size_t>(std::max(plugin_in, 1)),
                                        std::vector<double>(static_cast<size_t>(block)));
    std::vector<std::vector<double>> out(static_cast<size_t>(plugin_out),
                                         std::vector<double>(static_cast<size_t>(block)));
    std::vector<const double*> in_ptr;
    std::vector<double*> out_ptr;
    for (auto& c : in)
        in_ptr.push_back(c.data());
    for (auto& c : out)
        out_ptr.push_back(c.data());
    // Sized from the parameter count and the automation count, each plus one.
    ParameterChanges block_changes(static_cast<int>(plugin.parameters().size()) + 1,
                                   static_cast<int>(changes.size()) + 1);

    ProgressBar progress(options.progress, total);
    std::int64_t fed = 0, written = 0;
    size_t next_change = 0;
    bool input_done = false;
    while (written < total) {
        // Blocks keep the configured size until the feed reaches total plus skip. For example,
        // total 1000, skip 64 and block 512 give blocks of 512, 512, then 40.
        const int frames = static_cast<int>(std::min<std::int64_t>(block, total + skip - fed));
        // After the first short read no further reads are made, and the rest of the feed is
        // silence.
        std::int64_t got = input_done ? 0 : reader->read(interleaved.data(), frames);
        if (got < frames)
            input_done = true;
        // A mono file feeds every plug-in input channel from its single channel through min(c,
        // file_channels - 1); frames past what was read are zero.
        for (int f = 0; f < frames; ++f)
            for (int c = 0; c < plugin_in; ++c)
                in[static_cast<size_t>(c)][static_cast<size_t>(f)] =
                    f < got ? interleaved[static_cast<size_t>(f * file_channels +
                                                              std::min(c, file_channels - 1))]
                            : 0.0;
        block_changes.clear();
        // Each change whose frame lies inside this block is added at its offset from the block's
        // start. Because the changes are sorted, next_change only moves forward.
        for (; next_change < changes.size() && changes[next_change].frame < fed + frames;
             ++next_change)
            block_changes.add(changes[next_change].value.first,
                              static_cast<Steinberg::int32>(changes[next_change].frame - fed),
                              changes[next_change].value.second);
        if (!plugin.process(in_ptr.data(), out_ptr.data(), frames, &block_changes)) {
            error = "plug-in \"" + plugin.class_name() + "\" failed to process audio";
            return false;
        }
        // Frames of this block that belong to the output.
        const std::int64_t first = std::max<std::int64_t>(0, skip - fed);
        // first drops the latency frames and count stops at total. With total 1000, skip 64 and
        // block 512, the blocks write 448 (from frame 64), then 512, then 40. When skip exceeds a
        // block, count is negative and nothing is written.
        const std::int64_t count = std::min<std::int64_t>(frames - first, total - written);
        for (std::int64_t f = 0; f < count; ++f) {
            const size_t src = static_cast<size_t>(first + f);
            if (dual_mono) {
                // Dual mono averages the two output channels into one: 0.2 and 0.4 give 0.3.
                interleaved[static_cast<size_t>(f)] = (out[0][src] + out[1][src]) * 0.5;
            } else {
                for (int c = 0; c < plugin_out; ++c)
                    interleaved[static_cast<size_t>(f * plugin_out + c)] =
                        out[static_cast<size_t>(c)][src];
            }
        }
        if (count > 0 && !writer->write(interleaved.data(), count)) {
            error = "cannot write \"" + options.output + "\"";
            return false;
        }
        fed += frames;
        // A negative count, from a block that lies entirely within the skip, adds nothing.
        written += std::max<std::int64_t>(count, 0);
        progress.update(written);
    }
    plugin.stop();
    // The writer is finished only after the loop, and the preset file is written only after that,
    // so any earlier failure leaves the preset file untouched.
    if (!writer->finish(error))
        return false;
    if (!options.save_preset.empty() && !write_preset_file(preset, options.save_preset, error))
        return false;
    result.frames = written;
    return true;
}

} // namespace tovrin_host
