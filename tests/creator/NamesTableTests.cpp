/*
 * Checks the packaged table of first names: how many there are, that the game's fonts can draw
 * them, and that a random bot name comes from it. The text is read as one string and cut at line
 * breaks.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/random/Random.h"
#include "engine/resources/TextResources.h"
#include "engine/text/FontSet.h"
#include "engine/text/Utf8.h"
#include "game/creator/TextReader.h"

namespace {

TEST(NamesTableTest, HoldsEnoughNamesAndEveryOneRendersInTheGamesFonts) {
    const std::optional<std::string> text =
        engine::TextResources().read(game::TextReader::FIRST_NAMES_RESOURCE);
    ASSERT_TRUE(text);
    engine::FontSet fonts;
    ASSERT_TRUE(fonts.load());
    std::size_t names = 0;
    std::size_t start = 0;
    // Text after the last break never enters the loop, but start then stops short of the text's
    // size, which the final check catches.
    for (std::size_t end; (end = text->find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string name = text->substr(start, end - start);
        ASSERT_FALSE(name.empty()) << "line " << names + 1;
        for (std::size_t at = 0; at < name.size();) {
            const engine::DecodedCodePoint cp = engine::decodeUtf8(name, at);
            at += cp.length;
            EXPECT_TRUE(fonts.hasGlyph(cp.value))
                << name << ": U+" << std::hex << static_cast<std::uint32_t>(cp.value);
        }
        ++names;
    }
    EXPECT_GE(names, 2943U);
    EXPECT_EQ(start, text->size()) << "the table ends with a line break";
}

TEST(NamesTableTest, ABotNameIsAWholeLineOfTheTable) {
    // Seeding the shared generator makes the draw repeatable.
    engine::sharedRandom().reseed(3);
    const std::string name = game::TextReader::getRandomBotName();
    const std::string text = *engine::TextResources().read(game::TextReader::FIRST_NAMES_RESOURCE);
    EXPECT_FALSE(name.empty());
    // The breaks on both sides rule out a mere part of a name, but the table's first line, with no
    // break before it, could not match.
    EXPECT_NE(text.find("\n" + name + "\n"), std::string::npos);
}

}  // namespace
