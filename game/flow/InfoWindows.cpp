/*
 * Fills the help and credits windows and handles paging through the credits. Binding the credits
 * cuts the raw text into paragraphs and packs these into pages of limited length. Showing or
 * turning a page then only picks one of the prepared strings. Binding has to come first, because
 * it leaves at least one page for the page arithmetic to work on.
 */
#include "game/flow/InfoWindows.h"

#include <algorithm>
#include <utility>

namespace game {

const char* const HelpWindowController::HELP_TEXT =
    "<b>Running.</b> Tap LEFT and RIGHT in turn: each tap swings a leg forward, and letting go "
    "brings the foot down to push. Hold a leg to lean forward; let go of both to straighten. "
    "Keep an even rhythm; in the 400 m save some energy for the straight.\n"
    "<b>Hurdles.</b> Near a hurdle, drag a leg button in any direction (or hold the hurdle "
    "key) to lift the legs over it.\n"
    "<b>The start.</b> A leg moved before the gun is a false start, and the race runs again.\n"
    "\n"
    "<b>Keys</b> (changed in Settings): A and L or \xE2\x86\x90 \xE2\x86\x92 the legs, Space "
    "the hurdles, R restarts, Esc quits the race; 1 to 6 start an event; on the finish screen "
    "Enter races again, V shows the replay. The arrows and Tab move through the menus, Enter "
    "chooses.\n"
    "<b>Gamepad:</b> LT or LB the left leg, RT or RB the right; A or a stick flick the "
    "hurdles; Y restarts, Back quits the race. In menus the d-pad or left stick moves, A "
    "chooses, B goes back, Start opens Settings.";

void InfoWindowController::bindWindow(std::string text) {
    window.text->text = std::move(text);
    window.close->onClick.addListener([this] { hide(); });
}

void CreditsWindowController::bindWindow(std::string_view text) {
    std::vector<std::vector<std::string>> paragraphs(1);
    // The loop also runs with at equal to the size, so empty text or text after a final newline
    // yields one empty line. The min turns "not found" into the end of the text.
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Skipped before the blank-line test, so a note inside a paragraph does not split it.
        if (line.starts_with('#')) {
            continue;  // notes for whoever keeps the text, not for the player
        }
        if (!line.empty()) {
            // Several blank lines in a row make a single break, because a new paragraph opens only
            // once the last one has lines.
            paragraphs.back().emplace_back(line);
        } else if (!paragraphs.back().empty()) {
            paragraphs.emplace_back();
        }
    }
    pages_.clear();
    std::string page;
    std::size_t lines = 0;
    const auto flush = [&] {
        pages_.push_back(std::move(page));
        page.clear();
        lines = 0;
    };
    for (const std::vector<std::string>& paragraph : paragraphs) {
        if (paragraph.empty()) {
            continue;
        }
        // A blank line between paragraphs; a new page when the paragraph would not fit.
        if (lines > 0 && lines + 1 + paragraph.size() > LINES_PER_PAGE) {
            flush();
        }
        if (lines > 0) {
            page += "\n";
            ++lines;
        }
        for (const std::string& line : paragraph) {
            // Tested before a line is added, so a paragraph that ends exactly at the limit leaves
            // no empty page behind.
            if (lines == LINES_PER_PAGE) {
                flush();  // a paragraph longer than a page goes on over the next
            }
            page += line + "\n";
            ++lines;
        }
    }
    if (lines > 0) {
        flush();
    }
    // Text with nothing but notes or blank lines still gets a page; with none, the modulo in
    // nextPage and previousPage would divide by zero.
    if (pages_.empty()) {
        pages_.push_back(MISSING_TEXT);
    }
    page_ = 0;
    window.close->onClick.addListener([this] { hide(); });
    window.next->onClick.addListener([this] { nextPage(); });
    window.previous->onClick.addListener([this] { previousPage(); });
}

void CreditsWindowController::show() {
    // Reopening starts again at the first page, and the text is set before the window becomes
    // visible.
    page_ = 0;
    showPage();
    window.root->setActive(true);
}

void CreditsWindowController::nextPage() {
    page_ = (page_ + 1) % pages_.size();
    showPage();
}

void CreditsWindowController::previousPage() {
    // The size is added before 1 is taken off, so page 0 of 3 gives (0 + 3 - 1) % 3 = 2, the last
    // page, without going below zero.
    page_ = (page_ + pages_.size() - 1) % pages_.size();
    showPage();
}

void CreditsWindowController::showPage() {
    window.text->text = pages_[page_];
    // page_ counts from 0, the label from 1.
    window.page->text = "<b>Credits</b>  <size=36>" + std::to_string(page_ + 1) + " / " +
                        std::to_string(pages_.size()) + "</size>";
}

}  // namespace game
