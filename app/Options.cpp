#include "app/Options.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace app {
namespace {

/// The largest window the command line may ask for, per side.
constexpr int kMaxWindowSide = 8192;

template <class T>
bool number(std::string_view text, T& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
}

bool eventNamed(std::string_view name, game::RaceEvent& out) {
    for (game::RaceEvent e : game::RaceVocabulary::GetAllRaceEventsArray()) {
        if (game::RaceVocabulary::RaceEventToString(e) == name) {
            out = e;
            return true;
        }
    }
    return false;
}

}  // namespace

const char* const kUsage =
    "Usage: sprintline [OPTION]...\n"
    "\n"
    "Sprintline, an athletics game: tap the two leg buttons in rhythm to drive your sprinter\n"
    "through the 60 m, 100 m, 200 m, 400 m, 110 m hurdles or 400 m hurdles against seven bots.\n"
    "\n"
    "Options:\n"
    "  --event EVENT      the event to start with: 60m, 100m (the default), 200m, 400m, 110mH\n"
    "                     or 400mH\n"
    "  --offline          never reach the game backend\n"
    "  --data-dir DIR     where records and settings are kept (default\n"
    "                     $XDG_DATA_HOME/sprintline, or ~/.local/share/sprintline)\n"
    "  --player PLAYER    none (the default): you press the legs; scripted: the scripted\n"
    "                     player does\n"
    "  --seed S           the bots' seed (1)\n"
    "  --size WxH         the window size (1280x720)\n"
    "  --frames N         run N frames at the fixed frame time of 1/60 s, print the median\n"
    "                     frame cost, then stop\n"
    "  --screenshot FILE  with --frames: write the last frame as PNG\n"
    "  --shot FRAME:FILE  with --frames: write frame FRAME as PNG (repeatable)\n"
    "  -h, --help         print this text and stop\n"
    "\n"
    "Keys:\n"
    "  A or Left, L or Right  the left and the right leg, held while pressed\n"
    "  Space (held)           the hurdle input, in the hurdle events\n"
    "  1 to 6                 start the 60 m, 100 m, 200 m, 400 m, 110 m or 400 m hurdles\n"
    "  R                      restart the race\n"
    "  Esc                    quit\n"
    "\n"
    "Environment:\n"
    "  SPRINTLINE_DATA_DIR\n"
    "                     a folder holding assets/, looked in when neither the program's\n"
    "                     folder nor the prefix it is installed under holds them\n";

std::optional<Options> parseOptions(int argc, char** argv) {
    Options o;
    std::string lastScreenshot;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--offline") {
            o.offline = true;
            continue;
        }
        if (flag == "--help" || flag == "-h") {
            o.help = true;
            return o;
        }
        const bool hasValue = i + 1 < argc;
        const std::string_view value = hasValue ? argv[i + 1] : "";
        bool ok = hasValue;
        if (flag == "--event") {
            ok = ok && eventNamed(value, o.raceEvent);
        } else if (flag == "--data-dir") {
            ok = ok && !value.empty();
            o.dataDir = value;
        } else if (flag == "--frames") {
            ok = ok && number(value, o.frames) && o.frames > 0;
        } else if (flag == "--screenshot") {
            ok = ok && !value.empty();
            lastScreenshot = value;
        } else if (flag == "--shot") {
            const auto colon = value.find(':');
            Screenshot s;
            ok = ok && colon != std::string_view::npos && number(value.substr(0, colon), s.frame) &&
                 s.frame > 0 && colon + 1 < value.size();
            if (ok) {
                s.file = value.substr(colon + 1);
                o.screenshots.push_back(s);
            }
        } else if (flag == "--player") {
            ok = ok && (value == "none" || value == "scripted");
            o.scriptedPlayer = value == "scripted";
        } else if (flag == "--seed") {
            ok = ok && number(value, o.seed);
        } else if (flag == "--size") {
            const auto x = value.find('x');
            ok = ok && x != std::string_view::npos && number(value.substr(0, x), o.width) &&
                 number(value.substr(x + 1), o.height) && o.width > 0 && o.height > 0 &&
                 o.width <= kMaxWindowSide && o.height <= kMaxWindowSide;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "sprintline: bad option %s %s\n%s", argv[i],
                         hasValue ? argv[i + 1] : "", kUsage);
            return std::nullopt;
        }
        ++i;
    }
    if (!lastScreenshot.empty()) {
        if (o.frames == 0) {
            std::fprintf(stderr, "sprintline: --screenshot needs --frames\n%s", kUsage);
            return std::nullopt;
        }
        o.screenshots.push_back({o.frames, lastScreenshot});
    }
    for (const Screenshot& s : o.screenshots) {
        if (o.frames == 0 || s.frame > o.frames) {
            std::fprintf(stderr, "sprintline: --shot %d is past --frames\n%s", s.frame, kUsage);
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
