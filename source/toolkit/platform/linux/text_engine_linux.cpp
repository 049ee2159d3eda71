/*
 * Finds Cairo font faces through fontconfig, caches them per family name and boldness for the life
 * of the process, supplies two shared font-options objects, and measures UTF-8 text with a scaled
 * font built from both. matchFace builds a pattern that lists the requested family and then two
 * fallbacks, lets fontconfig fill in defaults and choose the best installed font, and wraps the
 * match in a Cairo FreeType face. cairoFontFace also caches failed lookups, so a family with no
 * match is not searched again.
 */
#include "toolkit/platform/linux/text_engine_linux.h"

#include "toolkit/platform/text_engine.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <utility>

namespace VSTGUI {

namespace {

// The face every family falls back to: Debian's fonts-dejavu-core installs it.
constexpr const char* fallbackFamily = "DejaVu Sans";

cairo_font_face_t* matchFace(const std::string& family, bool bold) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return nullptr;
    // The families are added in order, so fontconfig prefers the requested one and uses the later
    // ones only when it is missing.
    for (const char* name : {family.c_str(), fallbackFamily, "sans-serif"})
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_HINTING, FcFalse);
    FcPatternAddBool(pattern, FC_ANTIALIAS, FcTrue);
    // Configuration substitution and then default substitution must run before FcFontMatch, which
    // expects a fully substituted pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return nullptr;
    // The Cairo face keeps its own reference to the matched pattern, so the match can be destroyed
    // right after.
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        return nullptr;
    }
    return face;
}

cairo_font_options_t* makeOptions(cairo_antialias_t antialias) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialias);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    return options;
}

} // namespace

cairo_font_face_t* cairoFontFace(const CFontDesc& font) {
    // Entries, including null ones, are never removed or destroyed.
    static std::map<std::pair<std::string, bool>, cairo_font_face_t*> faces;
    // Only the bold flag takes part in the key; other style bits are ignored, and the slant is
    // always roman.
    const bool bold = (font.getStyle() & kBoldFace) != 0;
    const auto key = std::make_pair(font.getName(), bold);
    const auto found = faces.find(key);
    if (found != faces.end())
        return found->second;
    cairo_font_face_t* face = matchFace(font.getName(), bold);
    faces.emplace(key, face);
    return face;
}

const cairo_font_options_t* cairoTextOptions(bool antialias) {
    static cairo_font_options_t* const smooth = makeOptions(CAIRO_ANTIALIAS_GRAY);
    static cairo_font_options_t* const sharp = makeOptions(CAIRO_ANTIALIAS_NONE);
    return antialias ? smooth : sharp;
}

CTextExtent measureText(const CFontDesc& font, const std::string& utf8) {
    CTextExtent extent;
    cairo_font_face_t* face = cairoFontFace(font);
    // With no face or empty text, the extent stays default-constructed.
    if (!face || utf8.empty())
        return extent;
    cairo_matrix_t size;
    // Using the font size as the font matrix with an identity transform gives extents in user
    // units at that size, independent of any surface.
    cairo_matrix_init_scale(&size, font.getSize(), font.getSize());
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_scaled_font_t* scaled =
        cairo_scaled_font_create(face, &size, &identity, cairoTextOptions(true));
    // The status is checked twice because creating the font can fail, and measuring can also put
    // it into an error state.
    if (cairo_scaled_font_status(scaled) == CAIRO_STATUS_SUCCESS) {
        cairo_text_extents_t text;
        cairo_scaled_font_text_extents(scaled, utf8.c_str(), &text);
        cairo_font_extents_t metrics;
        cairo_scaled_font_extents(scaled, &metrics);
        if (cairo_scaled_font_status(scaled) == CAIRO_STATUS_SUCCESS) {
            extent.width = text.x_advance;
            extent.ascent = metrics.ascent;
            extent.descent = metrics.descent;
        }
    }
    cairo_scaled_font_destroy(scaled);
    return extent;
}

} // namespace VSTGUI
