/*
 * Turns SVG attribute text into values: numbers, lengths with units, clamped fractions, colours
 * and transform lists, plus the 2D affine Matrix the transforms build. readNumber is the scanner
 * under all of them. It moves its pointer only on success, so parseNumber, parseLength, parseColor
 * and parseTransform read a number with it and then check what follows. Colours come out with red
 * in the low byte, then green and blue, and the top byte left zero for the caller's alpha.
 * Matrices compose with operator*, whose right operand applies to points first.
 */
#include "svg/svg_values.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace svg {
namespace {

const double kPi = 3.14159265358979323846;

double radians(double degrees) {
    return degrees * (kPi / 180.0);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// ASCII only: other bytes pass unchanged, so they match only themselves.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// -1 for a non-hex character, which makes parseColor reject the whole colour.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = lower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    std::uint32_t rgb; // 0xRRGGBB
};

// The colour keywords of SVG and CSS, in name order.
const NamedColor kNamedColors[] = {
    {"aliceblue", 0xF0F8FF},
    {"antiquewhite", 0xFAEBD7},
    {"aqua", 0x00FFFF},
    {"aquamarine", 0x7FFFD4},
    {"azure", 0xF0FFFF},
    {"beige", 0xF5F5DC},
    {"bisque", 0xFFE4C4},
    {"black", 0x000000},
    {"blanchedalmond", 0xFFEBCD},
    {"blue", 0x0000FF},
    {"blueviolet", 0x8A2BE2},
    {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887},
    {"cadetblue", 0x5F9EA0},
    {"chartreuse", 0x7FFF00},
    {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50},
    {"cornflowerblue", 0x6495ED},
    {"cornsilk", 0xFFF8DC},
    {"crimson", 0xDC143C},
    {"cyan", 0x00FFFF},
    {"darkblue", 0x00008B},
    {"darkcyan", 0x008B8B},
    {"darkgoldenrod", 0xB8860B},
    {"darkgray", 0xA9A9A9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xA9A9A9},
    {"darkkhaki", 0xBDB76B},
    {"darkmagenta", 0x8B008B},
    {"darkolivegreen", 0x556B2F},
    {"darkorange", 0xFF8C00},
    {"darkorchid", 0x9932CC},
    {"darkred", 0x8B0000},
    {"darksalmon", 0xE9967A},
    {"darkseagreen", 0x8FBC8F},
    {"darkslateblue", 0x483D8B},
    {"darkslategray", 0x2F4F4F},
    {"darkslategrey", 0x2F4F4F},
    {"darkturquoise", 0x00CED1},
    {"darkviolet", 0x9400D3},
    {"deeppink", 0xFF1493},
    {"deepskyblue", 0x00BFFF},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1E90FF},
    {"firebrick", 0xB22222},
    {"floralwhite", 0xFFFAF0},
    {"forestgreen", 0x228B22},
    {"fuchsia", 0xFF00FF},
    {"gainsboro", 0xDCDCDC},
    {"ghostwhite", 0xF8F8FF},
    {"gold", 0xFFD700},
    {"goldenrod", 0xDAA520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xADFF2F},
    {"grey", 0x808080},
    {"honeydew", 0xF0FFF0},
    {"hotpink", 0xFF69B4},
    {"indianred", 0xCD5C5C},
    {"indigo", 0x4B0082},
    {"ivory", 0xFFFFF0},
    {"khaki", 0xF0E68C},
    {"lavender", 0xE6E6FA},
    {"lavenderblush", 0xFFF0F5},
    {"lawngreen", 0x7CFC00},
    {"lemonchiffon", 0xFFFACD},
    {"lightblue", 0xADD8E6},
    {"lightcoral", 0xF08080},
    {"lightcyan", 0xE0FFFF},
    {"lightgoldenrodyellow", 0xFAFAD2},
    {"lightgray", 0xD3D3D3},
    {"lightgreen", 0x90EE90},
    {"lightgrey", 0xD3D3D3},
    {"lightpink", 0xFFB6C1},
    {"lightsalmon", 0xFFA07A},
    {"lightseagreen", 0x20B2AA},
    {"lightskyblue", 0x87CEFA},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xB0C4DE},
    {"lightyellow", 0xFFFFE0},
    {"lime", 0x00FF00},
    {"limegreen", 0x32CD32},
    {"linen", 0xFAF0E6},
    {"magenta", 0xFF00FF},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66CDAA},
    {"mediumblue", 0x0000CD},
    {"mediumorchid", 0xBA55D3},
    {"mediumpurple", 0x9370DB},
    {"mediumseagreen", 0x3CB371},
    {"mediumslateblue", 0x7B68EE},
    {"mediumspringgreen", 0x00FA9A},
    {"mediumturquoise", 0x48D1CC},
    {"mediumvioletred", 0xC71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xF5FFFA},
    {"mistyrose", 0xFFE4E1},
    {"moccasin", 0xFFE4B5},
    {"navajowhite", 0xFFDEAD},
    {"navy", 0x000080},
    {"oldlace", 0xFDF5E6},
    {"olive", 0x808000},
    {"olivedrab", 0x6B8E23},
    {"orange", 0xFFA500},
    {"orangered", 0xFF4500},
    {"orchid", 0xDA70D6},
    {"palegoldenrod", 0xEEE8AA},
    {"palegreen", 0x98FB98},
    {"paleturquoise", 0xAFEEEE},
    {"palevioletred", 0xDB7093},
    {"papayawhip", 0xFFEFD5},
    {"peachpuff", 0xFFDAB9},
    {"peru", 0xCD853F},
    {"pink", 0xFFC0CB},
    {"plum", 0xDDA0DD},
    {"powderblue", 0xB0E0E6},
    {"purple", 0x800080},
    {"rebeccapurple", 0x663399},
    {"red", 0xFF0000},
    {"rosybrown", 0xBC8F8F},
    {"royalblue", 0x4169E1},
    {"saddlebrown", 0x8B4513},
    {"salmon", 0xFA8072},
    {"sandybrown", 0xF4A460},
    {"seagreen", 0x2E8B57},
    {"seashell", 0xFFF5EE},
    {"sienna", 0xA0522D},
    {"silver", 0xC0C0C0},
    {"skyblue", 0x87CEEB},
    {"slateblue", 0x6A5ACD},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xFFFAFA},
    {"springgreen", 0x00FF7F},
    {"steelblue", 0x4682B4},
    {"tan", 0xD2B48C},
    {"teal", 0x008080},
    {"thistle", 0xD8BFD8},
    {"tomato", 0xFF6347},
    {"turquoise", 0x40E0D0},
    {"violet", 0xEE82EE},
    {"wheat", 0xF5DEB3},
    {"white", 0xFFFFFF},
    {"whitesmoke", 0xF5F5F5},
    {"yellow", 0xFFFF00},
    {"yellowgreen", 0x9ACD32},
};

