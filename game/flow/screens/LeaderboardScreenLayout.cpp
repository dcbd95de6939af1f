#include <string>

#include "game/flow/screens/Layouts.h"
#include "game/flow/screens/Widgets.h"

namespace game::layouts {
namespace {

using engine::TextAlignment;
using engine::Vec2;
using widgets::Placement;
using namespace widgets;
namespace names = screen_names;

/// Everything sits in a block of the canvas's least size, centred: 1600 × 1080 on a landscape
/// canvas, 1080 × 1600 on a portrait one.
constexpr Vec2 kLandscapeBlock{1600.0f, 1080.0f};
constexpr Vec2 kPortraitBlock{1080.0f, 1600.0f};
constexpr Vec2 kTopLeft{0.0f, 0.0f};

/// A rect at `position` from the top left of its parent.
Placement at(Vec2 position, Vec2 size) {
    return {kTopLeft, kTopLeft, position, size};
}

/// The events' labels on the board buttons, by event id.
constexpr const char* kEventLabels[] = {"60 m", "100 m", "200 m", "400 m", "110 m H", "400 m H"};
constexpr engine::Color kRowFace{0.16f, 0.22f, 0.36f, 0.7f};
constexpr engine::Color kQuiet{0.85f, 0.9f, 1.0f, 1.0f};
constexpr float kRowText = 34.0f;

// The list, with the rank line under its rows: the landscape rows are 1160 wide, the portrait
// ones 960.
constexpr Vec2 kLandscapeList{1200.0f, 706.0f};
constexpr Vec2 kPortraitList{1000.0f, 850.0f};
constexpr float kRowTop = 64.0f;
constexpr float kLandscapePitch = 57.0f;
constexpr float kPortraitPitch = 70.0f;
constexpr Vec2 kLandscapeRow{1160.0f, 54.0f};
constexpr Vec2 kPortraitRow{960.0f, 64.0f};

/// A column of a row and of the list's header, in either orientation (x and width).
struct Column {
    const char* name;
    Vec2 landscape;
    Vec2 portrait;
    TextAlignment alignment;
    const char* header;
};
constexpr Column kColumns[] = {
    {"Text_Placing", {10.0f, 90.0f}, {5.0f, 80.0f}, TextAlignment::MiddleRight, "#"},
    {"Text_Flag", {110.0f, 70.0f}, {95.0f, 70.0f}, TextAlignment::MiddleCenter, " "},
    {"Text_Username", {190.0f, 470.0f}, {175.0f, 370.0f}, TextAlignment::MiddleLeft, "Name"},
    {"Text_Date", {670.0f, 230.0f}, {555.0f, 200.0f}, TextAlignment::MiddleLeft, "Date"},
    {"Text_Score", {910.0f, 240.0f}, {765.0f, 190.0f}, TextAlignment::MiddleRight, "Result"},
};

engine::Text& columnText(engine::Scene& scene, const std::string& name, engine::GameObject& row,
                         const Column& column, float height, float portraitHeight, float size,
                         engine::Color color) {
    return text(
        place(
            scene, name, row,
            {{0.0f, 0.5f}, {0.0f, 0.5f}, {column.landscape.x, 0.0f}, {column.landscape.y, height}},
            {{0.0f, 0.5f},
             {0.0f, 0.5f},
             {column.portrait.x, 0.0f},
             {column.portrait.y, portraitHeight}}),
        size, color, column.alignment);
}

/// A message over the list (loading, no connection, no board chosen), hidden.
engine::GameObject& indicator(engine::Scene& scene, const char* name, engine::GameObject& list,
                              const char* message) {
    const Placement middle{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 30.0f}, {900.0f, 160.0f}};
    engine::GameObject& object = place(scene, name, list, middle);
    text(object, 48.0f, engine::colors::kWhite, TextAlignment::MiddleCenter, message);
    object.setActive(false);
    return object;
}

LeaderboardRowWidgets buildRow(engine::Scene& scene, engine::GameObject& grid, std::size_t index) {
    LeaderboardRowWidgets row;
    const auto i = static_cast<float>(index);
    row.button =
        &button(scene, names::LEADERBOARD_ROW_PREFIX + std::to_string(index), grid,
                at({20.0f, kRowTop + i * kLandscapePitch}, kLandscapeRow), "", kRowText, kRowFace);
    engine::GameObject& object = row.button->gameObject();
    placeInPortrait(object, at({20.0f, kRowTop + i * kPortraitPitch}, kPortraitRow));
    // The caption stays empty: the columns are the row's texts.
    object.children().front()->setActive(false);
    engine::Text** slots[] = {&row.placing, &row.flag, &row.username, &row.date, &row.score};
    for (std::size_t c = 0; c < std::size(kColumns); ++c) {
        *slots[c] = &columnText(scene, kColumns[c].name, object, kColumns[c], kLandscapeRow.y,
                                kPortraitRow.y, kRowText, engine::colors::kWhite);
    }
    row.score->color = kAccent;
    object.setActive(false);
    return row;
}

}  // namespace

