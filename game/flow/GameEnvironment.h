#pragma once

#include <string>

namespace game {

/// The stadium's look (its theme: sky, track colour, sun) as the main controller and the
/// settings drive it. Each change is remembered under "Theme".
class GameEnvironment {
  public:
    virtual ~GameEnvironment() = default;
    /// Shows `theme` at start-up.
    virtual void init(int theme) = 0;
    /// The next theme, after the last the first.
    virtual void nextTheme() = 0;
    /// The previous theme, before the first the last.
    virtual void prevTheme() = 0;
    virtual int currentThemeId() const = 0;
    /// What the settings window calls the theme ("Sunny").
    virtual std::string currentThemeName() const = 0;
};

}  // namespace game
