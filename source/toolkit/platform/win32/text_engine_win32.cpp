/*
 * Sets UTF-8 text with DirectWrite and measures it. One shared factory and a cache of text
 * formats, keyed by font name, style and size, live for the whole process. Each format's family is
 * resolved once, through familyFor, to the font's own family or the first usable fallback.
 * createTextLayout builds a single-line layout from a cached format and reports its first line's
 * baseline, and measureText reads width, ascent and descent from such a layout before releasing
 * it.
 */
#include "toolkit/platform/win32/text_engine_win32.h"

#include "toolkit/platform/text_engine.h"

#include <windows.h>

#include <map>
#include <utility>

namespace VSTGUI {

namespace {

IDWriteFactory* factory() {
    // Created on the first call only, as a function-local static; a failure stays null and is not
    // retried, and the factory is never released.
    static IDWriteFactory* const shared = [] {
        IDWriteFactory* made = nullptr;
        if (FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                       reinterpret_cast<IUnknown**>(&made))))
            return static_cast<IDWriteFactory*>(nullptr);
        return made;
    }();
    return shared;
}

std::wstring widen(const std::string& text) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    // Empty input, or a failed conversion, gives an empty string, which createTextLayout treats as
    // nothing to set.
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

// Whether the system's `fonts` hold a family called `name` with a face to set text in; its
// index then in `index`.
bool usableFamily(IDWriteFontCollection* fonts, const std::wstring& name, UINT32& index) {
    BOOL exists = FALSE;
    // FindFamilyName can succeed while `exists` is false, so both are checked; an empty name is
    // refused before asking.
    if (name.empty() || FAILED(fonts->FindFamilyName(name.c_str(), &index, &exists)) || !exists)
        return false;
    IDWriteFontFamily* family = nullptr;
    IDWriteFont* face = nullptr;
    // A family only counts when it yields a face for normal weight, stretch and style.
    const bool usable =
        SUCCEEDED(fonts->GetFontFamily(index, &family)) && family &&
        SUCCEEDED(family->GetFirstMatchingFont(DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
                                               DWRITE_FONT_STYLE_NORMAL, &face)) &&
        face;
    if (face)
        face->Release();
    if (family)
        family->Release();
    return usable;
}

// The name of the family at `index` of `fonts`, or nothing.
std::wstring familyName(IDWriteFontCollection* fonts, UINT32 index) {
    IDWriteFontFamily* family = nullptr;
    IDWriteLocalizedStrings* names = nullptr;
    std::wstring name;
    UINT32 length = 0;
    if (SUCCEEDED(fonts->GetFontFamily(index, &family)) && family &&
        SUCCEEDED(family->GetFamilyNames(&names)) && names &&
        SUCCEEDED(names->GetStringLength(0, &length))) {
        // GetStringLength leaves out the terminator that GetString needs room for, so one extra
        // character is reserved and then trimmed. Index 0 is the first of the family's localised
        // names.
        name.resize(length + 1);
        if (FAILED(names->GetString(0, name.data(), length + 1)))
            name.clear();
        else
            name.resize(length);
    }
    if (names)
        names->Release();
    if (family)
        family->Release();
    return name;
}

// The first of the font's family and the fallbacks that the system's fonts hold, else the
// system's first family.
std::wstring familyFor(const std::string& name) {
    IDWriteFontCollection* fonts = nullptr;
    if (!factory() || FAILED(factory()->GetSystemFontCollection(&fonts, FALSE)) || !fonts)
        return L"Arial";
    std::wstring chosen;
    UINT32 index = 0;
    // Tried in order; the first usable one wins. If none is usable, the collection's first family
    // is used, and if even that name cannot be read, "Arial" is returned unchecked.
    for (const std::wstring& candidate : {widen(name), std::wstring(L"Segoe UI"),
                                          std::wstring(L"Tahoma"), std::wstring(L"Arial")}) {
        if (usableFamily(fonts, candidate, index)) {
            chosen = candidate;
            break;
        }
    }
    if (chosen.empty() && fonts->GetFontFamilyCount() > 0)
        chosen = familyName(fonts, 0);
    fonts->Release();
    return chosen.empty() ? L"Arial" : chosen;
}

// A text format per family, style and size, kept: a readout asks for the same few again and
// again.
IDWriteTextFormat* formatFor(const CFontDesc& font) {
    // Failed creations are stored as null too, so a font that cannot be made is not tried again.
    // Stored formats are never released.
    static std::map<std::pair<std::string, std::pair<int32_t, double>>, IDWriteTextFormat*>
        formats;
    const auto key = std::make_pair(font.getName(), std::make_pair(font.getStyle(), font.getSize()));
    const auto found = formats.find(key);
    if (found != formats.end())
        return found->second;
    IDWriteTextFormat* format = nullptr;
    if (factory()) {
        // Only kBoldFace changes the format; other style bits still make separate cache entries
        // holding the same kind of format.
        const bool bold = (font.getStyle() & kBoldFace) != 0;
        if (FAILED(factory()->CreateTextFormat(
                familyFor(font.getName()).c_str(), nullptr,
                bold ? DWRITE_FONT_WEIGHT_BOLD : DWRITE_FONT_WEIGHT_NORMAL,
                DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
                static_cast<FLOAT>(font.getSize()), L"", &format)))
            format = nullptr;
    }
    if (format)
        format->SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
    formats.emplace(key, format);
    return format;
}

} // namespace

IDWriteTextLayout* createTextLayout(const CFontDesc& font, const std::string& utf8,
                                    float& baseline) {
    IDWriteTextFormat* format = formatFor(font);
    const std::wstring text = widen(utf8);
    if (!format || text.empty())
        return nullptr;
    IDWriteTextLayout* layout = nullptr;
    if (FAILED(factory()->CreateTextLayout(text.c_str(), static_cast<UINT32>(text.size()), format,
                                           1e6f, 1e6f, &layout)))
        return nullptr;
    DWRITE_LINE_METRICS line{};
    UINT32 lines = 0;
    // Only one line's metrics fit in the array; GetLineMetrics fails when the layout has more
    // lines, so text with line breaks yields null.
    if (FAILED(layout->GetLineMetrics(&line, 1, &lines)) || lines < 1) {
        layout->Release();
        return nullptr;
    }
    baseline = line.baseline;
    return layout;
}

// Returns a zero extent when no layout can be made. Ascent is the baseline's distance from the
// line's top, and descent is the rest of the line: height 16 with baseline 12 gives ascent 12 and
// descent 4.
CTextExtent measureText(const CFontDesc& font, const std::string& utf8) {
    CTextExtent extent;
    float baseline = 0;
    IDWriteTextLayout* layout = createTextLayout(font, utf8, baseline);
    if (!layout)
        return extent;
    DWRITE_TEXT_METRICS metrics{};
    DWRITE_LINE_METRICS line{};
    UINT32 lines = 0;
    if (SUCCEEDED(layout->GetMetrics(&metrics)) &&
        SUCCEEDED(layout->GetLineMetrics(&line, 1, &lines))) {
        extent.width = metrics.widthIncludingTrailingWhitespace;
        extent.ascent = line.baseline;
        extent.descent = line.height - line.baseline;
    }
    layout->Release();
    return extent;
}

} // namespace VSTGUI
