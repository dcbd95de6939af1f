#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "game/flow/screens/Screens.h"

namespace game {

/// A plain window shown and hidden by its buttons, with a text of its own.
class InfoWindowController : public engine::Component {
  public:
    MessageWindowWidgets window;

    /// Puts `text` in the window and binds its close button.
    void bindWindow(std::string text);
    void show() { window.root->setActive(true); }
    void hide() { window.root->setActive(false); }
    bool isShowing() const { return window.root->activeSelf(); }
};

/// The welcome window, shown on the way to the first race.
class WelcomeManager : public InfoWindowController {
  public:
    static constexpr const char* WELCOME_TEXT =
        "Choose a race on the left (the 100 m is a good start), your racer and your opponents "
        "on the right, then run: tap the two leg buttons in turn, as fast and as evenly as you "
        "can. Your best times and your ghosts are kept; beat them.\n\n"
        "Help and Settings are at the top of this screen.";
};

/// The help window: how to play, with every control.
class HelpWindowController : public InfoWindowController {
  public:
    static const char* const HELP_TEXT;
};

/// The credits window: the libraries and assets the game is made with and their licences,
/// from the packaged text "CREDITS.txt", a page at a time.
class CreditsWindowController : public engine::Component {
  public:
    /// Lines of the credits text on one page.
    static constexpr std::size_t LINES_PER_PAGE = 17;
    static constexpr const char* CREDITS_RESOURCE = "CREDITS.txt";
    static constexpr const char* MISSING_TEXT = "The credits (CREDITS.txt) could not be read.";

    CreditsWindowWidgets window;

    /// Splits `text` into pages (paragraphs are separated by blank lines, and each is kept on
    /// one page where it fits; lines starting with "#" are notes, left out) and binds the
    /// window's buttons.
    void bindWindow(std::string_view text);
    void show();
    void hide() { window.root->setActive(false); }
    bool isShowing() const { return window.root->activeSelf(); }
    void nextPage();
    void previousPage();
    std::size_t pageCount() const { return pages_.size(); }
    std::size_t currentPage() const { return page_; }
    const std::vector<std::string>& pages() const { return pages_; }

  private:
    void showPage();

    std::vector<std::string> pages_;
    std::size_t page_ = 0;
};

}  // namespace game
