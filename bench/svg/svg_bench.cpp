// Parsing time of a document the size of a knob's artwork: about three hundred paths written the
// way Inkscape writes them (style attributes, ids, layers with transforms, gradients that
// reference other gradients), with linear and radial gradient fills, arcs and lettering curves.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "svg/svg_parser.h"

namespace {

// A fixed-seed linear congruential generator, so every run builds the same document.
struct Random {
    std::uint32_t state = 12345;
    double next(double lo, double hi) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits of the state over 2^24 give a fraction in [0, 1), scaled into [lo, hi);
        // hi itself is never returned.
        return lo + (hi - lo) * ((state >> 8) / double(1u << 24));
    }
};

// Four fixed decimals, e.g. 21 becomes "21.0000".
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

// Each channel is drawn below 255, so it fits two hex digits, and the seven characters plus
// terminator fill the eight-byte buffer.
std::string colour(Random& r) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", int(r.next(0, 255)), int(r.next(0, 255)),
                  int(r.next(0, 255)));
    return buf;
}

// Built in one pass over a single generator, so the order of the r.next calls fixes every value;
// changing one part shifts the numbers of everything after it.
std::string knobDocument() {
    Random r;
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<svg width=\"43.381mm\" height=\"43.381mm\" viewBox=\"0 0 43.381 43.381\" version=\"1.1\""
        " id=\"svg8\" xmlns=\"http://www.w3.org/2000/svg\""
        " xmlns:xlink=\"http://www.w3.org/1999/xlink\""
        " xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\">\n"
        "<defs id=\"defs2\">\n";
    // Twenty base gradients of three stops each, each referenced through xlink:href by one derived
    // gradient, linear with its own transform for even k and radial for odd k, so grad0 to grad19
    // all exist for the fills below.
    for (int k = 0; k < 20; ++k) {
        std::string id = std::to_string(k);
        s += "<linearGradient inkscape:collect=\"always\" id=\"base" + id +
             "\">"
             "<stop style=\"stop-color:" +
             colour(r) + ";stop-opacity:1\" offset=\"0\" id=\"s" + id +
             "a\"/><stop style=\"stop-color:" + colour(r) +
             ";stop-opacity:0.8\" offset=\"0.6\" id=\"s" + id +
             "b\"/><stop style=\"stop-color:" + colour(r) +
             ";stop-opacity:1\" offset=\"1\" id=\"s" + id + "c\"/></linearGradient>\n";
        if (k % 2 == 0) {
            s += "<linearGradient inkscape:collect=\"always\" xlink:href=\"#base" + id +
                 "\" id=\"grad" + id + "\" x1=\"" + num(r.next(0, 20)) + "\" y1=\"" +
                 num(r.next(0, 20)) + "\" x2=\"" + num(r.next(20, 43)) + "\" y2=\"" +
                 num(r.next(20, 43)) +
                 "\" gradientUnits=\"userSpaceOnUse\""
                 " gradientTransform=\"matrix(" +
                 num(r.next(0.8, 1.2)) + ",0," + num(r.next(-0.2, 0.2)) + "," +
                 num(r.next(0.8, 1.2)) + "," + num(r.next(-2, 2)) + "," + num(r.next(-2, 2)) +
                 ")\"/>\n";
        } else {
            s += "<radialGradient inkscape:collect=\"always\" xlink:href=\"#base" + id +
                 "\" id=\"grad" + id + "\" cx=\"21.69\" cy=\"21.69\" fx=\"" + num(r.next(18, 24)) +
                 "\" fy=\"" + num(r.next(18, 24)) + "\" r=\"" + num(r.next(5, 20)) +
                 "\" gradientUnits=\"userSpaceOnUse\" gradientTransform=\"matrix(1,0,0," +
                 num(r.next(0.8, 1.2)) + ",0," + num(r.next(-2, 2)) + ")\"/>\n";
        }
    }
    // One layer group with a translate wraps every shape, so each is parsed under a group
    // transform.
    s += "</defs>\n<g inkscape:label=\"Layer 1\" inkscape:groupmode=\"layer\" id=\"layer1\""
         " transform=\"translate(-12.345,-67.891)\">\n";
    // Rings with gradient fills.
    for (int k = 0; k < 30; ++k)
        s +=
            "<circle style=\"fill:url(#grad" + std::to_string(k % 20) +
            ");fill-opacity:1;stroke:#1a1a1a;stroke-width:0.264583;stroke-opacity:0.5\" id=\"ring" +
            std::to_string(k) + "\" cx=\"34.035\" cy=\"89.581\" r=\"" + num(21 - k * 0.6) +
            "\"/>\n";
    // Scale ticks, each turned about the centre.
    s += "<g id=\"ticks\" style=\"fill:#e6e6e6;stroke:none\">\n";
    // Sixty ticks 4.5 degrees apart, from -135 to 130.5; every fifth (k % 5 == 0) is long, 2.5
    // against 1.2.
    for (int k = 0; k < 60; ++k)
        s += "<rect id=\"tick" + std::to_string(k) + "\" width=\"0.4\" height=\"" +
             num(k % 5 == 0 ? 2.5 : 1.2) +
             "\" x=\"33.835\" y=\"69.2\" ry=\"0.1\""
             " transform=\"rotate(" +
             num(k * 4.5 - 135) + ",34.035,89.581)\"/>\n";
    s += "</g>\n";
    // Arcs of the value ring.
    for (int k = 0; k < 50; ++k) {
        // One radius for both arcs of a path, between 20 and 22.
        double a = r.next(1, 3);
        s += "<path style=\"fill:none;stroke:url(#grad" + std::to_string(k % 20) +
             ");stroke-width:0.5;stroke-linecap:round\" id=\"arc" + std::to_string(k) +
             "\" d=\"m " + num(r.next(14, 16)) + "," + num(r.next(88, 92)) + " a " + num(19 + a) +
             "," + num(19 + a) + " 0 0 1 " + num(r.next(8, 12)) + "," + num(r.next(-12, -8)) +
             " A " + num(19 + a) + " " + num(19 + a) + " 0 1 1 " + num(r.next(50, 53)) + " " +
             num(r.next(95, 99)) + "\"/>\n";
    }
    // Lettering, as Inkscape writes converted text: relative curves in one path per glyph.
    for (int k = 0; k < 160; ++k) {
        // Each glyph is one path: a relative move, a quadratic, eight cubics, a line, a horizontal
        // and a vertical segment and a close, then a second small closed subpath whose extra pairs
        // after m are implicit line-tos.
        s += "<path style=\"font-size:2.8px;line-height:1.25;fill:" + colour(r) +
             ";fill-opacity:1;stroke:none;stroke-width:0.264583\" id=\"glyph" + std::to_string(k) +
             "\" d=\"m " + num(r.next(15, 50)) + "," + num(r.next(70, 110)) + " q " +
             num(r.next(-1, 1)) + "," + num(r.next(-1, 1)) + " " + num(r.next(-1, 1)) + "," +
             num(r.next(-1, 1));
        for (int j = 0; j < 8; ++j)
            s += " c " + num(r.next(-1, 1)) + "," + num(r.next(-1, 1)) + " " + num(r.next(-1, 1)) +
                 "," + num(r.next(-1, 1)) + " " + num(r.next(-1, 1)) + "," + num(r.next(-1, 1));
        s += " l " + num(r.next(-1, 1)) + "," + num(r.next(-1, 1)) + " h " + num(r.next(-1, 1)) +
             " v " + num(r.next(-1, 1)) + " z m 0.5,0.2 -0.1,0.3 0.2,0.1 z\"/>\n";
    }
    // With 30 circles, 60 ticks, 50 arcs and 160 glyphs, the document holds 300 drawable shapes.
    s += "</g>\n</svg>\n";
    return s;
}

// The document is built once, outside the timed loop, so only parsing, counting and freeing are
// measured.
void BM_ParseKnobDocument(benchmark::State& state) {
    const std::string text = knobDocument();
    int shapes = 0;
    for (auto _ : state) {
        NSVGimage* image = nsvgParse(text.c_str(), "px", 96.0f);
        benchmark::DoNotOptimize(image);
        shapes = 0;
        // Counting walks the shape list the parser produced; a null image counts as zero shapes.
        for (NSVGshape* s = image ? image->shapes : nullptr; s; s = s->next)
            ++shapes;
        nsvgDelete(image);
    }
    // Shapes from the last iteration, plus bytes processed so the report shows a parsing
    // throughput.
    state.counters["shapes"] = shapes;
    state.counters["bytes"] = static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseKnobDocument)->Unit(benchmark::kMicrosecond);

} // namespace

// The library's default main: this benchmark prints the standard report only, with no ratio table.
BENCHMARK_MAIN();