// Moves red to the low byte: 0x123456 becomes 0x563412.
std::uint32_t fromRgb(std::uint32_t rrggbb) {
    return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}

// Lookup is case-insensitive, so "Red" finds "red". Names over 24 bytes, longer than any keyword,
// are rejected before the copy into buf. lower_bound needs the table sorted in byte order of its
// lower-case names, and a name added out of place would not be found.
bool lookupNamedColor(std::string_view name, std::uint32_t& rgb) {
    if (name.size() > 24)
        return false;
    char buf[24];
    for (std::size_t i = 0; i < name.size(); ++i)
        buf[i] = lower(name[i]);
    std::string_view key(buf, name.size());
    auto it = std::lower_bound(std::begin(kNamedColors), std::end(kNamedColors), key,
                               [](const NamedColor& c, std::string_view k) { return c.name < k; });
    if (it == std::end(kNamedColors) || key != it->name)
        return false;
    rgb = fromRgb(it->rgb);
    return true;
}

// One rgb() component: a number (0 ... 255) or a percentage, clamped.
bool readColorComponent(const char*& p, const char* end, int& out) {
    double v;
    if (!readNumber(p, end, v))
        return false;
    // 50% gives 127.5, rounded to 128; 300 is clamped to 255 and -5 to 0.
    if (p < end && *p == '%') {
        ++p;
        v = v * 255.0 / 100.0;
    }
    v = std::min(255.0, std::max(0.0, v));
    out = static_cast<int>(std::lround(v));
    return true;
}

} // namespace

