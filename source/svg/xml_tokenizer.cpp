/*
 * Splits XML text into start and end tags, one per call of Tokenizer::next, which finds each '<'
 * and picks a branch from the characters after it. Comments, CDATA, processing instructions and <!
 * declarations are jumped over; '/' goes to readEndTag and a name character goes to readStartTag.
 * readStartTag fills the reused attributes_ buffer and copies only values holding '&' into
 * decoded_ through decodeReferences, then points those values at decoded_ once it stops growing.
 * Each Token's attribute pointer therefore lasts only until the next call.
 */
#include "svg/xml_tokenizer.h"

#include <cstdint>

namespace svg::xml {
namespace {

// Unlike svg::isSpace, a form feed is not space here.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A character that ends a tag or attribute name.
bool endsName(char c) {
    // '<' is included so that the name of an unclosed tag stops before the next tag.
    return isSpace(c) || c == '/' || c == '>' || c == '=' || c == '<';
}

// Bytes from 0x80 up let UTF-8 names start a tag; a digit, '-', '.' or space after '<' does not,
// so "a < 1" stays text.
bool startsName(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
           (static_cast<unsigned char>(c) >= 0x80);
}

// Callers pass at most 0x10FFFF and no surrogate; for example &#xE9; gives the two bytes 0xC3
// 0xA9.
void appendUtf8(std::uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one reference starting at raw[i] == '&'; returns the characters consumed, 0 if it is
// not a well-formed reference.
std::size_t decodeOne(std::string_view raw, std::size_t i, std::string& out) {
    // The longest reference, &#x10FFFF;, has 10 characters: look no further for its ';'.
    std::size_t semi = raw.substr(0, i + 12).find(';', i + 1);
    // With no ';' in the window the '&' is not a reference and decodeReferences copies it
    // unchanged.
    if (semi == std::string_view::npos)
        return 0;
    std::string_view body = raw.substr(i + 1, semi - i - 1);
    static const struct {
        std::string_view name;
        char c;
    } named[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& n : named) {
        if (body == n.name) {
            out += n.c;
            return semi - i + 1;
        }
    }
    // A numeric reference needs '#' and at least one more character.
    if (body.size() < 2 || body[0] != '#')
        return 0;
    std::uint32_t cp = 0;
    bool hex = body[1] == 'x' || body[1] == 'X';
    std::size_t k = hex ? 2 : 1;
    // "&#x;" has no digits and fails here.
    if (k >= body.size())
        return 0;
    for (; k < body.size(); ++k) {
        char c = body[k];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return 0;
        cp = cp * (hex ? 16u : 10u) + digit;
        // Checking after each digit stops the sum before it could wrap a 32-bit value.
        if (cp > 0x10FFFF)
            return 0;
    }
    // "&#0;" and surrogate numbers are not characters, so they are kept as written.
    if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    appendUtf8(cp, out);
    // The count covers '&' through ';': "&lt;" at i has semi == i + 3 and consumes 4.
    return semi - i + 1;
}

} // namespace

// A failed reference copies only its '&' and scanning resumes after it, so "&&lt;" becomes "&<".
void decodeReferences(std::string_view raw, std::string& out) {
    std::size_t i = 0;
    while (i < raw.size()) {
        if (raw[i] == '&') {
            std::size_t used = decodeOne(raw, i, out);
            if (used > 0) {
                i += used;
                continue;
            }
        }
        out += raw[i++];
    }
}

// Linear search; with a repeated attribute name the first one wins.
const std::string_view* Token::find(std::string_view attributeName) const {
    for (std::size_t i = 0; i < attributeCount; ++i)
        if (attributes[i].name == attributeName)
            return &attributes[i].value;
    return nullptr;
}

void Tokenizer::skipSpace() {
    while (p_ < end_ && isSpace(*p_))
        ++p_;
}

void Tokenizer::skipPast(std::string_view terminator) {
    std::string_view rest(p_, static_cast<std::size_t>(end_ - p_));
    std::size_t at = rest.find(terminator);
    // A missing terminator consumes the rest of the text, so an unclosed comment ends tokenizing.
    p_ = at == std::string_view::npos ? end_ : p_ + at + terminator.size();
}

// <!DOCTYPE ...> and other <! declarations: quoted strings and a bracketed internal subset may
// hold '>' characters. Nested brackets are counted, not recursed into.
void Tokenizer::skipDeclaration() {
    // An unclosed quote also runs to the end of the text.
    std::size_t brackets = 0;
    while (p_ < end_) {
        char c = *p_++;
        if (c == '"' || c == '\'') {
            while (p_ < end_ && *p_ != c)
                ++p_;
            if (p_ < end_)
                ++p_;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            if (brackets > 0)
                --brackets;
        } else if (c == '>' && brackets == 0) {
            return;
        }
    }
}

// Returns an empty view when p_ already sits on a name-ending character.
std::string_view Tokenizer::readName() {
    const char* start = p_;
    while (p_ < end_ && !endsName(*p_))
        ++p_;
    return std::string_view(start, static_cast<std::size_t>(p_ - start));
}

Token Tokenizer::readEndTag() {
    Token t;
    t.kind = TokenKind::EndTag;
    t.name = readName();
    // Anything between the end tag's name and '>' is ignored; with no '>' the text's end closes
    // it.
    while (p_ < end_ && *p_ != '>')
        ++p_;
    if (p_ < end_)
        ++p_;
    return t;
}

Token Tokenizer::readStartTag() {
    Token t;
    t.kind = TokenKind::StartTag;
    t.name = readName();
    // The buffers are reused for every start tag, which is why the previous token's attributes and
    // values become invalid.
    attributes_.clear();
    decoded_.clear();
    // Values that hold references are decoded into decoded_; their views are set at the end,
    // when decoded_ no longer moves.
    pending_.clear();
    while (p_ < end_) {
        skipSpace();
        if (p_ >= end_)
            break;
        char c = *p_;
        if (c == '>') {
            ++p_;
            break;
        }
        if (c == '/') {
            ++p_;
            if (p_ < end_ && *p_ == '>') {
                ++p_;
                t.selfClosing = true;
                break;
            }
            // A '/' not followed by '>' is passed over.
            continue;
        }
        if (c == '<')
            break; // a tag that never closed: the next one starts here
        std::string_view name = readName();
        if (name.empty()) { // a stray '=': pass over it
            ++p_;
            continue;
        }
        skipSpace();
        if (p_ >= end_ || *p_ != '=')
            continue; // an attribute without a value is dropped
        ++p_;
        skipSpace();
        // A '=' at the very end of the text leaves the attribute out.
        if (p_ >= end_)
            break;
        std::string_view raw;
        char q = *p_;
        if (q == '"' || q == '\'') {
            const char* start = ++p_;
            while (p_ < end_ && *p_ != q)
                ++p_;
            raw = std::string_view(start, static_cast<std::size_t>(p_ - start));
            if (p_ < end_)
                ++p_;
        } else {
            const char* start = p_;
            // '/' does not end an unquoted value, so <a b=c/> gives b the value "c/" and the tag
            // is not self-closing.
            while (p_ < end_ && !isSpace(*p_) && *p_ != '>' && *p_ != '<')
                ++p_;
            raw = std::string_view(start, static_cast<std::size_t>(p_ - start));
        }
        // Values without '&' stay views into the input and are never copied.
        if (raw.find('&') != std::string_view::npos) {
            std::size_t offset = decoded_.size();
            decodeReferences(raw, decoded_);
            pending_.push_back({attributes_.size(), offset, decoded_.size() - offset});
        }
        attributes_.push_back({name, raw});
    }
    for (const Pending& d : pending_)
        attributes_[d.index].value = std::string_view(decoded_.data() + d.offset, d.length);
    // Points into attributes_, which the next readStartTag clears.
    t.attributes = attributes_.data();
    t.attributeCount = attributes_.size();
    return t;
}

Token Tokenizer::next() {
    while (p_ < end_) {
        const char* lt = p_;
        while (lt < end_ && *lt != '<')
            ++lt;
        // No '<' remains, so the text is exhausted.
        if (lt >= end_)
            break;
        p_ = lt + 1;
        std::string_view rest(p_, static_cast<std::size_t>(end_ - p_));
        if (rest.substr(0, 3) == "!--") {
            p_ += 3;
            skipPast("-->");
        } else if (rest.substr(0, 8) == "![CDATA[") {
            p_ += 8;
            skipPast("]]>");
        } else if (rest.substr(0, 1) == "!") {
            ++p_;
            skipDeclaration();
        } else if (rest.substr(0, 1) == "?") {
            ++p_;
            skipPast("?>");
        } else if (rest.substr(0, 1) == "/") {
            ++p_;
            return readEndTag();
        } else if (!rest.empty() && startsName(rest[0])) {
            return readStartTag();
        }
        // Anything else: a lone '<' in text, passed over.
    }
    // Parking p_ at the end makes every later call return End at once.
    p_ = end_;
    return Token{};
}

} // namespace svg::xml
