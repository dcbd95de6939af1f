#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/local/ChildProcess.h"
#include "tools/local/WireClients.h"

namespace load {

using Steady = std::chrono::steady_clock;

/// A `sprintline-server serve` child on 127.0.0.1 and an ephemeral port.
class ServedProcess {
  public:
    /// Starts `binary serve --listen 127.0.0.1:0` with `extra` arguments; "" when it runs.
    std::string start(const std::string& binary, const std::vector<std::string>& extra,
                      const std::string& logPath);
    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] local::ChildProcess& process() { return process_; }
    /// A field of /proc/PID/status ("VmRSS", "Threads") as a number (kB for sizes).
    [[nodiscard]] long status(const std::string& field) const;

  private:
    local::ChildProcess process_;
    int port_ = 0;
};

/// Sorted latencies in milliseconds and their percentiles.
struct Latencies {
    std::vector<double> ms;
    void sort();
    [[nodiscard]] double at(double quantile) const;
};

/// Logs in `customId` and returns (account id, ticket); empty on failure.
std::pair<std::string, std::string> login(local::HttpConnection& c, const std::string& customId);

/// The string value of `field` in a flat JSON object reply (enough for ids and tickets).
[[nodiscard]] std::string jsonField(const std::string& body, const std::string& field);

/// The scenarios; each prints its figures and returns the exit status (0: every check held).
int abuseScenario(const std::string& binary);
int activeScenario(const std::string& binary, int clients, int seconds);
int crashScenario(const std::string& binary, int cycles);
/// A run as a player sends it with a best: the board, its value and the ghost text.
struct VerifiedRun {
    std::string board;
    std::int32_t value = 0;
    std::string ghostText;
};
int verifiedScenario(const std::string& binary, const VerifiedRun& run, int clients, int seconds,
                     int verifyThreads);

}  // namespace load
