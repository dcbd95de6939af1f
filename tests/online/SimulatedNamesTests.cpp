// The names simulated players show on the boards: the service takes display names of ASCII
// letters, digits and spaces, and the racer names come from every alphabet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/online/world/SimulatedPlayers.h"

namespace {

struct Case {
    std::string racerName;
    std::string displayName;
};

TEST(SimulatedNamesTest, RacerNamesOfEveryScriptBecomeDisplayNamesTheServiceTakes) {
    const std::vector<Case> cases{
        {"Théodore", "Theodore"},
        {"Đức Siêu", "Duc Sieu"},
        {"Quỳnh Tiến", "Quynh Tien"},
        {"Ann-Christin", "Ann Christin"},
        {"Дмитрий", "Dmitrij"},
        {"陽大", "Yang Da"},
        {"  ", "Runner 7"},
        {"*:<>", "Runner 7"},
        {"Maximiliana Theodora Wilhelmina", "Maximiliana Theodora Wilh"},
        {"Maximiliana Theodora W Hi", "Maximiliana Theodora W Hi"},
        {"Maximiliana Theodora Wil x", "Maximiliana Theodora Wil"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::simulatedDisplayName(c.racerName, 7), c.displayName) << c.racerName;
    }
}

}  // namespace
