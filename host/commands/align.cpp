#include "commands/align.h"

#include "align/tovrin_settings.h"
#include "commands/align_report.h"
#include "commands/align_silence.h"
#include "commands/preset_command.h"
#include "commands/render.h"
#include "console/warning_line.h"
#include "fx/number_text.h"
#include "hosting/class_id.h"
#include "hosting/installed_bundle.h"
#include "system/partial_file.h"

#include "processor/plugin_ids.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace tovrin_host {

namespace {
namespace fs = std::filesystem;

std::string fixed(double value, int decimals) {
    return fxparams::format_fixed(value, decimals);
}

std::string in_quotes(const std::string& path) {
    return "\"" + path + "\"";
}

std::vector<ParameterSetting> typed(const tovrin_align::TovrinSettings& settings) {
    return {{"Offset", settings.offset}, {"Fine Offset", settings.fine}, {"Gain", settings.gain}};
}

bool aligned(Verdict verdict) {
    return verdict == Verdict::clear || verdict == Verdict::weak;
}

// "\"far.wav\" is 11.02 ms (529 samples) late: beyond Tovrin's ±11 ms": as many decimals (up
// to three) as it takes for the value to read as beyond 11 ms.
std::string beyond_message(const std::string& name, const Alignment& a) {
    const double ms = std::fabs(static_cast<double>(a.lag)) * 1000.0 / a.sample_rate;
    int decimals = 1;
    while (decimals < 3 && std::stod(fixed(ms, decimals)) <= 11.0)
        ++decimals;
    return name + " is " + fixed(ms, decimals) + " ms (" + std::to_string(std::llabs(a.lag)) +
           " samples) " + (a.lag > 0 ? "late" : "early") + ": beyond Tovrin's ±11 ms";
}

bool make_folder(const std::string& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(fs::u8path(folder), ec);
    if (ec)
        error = "cannot create the folder " + in_quotes(folder) + ": " + ec.message();
    return !ec;
}

// Writes the report through a temporary file, or to out for "-".
bool write_report(const std::string& path, const std::string& text, std::ostream& out,
                  std::string& error) {
    if (path == "-") {
        out << text;
        return true;
    }
    PartialFile partial(path);
    {
        std::ofstream file(fs::u8path(partial.path()), std::ios::binary);
        file << text;
        file.flush();
        if (!file) {
            error = "cannot write " + in_quotes(path);
            return false;
        }
    }
    return partial.commit(error);
}

// The range align measures in a file, in frames: from --from to --to (-1: the end).
void range_frames(const AlignOptions& options, double rate, std::int64_t& from, std::int64_t& to) {
    from = std::llround(options.from * rate);
    to = options.to ? std::llround(*options.to * rate) : -1;
}

// "is silent: ..." when the file has no sound in the range at the channel, else empty.
std::string silence_of(const std::string& path, int channel, const AlignOptions& options) {
    std::string error;
    auto reader = open_audio_reader(path, error);
    if (!reader)
        return {};
    std::int64_t from = 0, to = 0;
    range_frames(options, reader->format().sample_rate, from, to);
    return is_silent(*reader, channel, from, to) ? silence_text(*reader) : std::string();
}

// Outputs whose paths come from the tracks' names clash when two tracks share a name.
bool check_names(const AlignOptions& options, std::string& error) {
    const bool folders =
        !options.presets.empty() || (!options.render_output.empty() && options.tracks.size() > 1);
    if (!folders)
        return true;
    std::map<std::string, std::string> stems;
    for (const std::string& track : options.tracks) {
        const auto [at, fresh] = stems.emplace(fs::u8path(track).stem().u8string(), track);
        if (!fresh) {
            error = in_quotes(at->second) + " and " + in_quotes(track) +
                    " would be written under the same name: rename one";
            return false;
        }
    }
    return true;
}

// Reads and measures every track: unreadable ones get an error row, silent ones (or all, with
// a silent reference) a silent row, beyond ones a message that shows the value beyond.
bool measure_reports(const AlignOptions& options, AudioReader& reference,
                     std::vector<TrackReport>& reports, std::string& error) {
    const size_t count = options.tracks.size();
    reports.assign(count, {});
    const std::string silent_reference =
        silence_of(options.reference, options.channel_of_reference(), options);
    std::vector<std::unique_ptr<AudioReader>> readers(count);
    std::vector<NamedTrack> named;
    std::vector<size_t> named_index;
    for (size_t i = 0; i < count; ++i) {
        TrackReport& report = reports[i];
        report.file = options.tracks[i];
        std::string open_error;
        readers[i] = open_audio_reader(options.tracks[i], open_error);
        if (!readers[i]) {
            report.result.message = open_error;
            continue;
        }
        print_warning_once(readers[i]->warning);
        const std::string silent_track =
            silent_reference.empty() ? silence_of(report.file, options.channel, options) : "";
        if (!silent_reference.empty() || !silent_track.empty()) {
            report.result.verdict = Verdict::silent;
            report.result.message =
                silent_reference.empty()
                    ? in_quotes(report.file) + " " + silent_track
                    : "the reference " + in_quotes(options.reference) + " " + silent_reference;
            continue;
        }
        named.push_back({readers[i].get(), in_quotes(options.tracks[i])});
        named_index.push_back(i);
    }
    if (named.empty())
        return true;
    std::vector<TrackAlignment> results;
    if (!measure_alignments(reference, in_quotes(options.reference), named, options, results,
                            error))
        return false;
    for (size_t n = 0; n < named.size(); ++n) {
        TrackAlignment& result = reports[named_index[n]].result;
        result = results[n];
        if (result.verdict == Verdict::beyond)
            result.message = beyond_message(named[n].name, result.alignment);
        if (aligned(result.verdict)) {
            const Alignment& a = result.alignment;
            reports[named_index[n]].settings =
                tovrin_align::tovrin_settings(a.sample_rate, -a.lag, a.inverted);
        }
    }
    return true;
}

// The preset and render asked for one aligned track; the first failure goes into the report
// with the system's reason. With one track the files are named as given, with several they
// go into the folders; messages go to log.
void write_outputs(const AlignOptions& options, const std::string& bundle, TrackReport& report,
                   std::ostream& log) {
    const std::vector<ParameterSetting> settings = typed(*report.settings);
    std::string& error = report.output_error;
    if (!options.save_preset.empty()) {
        if (!make_preset({bundle, options.save_preset, "", settings}, log, error))
            return;
        report.preset = options.save_preset;
    }
    if (!options.presets.empty()) {
        const std::string path = aligned_output_path(options.presets, report.file, ".vstpreset");
        if (!make_folder(options.presets, error) ||
            !make_preset({bundle, path, "", settings}, log, error))
            return;
        report.preset = path;
    }
    if (options.render_output.empty())
        return;
    RenderOptions render_options;
    render_options.bundle = bundle;
    render_options.input = report.file;
    render_options.output = options.tracks.size() > 1
                                ? aligned_output_path(options.render_output, report.file, ".wav")
                                : options.render_output;
    render_options.settings = settings;
    render_options.progress = options.progress;
    RenderResult rendered;
    if (options.tracks.size() > 1 && !make_folder(options.render_output, error))
        return;
    if (render(render_options, log, rendered, error))
        report.render = render_options.output;
}

// One track without a table: its lines.
void print_lines(const TrackReport& report, std::ostream& out) {
    const Alignment& a = report.result.alignment;
    const double rate = a.sample_rate;
    const tovrin_align::TovrinSettings& settings = *report.settings;
    const char* direction = a.lag > 0 ? "late" : a.lag < 0 ? "early" : "in time";
    out << "lag: " << (a.lag > 0 ? "+" : "") << a.lag << " samples ("
        << fixed(a.lag * 1000.0 / rate, 3) << " ms): TRACK is " << direction << "\n"
        << "sub-sample estimate: " << fixed(a.fine_lag, 2) << " samples\n"
        << "polarity: " << polarity_word(a) << "\n"
        << "confidence: " << fixed(a.ratio, 1) << " (" << confidence_word(a.confidence) << ")\n"
        << "settings: --set Offset=" << settings.offset
        << " --set \"Fine Offset\"=" << settings.fine << " --set Gain=" << settings.gain << "\n";
    if (a.confidence == Confidence::weak)
        out << "note: the match is weak; check the result by ear\n";
    if (a.polarity_margin_db < tovrin_align::kPolarityUnclearDb)
        out << "note: polarity unclear: compare both by ear\n";
}
} // namespace