// The columns (a, b) and (c, d) are where the x and y axes go; a positive angle turns x toward y.
Matrix Matrix::rotate(double degrees) {
    double r = radians(degrees);
    double cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

Matrix Matrix::skewX(double degrees) {
    return {1, 0, std::tan(radians(degrees)), 1, 0, 0};
}

Matrix Matrix::skewY(double degrees) {
    return {1, std::tan(radians(degrees)), 0, 1, 0, 0};
}

// The mean length of the two axis images: scale(2, 4) gives 3, and a rotation leaves it unchanged.
double Matrix::averageScale() const {
    return (std::sqrt(a * a + b * b) + std::sqrt(c * c + d * d)) * 0.5;
}

bool Matrix::isFinite() const {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
           std::isfinite(e) && std::isfinite(f);
}

// Points go through i first and then o: translate(10, 0) * scale(2) sends (1, 0) to (2, 0) and
// then to (12, 0).
Matrix operator*(const Matrix& o, const Matrix& i) {
    return {o.a * i.a + o.c * i.b, o.b * i.a + o.d * i.b,       o.a * i.c + o.c * i.d,
            o.b * i.c + o.d * i.d, o.a * i.e + o.c * i.f + o.e, o.b * i.e + o.d * i.f + o.f};
}

bool invert(const Matrix& m, Matrix& out) {
    double det = m.a * m.d - m.b * m.c;
    // The negated test also rejects a NaN determinant. A non-finite input and a result that
    // overflows fail as well, and out is written only on success.
    if (!(std::fabs(det) > 0) || !std::isfinite(det) || !m.isFinite())
        return false;
    double inv = 1.0 / det;
    Matrix r{m.d * inv,
             -m.b * inv,
             -m.c * inv,
             m.a * inv,
             (m.c * m.f - m.d * m.e) * inv,
             (m.b * m.e - m.a * m.f) * inv};
    if (!r.isFinite())
        return false;
    out = r;
    return true;
}

// Leading spaces are not skipped. On success p moves past the number; on failure p and out stay as
// they were. A number may begin at its point, so "0.5.5" reads as 0.5 and then .5.
bool readNumber(const char*& p, const char* end, double& out) {
    const char* s = p;
    bool negative = false;
    if (s < end && (*s == '+' || *s == '-'))
        negative = *s++ == '-';
    // Up to 18 significant digits go into the mantissa; later ones only move the exponent.
    const std::uint64_t kFull = 100000000000000000ull;
    // While mantissa is below 1e17, one more digit still fits in 18 digits, far inside 64 bits.
    // Integer digits past that raise the exponent, and later fraction digits are dropped;
    // "123456789012345678901" keeps 18 digits with exponent 3. The exponent stays within ±100000,
    // so long runs cannot overflow the int.
    std::uint64_t mantissa = 0;
    int exponent = 0;
    const char* digitsStart = s;
    for (; s < end && isDigit(*s); ++s) {
        if (mantissa < kFull)
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*s - '0');
        else if (exponent < 100000)
            ++exponent;
    }
    bool any = s != digitsStart;
    if (s < end && *s == '.') {
        const char* frac = s + 1;
        if (frac < end && isDigit(*frac)) {
            any = true;
            for (s = frac; s < end && isDigit(*s); ++s) {
                if (mantissa < kFull) {
                    mantissa = mantissa * 10 + static_cast<std::uint64_t>(*s - '0');
                    if (exponent > -100000)
                        --exponent;
                }
            }
        } else if (any) {
            s = frac; // "5." reads as 5
        }
    }
    if (!any)
        return false;
    // The exponent is read only when digits follow the e, so "2em" reads 2 and leaves "em" for the
    // unit.
    if (s < end && (*s == 'e' || *s == 'E')) {
        const char* x = s + 1;
        bool expNegative = false;
        if (x < end && (*x == '+' || *x == '-'))
            expNegative = *x++ == '-';
        if (x < end && isDigit(*x)) {
            int e = 0;
            while (x < end && isDigit(*x)) {
                if (e < 100000)
                    e = e * 10 + (*x - '0');
                ++x;
            }
            exponent += expNegative ? -e : e;
            s = x;
        }
    }
    double value = static_cast<double>(mantissa);
    if (mantissa != 0 && exponent != 0) {
        // Products with powers of ten rather than quotients: at most one unit in the last
        // place of a double away from the exact value, far below single precision.
        static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        static const double kInversePowers[] = {
            1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9,  1e-10, 1e-11,
            1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};
        // Exponents within ±22 use the exact tables, those beyond ±400 are set directly, and pow
        // covers the rest. An infinity fails the finiteness test below, so "1e400" is rejected and
        // p does not move.
        if (exponent > 0 && exponent <= 22)
            value *= kPowers[exponent];
        else if (exponent < 0 && exponent >= -22)
            value *= kInversePowers[-exponent];
        else if (exponent > 400)
            value = HUGE_VAL;
        else if (exponent < -400)
            value = 0;
        else
            value *= std::pow(10.0, exponent);
    }
    if (!std::isfinite(value))
        return false;
    out = negative ? -value : value;
    p = s;
    return true;
}

