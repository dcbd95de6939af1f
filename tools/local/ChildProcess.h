#pragma once

#include <sys/types.h>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace local {

/// A program started by fork and exec, its standard output and error going to a log file.
/// Killed (SIGKILL) and reaped when destroyed unless it was waited for.
class ChildProcess {
  public:
    /// Starts `argv` (argv[0] is a path); "" on success, else why not.
    [[nodiscard]] std::string start(const std::vector<std::string>& argv,
                                    const std::string& logPath);
    ~ChildProcess();
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    [[nodiscard]] pid_t pid() const { return pid_; }
    /// Sends `signal`; nothing when not running.
    void signal(int signal) const;
    /// Waits for the process to end and returns its wait status; nothing after `timeout`.
    std::optional<int> wait(std::chrono::milliseconds timeout);
    /// Waits until the log holds a line starting with `prefix` and returns the rest of it;
    /// nothing after `timeout` or when the process ended first.
    [[nodiscard]] std::optional<std::string> awaitLine(const std::string& prefix,
                                                       std::chrono::milliseconds timeout);
    [[nodiscard]] const std::string& logPath() const { return logPath_; }

  private:
    pid_t pid_ = -1;
    std::string logPath_;
};

/// The program `name` found on PATH or in `extraDirs` (tried in order, each a glob
/// pattern), or "" when none is.
[[nodiscard]] std::string findProgram(const std::string& name,
                                      const std::vector<std::string>& extraDirs = {});

/// A fresh directory under the system's temporary folder, removed with its contents when the
/// object goes.
class TemporaryDirectory {
  public:
    explicit TemporaryDirectory(const std::string& prefix);
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    [[nodiscard]] bool created() const { return created_; }
    [[nodiscard]] const std::string& path() const { return path_; }

  private:
    std::string path_;
    bool created_ = false;
};

}  // namespace local
