// The XML tokenizer on its own: tags, attributes, references and the markup it passes over.
#include <gtest/gtest.h>

#include <string>

#include "svg/xml_tokenizer.h"

using svg::xml::Token;
using svg::xml::Tokenizer;
using svg::xml::TokenKind;

namespace {

// The tags of a text as one line each: "<name a=v b=w>", "<name/>" or "</name>".
std::string tags(const std::string& text) {
    // The tokenizer is given a pointer and a length rather than relying on a terminator.
    Tokenizer t(text.data(), text.size());
    std::string out;
    // The cap of 1000 tokens stops the loop even if the tokenizer never reports End; every case
    // below needs far fewer.
    for (int guard = 0; guard < 1000; ++guard) {
        Token k = t.next();
        if (k.kind == TokenKind::End)
            break;
        // An end tag is printed with its name only; it carries no attributes.
        if (k.kind == TokenKind::EndTag) {
            out += "</" + std::string(k.name) + ">";
            continue;
        }
        // Every token that is neither End nor EndTag is printed as a tag. The expected strings
        // therefore also check that text, comments, declarations and CDATA produce no output.
        out += "<" + std::string(k.name);
        for (std::size_t i = 0; i < k.attributeCount; ++i)
            out +=
                " " + std::string(k.attributes[i].name) + "=" + std::string(k.attributes[i].value);
        // The selfClosing flag is what separates "<b/>" from "<b>" in the expected strings.
        out += k.selfClosing ? "/>" : ">";
    }
    return out;
}

TEST(XmlTokenizer, TagsAndAttributes) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"<a><b x='1' y=\"2\"/></a>", "<a><b x=1 y=2/></a>"},
        {"<a\n  x = '1'\ty=\"two words\" >text</a >", "<a x=1 y=two words></a>"},
        {"<?xml version='1.0'?><!-- c <b/> --><a/>", "<a/>"},
        {"<!DOCTYPE svg [ <!ENTITY x '>'> ]><a/>", "<a/>"},
        {"<a><![CDATA[ <b/> ]]></a>", "<a></a>"},
        {"<svg:rect xlink:href='#g'/>", "<svg:rect xlink:href=#g/>"},
        {"<a x='&lt;&amp;&gt;&quot;&apos;'/>", "<a x=<&>\"'/>"},
        {"<a x='&#65;&#x42;&#xe9;'/>", "<a x=AB\xC3\xA9/>"},
        {"<a x='&unknown; &#xZZ; & &#0;'/>", "<a x=&unknown; &#xZZ; & &#0;/>"},
        {"<a x=1 y=2>", "<a x=1 y=2>"},  // unquoted values
        {"<a x y='2' ='3'>", "<a y=2>"}, // attributes without values
        {"a < b <a/>", "<a/>"},          // a stray '<' in text
        {"<a x='unterminated", "<a x=unterminated>"},
        {"<a <b/>", "<a><b/>"}, // a tag that never closed
        {"<!-- never closed <a/>", ""},
        {"</a", "</a>"},
    };
    // The input text is streamed into the failure message, so a failing row can be identified.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, tags(c.text)) << c.text;
}

// find returns a pointer to the decoded value, or null when the attribute is absent. The numeric
// reference in height is expanded, so the value reads "20".
TEST(XmlTokenizer, FindsAttributesAndStopsAtTheEnd) {
    std::string text = "<rect width='10' height='&#50;0'/>";
    Tokenizer t(text.data(), text.size());
    Token k = t.next();
    ASSERT_EQ(TokenKind::StartTag, k.kind);
    ASSERT_NE(nullptr, k.find("height"));
    EXPECT_EQ("20", *k.find("height"));
    EXPECT_EQ(nullptr, k.find("x"));
    // Calling next after the end keeps returning End.
    EXPECT_EQ(TokenKind::End, t.next().kind);
    EXPECT_EQ(TokenKind::End, t.next().kind);
}

} // namespace
