// A small XML tokenizer: it knows tags and attributes, nothing of SVG.
//
// It reads a text in place and hands out start and end tags one at a time; text content,
// comments, CDATA sections, processing instructions and the document type declaration are skipped.
// Attribute values have their character and predefined entity references decoded. Malformed
// markup never stops it: what cannot be read as a tag is passed over, and the text's end ends
// every construct that is still open. It makes progress on every step and never recurses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace svg::xml {

struct Attribute {
    std::string_view name;
    std::string_view value; // decoded; valid until the next call of next()
};

enum class TokenKind { StartTag, EndTag, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view name;                 // tag name, a view into the input text
    bool selfClosing = false;              // a start tag written <name ... />
    const Attribute* attributes = nullptr; // start tags only; valid until the next call of next()
    std::size_t attributeCount = 0;

    // The value of the attribute called `attributeName`, or null if the tag has none.
    const std::string_view* find(std::string_view attributeName) const;
};

class Tokenizer {
public:
    Tokenizer(const char* text, std::size_t length) : p_(text), end_(text + length) {}

    // The next tag, or a token of kind End when the text is exhausted.
    Token next();

private:
    void skipPast(std::string_view terminator);
    void skipDeclaration();
    Token readEndTag();
    Token readStartTag();
    std::string_view readName();
    void skipSpace();

    const char* p_;
    const char* end_;
    std::vector<Attribute> attributes_;
    std::string decoded_; // storage for the attribute values that held references
    struct Pending {
        std::size_t index, offset, length;
    };
    std::vector<Pending> pending_;
};

// Decodes the character references (&#N; &#xN;) and the five predefined entities of `raw` onto
// the end of `out`; an unknown or malformed reference is kept as written.
void decodeReferences(std::string_view raw, std::string& out);

} // namespace svg::xml
