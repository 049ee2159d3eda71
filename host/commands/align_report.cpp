/*
 * Turns track reports into a fixed-width text table and a JSON document. Both follow one rule:
 * lag, milliseconds, distance and polarity appear only for clear, weak and beyond verdicts; the
 * ratio appears for those and for none; everything else is a dash or null. Distances come from
 * path_difference_cm at the given temperature.
 */
#include "commands/align_report.h"

#include "fx/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tovrin_host {

namespace {
std::string fixed(double value, int decimals) {
    return fxparams::format_fixed(value, decimals);
}

// Beyond counts as measured: its lag is known even though Tovrin cannot reach it.
bool measured(const TrackReport& track) {
    const Verdict v = track.result.verdict;
    return v == Verdict::clear || v == Verdict::weak || v == Verdict::beyond;
}

// Ratios without a runner-up are unbounded; reports show them capped.
double shown_ratio(double ratio) {
    // An unbounded ratio such as infinity is shown as 999999.0.
    return std::min(ratio, 999999.0);
}

std::string signed_lag(std::int64_t lag) {
    return (lag > 0 ? "+" : "") + std::to_string(lag);
}

std::string settings_text(const tovrin_align::TovrinSettings& s) {
    return "--set Offset=" + s.offset + " --set \"Fine Offset\"=" + s.fine +
           " --set Gain=" + s.gain;
}

std::string json_string(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            // Eight bytes hold the six characters of the escape plus the terminating NUL.
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string json_path(const std::string& path) {
    // An empty path means nothing was written and becomes JSON null.
    return path.empty() ? "null" : json_string(path);
}
} // namespace

// At 20 °C the speed is 343 m/s, so 48 frames at 48000 Hz (1 ms) give 34.3 cm.
double path_difference_cm(double lag_frames, double sample_rate, double celsius) {
    // 343 m/s at 20 °C, growing with the square root of the absolute temperature.
    const double speed = 343.0 * std::sqrt((273.15 + celsius) / 293.15);
    return lag_frames / sample_rate * speed * 100.0;
}

void print_table(const std::vector<TrackReport>& tracks, double celsius, std::ostream& out) {
    std::vector<std::vector<std::string>> rows = {
        {"track", "lag", "ms", "cm", "polarity", "confidence", "", "settings"}};
    for (const TrackReport& t : tracks) {
        const Alignment& a = t.result.alignment;
        const char* word = verdict_word(t.result.verdict);
        if (!measured(t)) {
            const std::string confidence =
                t.result.verdict == Verdict::none ? fixed(shown_ratio(a.ratio), 1) : "-";
            rows.push_back({t.file, "-", "-", "-", "-", confidence, word, t.result.message});
            continue;
        }
        const double rate = a.sample_rate;
        rows.push_back({t.file, signed_lag(a.lag), fixed(a.lag * 1000.0 / rate, 3),
                        fixed(path_difference_cm(static_cast<double>(a.lag), rate, celsius), 1),
                        a.inverted ? "inverted" : "same", fixed(shown_ratio(a.ratio), 1), word,
                        t.settings ? settings_text(*t.settings) : t.result.message});
    }
    // Numbers right-aligned, words left-aligned; the last column as it is.
    const bool right[] = {false, true, true, true, false, true, false, false};
    // Widths cover every row including the header, so the header lines up with the data.
    std::vector<size_t> widths(rows[0].size(), 0);
    for (const auto& row : rows)
        for (size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    for (const auto& row : rows) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c) {
            const std::string pad(widths[c] - row[c].size(), ' ');
            // The last column is neither padded nor followed by the two-space separator.
            if (c + 1 == row.size())
                line += row[c];
            else
                line += (right[c] ? pad + row[c] : row[c] + pad) + "  ";
        }
        out << line << "\n";
    }
}

void write_json(const std::string& reference, double sample_rate,
                const std::vector<TrackReport>& tracks, double celsius, std::ostream& out) {
    out << "{\"reference\": " << json_string(reference) << ", \"rate\": " << fixed(sample_rate, 0)
        << ", \"tracks\": [";
    for (size_t i = 0; i < tracks.size(); ++i) {
        const TrackReport& t = tracks[i];
        const Alignment& a = t.result.alignment;
        const bool has_lag = measured(t);
        const double rate = a.sample_rate;
        // The first track starts on a new line; each later one is preceded by a comma and a new
        // line.
        out << (i ? ",\n  " : "\n  ") << "{\"file\": " << json_string(t.file);
        if (has_lag) {
            out << ", \"lag_samples\": " << a.lag
                << ", \"lag_ms\": " << fixed(a.lag * 1000.0 / rate, 3)
                << ", \"subsample\": " << fixed(a.fine_lag, 2) << ", \"distance_cm\": "
                << fixed(path_difference_cm(static_cast<double>(a.lag), rate, celsius), 1)
                << ", \"polarity\": \"" << (a.inverted ? "inverted" : "normal") << "\"";
        } else {
            out << ", \"lag_samples\": null, \"lag_ms\": null, \"subsample\": null"
                << ", \"distance_cm\": null, \"polarity\": null";
        }
        // A none verdict keeps its ratio even though it has no lag.
        const bool has_ratio = has_lag || t.result.verdict == Verdict::none;
        out << ", \"confidence\": " << (has_ratio ? fixed(shown_ratio(a.ratio), 1) : "null")
            << ", \"verdict\": \"" << verdict_word(t.result.verdict) << "\", \"message\": "
            << (t.result.message.empty() ? "null" : json_string(t.result.message))
            << ", \"settings\": ";
        if (t.settings) {
            // The texts are decimal numbers in milliseconds (Gain: a factor), valid JSON as
            // they are.
            out << "{\"Offset\": " << t.settings->offset
                << ", \"Fine Offset\": " << t.settings->fine << ", \"Gain\": " << t.settings->gain
                << "}";
        } else {
            out << "null";
        }
        out << ", \"preset\": " << json_path(t.preset) << ", \"render\": " << json_path(t.render)
            << "}";
    }
    // The track array is closed on its own line, then the object, ending with a newline.
    out << "\n]}\n";
}

} // namespace tovrin_host
