#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/text/RichText.h"
#include "engine/ui/UiDriver.h"
#include "game/creator/CharacterCreation.h"
#include "game/creator/ClothingManager.h"
#include "game/creator/ColorPicker.h"
#include "game/creator/FlagChooserWindowController.h"
#include "game/creator/TextReader.h"
#include "game/flow/SetupManager.h"
#include "game/race/RaceManager.h"
#include "tests/flow/GameHarness.h"

namespace {

using flow_test::GameHarness;
using game::PlayerAttributes;
namespace names = game::screen_names;
namespace creator = game::creator_names;
namespace fs = std::filesystem;

/// The look the creator shapes: what its save must carry into the slot.
struct Look {
    game::ArticleNumbers meshes{};
    game::ArticleColors colors{};
    std::array<float, 6> figures{};

    explicit Look(const PlayerAttributes& a)
        : meshes(a.meshNumbers()), colors(a.colors()), figures{a.torsoX, a.torsoY, a.legX,
                                                               a.feetX,  a.POWER,  a.CRUISE} {}
};

/// The same look, to the seven significant digits the store keeps of a real.
void expectSameLook(const Look& got, const Look& want, const std::string& where) {
    EXPECT_EQ(got.meshes, want.meshes) << where;
    for (std::size_t i = 0; i < got.colors.size(); ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            EXPECT_NEAR(got.colors[i][c], want.colors[i][c], 1e-6f) << where << ": colour " << i;
        }
    }
    for (std::size_t i = 0; i < got.figures.size(); ++i) {
        EXPECT_NEAR(got.figures[i], want.figures[i], 1e-6f) << where << ": figure " << i;
    }
}

/// The game as the app builds it, with the character creator installed, over a store file.
class CreatorGame {
  public:
    explicit CreatorGame(const fs::path& storeFile)
        : harness(storeFile), creation(game::installCharacterCreation(*harness.session)) {
        harness.session->startGame();
    }
    PlayerAttributes& preview() { return *creation.previewRacer->getComponent<PlayerAttributes>(); }

    GameHarness harness;
    game::CharacterCreation creation;
};

class CreatorSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("creator_session_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path storeFile() const { return dir / "preferences.sqlite"; }

    fs::path dir;
};

// A new player names themselves, picks a flag, restyles the racer the creator shows and
// saves it; the first race follows with that racer, and a new start of the game finds it
// in the slot.
TEST_F(CreatorSessionTest, TheFirstStartsRacerIsShapedInTheCreatorAndOutlivesTheGame) {
    constexpr int kFlag = 12;
    std::string slotId;
    std::optional<Look> saved;
    {
        CreatorGame app(storeFile());
        GameHarness& game = app.harness;
        const game::ScreenSet& s = game.screens();
        ASSERT_TRUE(game.runUntil([&] { return game.gc().allowInput; }));
        ASSERT_TRUE(GameHarness::shows(s.nameInputWindow));

        // The chooser starts on flag 73; a press picks a flag and closes it.
        ASSERT_TRUE(game.tap(names::FLAG_CHOOSER_BUTTON));
        const engine::GameObject* chooser =
            game.session->scene().find(creator::FLAG_CHOOSER_WINDOW);
        ASSERT_NE(chooser, nullptr);
        EXPECT_TRUE(chooser->activeInHierarchy());
        EXPECT_EQ(app.creation.flagChooser->selectedFlagNum, 73);
        EXPECT_EQ(s.nameWindow.flagChooserButtonText->text, "<sprite=73>");
        ASSERT_TRUE(game.tap(std::to_string(kFlag)));
        EXPECT_FALSE(chooser->activeInHierarchy());
        EXPECT_EQ(s.nameWindow.flagChooserButtonText->text, "<sprite=12>");

        ASSERT_TRUE(game.tap(names::NAME_FIELD));
        game.type("Ada");
        game.frames(1);  // the confirm button follows the name from the next frame
        ASSERT_TRUE(game.tap(names::CONFIRM_NAME_BUTTON));
        ASSERT_TRUE(game.runUntil([&] {
            return GameHarness::shows(s.CharacterCreatorScreen) &&
                   s.creatorBackButton->activeSelf() && game.gc().allowInput;
        }));
        EXPECT_EQ(game.store.getInt("player_flag_number"), kFlag);
        // The creator shows the new racer, in the chosen flag's kit.
        PlayerAttributes& preview = app.preview();
        EXPECT_EQ(preview.flagNumber, kFlag);
        EXPECT_EQ(preview.racerName, "Ada");
        const engine::Color first = game::TextReader::GetFlagNumberColor(kFlag, 1);
        EXPECT_NEAR(preview.topRGB[0], first.r, 1e-5f);
        EXPECT_NEAR(preview.topRGB[2], first.b, 1e-5f);
        // Measured to the crown of the drawn head: the default 1.9 m athlete, less the soles.
        EXPECT_EQ(app.creation.colorPicker->heightDisplayText->text, "height: 6'2");

        const Look before(preview);
        for (const char* random : {creator::RANDOM_CLOTHING_BUTTON, creator::RANDOM_COLORS_BUTTON,
                                   creator::RANDOM_BODY_BUTTON}) {
            ASSERT_TRUE(game.tap(random)) << random;
        }
        saved.emplace(preview);
        EXPECT_NE(saved->colors, before.colors);
        EXPECT_NE(saved->figures[2], before.figures[2]) << "a new body";
        EXPECT_NE(saved->figures[4], before.figures[4]) << "a new body re-rolls the stats";

        slotId = game.store.getString("custom_racer_slot0");
        ASSERT_TRUE(game.tap(creator::SAVE_BUTTON));
        // The very first run goes straight into the first race, with the saved racer.
        ASSERT_TRUE(game.runUntil([&] {
            return GameHarness::shows(s.CountdownScreen) && game.rm().playerAtt != nullptr;
        }));
        expectSameLook(Look(*game.rm().playerAtt), *saved, "the first race");
        EXPECT_EQ(game.rm().playerAtt->smr_top->mesh,
                  game::ClothingManager::instance().getMesh("top", saved->meshes[1]));
    }

    CreatorGame again(storeFile());
    GameHarness& game = again.harness;
    ASSERT_TRUE(game.runUntil(
        [&] { return GameHarness::shows(game.screens().SetupScreen) && game.gc().allowInput; }));
    for (game::RaceEvent e : game::RaceVocabulary::GetVanillaRaceEventsArray()) {
        engine::GameObject* stored = game.gc().loadRacer(slotId, e, "Player", false, false);
        ASSERT_NE(stored, nullptr) << e;
        expectSameLook(Look(*stored->getComponent<PlayerAttributes>()), *saved,
                       "event " + std::to_string(e));
    }
    // Back in the creator, the preview is the saved racer.
    game.gc().goCharacterCreatorScreen();
    ASSERT_TRUE(
        game.runUntil([&] { return GameHarness::shows(game.screens().CharacterCreatorScreen); }));
    expectSameLook(Look(again.preview()), *saved, "the creator's preview");
}