std::string aligned_output_path(const std::string& folder, const std::string& track,
                                const char* extension) {
    return (fs::u8path(folder) / (fs::u8path(track).stem().u8string() + extension)).u8string();
}

bool run_align(const AlignOptions& options, std::ostream& out, std::ostream& log,
               std::string& error, bool* not_aligned) {
    if (not_aligned)
        *not_aligned = false;
    if (options.tracks.empty()) {
        error = "align needs a TRACK";
        return false;
    }
    if (!check_names(options, error))
        return false;
    // The plug-in first, so that a missing one is told before the measurement.
    const bool writes =
        !options.save_preset.empty() || !options.presets.empty() || !options.render_output.empty();
    std::string bundle = options.bundle;
    if (writes && bundle.empty()) {
        bundle =
            find_installed_bundle("tovrin.vst3", class_id_text(tovrin::processor_class_id), error);
        if (bundle.empty())
            return false;
    }
    auto reference = open_audio_reader(options.reference, error);
    if (!reference)
        return false;
    print_warning_once(reference->warning);
    std::vector<TrackReport> reports;
    if (!measure_reports(options, *reference, reports, error))
        return false;
    const double reference_rate = reference->format().sample_rate;
    reference.reset();

    const bool table = options.table();
    std::ostream& text = options.json == "-" ? log : out;
    std::ostringstream quiet;
    for (TrackReport& report : reports)
        if (table && writes && report.settings)
            write_outputs(options, bundle, report, quiet);

    size_t errors = 0, unaligned = 0, unwritten = 0, presets = 0, renders = 0;
    for (const TrackReport& report : reports) {
        errors += report.result.verdict == Verdict::error ? 1 : 0;
        unaligned += aligned(report.result.verdict) ? 0 : 1;
        unwritten += report.output_error.empty() ? 0 : 1;
        presets += report.preset.empty() ? 0 : 1;
        renders += report.render.empty() ? 0 : 1;
    }
    if (!table) {
        if (!aligned(reports[0].result.verdict)) {
            error = report_message(reports[0]);
            if (not_aligned)
                *not_aligned = reports[0].result.verdict != Verdict::error;
            return false;
        }
        TrackReport& report = reports[0];
        print_lines(report, out);
        if (writes)
            write_outputs(options, bundle, report, out);
        if (!report.output_error.empty()) {
            error = report.output_error;
            return false;
        }
        if (!report.render.empty())
            out << "rendered: " << report.render << "\n";
        return true;
    }

    print_table(reports, options.temperature, text);
    if (!options.presets.empty() || !options.save_preset.empty())
        text << "presets: " << presets << " written"
             << (options.presets.empty() ? "" : " to " + options.presets) << "\n";
    if (!options.render_output.empty())
        text << "rendered: " << renders << (options.tracks.size() > 1 ? " tracks to " : " to ")
             << options.render_output << "\n";
    if (!options.json.empty()) {
        std::ostringstream json;
        write_json(options.reference, reference_rate, reports, options.temperature, json);
        if (!write_report(options.json, json.str(), out, error))
            return false;
    }
    const size_t count = reports.size();
    if (unaligned == 0 && unwritten == 0)
        return true;
    error = unaligned > 0
                ? std::to_string(unaligned) + " of " + std::to_string(count) + " tracks not aligned"
                : "";
    if (unwritten > 0)
        error += (error.empty() ? "" : "; ") + std::to_string(unwritten) + " of " +
                 std::to_string(count) + " tracks' outputs not written";
    if (not_aligned)
        *not_aligned = errors == 0 && unwritten == 0;
    return false;
}

} // namespace tovrin_host
