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
    "usage: sprintline [--event 60m|100m|200m|400m|110mH|400mH] [--offline] [--data-dir DIR]\n"
    "                  [--player none|scripted] [--seed S] [--size WxH]\n"
    "                  [--frames N [--screenshot FILE] [--shot FRAME:FILE]...]\n"
    "  --frames N         run N frames at the fixed frame time, then stop\n"
    "  --screenshot FILE  write the last frame as PNG; --shot writes frame FRAME (repeatable)\n"
    "  --player scripted  the legs are pressed by the scripted player, not by you\n";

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
            std::fputs(kUsage, stdout);
            return std::nullopt;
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