// The whole trimmed text must be one number: " 1.5 " parses, "1.5px" does not.
bool parseNumber(std::string_view s, double& out) {
    s = trim(s);
    const char* p = s.data();
    const char* end = p + s.size();
    double v;
    if (!readNumber(p, end, v) || p != end)
        return false;
    out = v;
    return true;
}

// An exact, case-sensitive match: "PX" is rejected.
bool parseUnitName(std::string_view s, Unit& out) {
    static const struct {
        std::string_view name;
        Unit unit;
    } units[] = {{"px", Unit::Px}, {"pt", Unit::Pt}, {"pc", Unit::Pc},
                 {"mm", Unit::Mm}, {"cm", Unit::Cm}, {"in", Unit::In},
                 {"em", Unit::Em}, {"ex", Unit::Ex}, {"%", Unit::Percent}};
    for (const auto& u : units) {
        if (s == u.name) {
            out = u.unit;
            return true;
        }
    }
    return false;
}

// The unit must follow the number directly. "10px" is px and "10" is user units, while "10 px"
// fails because the rest starts with a space.
bool parseLength(std::string_view s, Length& out) {
    s = trim(s);
    const char* p = s.data();
    const char* end = p + s.size();
    double v;
    if (!readNumber(p, end, v))
        return false;
    Unit unit = Unit::User;
    if (p != end && !parseUnitName(std::string_view(p, static_cast<std::size_t>(end - p)), unit))
        return false;
    out.value = v;
    out.unit = unit;
    return true;
}

// Only a plain number or a percentage, clamped to 0 ... 1: "50%" gives 0.5, "1.5" gives 1, "-2"
// gives 0 and "3px" fails.
bool parseFraction(std::string_view s, double& out) {
    Length l;
    if (!parseLength(s, l))
        return false;
    double v;
    if (l.unit == Unit::Percent)
        v = l.value / 100.0;
    else if (l.unit == Unit::User)
        v = l.value;
    else
        return false;
    out = std::min(1.0, std::max(0.0, v));
    return true;
}

// Pixels per unit: at 96 dpi an inch is 96, a millimetre about 3.78 and a point about 1.33. Px,
// user units and percentages get 1.
double unitScale(Unit unit, double dpi) {
    switch (unit) {
    case Unit::Pt:
        return dpi / 72.0;
    case Unit::Pc:
        return dpi / 6.0;
    case Unit::Mm:
        return dpi / 25.4;
    case Unit::Cm:
        return dpi / 2.54;
    case Unit::In:
        return dpi;
    case Unit::Em:
        return 16.0; // the initial font size; documents here carry no text
    case Unit::Ex:
        return 8.0;
    default:
        return 1.0;
    }
}

