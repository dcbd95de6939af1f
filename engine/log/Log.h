#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The program's log: plain lines to stderr, the newest also kept in memory for tests.
class Log {
  public:
    /// How many of the newest lines `recent` keeps.
    static constexpr std::size_t kRingCapacity = 1024;

    /// Writes one line. Safe from any thread.
    static void write(std::string_view line);
    /// The newest lines, oldest first.
    static std::vector<std::string> recent();
    /// How many lines in `recent` contain `fragment`.
    static int count(std::string_view fragment);
    /// Forgets the kept lines.
    static void clear();
    /// Turns the copy to stderr off or on (tests that expect errors keep their output quiet).
    static void setEcho(bool echo);
};

/// Shorthand for Log::write.
inline void log(std::string_view line) {
    Log::write(line);
}

}  // namespace engine
