// Loaded into the game (LD_PRELOAD) by sprintline-save-crash: counts the writes that reach the
// preference store's files (the database and its WAL) and, when SPRINTLINE_KILL_AT_WRITE is N,
// kills the process with SIGKILL just before its N-th such write; with SPRINTLINE_LOG_WRITES
// set, prints "store write N" on stderr before each one. A process killed between two writes
// is what the store must survive.
#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long written = 0;

bool isStoreFile(int fd) {
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) {
        return false;
    }
    path[n] = '\0';
    return std::strstr(path, "preferences.sqlite") != nullptr;
}

void beforeWrite(int fd) {
    if (!isStoreFile(fd)) {
        return;
    }
    ++written;
    const char* killAt = std::getenv("SPRINTLINE_KILL_AT_WRITE");
    if (killAt != nullptr && std::atol(killAt) == written) {
        std::raise(SIGKILL);
    }
    if (std::getenv("SPRINTLINE_LOG_WRITES") != nullptr) {
        std::fprintf(stderr, "store write %ld\n", written);
    }
}

template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset) {
    using Real = ssize_t (*)(int, const void*, size_t, off64_t);
    static const Real real = next<Real>("pwrite64");
    beforeWrite(fd);
    return real(fd, buffer, count, offset);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    using Real = ssize_t (*)(int, const void*, size_t, off_t);
    static const Real real = next<Real>("pwrite");
    beforeWrite(fd);
    return real(fd, buffer, count, offset);
}

ssize_t write(int fd, const void* buffer, size_t count) {
    using Real = ssize_t (*)(int, const void*, size_t);
    static const Real real = next<Real>("write");
    if (fd > STDERR_FILENO) {
        beforeWrite(fd);
    }
    return real(fd, buffer, count);
}
}
