/*
 * Keeps a bounded ring of recent lines behind one mutex, which each public method holds for its
 * whole body. Writing echoes to stderr if enabled, then stores the line; readers get copies or
 * counts, not references into the ring.
 */
#include "engine/log/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {
namespace {

// The backend client's worker thread may log too, so the ring is guarded.
struct LogState {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool echo = true;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void Log::write(std::string_view line) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.echo) {
        // The explicit length is needed because a string_view need not end in a null.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
    s.lines.emplace_back(line);
    if (s.lines.size() > kRingCapacity) {
        s.lines.pop_front();
    }
}

std::vector<std::string> Log::recent() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return {s.lines.begin(), s.lines.end()};
}

int Log::count(std::string_view fragment) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    int n = 0;
    for (const std::string& line : s.lines) {
        if (line.find(fragment) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

void Log::clear() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

void Log::setEcho(bool echo) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

}  // namespace engine
