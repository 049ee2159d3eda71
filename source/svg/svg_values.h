// Readers of SVG attribute values: numbers, lengths, colours and transform lists, and the affine
// matrix they build. Locale-independent; every reader stays inside the view it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace svg {

// An affine map x' = a*x + c*y + e, y' = b*x + d*y + f.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Matrix translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scale(double x, double y) { return {x, 0, 0, y, 0, 0}; }
    static Matrix rotate(double degrees);
    static Matrix skewX(double degrees);
    static Matrix skewY(double degrees);

    void apply(double x, double y, double& ox, double& oy) const {
        ox = a * x + c * y + e;
        oy = b * x + d * y + f;
    }
    // Mean length of the images of the two unit vectors: how much a line width grows.
    double averageScale() const;
    bool isFinite() const;
};

// outer * inner: the map that applies inner first, then outer.
Matrix operator*(const Matrix& outer, const Matrix& inner);

// False (and `out` untouched) when m is singular or not finite.
bool invert(const Matrix& m, Matrix& out);

// Reads a number at p (no leading space): sign, digits, fraction, exponent. On success advances p
// past it; fails on no digits or a non-finite value. An 'e' not followed by exponent digits is left
// alone, so "2em" reads 2.
bool readNumber(const char*& p, const char* end, double& out);

inline bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

inline void skipSpace(const char*& p, const char* end) {
    while (p < end && isSpace(*p))
        ++p;
}

// Advances p over white space, and over one comma with the white space after it.
inline void skipCommaSpace(const char*& p, const char* end) {
    skipSpace(p, end);
    if (p < end && *p == ',') {
        ++p;
        skipSpace(p, end);
    }
}

inline std::string_view trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b]))
        ++b;
    while (e > b && isSpace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

enum class Unit { User, Px, Pt, Pc, Mm, Cm, In, Em, Ex, Percent };

struct Length {
    double value = 0;
    Unit unit = Unit::User;
};

// A whole value (surrounding space allowed) that is a number with an optional unit.
bool parseLength(std::string_view s, Length& out);
// A whole value that is a plain number.
bool parseNumber(std::string_view s, double& out);
// A number or percentage, clamped to 0 ... 1 (opacities, stop offsets).
bool parseFraction(std::string_view s, double& out);

// Pixels per unit at the given resolution; percentages are not handled here.
double unitScale(Unit unit, double dpi);
// The unit named by s ("px", "mm", ...); false for anything else.
bool parseUnitName(std::string_view s, Unit& out);

// A colour value: a colour keyword, #rgb, #rrggbb, rgb(r, g, b) with numbers or percentages.
// On success `rgb` is 0x00BBGGRR.
bool parseColor(std::string_view s, std::uint32_t& rgb);

// A transform list; false for a malformed one (the attribute is then ignored).
bool parseTransform(std::string_view s, Matrix& out);

} // namespace svg
