/*
 * Drives PostgreSQL's own command-line programs to bring up a throwaway server, and hands out
 * databases on it through libpq. start() finds the programs, makes the folder, creates the data
 * directory and starts the server, returning null at the first step that fails. It fills pgCtl_
 * and asUser_ on the way, and the destructor stops the server with the same two values.
 */
#include "tools/local/LocalPostgres.h"

#include <cstdlib>
#include <memory>

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

namespace local {
namespace {

constexpr const char* kUser = "sprintline";
constexpr const char* kUnprivileged = "nobody";
const std::vector<std::string> kServerDirs = {"/usr/lib/postgresql/*/bin"};

/// Runs a shell command built from our own paths only; true when it exits with 0.
bool run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

}  // namespace

std::unique_ptr<LocalPostgres> LocalPostgres::start(std::string& error) {
    const std::string initdb = findProgram("initdb", kServerDirs);
    const std::string pgCtl = findProgram("pg_ctl", kServerDirs);
    if (initdb.empty() || pgCtl.empty()) {
        error =
            "PostgreSQL's initdb and pg_ctl are not installed (scripts/setup.sh installs "
            "the postgresql package)";
        return nullptr;
    }
    std::unique_ptr<LocalPostgres> pg(new LocalPostgres());
    if (!pg->dir_.created()) {
        error = "cannot make a temporary folder";
        return nullptr;
    }
    // Set before the server runs, so that the destructor stops it on each return from here on;
    // with no server running the stop just fails, and its result is ignored.
    pg->pgCtl_ = pgCtl;
    const std::string& dir = pg->dir_.path();
    if (geteuid() == 0) {
        const passwd* user = getpwnam(kUnprivileged);
        if (!user || chown(dir.c_str(), user->pw_uid, user->pw_gid) != 0) {
            error = std::string("cannot hand ") + dir + " to the user " + kUnprivileged;
            return nullptr;
        }
        pg->asUser_ = std::string("runuser -u ") + kUnprivileged + " -- ";
    }
    const std::string data = dir + "/data";
    if (!run(pg->asUser_ + initdb + " -D " + data + " -U " + kUser +
             " -A trust -E UTF8 --no-sync > " + dir + "/initdb.log 2>&1")) {
        error = "initdb failed; see " + dir + "/initdb.log";
        return nullptr;
    }
    // Unix socket only, in the folder; no fsync: a test's database need not survive a crash
    // of the machine.
    if (!run(pg->asUser_ + pgCtl + " -D " + data + " -l " + dir +
             "/server.log -w -t 60 -o \"-c listen_addresses='' -k " + dir +
             " -c fsync=off -c max_connections=200\" start > /dev/null 2>&1")) {
        error = "PostgreSQL did not start; see " + dir + "/server.log";
        return nullptr;
    }
    return pg;
}

LocalPostgres::~LocalPostgres() {
    // The stop waits (-w) until the server is down, because dir_ is destroyed only after this body
    // ends.
    if (!pgCtl_.empty()) {
        run(asUser_ + pgCtl_ + " -D " + dir_.path() +
            "/data -m immediate -w stop > /dev/null 2>&1");
    }
}

std::string LocalPostgres::url(const std::string& database) const {
    // The host is left out before the slash and given as a parameter, since libpq reads a host
    // that starts with a slash as the folder of a unix socket.
    return "postgres://" + std::string(kUser) + "@/" + database + "?host=" + dir_.path();
}

std::string LocalPostgres::newDatabase(std::string& error) {
    // Counts up before connecting, so a failed attempt uses up its number and no name is tried
    // twice: db1, db2 and so on.
    const std::string name = "db" + std::to_string(++databases_);
    std::unique_ptr<PGconn, decltype(&PQfinish)> admin(PQconnectdb(url("postgres").c_str()),
                                                       &PQfinish);
    if (PQstatus(admin.get()) != CONNECTION_OK) {
        error =
            std::string("cannot connect to the private PostgreSQL: ") + PQerrorMessage(admin.get());
        return "";
    }
    PGresult* created = PQexec(admin.get(), ("CREATE DATABASE " + name).c_str());
    const bool ok = PQresultStatus(created) == PGRES_COMMAND_OK;
    PQclear(created);
    if (!ok) {
        error = std::string("CREATE DATABASE failed: ") + PQerrorMessage(admin.get());
        return "";
    }
    return url(name);
}

}  // namespace local
