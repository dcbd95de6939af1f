/*
 * Checks how rich text markup becomes a flat list of styled text runs and sprites, and how
 * stripTags reduces the same markup to its visible characters. Small builders produce the expected
 * elements, and table-driven tests compare them with the whole result of parseRichText. Together
 * the tables fix two rules: a well-formed tag changes the style of what follows and leaves no
 * text, while anything malformed, unknown or unmatched stays in the output as literal text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/RichText.h"

namespace {

using engine::Color;
using engine::MonospaceAdvance;
using engine::RichTextElement;
using engine::TextStyle;

constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kYellow{1.0f, 1.0f, 0.0f, 1.0f};
// The value of #007bff: 0x7b is 123 and 0xff is 255, each divided by 255.
constexpr Color kPbBlue{0.0f, 123.0f / 255.0f, 1.0f, 1.0f};

// Text runs carry a sprite index of -1, and sprites carry empty text; the parser has to fill the
// unused field the same way for the elements to compare equal.
RichTextElement run(std::string text, TextStyle style = {}) {
    return {RichTextElement::Kind::Text, std::move(text), -1, style};
}
RichTextElement sprite(int index, TextStyle style = {}) {
    return {RichTextElement::Kind::Sprite, "", index, style};
}
TextStyle colored(Color c) {
    TextStyle s;
    s.color = c;
    return s;
}
TextStyle sized(float size) {
    TextStyle s;
    s.size = size;
    return s;
}
// The flag separates an advance in em, as in .65em, from a plain number such as 12.
TextStyle monospaced(float value, bool inEm, bool underline = false) {
    TextStyle s;
    s.monospace = MonospaceAdvance{value, inEm};
    s.underline = underline;
    return s;
}
TextStyle emphasised(bool bold, bool italic) {
    TextStyle s;
    s.bold = bold;
    s.italic = italic;
    return s;
}

TEST(RichTextTest, ParsesTheGamesTagsIntoRunsAndSprites) {
    struct Case {
        std::string input;
        std::vector<RichTextElement> expected;
    };
    // Styles nest: closing the inner green returns to the outer red. An unclosed tag holds to the
    // end of the input, a tag pair with nothing inside yields no run, and a run of only whitespace
    // is kept. Sprites take the current style too, as the one inside size=36 shows.
    const std::vector<Case> cases{
        {"", {}},
        {"plain 9.58", {run("plain 9.58")}},
        {"<sprite=73> <color=blue>Ana</color>  9.58 <color=#007bff>PB</color>",
         {sprite(73), run(" "), run("Ana", colored(kBlue)), run("  9.58 "),
          run("PB", colored(kPbBlue))}},
        {"\n<color=blue>1</color>  <sprite=0> Bolt",
         {run("\n"), run("1", colored(kBlue)), run("  "), sprite(0), run(" Bolt")}},
        {"<mspace=.65em><u>成绩</u>", {run("成绩", monospaced(0.65f, true, true))}},
        {"<mspace=12>a</mspace>b", {run("a", monospaced(12.0f, false)), run("b")}},
        {"<size=36><sprite=12></size>", {sprite(12, sized(36.0f))}},
        {"<size=36> </size>", {run(" ", sized(36.0f))}},
        {"<sprite=668> 赛跑日: 100m <sprite=668>",
         {sprite(668), run(" 赛跑日: 100m "), sprite(668)}},
        {"<b>bold <i>both</i></b> none",
         {run("bold ", emphasised(true, false)), run("both", emphasised(true, true)),
          run(" none")}},
        {"<color=red>r<color=#00ff00>g</color>r</color>",
         {run("r", colored(kRed)), run("g", colored(kGreen)), run("r", colored(kRed))}},
        {"<COLOR=Yellow>x</Color>", {run("x", colored(kYellow))}},
        {"<color=\"red\">q</color>", {run("q", colored(kRed))}},
        {"<color=red>never closed", {run("never closed", colored(kRed))}},
        {"<b></b>x<i></i>", {run("x")}},
        {"<b>a</b><b>b</b>", {run("ab", emphasised(true, false))}},  // same style: one run
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::parseRichText(c.input), c.expected) << c.input;
    }
}

TEST(RichTextTest, MalformedAndUnknownTagsStayAsText) {
    struct Case {
        std::string input;
        std::vector<RichTextElement> expected;
    };
    // A refused tag does not disturb what surrounds it. In the last row the unknown tag inherits
    // red and merges with its neighbours into one run, and in the row before it the first bracket
    // is literal while the tag right after it still works. A closing tag with nothing open is text
    // as well, so the second </u> survives.
    const std::vector<Case> cases{
        {"a < b > c", {run("a < b > c")}},
        {"<color=#zzzzzz>x</color>", {run("<color=#zzzzzz>x</color>")}},
        {"<color=notacolour>x", {run("<color=notacolour>x")}},
        {"<blink>x</blink>", {run("<blink>x</blink>")}},
        {"</u>x", {run("</u>x")}},
        {"<u>x</u></u>",
         {run("x",
              [] {
                  // Built in place because the helpers above have no form that sets underline
                  // alone.
                  TextStyle s;
                  s.underline = true;
                  return s;
              }()),
          run("</u>")}},
        {"<sprite=-1>", {run("<sprite=-1>")}},
        {"<sprite=abc>", {run("<sprite=abc>")}},
        {"<sprite=99999999>", {run("<sprite=99999999>")}},
        {"<sprite>", {run("<sprite>")}},
        {"</sprite>", {run("</sprite>")}},
        {"<size=0>x", {run("<size=0>x")}},
        {"<size=-3>x", {run("<size=-3>x")}},
        {"<mspace=em>x", {run("<mspace=em>x")}},
        {"<b=1>x", {run("<b=1>x")}},
        {"</color=red>", {run("</color=red>")}},
        {"<color=red", {run("<color=red")}},
        {"<u >x", {run("<u >x")}},
        {"<<b>x</b>", {run("<"), run("x", emphasised(true, false))}},
        {"<color=red>a<bad>b</color>", {run("a<bad>b", colored(kRed))}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::parseRichText(c.input), c.expected) << c.input;
    }
}

TEST(RichTextTest, StripTagsKeepsOnlyTheVisibleCharacters) {
    struct Case {
        std::string input;
        std::string visible;
    };
    // Sprites vanish but the spaces around them stay, hence the leading space in the first result.
    // Refused tags count as visible text, just as in parsing.
    for (const Case& c : {
             Case{"<sprite=73> <color=blue>Ana</color>  9.58 <color=#007bff>PB</color>",
                  " Ana  9.58 PB"},
             Case{"<mspace=.65em><u>成绩</u>", "成绩"},
             Case{"a < b", "a < b"},
             Case{"<color=bad>x</color>", "<color=bad>x</color>"},
             Case{"Split: 5.21s (<color=#ffa8a8>+0.13</color>)", "Split: 5.21s (+0.13)"},
         }) {
        EXPECT_EQ(engine::stripTags(c.input), c.visible) << c.input;
    }
}

TEST(RichTextTest, ALongRunOfUnclosedBracketsIsLiteral) {
    // The only closing bracket comes after all 20000 opening ones. A parser that scanned ahead to
    // it from each one would take about 200 million steps.
    const std::string input = std::string(20000, '<') + "<b>x";
    const std::vector<RichTextElement> elements = engine::parseRichText(input);
    // Stops the test before the indexing below if the count is wrong.
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].text, std::string(20000, '<'));
    EXPECT_EQ(elements[1], run("x", emphasised(true, false)));
}

}  // namespace