LeaderboardScreenWidgets buildLeaderboardScreen(engine::Scene& scene, engine::GameObject& parent) {
    LeaderboardScreenWidgets lb;
    lb.root = &stretched(scene, "LeaderboardScreen", parent);
    engine::GameObject& block = place(scene, "LeaderboardBlock", *lb.root,
                                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, kLandscapeBlock},
                                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, kPortraitBlock});

    text(place(scene, "LeaderboardTitle", block, at({40.0f, 24.0f}, {560.0f, 90.0f}),
               at({40.0f, 24.0f}, {600.0f, 90.0f})),
         68.0f, engine::colors::kWhite, TextAlignment::MiddleLeft, "<b>Leaderboards</b>");
    lb.eventText =
        &text(place(scene, "LeaderboardEventText", block, at({620.0f, 24.0f}, {940.0f, 70.0f}),
                    at({40.0f, 120.0f}, {1000.0f, 64.0f})),
              54.0f, kAccent, TextAlignment::MiddleCenter);
    lb.notice = &text(place(scene, "LeaderboardNotice", block, at({620.0f, 98.0f}, {940.0f, 44.0f}),
                            at({40.0f, 188.0f}, {1000.0f, 44.0f})),
                      30.0f, kQuiet, TextAlignment::MiddleCenter);

    // The board buttons: a column in landscape, two rows of four in portrait.
    const auto boardButton = [&](const std::string& name, int slot, const std::string& caption) {
        const auto s = static_cast<float>(slot);
        engine::Button& b = button(
            scene, name, block, at({40.0f, 150.0f + s * 86.0f}, {300.0f, 76.0f}), caption, 36.0f);
        placeInPortrait(b.gameObject(), at({40.0f + static_cast<float>(slot % 4) * 255.0f,
                                            250.0f + static_cast<float>(slot / 4) * 90.0f},
                                           {240.0f, 80.0f}));
        return &b;
    };
    for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        const auto i = static_cast<std::size_t>(e);
        lb.eventButtons[i] =
            boardButton(names::LEADERBOARD_EVENT_PREFIX + RaceVocabulary::RaceEventToString(e),
                        static_cast<int>(e), kEventLabels[i]);
    }
    lb.totalButton = boardButton(names::LEADERBOARD_TOTAL_BUTTON, 6, "Total");
    lb.dailyButton = boardButton(names::LEADERBOARD_DAILY_BUTTON, 7, "Daily");

    engine::GameObject& list =
        place(scene, "LeaderboardList", block, at({360.0f, 150.0f}, kLandscapeList),
              at({40.0f, 440.0f}, kPortraitList));
    panel(list, kPanel);
    engine::GameObject& header =
        place(scene, "LeaderboardHeader", list, at({20.0f, 6.0f}, {kLandscapeRow.x, 52.0f}),
              at({20.0f, 6.0f}, {kPortraitRow.x, 52.0f}));
    for (const Column& column : kColumns) {
        columnText(scene, std::string("Header") + column.name, header, column, 52.0f, 52.0f, 30.0f,
                   kAccent)
            .text = column.header;
    }
    lb.grid = &stretched(scene, "LeaderboardGrid", list);
    for (std::size_t i = 0; i < LeaderboardScreenWidgets::ROWS; ++i) {
        lb.rows[i] = buildRow(scene, *lb.grid, i);
    }
    lb.loadingIcon = &indicator(scene, "LeaderboardLoading", list, "Loading...");
    lb.noConnectionIndicator =
        &indicator(scene, "LeaderboardNoConnection", list, "No connection to the leaderboards");
    lb.selectEventIndicator = &indicator(scene, "LeaderboardSelectEvent", list, "Choose a board");

    lb.yourRankNumText = &text(
        place(scene, "LeaderboardYourRank", list, at({0.0f, 642.0f}, {kLandscapeList.x, 56.0f}),
              at({0.0f, 790.0f}, {kPortraitList.x, 56.0f})),
        36.0f, engine::colors::kWhite, TextAlignment::MiddleCenter, "--");
    const auto control = [&](const char* name, float x, float portraitX, float width,
                             const char* caption) {
        engine::Button& b =
            button(scene, name, block, at({x, 880.0f}, {width, 86.0f}), caption, 40.0f);
        placeInPortrait(b.gameObject(), at({portraitX, 1320.0f}, {width, 86.0f}));
        return &b;
    };
    lb.previousPage = control(names::LEADERBOARD_PREVIOUS_PAGE, 360.0f, 40.0f, 100.0f, "<");
    lb.pageNumText =
        &text(place(scene, "LeaderboardPageNumber", block, at({470.0f, 880.0f}, {110.0f, 86.0f}),
                    at({150.0f, 1320.0f}, {110.0f, 86.0f})),
              40.0f, engine::colors::kWhite, TextAlignment::MiddleCenter, "1");
    lb.nextPage = control(names::LEADERBOARD_NEXT_PAGE, 590.0f, 270.0f, 100.0f, ">");
    lb.refresh = control(names::LEADERBOARD_REFRESH, 710.0f, 390.0f, 220.0f, "Refresh");
    lb.yourRankButton = control(names::LEADERBOARD_MY_RANK, 950.0f, 630.0f, 260.0f, "My rank");
    lb.back = &button(scene, names::LEADERBOARD_BACK_BUTTON, block,
                      at({40.0f, 880.0f}, {300.0f, 86.0f}), "Back (Esc)", 40.0f);
    placeInPortrait(lb.back->gameObject(), at({40.0f, 1440.0f}, {340.0f, 90.0f}));
    lb.root->setActive(false);
    return lb;
}

}  // namespace game::layouts