// The creator's controls on a first start's racer: the palette paints the selected article
// while it is held (the body's palette the skin), and the arrows cycle an article's cuts
// round its usable meshes.
TEST_F(CreatorSessionTest, ThePaletteAndTheArrowsRestyleThePreview) {
    CreatorGame app(storeFile());
    GameHarness& game = app.harness;
    const game::ScreenSet& s = game.screens();
    ASSERT_TRUE(game.runUntil([&] { return GameHarness::shows(s.nameInputWindow); }));
    ASSERT_TRUE(game.tap(names::NAME_FIELD));
    game.type("Ada");
    game.frames(1);
    ASSERT_TRUE(game.tap(names::CONFIRM_NAME_BUTTON));
    ASSERT_TRUE(game.runUntil(
        [&] { return GameHarness::shows(s.CharacterCreatorScreen) && game.gc().allowInput; }));
    PlayerAttributes& preview = app.preview();
    game::ColorPicker& picker = *app.creation.colorPicker;
    EXPECT_FALSE(picker.optionsOpen);
    EXPECT_FALSE(engine::ui::pressButton(game.session->scene(), creator::SKIN_PALETTE))
        << "no palette shows before an article is chosen";

    ASSERT_TRUE(game.tap(std::string(creator::ARTICLE_BUTTON_PREFIX) + "dummy"));
    EXPECT_TRUE(picker.optionsOpen);
    const game::TintColor skinBefore = preview.dummyRGB;
    const game::TintColor topBefore = preview.topRGB;
    ASSERT_TRUE(engine::ui::pressButton(game.session->scene(), creator::SKIN_PALETTE));
    game.frames(1);
    const engine::Color centre = picker.colorPicker_skin->pixelAt({0.5f, 0.5f});
    EXPECT_EQ(preview.dummyRGB, (game::TintColor{centre.r, centre.g, centre.b}));
    EXPECT_NE(preview.dummyRGB, skinBefore);
    EXPECT_EQ(preview.topRGB, topBefore) << "only the selected article is painted";
    EXPECT_EQ(preview.smr_dummy->materials.front().colorTint.r, centre.r);
    // Dragging repaints as the finger moves.
    ASSERT_TRUE(engine::ui::dragButton(game.session->scene(), creator::SKIN_PALETTE, {-200, -120}));
    game.frames(1);
    EXPECT_NE(preview.dummyRGB, (game::TintColor{centre.r, centre.g, centre.b}));
    ASSERT_TRUE(engine::ui::releaseButton(game.session->scene(), creator::SKIN_PALETTE));

    const int socks =
        game::ClothingManager::GetUseableMeshCount(game::ClothingManager::instance().socksMeshes);
    ASSERT_TRUE(game.tap(std::string(creator::ARTICLE_BUTTON_PREFIX) + "socks"));
    preview.socksMeshNumber = socks - 1;
    ASSERT_TRUE(game.tap(creator::NEXT_MESH_BUTTON));
    EXPECT_EQ(preview.socksMeshNumber, 0) << "forward from the last cut";
    ASSERT_TRUE(game.tap(creator::PREVIOUS_MESH_BUTTON));
    EXPECT_EQ(preview.socksMeshNumber, socks - 1) << "back from the first cut";
    EXPECT_EQ(preview.smr_socks->mesh,
              game::ClothingManager::instance().getMesh("socks", socks - 1));
}

}  // namespace
