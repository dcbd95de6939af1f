/*
 * Runs the server as a child process for the load scenarios and gives them their shared helpers
 * for logging in, picking fields out of replies and working out percentiles. A scenario calls
 * `start` first: it learns the port from the server's log line, and `port` is 0 until then. Memory
 * and thread figures come from the child's /proc entry, so they need Linux. Latencies are gathered
 * unsorted and must be sorted before a percentile is asked for.
 */
#include "tools/load/LoadSupport.h"

#include <algorithm>
#include <fstream>

namespace load {

std::string ServedProcess::start(const std::string& binary, const std::vector<std::string>& extra,
                                 const std::string& logPath) {
    // The load runs measure the storage and the front end: the boards take values as sent.
    std::vector<std::string> argv{binary,        "serve",  "--listen",
                                  "127.0.0.1:0", "--runs", "unverified"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    if (std::string error = process_.start(argv, logPath); !error.empty()) {
        return error;
    }
    const auto line =
        process_.awaitLine("sprintline-server: listening on ", std::chrono::seconds(60));
    if (!line) {
        return "the server did not start; see " + logPath;
    }
    port_ = std::stoi(line->substr(line->rfind(':') + 1));
    return "";
}

long ServedProcess::status(const std::string& field) const {
    std::ifstream in("/proc/" + std::to_string(process_.pid()) + "/status");
    for (std::string line; std::getline(in, line);) {
        // Matches at the start of the line only. `stol` then skips the blanks and stops at the
        // unit, so "VmRSS:   5120 kB" gives 5120.
        if (line.rfind(field + ":", 0) == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return -1;
}

void Latencies::sort() {
    std::sort(ms.begin(), ms.end());
}

double Latencies::at(double quantile) const {
    if (ms.empty()) {
        return 0.0;
    }
    // With 200 samples 0.5 picks index 100; 1.0 would give 200, one past the end, and is held to
    // 199.
    return ms[std::min(ms.size() - 1, static_cast<std::size_t>(quantile * ms.size()))];
}

std::string jsonField(const std::string& body, const std::string& field) {
    // Matches string values written without a space after the colon; a number gives "".
    const std::string key = "\"" + field + "\":\"";
    const auto at = body.find(key);
    if (at == std::string::npos) {
        return "";
    }
    const auto start = at + key.size();
    return body.substr(start, body.find('"', start) - start);
}

std::pair<std::string, std::string> login(local::HttpConnection& c, const std::string& customId) {
    const auto reply = c.request("POST", "/v1/login", "{\"customId\":\"" + customId + "\"}");
    if (reply.status != 200) {
        return {};
    }
    return {jsonField(reply.body, "accountId"), jsonField(reply.body, "ticket")};
}

}  // namespace load
