/*
 * Starts a program with its output going to a log file, follows it through that log and reaps it,
 * and also finds programs and makes temporary directories. `start` sets the pid and the log path
 * that the other calls rely on. A positive pid means that the child has not been reaped yet;
 * `wait` and `awaitLine` both reset it to -1 when they reap the child, and `signal` then does
 * nothing. Waiting is done by polling with short sleeps, so a timeout can be overrun slightly.
 */
#include "tools/local/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <fcntl.h>
#include <glob.h>
#include <sys/wait.h>
#include <unistd.h>

namespace local {

std::string ChildProcess::start(const std::vector<std::string>& argv, const std::string& logPath) {
    logPath_ = logPath;
    // Truncating matters when a log path is used again: `awaitLine` reads from the top and would
    // otherwise find the line of an earlier run. O_CLOEXEC closes this descriptor at exec, while
    // the copies made by `dup2` stay open.
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (log < 0) {
        return "cannot open " + logPath + ": " + std::strerror(errno);
    }
    // Built before the fork, so the child needs no memory allocation, which could hang if another
    // thread held the allocator's lock. The pointers refer to the strings in `argv`, and exec
    // needs the null at the end.
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        ::close(log);
        return std::string("fork: ") + std::strerror(errno);
    }
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        // The parent may block signals for its own sigwait; the child starts clean.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Doesn't search PATH and returns only on failure. `start` has reported success by then,
        // so a program that can't be run shows up as an exit with 127.
        execv(args[0], args.data());
        // `_exit` skips the exit handlers and stream buffers copied from the parent, which would
        // otherwise run or be written twice.
        _exit(127);
    }
    ::close(log);
    pid_ = pid;
    return "";
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        signal(SIGKILL);
        wait(std::chrono::seconds(10));
    }
}

void ChildProcess::signal(int signal) const {
    // The check matters: `kill` with -1 would signal every process this user may signal.
    if (pid_ > 0) {
        ::kill(pid_, signal);
    }
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (pid_ > 0) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        // ECHILD means there is no such child left to wait for; the status is then 0. Clearing the
        // pid keeps later signals from reaching another process that was given the same number.
        if (done == pid_ || (done < 0 && errno == ECHILD)) {
            pid_ = -1;
            return status;
        }
        // Checked after `waitpid`, so even a timeout of zero looks once.
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}

std::optional<std::string> ChildProcess::awaitLine(const std::string& prefix,
                                                   std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // The log is read again from the start on every pass, so a line written before this call
        // is found too.
        std::ifstream in(logPath_);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        // Whole lines only: the program may be half-way through writing the last one.
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            if (text.compare(start, prefix.size(), prefix) == 0) {
                return text.substr(start + prefix.size(), end - start - prefix.size());
            }
        }
        int status = 0;
        if (pid_ <= 0) {
            return std::nullopt;
        }
        // Reaps the child and drops its status, so a later `wait` returns nothing.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

std::string findProgram(const std::string& name, const std::vector<std::string>& extraDirs) {
    if (const char* path = std::getenv("PATH")) {
        std::string dirs = path;
        for (std::size_t start = 0; start <= dirs.size();) {
            // Without a further colon `find` gives npos, which is cut to the length. For
            // "/usr/bin:/bin" the entries are 0-8 and 9-13; `start` then becomes 14 and the loop
            // ends.
            const std::size_t end = std::min(dirs.find(':', start), dirs.size());
            const std::filesystem::path candidate =
                std::filesystem::path(dirs.substr(start, end - start)) / name;
            // Empty PATH entries are skipped, so the current directory isn't searched through
            // them.
            if (end > start && ::access(candidate.c_str(), X_OK) == 0) {
                return candidate.string();
            }
            start = end + 1;
        }
    }
    for (const std::string& pattern : extraDirs) {
        glob_t found{};
        if (::glob((pattern + "/" + name).c_str(), 0, nullptr, &found) == 0 && found.gl_pathc > 0) {
            // Sorted, so the last is the highest version.
            std::string last = found.gl_pathv[found.gl_pathc - 1];
            // Frees the list only after the path was copied out of it.
            globfree(&found);
            return last;
        }
        globfree(&found);
    }
    return "";
}

TemporaryDirectory::TemporaryDirectory(const std::string& prefix)
    : path_((std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string()) {
    // `mkdtemp` replaces the X's inside `path_` itself with a unique ending. If it fails,
    // `created_` stays false and the destructor removes nothing.
    created_ = mkdtemp(path_.data()) != nullptr;
}

TemporaryDirectory::~TemporaryDirectory() {
    if (created_) {
        // With an error code `remove_all` reports failures there instead of throwing, which would
        // end the program inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

}  // namespace local
