/*
 * Builds the widgets of the creator screen and of the flag chooser window, and paints the two
 * palettes as small pixel grids. The builders store pointers to the widgets in the ColorPicker and
 * the flag controller, which use them from then on. Button listeners hold references to the picker
 * and the main controller, so both must outlive the screen. The creator screen ends up with its
 * options hidden and the flag window ends up closed.
 */
#include "game/creator/CreatorLayout.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ClothingSource.h"
#include "game/creator/CharacterCreation.h"
#include "game/creator/ColorPicker.h"
#include "game/creator/FlagChooserWindowController.h"
#include "game/flow/GlobalController.h"
#include "game/flow/screens/Widgets.h"

namespace game {
namespace {

using engine::TextAlignment;
using namespace widgets;
namespace names = creator_names;

constexpr int kClothingHues = 24;
// Ten rows of hues and a last row of greys. The count is odd so that the hue rows split into two
// equal halves of five.
constexpr int kClothingRows = 11;
constexpr int kSkinColumns = 12;
constexpr int kSkinRows = 5;
/// What the article buttons say, in article order.
constexpr const char* kArticleLabels[] = {"Body",     "Top",     "Bottoms", "Shoes", "Socks",
                                          "Headband", "Sleeves", "Wrists",  "Face",  "Leggings"};

// Makes a label, a faint backing and a coloured fill stretched over that backing, and returns the
// fill, whose amount the picker animates.
engine::Image& bar(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                   float y, const char* label, engine::Color colour) {
    text(place(scene, name + "Label", parent,
               {{0.0f, 0.0f}, {0.0f, 0.0f}, {30.0f, y}, {220.0f, 50.0f}}),
         34.0f, engine::colors::kWhite, TextAlignment::MiddleLeft, label);
    engine::GameObject& back =
        place(scene, name + "Back", parent,
              {{0.0f, 0.0f}, {0.0f, 0.0f}, {250.0f, y + 8.0f}, {300.0f, 34.0f}});
    panel(back, engine::Color{1.0f, 1.0f, 1.0f, 0.15f});
    engine::GameObject& fill = stretched(scene, name, back);
    auto& image = fill.addComponent<engine::Image>();
    image.color = colour;
    // The fill is only a display, so it is kept from catching touches.
    image.raycastTarget = false;
    // Both bars start half full, and the first glide sets out from there.
    image.setFillAmount(0.5f);
    return image;
}

// Both palettes get the same place and size, which works because the picker shows only one of them
// at a time.
engine::Picture& palette(engine::Scene& scene, const char* name, engine::GameObject& parent) {
    engine::GameObject& o =
        place(scene, name, parent, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 70.0f}, {520.0f, 300.0f}});
    // Carries the same tag as the buttons, though it is a picture.
    o.tag = BUTTON_TAG;
    auto& picture = o.addComponent<engine::Picture>();
    // White in both states, so that touching the palette does not tint the colours being picked.
    picture.colors.highlighted = engine::colors::kWhite;
    picture.colors.pressed = engine::colors::kWhite;
    return picture;
}

}  // namespace

void paintClothingPalette(engine::Picture& picture) {
    picture.width = kClothingHues;
    picture.height = kClothingRows;
    // The loops below only append, so old pixels must go first for the list to hold exactly width
    // times height entries, here 24 x 11 = 264.
    picture.pixels.clear();
    const int half = (kClothingRows - 1) / 2;
    for (int row = 0; row < kClothingRows - 1; ++row) {
        for (int hue = 0; hue < kClothingHues; ++hue) {
            // Divides by the number of hues, not by one less: the last column is 23/24, since a
            // hue of 1 would repeat the red of column 0.
            const float h = static_cast<float>(hue) / kClothingHues;
            // Pale at the top, full in the middle, dark at the bottom.
            const float s = row < half ? 0.2f + 0.8f * static_cast<float>(row) / half : 1.0f;
            // Brightness is full for rows 0 to 4, then falls from 0.83 in row 5 to 0.15 in row 9,
            // so no hue row goes fully black.
            const float v =
                row < half ? 1.0f : 1.0f - 0.85f * static_cast<float>(row - half + 1) / half;
            picture.pixels.push_back(engine::hsvToRgb(h, s, v));
        }
    }
    for (int i = 0; i < kClothingHues; ++i) {
        // Here the divisor is one less than the count, so the greys run from pure black at 0 to
        // pure white at 1.
        const float grey = static_cast<float>(i) / (kClothingHues - 1);
        picture.pixels.push_back(engine::Color{grey, grey, grey, 1.0f});
    }
}

