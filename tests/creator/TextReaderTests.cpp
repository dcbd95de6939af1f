/*
 * Checks how a flag number and a colour index become a colour, first against a small table written
 * in the test, then against the packaged one. Each line holds a flag number and its colours, split
 * by colons, and unusable entries give a fallback that depends on the index.
 */
#include <gtest/gtest.h>

#include "game/creator/TextReader.h"

namespace {

using game::TextReader;

TEST(TextReaderTest, FlagColoursComeFromTheLineWhoseWholeFirstFieldIsTheFlag) {
    // Flag 120 stands before 12 on purpose, so a search that matched only the start of a line
    // would give 12 the wrong colour.
    const std::string table =
        "120:0.2,0.3,0.4:0,0,0\n"
        "12:0.9,0.1,0.1:1,1,1:extra:fields\n"
        "7:0.5,0.5\n"
        "8:0.1,0.2,x:0,0,1\n";
    struct Case {
        int flag;
        int index;
        engine::Color expected;
    };
    const engine::Color white{1, 1, 1, 1};
    const engine::Color grey = TextReader::MISSING_SECOND_COLOR;
    // Flag 12's white at index 2 is read from its line, while white at index 1 for 13, 7 and 8 is
    // the fallback.
    for (const Case& c : {
             Case{12, 1, {0.9f, 0.1f, 0.1f, 1}},
             Case{12, 2, white},
             Case{120, 1, {0.2f, 0.3f, 0.4f, 1}},
             // No line at all, a short colour, a broken number, an index with no field.
             Case{13, 1, white},
             Case{13, 2, grey},
             Case{7, 1, white},
             Case{8, 1, white},
             Case{8, 2, {0, 0, 1, 1}},
             Case{12, 3, grey},
         }) {
        const engine::Color got = TextReader::flagColorIn(table, c.flag, c.index);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(got[i], c.expected[i]) << "flag " << c.flag << " index " << c.index;
        }
    }
}

TEST(TextReaderTest, ThePackagedFlagTableHasANumberedLineForEveryFlag) {
    for (int flag = 0; flag < 239; ++flag) {
        for (int index : {1, 2}) {
            const engine::Color c = TextReader::GetFlagNumberColor(flag, index);
            EXPECT_FLOAT_EQ(c.a, 1.0f);
            // A measured colour, not the stand-in for a missing line.
            const engine::Color missing =
                index == 1 ? TextReader::MISSING_FIRST_COLOR : TextReader::MISSING_SECOND_COLOR;
            // A real colour equal to the fallback would fail here too.
            EXPECT_NE(c, missing) << "flag " << flag << " index " << index;
        }
    }
}

}  // namespace
