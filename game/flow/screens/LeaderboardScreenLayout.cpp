#include <string>

#include "game/flow/screens/Layouts.h"
#include "game/flow/screens/Widgets.h"

namespace game::layouts {
namespace {

using engine::TextAlignment;
using engine::Vec2;
using namespace widgets;
namespace names = screen_names;

constexpr Vec2 kBoardButton{340.0f, 80.0f};
constexpr float kBoardGap = 12.0f;
constexpr float kListTop = 150.0f;
constexpr Vec2 kList{1420.0f, 760.0f};
constexpr float kRowTop = 80.0f;
constexpr float kRowPitch = 66.0f;
constexpr Vec2 kRow{1380.0f, 60.0f};
constexpr float kControlsTop = 935.0f;
constexpr float kControlsHeight = 90.0f;
/// The events' labels on the board buttons, by event id.
constexpr const char* kEventLabels[] = {"60 m",  "100 m",         "200 m",
                                        "400 m", "110 m hurdles", "400 m hurdles"};
constexpr engine::Color kRowFace{0.16f, 0.22f, 0.36f, 0.7f};
constexpr engine::Color kQuiet{0.85f, 0.9f, 1.0f, 1.0f};

/// A column of a row or of the list's header.
struct Column {
    const char* name;
    float x;
    float width;
    TextAlignment alignment;
    const char* header;
};
constexpr Column kColumns[] = {
    {"Text_Placing", 10.0f, 110.0f, TextAlignment::MiddleRight, "#"},
    {"Text_Flag", 140.0f, 80.0f, TextAlignment::MiddleCenter, ""},
    {"Text_Username", 240.0f, 560.0f, TextAlignment::MiddleLeft, "Name"},
    {"Text_Date", 820.0f, 240.0f, TextAlignment::MiddleLeft, "Date"},
    {"Text_Score", 1080.0f, 280.0f, TextAlignment::MiddleRight, "Result"},
};

engine::Text& columnText(engine::Scene& scene, const std::string& name, engine::GameObject& row,
                         const Column& column, float size, engine::Color color) {
    return text(place(scene, name, row,
                      {{0.0f, 0.5f}, {0.0f, 0.5f}, {column.x, 0.0f}, {column.width, kRow.y}}),
                size, color, column.alignment);
}

/// A message over the list (loading, no connection, no board chosen), hidden.
engine::GameObject& indicator(engine::Scene& scene, const char* name, engine::GameObject& list,
                              const char* message) {
    engine::GameObject& object =
        place(scene, name, list, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 30.0f}, {1200.0f, 200.0f}});
    text(object, 52.0f, engine::colors::kWhite, TextAlignment::MiddleCenter, message);
    object.setActive(false);
    return object;
}

LeaderboardRowWidgets buildRow(engine::Scene& scene, engine::GameObject& grid, std::size_t index) {
    LeaderboardRowWidgets row;
    const float y = kRowTop + static_cast<float>(index) * kRowPitch;
    row.button = &button(scene, names::LEADERBOARD_ROW_PREFIX + std::to_string(index), grid,
                         {{0.0f, 0.0f}, {0.0f, 0.0f}, {20.0f, y}, kRow}, "", 36.0f, kRowFace);
    engine::GameObject& object = row.button->gameObject();
    engine::Text** slots[] = {&row.placing, &row.flag, &row.username, &row.date, &row.score};
    for (std::size_t c = 0; c < std::size(kColumns); ++c) {
        *slots[c] = &columnText(scene, kColumns[c].name, object, kColumns[c], 36.0f,
                                engine::colors::kWhite);
    }
    row.score->color = kAccent;
    object.setActive(false);
    return row;
}

}  // namespace