// Uses the formula of the random skin colour in ClothingManager::kitColors, with columns for its
// first draw and rows for its second. The two should change together, so that random skins stay
// within the range the palette offers. The top row is palest, with saturation 0.2 and brightness
// 1, and the bottom row darkest, with 1 and 0.2.
void paintSkinPalette(engine::Picture& picture) {
    picture.width = kSkinColumns;
    picture.height = kSkinRows;
    picture.pixels.clear();
    for (int row = 0; row < kSkinRows; ++row) {
        for (int column = 0; column < kSkinColumns; ++column) {
            const float a = static_cast<float>(column) / (kSkinColumns - 1);
            const float b = static_cast<float>(row) / (kSkinRows - 1);
            picture.pixels.push_back(
                engine::hsvToRgb(0.05f + 0.02f * a, 0.2f + 0.8f * b, 1.0f - 0.8f * b));
        }
    }
}

// Articles stand on the left, the mesh chooser at the bottom centre, palettes and random looks on
// the right. The order of building matters in two places: the article label must be linked before
// it is filled, and the options can be hidden only once their widgets are linked.
void buildCreatorScreen(engine::Scene& scene, GlobalController& gc, ColorPicker& picker,
                        engine::GameObject& screen) {
    text(place(scene, "CreatorTitle", screen,
               {{0.0f, 0.0f}, {0.0f, 0.0f}, {60.0f, 30.0f}, {900.0f, 110.0f}}),
         90.0f, engine::colors::kWhite, TextAlignment::MiddleLeft, "<b>Your racer</b>");

    engine::GameObject& articles =
        place(scene, "ArticlePanel", screen,
              {{0.0f, 0.0f}, {0.0f, 0.0f}, {60.0f, 160.0f}, {340.0f, 760.0f}});
    panel(articles, kPanel);
    // Labels and names are matched by index, so kArticleLabels must follow the order of
    // ARTICLE_NAMES. Buttons 64 high at steps of 73 leave gaps of 9; the tenth ends at 20 + 657 +
    // 64 = 741, inside the panel's 760.
    for (std::size_t i = 0; i < kArticleCount; ++i) {
        const std::string article(ARTICLE_NAMES[i]);
        engine::Button& b = button(scene, names::ARTICLE_BUTTON_PREFIX + article, articles,
                                   {{0.5f, 0.0f},
                                    {0.5f, 0.0f},
                                    {0.0f, 20.0f + 73.0f * static_cast<float>(i)},
                                    {300.0f, 64.0f}},
                                   kArticleLabels[i], 36.0f);
        // The listener keeps its own copy of the article name, because the loop variable is gone
        // by the time of a press. The article is set first, since showing the options picks the
        // palette by it.
        b.onClick.addListener([&picker, article] {
            picker.setSelectedArticle(article);
            picker.ShowCustomizationOptions();
        });
    }

    // The article's meshes, under the preview racer.
    engine::GameObject& chooser =
        place(scene, "ChooserPopup", screen,
              {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {620.0f, 110.0f}});
    panel(chooser, kPanel);
    // From here on the picker shows and hides this panel together with the palettes.
    picker.chooserPopup = &chooser;
    button(scene, names::PREVIOUS_MESH_BUTTON, chooser,
           {{0.0f, 0.5f}, {0.0f, 0.5f}, {10.0f, 0.0f}, {120.0f, 90.0f}}, "<", 60.0f)
        .onClick.addListener([&picker] { picker.cycleMesh(-1); });
    picker.articleText = &text(place(scene, "ArticleName", chooser,
                                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {340.0f, 90.0f}}),
                               48.0f, kAccent, TextAlignment::MiddleCenter);
    button(scene, names::NEXT_MESH_BUTTON, chooser,
           {{1.0f, 0.5f}, {1.0f, 0.5f}, {-10.0f, 0.0f}, {120.0f, 90.0f}}, ">", 60.0f)
        .onClick.addListener([&picker] { picker.cycleMesh(1); });
    // Selects the current article again, now that the label exists, so that its name appears
    // before the first press.
    picker.setSelectedArticle(picker.selectedArticle);

    // The palettes, right of the preview.
    engine::GameObject& palettes =
        place(scene, "ColorPickers", screen,
              {{1.0f, 0.0f}, {1.0f, 0.0f}, {-60.0f, 160.0f}, {580.0f, 400.0f}});
    panel(palettes, kPanel);
    text(place(scene, "PaletteTitle", palettes,
               {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 10.0f}, {540.0f, 56.0f}}),
         36.0f, kAccent, TextAlignment::MiddleCenter, "Touch a colour to paint");
    // The parent panel is linked as well, so that the title and backing disappear along with the
    // palettes.
    picker.colorPickers = &palettes;
    picker.colorPicker_skin = &palette(scene, names::SKIN_PALETTE, palettes);
    paintSkinPalette(*picker.colorPicker_skin);
    picker.colorPicker_clothing = &palette(scene, names::CLOTHING_PALETTE, palettes);
    paintClothingPalette(*picker.colorPicker_clothing);

    // Random looks, the stats and the height, under the palettes.
    engine::GameObject& looks =
        place(scene, "LooksPanel", screen,
              {{1.0f, 0.0f}, {1.0f, 0.0f}, {-60.0f, 580.0f}, {580.0f, 340.0f}});
    panel(looks, kPanel);
    // Three buttons 170 wide at steps of 180 end at 550, within the panel's 580.
    const struct {
        const char* name;
        const char* caption;
        float x;
    } randoms[] = {{names::RANDOM_CLOTHING_BUTTON, "Kit", 20.0f},
                   {names::RANDOM_COLORS_BUTTON, "Colours", 200.0f},
                   {names::RANDOM_BODY_BUTTON, "Body", 380.0f}};
    text(place(scene, "RandomTitle", looks,
               {{0.0f, 0.0f}, {0.0f, 0.0f}, {20.0f, 10.0f}, {540.0f, 50.0f}}),
         34.0f, kAccent, TextAlignment::MiddleLeft, "Random");
    for (const auto& r : randoms) {
        engine::Button& b =
            button(scene, r.name, looks,
                   {{0.0f, 0.0f}, {0.0f, 0.0f}, {r.x, 64.0f}, {170.0f, 70.0f}}, r.caption, 34.0f);
        // A string rather than a pointer, so the comparisons in the listener check the text of the
        // name and not its address.
        const std::string name = r.name;
        b.onClick.addListener([&picker, name] {
            if (name == names::RANDOM_CLOTHING_BUTTON) {
                picker.setRandomClothing(-1);
            } else if (name == names::RANDOM_COLORS_BUTTON) {
                picker.setRandomColors(-1);
            } else {
                // A new body comes with new stats, just as when the arrows are used on the body
                // article.
                picker.setRandomBodyProportions();
                picker.setRandomStats();
            }
        });
    }
    // Linked here for the picker's glide, which moves both bars toward shares that add up to 1.
    picker.statbar_power = &bar(scene, "PowerBar", looks, 154.0f, "Power", kAccent);
    picker.statbar_endurance = &bar(scene, "EnduranceBar", looks, 210.0f, "Endurance",
                                    engine::Color{0.4f, 0.8f, 1.0f, 1.0f});
    picker.heightDisplayText =
        &text(place(scene, "HeightText", looks,
                    {{0.0f, 0.0f}, {0.0f, 0.0f}, {30.0f, 266.0f}, {520.0f, 56.0f}}),
              38.0f, engine::colors::kWhite, TextAlignment::MiddleLeft);

    button(scene, names::SAVE_BUTTON, screen,
           {{1.0f, 1.0f}, {1.0f, 1.0f}, {-60.0f, -40.0f}, {360.0f, 110.0f}}, "Save and go")
        .onClick.addListener([&gc] {
            // A failed save is logged, and the game still moves on to the next screen.
            if (!gc.SavePlayerCustomizations()) {
                engine::log("ERROR: the creator's racer was not saved");
            }
            gc.goScreenAfterCharacterCreation();
        });
    // Must follow the linking of the popup and the palettes, because links that are still null are
    // skipped without notice and those widgets would stay visible.
    picker.HideCustomizationOptions();
}

