/*
 * Turns the command line into one Options value, or into an exit status when there is nothing to
 * run. parseOptions walks the arguments once and hands the values to small strict parsers, which
 * fail rather than guess. The first bad argument ends the walk and the partly filled Options is
 * dropped, so a branch may write to it before its checks are done. Rules that join two flags are
 * checked after the walk, which lets those flags come in either order.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdio>
#include <string_view>
#include <type_traits>

namespace app {
namespace {

/// The largest window the command line may ask for, per side.
constexpr int kMaxWindowSide = 8192;
/// The largest local world the command line may ask for.
constexpr int kMaxWorldPlayers = 10000;

// True only when the whole text is one number that fits T. On failure `out` may still have been
// written: "12x" leaves 12 in it, so callers must look at the result first.
template <class T>
bool number(std::string_view text, T& out) {
    // from_chars takes a minus sign but no plus sign and no leading spaces, and does not depend on
    // the locale. A value too large for T comes back as an error, not wrapped.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
}

std::optional<game::RaceEvent> eventNamed(std::string_view name) {
    for (game::RaceEvent e : game::RaceVocabulary::GetAllRaceEventsArray()) {
        if (game::RaceVocabulary::RaceEventToString(e) == name) {
            return e;
        }
    }
    return std::nullopt;
}

/// "FRAME:TEXT" with a frame of 1 or more and some text.
template <class T>
std::optional<T> framed(std::string_view value) {
    // The first colon splits the value, so the text may hold more of them: "30:a:b" is frame 30
    // with "a:b".
    const auto colon = value.find(':');
    T item;
    // The colon is tested first because the later conditions use its position. "5:" has its colon
    // at 1 and a size of 2, so 1 + 1 >= 2 turns it down for want of text.
    if (colon == std::string_view::npos || !number(value.substr(0, colon), item.frame) ||
        item.frame < 1 || colon + 1 >= value.size()) {
        return std::nullopt;
    }
    // Chosen at compile time: each type has just one of the two members, so a plain if would not
    // compile.
    if constexpr (std::is_same_v<T, Screenshot>) {
        item.file = value.substr(colon + 1);
    } else {
        item.button = value.substr(colon + 1);
    }
    return item;
}

/// "FRAME:KEY" with KEY a letter or a digit, or "Shift+" and one.
std::optional<KeyPress> keyPress(std::string_view value) {
    const auto colon = value.find(':');
    KeyPress press;
    if (colon == std::string_view::npos || !number(value.substr(0, colon), press.frame) ||
        press.frame < 1) {
        return std::nullopt;
    }
    std::string_view key = value.substr(colon + 1);
    // "Shift+" is six characters, the number removed. "12:Shift+t" leaves "t" with shift set; a
    // capital letter alone, as in "12:T", does not set it.
    if (key.starts_with("Shift+")) {
        press.shift = true;
        key.remove_prefix(6);
    }
    // Also turns down "12:" and "12:Shift+", which leave nothing.
    if (key.size() != 1) {
        return std::nullopt;
    }
    const char c = key.front();
    // Both cases give the same key. The offsets need the enum to hold the letters in order and
    // without gaps from A, and the digits likewise from Digit0: 'd' is A + 3 and '7' is Digit0 +
    // 7.
    if (c >= 'A' && c <= 'Z') {
        press.key = static_cast<engine::Key>(static_cast<int>(engine::Key::A) + (c - 'A'));
    } else if (c >= 'a' && c <= 'z') {
        press.key = static_cast<engine::Key>(static_cast<int>(engine::Key::A) + (c - 'a'));
    } else if (c >= '0' && c <= '9') {
        press.key = static_cast<engine::Key>(static_cast<int>(engine::Key::Digit0) + (c - '0'));
    } else {
        return std::nullopt;
    }
    return press;
}

}  // namespace

// Goes to stdout for --help and to stderr after an error. Its figures are plain text, to be kept
// in step by hand with kMaxWindowSide and with the defaults in Options (300 players, 1280x720).
// The header's extern declaration gives it external linkage; a const at namespace scope would
// otherwise have internal linkage.
const char* const kUsage =
    "Usage: sprintline [OPTION]...\n"
    "\n"
    "Sprintline, an athletics game: tap the two leg buttons in rhythm to drive your sprinter\n"
    "through the 60 m, 100 m, 200 m, 400 m, 110 m hurdles or 400 m hurdles against bots and\n"
    "ghosts. The first start asks for your name; then the setup screen chooses the race.\n"
    "\n"
    "Options:\n"
    "  --server URL       play online against the shared game-backend service at URL\n"
    "                     (http://HOST:PORT, a sprintline-server); unset, the game starts\n"
    "                     its own service on 127.0.0.1 over local-world.sqlite in the data\n"
    "                     folder (the local world) and prints its address\n"
    "  --world-players N  fill a new local world with N simulated players (300; 0: none),\n"
    "                     each with real runs and ghosts in every event; the game waits\n"
    "                     behind its loading picture meanwhile (some seconds, once)\n"
    "  --offline          never reach any game backend: no local world, no --server, no\n"
    "                     socket opened; scores are kept and sent on a later online start\n"
    "  --data-dir DIR     where records, racers, settings, the installation's id and the\n"
    "                     local world are kept (default $XDG_DATA_HOME/sprintline, or\n"
    "                     ~/.local/share/sprintline)\n"
    "  --seed S           seed the game's draws (bots, lanes' order, ids); unset, every\n"
    "                     start draws anew\n"
    "  --size WxH         the window size (1280x720; up to 8192 a side; a side under 360\n"
    "                     gets 360, the window's minimum; 720x1280 is an upright phone,\n"
    "                     with the interface laid out for it)\n"
    "  --player PLAYER    none (the default): you press the legs; scripted: the scripted\n"
    "                     player does, in every race, and closes the first-time tips\n"
    "  --name NAME        on a first start, take NAME in the name window and go on to the\n"
    "                     setup screen\n"
    "  --event EVENT      start EVENT as soon as the setup screen shows: 60m, 100m, 200m,\n"
    "                     400m, 110mH or 400mH\n"
    "  --press FRAME:NAME click the button named NAME at frame FRAME (repeatable)\n"
    "  --key FRAME:KEY    press KEY (a letter or digit, or Shift+ and one) at frame FRAME\n"
    "                     (repeatable)\n"
    "  --quality Q        high: shadows and anti-aliasing; low: neither, for slow machines\n"
    "                     (default: the stored choice, high at first)\n"
    "  --frames N         run N frames at the fixed frame time of 1/60 s, print the median\n"
    "                     frame cost, then stop\n"
    "  --jitter SEED      with --frames: the display frames last 4 to 50 ms each, drawn\n"
    "                     from SEED, instead of 1/60 s (the race still advances in\n"
    "                     frames of 1/60 s, drawn between them)\n"
    "  --screenshot FILE  with --frames: write the last frame as PNG\n"
    "  --shot FRAME:FILE  with --frames: write frame FRAME as PNG (repeatable)\n"
    "  --hide-interface   draw the stadium and the racers only, no screens (for pictures)\n"
    "  -h, --help         print this text and stop\n"
    "\n"
    "Keys (A, L, Space, R and V can be changed in the settings window):\n"
    "  A or Left, L or Right  the left and the right leg, held while pressed\n"
    "  Space (held)           the hurdle input, in the hurdle events\n"
    "  1 to 6                 on the setup screen: the 60 m, 100 m, 200 m, 400 m, 110 m\n"
    "                         hurdles or 400 m hurdles\n"
    "  D                      on the setup screen: the daily challenge (online)\n"
    "  R                      in a race: restart it\n"
    "  C                      in a race: the next camera view\n"
    "  Q, E                   in a replay: the previous, the next racer in lane order\n"
    "  T, Shift+T             on the setup screen: the next, the previous look of the\n"
    "                         stadium (sunny, pink, overcast, night, dusk)\n"
    "  Enter, V               on the finish screen: race again, watch the replay\n"
    "  arrows, Tab, Enter     move through a screen's buttons and choose one\n"
    "  Esc                    close a window, quit the race, leave the finish screen,\n"
    "                         close the game\n"
    "\n"
    "Gamepad:\n"
    "  LT or LB, RT or RB     the left and the right leg\n"
    "  A, or a stick flicked  the hurdle input (a stick lifts its own side)\n"
    "  Y, Back                in a race: restart it, quit it\n"
    "  d-pad or left stick, A, B\n"
    "                         move through the menus, choose, go back\n"
    "  Start                  on the setup screen: the settings\n"
    "\n"
    "Environment:\n"
    "  SPRINTLINE_DATA_DIR\n"
    "                     a folder holding assets/, looked in when neither the program's\n"
    "                     folder nor the prefix it is installed under holds them\n";

// Flags without a value are handled first and continue. The rest share one path, where `ok`
// gathers the checks and a single block at the end reports a failure. When a flag that keeps one
// value is repeated, the later one wins.
ParsedOptions parseOptions(int argc, char** argv) {
    Options o;
    // Held back until the walk is over, since its frame number is the value of --frames, which may
    // come later.
    std::string lastScreenshot;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--offline") {
            o.offline = true;
            continue;
        }
        if (flag == "--hide-interface") {
            o.hideInterface = true;
            continue;
        }
        if (flag == "--help" || flag == "-h") {
            std::fputs(kUsage, stdout);
            return {std::nullopt, 0};
        }
        // argv[argc] is a null pointer, which a string_view must not be built from, so a value
        // flag at the very end gets an empty value and `ok` false. Its branch still runs with that
        // empty value.
        const bool hasValue = i + 1 < argc;
        const std::string_view value = hasValue ? argv[i + 1] : "";
        bool ok = hasValue;
        if (flag == "--event") {
            o.raceEvent = eventNamed(value);
            ok = ok && o.raceEvent.has_value();
        } else if (flag == "--name") {
            ok = ok && !value.empty();
            o.name = value;
        } else if (flag == "--press") {
            const std::optional<Press> press = framed<Press>(value);
            ok = ok && press.has_value();
            if (ok) {
                o.presses.push_back(*press);
            }
        } else if (flag == "--key") {
            const std::optional<KeyPress> key = keyPress(value);
            ok = ok && key.has_value();
            if (ok) {
                o.keys.push_back(*key);
            }
        } else if (flag == "--quality") {
            ok = ok && (value == "high" || value == "low");
            o.highQuality = value == "high";
        } else if (flag == "--server") {
            ok = ok && (value.starts_with("http://") || value.starts_with("https://"));
            o.server = value;
        } else if (flag == "--data-dir") {
            ok = ok && !value.empty();
            o.dataDir = value;
        } else if (flag == "--world-players") {
            ok = ok && number(value, o.worldPlayers) && o.worldPlayers >= 0 &&
                 o.worldPlayers <= kMaxWorldPlayers;
        } else if (flag == "--frames") {
            // 0 is not accepted as a value, so o.frames == 0 after the walk means that the flag
            // was not given. The checks after the loop rely on this.
            ok = ok && number(value, o.frames) && o.frames > 0;
        } else if (flag == "--jitter") {
            std::int32_t seed = 0;
            ok = ok && number(value, seed);
            o.jitterSeed = seed;
        } else if (flag == "--screenshot") {
            ok = ok && !value.empty();
            lastScreenshot = value;
        } else if (flag == "--shot") {
            const std::optional<Screenshot> shot = framed<Screenshot>(value);
            ok = ok && shot.has_value();
            if (ok) {
                o.screenshots.push_back(*shot);
            }
        } else if (flag == "--player") {
            ok = ok && (value == "none" || value == "scripted");
            o.scriptedPlayer = value == "scripted";
        } else if (flag == "--seed") {
            std::int32_t seed = 0;
            ok = ok && number(value, seed);
            o.seed = seed;
        } else if (flag == "--size") {
            const auto x = value.find('x');
            // "1280x720" splits at index 4. The tests run left to right, so the substrings are
            // taken only once an x is found, and number demands the whole of each side:
            // "1280x720x2" fails. A side of 1 passes, as the minimum of 360 is not applied by this
            // function.
            ok = ok && x != std::string_view::npos && number(value.substr(0, x), o.width) &&
                 number(value.substr(x + 1), o.height) && o.width > 0 && o.height > 0 &&
                 o.width <= kMaxWindowSide && o.height <= kMaxWindowSide;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "sprintline: bad option %s %s\n%s", argv[i],
                         hasValue ? argv[i + 1] : "", kUsage);
            return {std::nullopt, 2};
        }
        ++i;
    }
    if (!lastScreenshot.empty()) {
        if (o.frames == 0) {
            std::fprintf(stderr, "sprintline: --screenshot needs --frames\n%s", kUsage);
            return {std::nullopt, 2};
        }
        o.screenshots.push_back({o.frames, lastScreenshot});
    }
    // Tests whether a seed was given, not its value: --jitter 0 counts as given.
    if (o.jitterSeed && o.frames == 0) {
        std::fprintf(stderr, "sprintline: --jitter needs --frames\n%s", kUsage);
        return {std::nullopt, 2};
    }
    for (const Screenshot& s : o.screenshots) {
        // With --frames 100, frame 100 is accepted and 101 is not. The entry added for
        // --screenshot equals the frame count and so passes.
        if (o.frames == 0 || s.frame > o.frames) {
            std::fprintf(stderr, "sprintline: --shot %d is past --frames\n%s", s.frame, kUsage);
            return {std::nullopt, 2};
        }
    }
    return {o, 0};
}

}  // namespace app