LeaderboardScreenWidgets buildLeaderboardScreen(engine::Scene& scene, engine::GameObject& parent) {
    LeaderboardScreenWidgets lb;
    lb.root = &stretched(scene, "LeaderboardScreen", parent);

    text(place(scene, "LeaderboardTitle", *lb.root,
               {{0.0f, 0.0f}, {0.0f, 0.0f}, {60.0f, 30.0f}, {700.0f, 100.0f}}),
         84.0f, engine::colors::kWhite, TextAlignment::MiddleLeft, "<b>Leaderboards</b>");
    lb.eventText = &text(place(scene, "LeaderboardEventText", *lb.root,
                               {{0.0f, 0.0f}, {0.0f, 0.0f}, {800.0f, 30.0f}, {1060.0f, 80.0f}}),
                         60.0f, kAccent, TextAlignment::MiddleCenter);
    lb.notice = &text(place(scene, "LeaderboardNotice", *lb.root,
                            {{0.0f, 0.0f}, {0.0f, 0.0f}, {800.0f, 106.0f}, {1060.0f, 40.0f}}),
                      30.0f, kQuiet, TextAlignment::MiddleCenter);

    const auto boardButton = [&](const std::string& name, int slot, const std::string& caption) {
        const float y = 170.0f + static_cast<float>(slot) * (kBoardButton.y + kBoardGap);
        return &button(scene, name, *lb.root,
                       {{0.0f, 0.0f}, {0.0f, 0.0f}, {60.0f, y}, kBoardButton}, caption, 38.0f);
    };
    for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        const auto i = static_cast<std::size_t>(e);
        lb.eventButtons[i] =
            boardButton(names::LEADERBOARD_EVENT_PREFIX + RaceVocabulary::RaceEventToString(e),
                        static_cast<int>(e), kEventLabels[i]);
    }
    lb.totalButton = boardButton(names::LEADERBOARD_TOTAL_BUTTON, 6, "Total score");
    lb.dailyButton = boardButton(names::LEADERBOARD_DAILY_BUTTON, 7, "Daily challenge");

    engine::GameObject& list = place(scene, "LeaderboardList", *lb.root,
                                     {{0.0f, 0.0f}, {0.0f, 0.0f}, {440.0f, kListTop}, kList});
    panel(list, kPanel);
    engine::GameObject& header =
        place(scene, "LeaderboardHeader", list,
              {{0.0f, 0.0f}, {0.0f, 0.0f}, {20.0f, 10.0f}, {kRow.x, kRow.y}});
    for (const Column& column : kColumns) {
        columnText(scene, std::string("Header") + column.name, header, column, 32.0f, kAccent)
            .text = column.header;
    }
    lb.grid = &stretched(scene, "LeaderboardGrid", list);
    for (std::size_t i = 0; i < LeaderboardScreenWidgets::ROWS; ++i) {
        lb.rows[i] = buildRow(scene, *lb.grid, i);
    }
    lb.loadingIcon = &indicator(scene, "LeaderboardLoading", list, "Loading...");
    lb.noConnectionIndicator =
        &indicator(scene, "LeaderboardNoConnection", list, "No connection to the leaderboards");
    lb.selectEventIndicator =
        &indicator(scene, "LeaderboardSelectEvent", list, "Choose a board on the left");

    const auto control = [&](const char* name, float x, float width, const char* caption) {
        return &button(scene, name, *lb.root,
                       {{0.0f, 0.0f}, {0.0f, 0.0f}, {x, kControlsTop}, {width, kControlsHeight}},
                       caption, 44.0f);
    };
    lb.previousPage = control(names::LEADERBOARD_PREVIOUS_PAGE, 440.0f, 100.0f, "<");
    lb.pageNumText = &text(
        place(scene, "LeaderboardPageNumber", *lb.root,
              {{0.0f, 0.0f}, {0.0f, 0.0f}, {550.0f, kControlsTop}, {130.0f, kControlsHeight}}),
        44.0f, engine::colors::kWhite, TextAlignment::MiddleCenter, "1");
    lb.nextPage = control(names::LEADERBOARD_NEXT_PAGE, 690.0f, 100.0f, ">");
    lb.refresh = control(names::LEADERBOARD_REFRESH, 810.0f, 210.0f, "Refresh");
    lb.yourRankNumText = &text(
        place(scene, "LeaderboardYourRank", *lb.root,
              {{0.0f, 0.0f}, {0.0f, 0.0f}, {1040.0f, kControlsTop}, {580.0f, kControlsHeight}}),
        38.0f, engine::colors::kWhite, TextAlignment::MiddleLeft, "--");
    lb.yourRankButton = control(names::LEADERBOARD_MY_RANK, 1620.0f, 240.0f, "My rank");
    lb.back =
        &button(scene, names::LEADERBOARD_BACK_BUTTON, *lb.root,
                {{0.0f, 1.0f}, {0.0f, 1.0f}, {60.0f, -40.0f}, {340.0f, 100.0f}}, "Back (Esc)");

    // Last, over the rest of the screen.
    lb.tipWindow = &place(scene, "LeaderboardTip", *lb.root,
                          {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1100.0f, 420.0f}});
    panel(*lb.tipWindow, kSheet);
    lb.tipText = &text(place(scene, "LeaderboardTipText", *lb.tipWindow,
                             {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 40.0f}, {1000.0f, 220.0f}}),
                       44.0f, kInk, TextAlignment::MiddleCenter);
    lb.tipOk = &button(scene, names::LEADERBOARD_TIP_OK, *lb.tipWindow,
                       {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {260.0f, 100.0f}}, "OK");
    lb.tipWindow->setActive(false);
    lb.root->setActive(false);
    return lb;
}

}  // namespace game::layouts