// Builds the empty frame of the window and gives the controller its two links, the window and the
// grid. No flag buttons are made here.
void buildFlagChooserWindow(engine::Scene& scene, FlagChooserWindowController& flags,
                            engine::GameObject& canvas, engine::GameObject& nameWindow) {
    static_cast<void>(canvas);
    // A child of the name window and stretched over it, so it covers that window when open and
    // vanishes when that window is hidden.
    engine::GameObject& window = stretched(scene, names::FLAG_CHOOSER_WINDOW, nameWindow);
    // A black sheet at 55 percent, which dims the name window behind the chooser.
    window.addComponent<engine::Panel>().color = engine::Color{0.0f, 0.0f, 0.0f, 0.55f};
    engine::GameObject& box = place(scene, "FlagChooserPanel", window,
                                    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1800.0f, 1040.0f}});
    panel(box, kSheet);
    text(place(scene, "FlagChooserTitle", box,
               {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 10.0f}, {1700.0f, 70.0f}}),
         48.0f, kInk, TextAlignment::MiddleCenter, "<b>Choose your flag</b>");
    // The grid starts below the title, which ends at 80, and ends at 1020 within the panel's 1040.
    flags.grid = &place(scene, "FlagGrid", box,
                        {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 90.0f}, {1720.0f, 930.0f}});
    flags.window = &window;
    // Closed from the start; the controller holds the link needed to open it.
    window.setActive(false);
}

}  // namespace game
