// Build-time check of the editor's artwork: artwork_check FILE WIDTH HEIGHT [FILE WIDTH HEIGHT ...]
//
// For each document (WIDTH and HEIGHT in millimetres, written as the root must write them):
// - the markup is well formed as far as the views care: tags balance, and the root is <svg>;
// - it holds only elements the parser reads (no text, images, filters, masks, clip paths,
//   patterns or references), so what a browser shows is what the editor draws;
// - the root says width="WIDTHmm", height="HEIGHTmm" and viewBox="0 0 WIDTH HEIGHT";
// - the parser reads it into at least one shape, at the size those millimetres make at 96 dpi;
// - every paint that names a gradient found it, and nothing relies on what the views leave out:
//   gradient strokes, element opacity, the even-odd fill rule.
// Prints one line per fault and exits with 1 if there was any.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "svg/svg_parser.h"
#include "svg/xml_tokenizer.h"

namespace {

const std::string_view kElements[] = {
    "svg",      "g",       "defs",           "path",           "rect", "circle", "ellipse", "line",
    "polyline", "polygon", "linearGradient", "radialGradient", "stop", "title",  "desc"};

bool knownElement(std::string_view name) {
    for (std::string_view e : kElements)
        if (e == name)
            return true;
    return false;
}

std::vector<std::string> words(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

struct Checker {
    std::string file;
    int faults = 0;

    void fault(const std::string& message) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), message.c_str());
        ++faults;
    }

    void markup(const std::string& text, const std::string& width, const std::string& height) {
        svg::xml::Tokenizer tokens(text.data(), text.size());
        std::vector<std::string> open;
        bool sawRoot = false;
        for (svg::xml::Token t = tokens.next(); t.kind != svg::xml::TokenKind::End;
             t = tokens.next()) {
            if (t.kind == svg::xml::TokenKind::EndTag) {
                if (open.empty() || open.back() != t.name)
                    fault("unbalanced </" + std::string(t.name) + ">");
                else
                    open.pop_back();
                continue;
            }
            if (!knownElement(t.name))
                fault("element <" + std::string(t.name) + "> is not drawn by the editor");
            if (!sawRoot) {
                sawRoot = true;
                if (t.name != "svg")
                    fault("the root element is not <svg>");
                root(t, width, height);
            } else if (open.empty()) {
                fault("content after the root element");
            }
            if (!t.selfClosing)
                open.emplace_back(t.name);
        }
        if (!sawRoot)
            fault("no elements");
        if (!open.empty())
            fault("<" + open.back() + "> is never closed");
    }

    void root(const svg::xml::Token& t, const std::string& width, const std::string& height) {
        const std::string_view* w = t.find("width");
        const std::string_view* h = t.find("height");
        const std::string_view* box = t.find("viewBox");
        if (!w || *w != width + "mm")
            fault("width is not " + width + "mm");
        if (!h || *h != height + "mm")
            fault("height is not " + height + "mm");
        if (!box || words(*box) != std::vector<std::string>{"0", "0", width, height})
            fault("viewBox is not \"0 0 " + width + " " + height + "\"");
    }

    void parsed(const std::string& text, double widthMm, double heightMm) {
        NSVGimage* image = nsvgParse(text.c_str(), "px", 96.0f);
        if (!image) {
            fault("the parser read no document");
            return;
        }
        const double px = 96.0 / 25.4;
        if (std::fabs(image->width - widthMm * px) > 1e-3 * widthMm * px ||
            std::fabs(image->height - heightMm * px) > 1e-3 * heightMm * px)
            fault("parsed size differs from the millimetres");
        int shapes = 0;
        for (const NSVGshape* s = image->shapes; s; s = s->next) {
            ++shapes;
            const std::string id = s->id[0] ? std::string(" ") + s->id : std::string();
            if (s->fillGradient[0] && s->fill.type != NSVG_PAINT_LINEAR_GRADIENT &&
                s->fill.type != NSVG_PAINT_RADIAL_GRADIENT)
                fault(std::string("shape") + id + ": fill gradient #" + s->fillGradient +
                      " not found");
            if (s->strokeGradient[0] || s->stroke.type == NSVG_PAINT_LINEAR_GRADIENT ||
                s->stroke.type == NSVG_PAINT_RADIAL_GRADIENT)
                fault(std::string("shape") + id + ": a gradient stroke is not drawn");
            if (s->opacity < 1.0f)
                fault(std::string("shape") + id +
                      ": element opacity is not drawn (use fill-opacity)");
            if (s->fillRule == NSVG_FILLRULE_EVENODD)
                fault(std::string("shape") + id + ": even-odd fills are drawn non-zero");
            if (!s->paths)
                fault(std::string("shape") + id + ": no geometry");
        }
        if (shapes == 0)
            fault("no shapes");
        nsvgDelete(image);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || (argc - 1) % 3 != 0) {
        std::fprintf(stderr, "usage: %s FILE WIDTH HEIGHT [FILE WIDTH HEIGHT ...]\n", argv[0]);
        return 2;
    }
    int faults = 0;
    for (int i = 1; i + 2 < argc; i += 3) {
        Checker c{argv[i]};
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            c.fault("cannot be read");
        } else {
            const std::string text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            c.markup(text, argv[i + 1], argv[i + 2]);
            c.parsed(text, std::atof(argv[i + 1]), std::atof(argv[i + 2]));
        }
        faults += c.faults;
    }
    return faults == 0 ? 0 : 1;
}
