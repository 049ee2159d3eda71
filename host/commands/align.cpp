/*
 * Runs the align command. run_align opens the reference, then hands it to align_one when
 * options.table() is false and to align_table otherwise. Both measure through measure_alignment(s)
 * and turn each lag into Tovrin settings with the lag negated. Only when a preset or render is
 * asked for do they look up a plug-in bundle and call make_preset and render. align_one stops at
 * the first failure; align_table records write failures per track, still prints the table and JSON
 * report, and only then fails if any track was not aligned.
 */
#include "commands/align.h"

#include "align/tovrin_settings.h"
#include "commands/align_report.h"
#include "commands/preset_command.h"
#include "commands/render.h"
#include "fx/number_text.h"
#include "system/executable_path.h"
#include "system/partial_file.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace tovrin_host {

namespace {
namespace fs = std::filesystem;

// Every number in the printed lines goes through fxparams::format_fixed with the given count of
// decimals.
std::string fixed(double value, int decimals) {
    return fxparams::format_fixed(value, decimals);
}

// The default bundle: ours, in the tool's folder or the one above it (the build tree).
std::string find_bundle(std::string& error) {
    // The tool's own folder is tried first, then its parent, and the first that is a directory
    // wins; an empty executable_folder() accepts neither, and the error_code turns a failing query
    // into "not found" instead of a throw.
    const fs::path folder = fs::u8path(executable_folder());
    for (const fs::path& candidate :
         {folder / "tovrin.vst3", folder.parent_path() / "tovrin.vst3"}) {
        std::error_code ec;
        if (!folder.empty() && fs::is_directory(candidate, ec))
            return candidate.u8string();
    }
    // Set only when both candidates fail; callers detect failure by the empty return and then
    // report this error.
    error = "no tovrin.vst3 next to tovrin-host; name the plug-in with --bundle";
    return {};
}

// The three plug-in parameters under their displayed names, with the texts tovrin_settings
// produced, as both make_preset and render receive them.
std::vector<ParameterSetting> typed(const tovrin_align::TovrinSettings& settings) {
    return {{"Offset", settings.offset}, {"Fine Offset", settings.fine}, {"Gain", settings.gain}};
}

// One track: today's lines, then the preset and the render as asked.
bool align_one(const AlignOptions& options, AudioReader& reference_reader, std::ostream& out,
               std::string& error) {
    // Only tracks[0] is used here; run_align has already refused an empty track list.
    auto track = open_audio_reader(options.tracks[0], error);
    if (!track)
        return false;
    Alignment alignment;
    if (!measure_alignment(reference_reader, *track, options, alignment, error))
        return false;
    // The track reader is released as soon as it is measured; the render step gets the track by
    // its path.
    track.reset();

    const double rate = alignment.sample_rate;
    // The lag is negated: a track measured +48 frames late at 48000 Hz asks tovrin_settings for a
    // shift of -48 frames, and inversion is passed through for the polarity.
    const auto settings = tovrin_align::tovrin_settings(rate, -alignment.lag, alignment.inverted);
    if (!settings) { // measure_alignment keeps lags within the reach
        error = "no Tovrin settings shift by " + std::to_string(-alignment.lag) + " frames";
        return false;
    }
    // Positive lag is "late", negative "early", zero "in time", matching the sign printed in the
    // next line.
    const char* direction = alignment.lag > 0 ? "late" : alignment.lag < 0 ? "early" : "in time";
    // Milliseconds are lag * 1000 / rate, so a lag of 96 frames at 48000 Hz prints as 2.000 ms.
    out << "lag: " << (alignment.lag > 0 ? "+" : "") << alignment.lag << " samples ("
        << fixed(alignment.lag * 1000.0 / rate, 3) << " ms): TRACK is " << direction << "\n"
        << "sub-sample estimate: " << fixed(alignment.fine_lag, 2) << " samples\n"
        << "polarity: " << (alignment.inverted ? "inverted" : "same") << "\n"
        << "confidence: " << fixed(alignment.ratio, 1) << " ("
        << confidence_word(alignment.confidence) << ")\n"
        << "settings: --set Offset=" << settings->offset
        << " --set \"Fine Offset\"=" << settings->fine << " --set Gain=" << settings->gain << "\n";
    // A weak match still counts as aligned and goes on to preset and render; only this note marks
    // it.
    if (alignment.confidence == Confidence::weak)
        out << "note: the match is weak; check the result by ear\n";

    // Without a preset or render nothing needs the plug-in, so no bundle is looked up and a
    // missing bundle is no error.
    if (options.render_output.empty() && options.save_preset.empty())
        return true;
    // A bundle named with --bundle is used as given; only the default is searched, and find_bundle
    // fills error when it finds nothing.
    const std::string bundle = options.bundle.empty() ? find_bundle(error) : options.bundle;
    if (bundle.empty())
        return false;
    // The preset is written before the render, so a preset failure ends the command before any
    // audio is rendered.
    if (!options.save_preset.empty() &&
        !make_preset({bundle, options.save_preset, "", typed(*settings)}, out, error))
        return false;
    if (options.render_output.empty())
        return true;
    RenderOptions render_options;
    render_options.bundle = bundle;
    render_options.input = options.tracks[0];
    render_options.output = options.render_output;
    render_options.settings = typed(*settings);
    render_options.progress = options.progress;
    RenderResult rendered;
    if (!render(render_options, out, rendered, error))
        return false;
    out << "rendered: " << options.render_output << "\n";
    return true;
}

// Clear and weak count as aligned; none, beyond and error do not, which decides both who gets
// settings and the failure count.
bool aligned(Verdict verdict) {
    return verdict == Verdict::clear || verdict == Verdict::weak;
}

// Where a track's preset or render goes: the folder, the track's stem, the extension.
std::string output_path(const std::string& folder, const std::string& track,
                        const char* extension) {
    // For folder "out", track "takes/gtr.wav" and ".wav" this gives "out/gtr.wav"; tracks with the
    // same stem in different folders would collide, which align_table refuses beforehand.
    return (fs::u8path(folder) / (fs::u8path(track).stem().u8string() + extension)).u8string();
}

// Writes the report through a temporary file, or to out for "-".
bool write_report(const std::string& path, const std::string& text, std::ostream& out,
                  std::string& error) {
    if (path == "-") {
        out << text;
        return true;
    }
    // The text is written to partial.path() and reaches the named path only through commit, which
    // runs only after the stream reported no error.
    PartialFile partial(path);
    {
        // The stream lives in its own block so it is closed before commit.
        std::ofstream file(fs::u8path(partial.path()), std::ios::binary);
        file << text;
        // Flushing before the check makes a failure on the buffered tail show up in the stream
        // state.
        file.flush();
        if (!file) {
            error = "cannot write \"" + path + "\"";
            return false;
        }
    }
    return partial.commit(error);
}

// Several tracks: one pass over the files, then presets and renders for the aligned ones, the
// table and the report.
bool align_table(const AlignOptions& options, AudioReader& reference, std::ostream& out,
                 std::ostream& log, std::string& error) {
    // With --json - the JSON owns out, so the table and totals go to log instead.
    std::ostream& text = options.json == "-" ? log : out;
    // Presets and renders are both written under each track's stem, so the name check below is
    // only needed when one of them is asked for.
    const bool writes = !options.presets.empty() || !options.render_output.empty();
    if (writes) {
        // Checked before any audio is read: "a/kick.wav" and "b/kick.flac" both have stem "kick"
        // and are refused.
        std::map<std::string, std::string> stems;
        for (const std::string& track : options.tracks) {
            const auto [at, fresh] = stems.emplace(fs::u8path(track).stem().u8string(), track);
            if (!fresh) {
                error = "\"" + at->second + "\" and \"" + track +
                        "\" would be written under the same name: rename one";
                return false;
            }
        }
    }

    const size_t count = options.tracks.size();
    // reports and readers are indexed like options.tracks; named holds only the tracks that
    // opened, and named_index maps each back to its position.
    std::vector<TrackReport> reports(count);
    std::vector<std::unique_ptr<AudioReader>> readers(count);
    std::vector<NamedTrack> named;
    std::vector<size_t> named_index;
    for (size_t i = 0; i < count; ++i) {
        reports[i].file = options.tracks[i];
        std::string open_error;
        // An unreadable track does not stop the others: its message is kept and its verdict stays
        // the default error.
        readers[i] = open_audio_reader(options.tracks[i], open_error);
        if (!readers[i]) {
            reports[i].result.message = open_error;
            continue;
        }
        named.push_back({readers[i].get(), "\"" + options.tracks[i] + "\""});
        named_index.push_back(i);
    }
    std::vector<TrackAlignment> results;
    // Results come back in the order of named; a false return here means the reference itself
    // could not be measured.
    if (!measure_alignments(reference, "\"" + options.reference + "\"", named, options, results,
                            error))
        return false;
    // The readers are freed once measured, so the pointers held in named must not be used after
    // this line.
    readers.clear();
    for (size_t n = 0; n < named.size(); ++n)
        reports[named_index[n]].result = results[n];

    // The bundle is looked up at the first aligned track that needs it; if the search fails it is
    // retried for each later track, and each gets the error.
    std::string bundle = options.bundle;
    for (TrackReport& report : reports) {
        TrackAlignment& result = report.result;
        if (!aligned(result.verdict))
            continue;
        const Alignment& a = result.alignment;
        // Settings are made for every aligned track, even without writes, because the table and
        // JSON show them.
        report.settings = tovrin_align::tovrin_settings(a.sample_rate, -a.lag, a.inverted);
        if (!writes)
            continue;
        std::string write_error;
        if (bundle.empty())
            bundle = find_bundle(write_error);
        // Messages from make_preset and render are swallowed so they do not break into the table.
        std::ostringstream quiet;
        if (!bundle.empty() && !options.presets.empty()) {
            std::error_code ec;
            // The result of create_directories is ignored; the error_code only keeps it from
            // throwing.
            fs::create_directories(fs::u8path(options.presets), ec);
            const std::string path = output_path(options.presets, report.file, ".vstpreset");
            if (make_preset({bundle, path, "", typed(*report.settings)}, quiet, write_error))
                report.preset = path;
        }
        // A track whose preset failed, or that has no bundle, is not rendered.
        if (!bundle.empty() && write_error.empty() && !options.render_output.empty()) {
            std::error_code ec;
            fs::create_directories(fs::u8path(options.render_output), ec);
            RenderOptions render_options;
            render_options.bundle = bundle;
            render_options.input = report.file;
            render_options.output = output_path(options.render_output, report.file, ".wav");
            render_options.settings = typed(*report.settings);
            render_options.progress = options.progress;
            RenderResult rendered;
            if (render(render_options, quiet, rendered, write_error))
                report.render = render_options.output;
        }
        // A failed preset or render turns the track's verdict to error, so it counts as not
        // aligned and the JSON carries the message.
        if (!write_error.empty()) {
            result.verdict = Verdict::error;
            result.message = write_error;
        }
    }

    // The table comes before the totals and the JSON report, and all of them are written even when
    // some tracks failed.
    print_table(reports, options.temperature, text);
    size_t failed = 0, presets = 0, renders = 0;
    for (const TrackReport& report : reports) {
        failed += aligned(report.result.verdict) ? 0 : 1;
        presets += report.preset.empty() ? 0 : 1;
        renders += report.render.empty() ? 0 : 1;
    }
    if (!options.presets.empty())
        text << "presets: " << presets << " written to " << options.presets << "\n";
    if (!options.render_output.empty())
        text << "rendered: " << renders << " tracks to " << options.render_output << "\n";
    if (!options.json.empty()) {
        std::ostringstream json;
        // The report's rate is the reference's own format rate.
        write_json(options.reference, reference.format().sample_rate, reports, options.temperature,
                   json);
        if (!write_report(options.json, json.str(), out, error))
            return false;
    }
    // Failures include unreadable, unmatched, out-of-reach and failed-write tracks, e.g. "2 of 5
    // tracks not aligned".
    if (failed > 0) {
        error = std::to_string(failed) + " of " + std::to_string(count) + " tracks not aligned";
        return false;
    }
    return true;
}
} // namespace

bool run_align(const AlignOptions& options, std::ostream& out, std::ostream& log,
               std::string& error) {
    if (options.tracks.empty()) {
        error = "align needs a TRACK";
        return false;
    }
    // The reference is opened once here and shared by both paths; an open failure leaves its
    // message in error.
    auto reference = open_audio_reader(options.reference, error);
    if (!reference)
        return false;
    return options.table() ? align_table(options, *reference, out, log, error)
                           : align_one(options, *reference, out, error);
}

} // namespace tovrin_host