bool parseColor(std::string_view s, std::uint32_t& rgb) {
    s = trim(s);
    if (s.empty())
        return false;
    if (s[0] == '#') {
        std::string_view h = s.substr(1);
        int v[6];
        if (h.size() != 3 && h.size() != 6)
            return false;
        for (std::size_t i = 0; i < h.size(); ++i)
            if ((v[i] = hexDigit(h[i])) < 0)
                return false;
        std::uint32_t r, g, b;
        // Each of three hex digits is repeated, which is times 17: "#f80" equals "#ff8800".
        if (h.size() == 3) {
            r = static_cast<std::uint32_t>(v[0] * 17);
            g = static_cast<std::uint32_t>(v[1] * 17);
            b = static_cast<std::uint32_t>(v[2] * 17);
        } else {
            r = static_cast<std::uint32_t>(v[0] * 16 + v[1]);
            g = static_cast<std::uint32_t>(v[2] * 16 + v[3]);
            b = static_cast<std::uint32_t>(v[4] * 16 + v[5]);
        }
        rgb = r | (g << 8) | (b << 16);
        return true;
    }
    // rgb() takes exactly three components, separated by commas or spaces, each a number or a
    // percentage on its own. The ')' must end the string, so a fourth component or anything after
    // ')' fails.
    if (s.size() > 4 && equalsIgnoreCase(s.substr(0, 4), "rgb(")) {
        const char* p = s.data() + 4;
        const char* end = s.data() + s.size();
        int c[3];
        for (int i = 0; i < 3; ++i) {
            skipSpace(p, end);
            if (!readColorComponent(p, end, c[i]))
                return false;
            if (i < 2)
                skipCommaSpace(p, end);
        }
        skipSpace(p, end);
        if (p >= end || *p != ')' || p + 1 != end)
            return false;
        rgb = static_cast<std::uint32_t>(c[0]) | (static_cast<std::uint32_t>(c[1]) << 8) |
              (static_cast<std::uint32_t>(c[2]) << 16);
        return true;
    }
    // Any other text is looked up as a colour keyword.
    return lookupNamedColor(s, rgb);
}

// Functions are separated by spaces or commas and composed with m = m * t, so the rightmost
// applies to points first: "translate(10) scale(2)" maps (1, 0) to (12, 0). An unknown name, a
// wrong argument count, a seventh number or a missing parenthesis fails the whole list and leaves
// out unchanged.
bool parseTransform(std::string_view s, Matrix& out) {
    const char* p = s.data();
    const char* end = p + s.size();
    Matrix m;
    for (;;) {
        skipSpace(p, end);
        while (p < end && (*p == ',' || isSpace(*p)))
            ++p;
        if (p >= end)
            break;
        const char* nameStart = p;
        while (p < end && ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')))
            ++p;
        std::string_view name(nameStart, static_cast<std::size_t>(p - nameStart));
        skipSpace(p, end);
        if (p >= end || *p != '(')
            return false;
        ++p;
        double v[6];
        int n = 0;
        skipSpace(p, end);
        while (p < end && *p != ')') {
            if (n == 6)
                return false;
            if (!readNumber(p, end, v[n++]))
                return false;
            skipCommaSpace(p, end);
        }
        if (p >= end)
            return false;
        ++p; // ')'
        Matrix t;
        // Names match case-sensitively, and each function accepts only its exact argument counts:
        // rotate takes one or three numbers.
        if (name == "matrix" && n == 6) {
            t = {v[0], v[1], v[2], v[3], v[4], v[5]};
        } else if (name == "translate" && (n == 1 || n == 2)) {
            t = Matrix::translate(v[0], n == 2 ? v[1] : 0.0);
        } else if (name == "scale" && (n == 1 || n == 2)) {
            t = Matrix::scale(v[0], n == 2 ? v[1] : v[0]);
        } else if (name == "rotate" && n == 1) {
            t = Matrix::rotate(v[0]);
        } else if (name == "rotate" && n == 3) {
            // Rotation about (cx, cy): the right factor moves the centre to the origin, then the
            // rotation applies, then the centre moves back.
            t = Matrix::translate(v[1], v[2]) * Matrix::rotate(v[0]) *
                Matrix::translate(-v[1], -v[2]);
        } else if (name == "skewX" && n == 1) {
            t = Matrix::skewX(v[0]);
        } else if (name == "skewY" && n == 1) {
            t = Matrix::skewY(v[0]);
        } else {
            return false;
        }
        m = m * t;
    }
    out = m;
    return true;
}

} // namespace svg
