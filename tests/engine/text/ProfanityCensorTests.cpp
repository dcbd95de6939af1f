/*
 * Checks how ProfanityCensor reads its word list and masks text. One test loads the packaged list
 * through TextResources and runs it over sample phrases, another builds a censor from a small
 * inline list to pin down each entry form, and the last loads from a folder that does not exist.
 * Problems with the list are observed through the shared engine log, whose echo is switched off
 * while a list loads.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/resources/TextResources.h"
#include "engine/text/ProfanityCensor.h"
#include "engine/text/Utf8.h"

namespace {

struct Case {
    std::string text;
    std::string expected;
};

TEST(ProfanityCensorTest, ThePackagedListMasksWordsAndKeepsInnocentOnes) {
    engine::Log::setEcho(false);
    const std::optional<engine::ProfanityCensor> censor =
        engine::ProfanityCensor::load(engine::TextResources());
    engine::Log::setEcho(true);
    // The censor is dereferenced below, so the test must stop here if loading failed.
    ASSERT_TRUE(censor.has_value());
    EXPECT_EQ(engine::Log::count("censor word list line"), 0);  // the list is well formed

    const std::vector<Case> cases{
        // Masked: any case, leetspeak, inside punctuation, prefix/suffix/infix entries.
        {"ass", "***"},
        {"ASS!", "***!"},
        {"a55", "***"},
        {"4$$ Bolt", "*** Bolt"},
        {"sh1t", "****"},
        {"$hit happens", "**** happens"},
        {"bullshit", "********"},
        {"MotherFucker", "************"},
        {"Ana-Bitches", "Ana-*******"},
        {"<color=blue>fuck</color>", "<color=blue>****</color>"},
        {"赛跑日 fuck 冠军", "赛跑日 **** 冠军"},
        {"Usain fuck😀", "Usain ****😀"},
        // Kept: listed only as whole words, or the letters merely appear inside.
        {"class", "class"},
        {"assess the Bass player", "assess the Bass player"},
        {"Scunthorpe", "Scunthorpe"},
        {"cockpit peacock", "cockpit peacock"},
        {"title Dickens document", "title Dickens document"},
        {"Mississippi", "Mississippi"},
        {"455 9.58", "455 9.58"},  // numbers are never words
        {"Usain Bolt", "Usain Bolt"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string masked = censor->censor(c.text);
        EXPECT_EQ(masked, c.expected) << c.text;
        // Each masked code point becomes one asterisk, so the count stays the same even around
        // Chinese text or emoji.
        EXPECT_EQ(engine::codePointCount(masked), engine::codePointCount(c.text)) << c.text;
    }
}

TEST(ProfanityCensorTest, EntryFormsDecideWhereAWordMayMatch) {
    engine::Log::setEcho(false);
    engine::Log::clear();
    // Four lines become entries: ab, cd*, *ef and *gh*, with the line ending and leading spaces
    // trimmed. The three reported lines are the capitalised one, the one with a space and the lone
    // asterisk; the comment and the blank line are skipped silently.
    const engine::ProfanityCensor censor(
        "# whole, prefix, suffix, infix\n"
        "ab\r\n"
        "  cd*\n"
        "*ef\n"
        "*gh*\n"
        "\n"
        "Upper\n"
        "two words\n"
        "*\n");
    engine::Log::setEcho(true);
    EXPECT_EQ(censor.entryCount(), 4u);
    EXPECT_EQ(engine::Log::count("censor word list line"), 3);

    // A match masks the whole word, not just the listed letters: xghx becomes four asterisks. In
    // x3F the 3 reads as e and case is ignored, so it ends in ef and matches. The word upper stays
    // because its line was refused.
    const std::vector<Case> cases{
        {"ab abc xab", "** abc xab"},   {"cd cdx xcd", "** *** xcd"}, {"ef xef efx", "** *** efx"},
        {"gh xghx ghx", "** **** ***"}, {"AB Cd0 x3F", "** *** ***"}, {"upper", "upper"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(censor.censor(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(engine::ProfanityCensor().censor("ab"), "ab");  // an empty list masks nothing
}

TEST(ProfanityCensorTest, AMissingWordListIsReportedNotHidden) {
    // This folder is never created, so the word list cannot be read.
    const auto folder =
        std::filesystem::temp_directory_path() / ("censor-no-assets-" + std::to_string(getpid()));
    engine::Log::setEcho(false);
    engine::Log::clear();
    const std::optional<engine::ProfanityCensor> censor =
        engine::ProfanityCensor::load(engine::TextResources(folder));
    engine::Log::setEcho(true);
    EXPECT_FALSE(censor.has_value());
    EXPECT_EQ(engine::Log::count("ERROR: the profanity censor has no word list"), 1);
}

}  // namespace
