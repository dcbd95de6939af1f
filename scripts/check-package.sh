#!/usr/bin/env bash
# Builds the Debian packages from the release build and checks them as a user gets them: both
# unpacked into a temporary root (dpkg-deb -x) and run from there with the checkout (sources and
# build folders) hidden, so that nothing can come from it: the installed sprintline-race runs a
# race, the installed game runs a few frames offscreen and writes a screenshot, the installed
# service starts and stops, and with its assets gone the game's tooling names the places it
# looked in. lintian must report no error on either package. The packages, lintian's report and
# the screenshot are left in build/package/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --preset release >/dev/null
cmake --build --preset release --target sprintline sprintline-race sprintline-server man-pages \
    package-changelog

out="$PWD/build/package"
rm -rf "$out"
mkdir -p "$out"
(cd build/release && cpack -G DEB -B "$out") >"$out/cpack.log"
debs=("$out"/*.deb)
echo "check-package: built ${debs[*]##*/}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for deb in "${debs[@]}"; do
    dpkg-deb -x "$deb" "$work/root"
done
desktop-file-validate "$work/root/usr/share/applications/sprintline.desktop"

# Runs in a mount namespace of its own, so that hiding the checkout touches nobody else.
run_installed() {
    set -euo pipefail
    local work=$1 checkout=$2
    local root=$work/root games=$work/root/usr/games
    fail() {
        echo "check-package: $*" >&2
        exit 1
    }
    mkdir -p "$work/empty" "$work/home"
    mount --bind "$work/empty" "$checkout"
    [ ! -e "$checkout/CMakeLists.txt" ] || fail "the checkout is still visible"
    export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share SDL_AUDIODRIVER=dummy
    unset SPRINTLINE_DATA_DIR XDG_STATE_HOME

    timeout 120 "$games/sprintline-race" --event 100m --bots 3 --seed 1 >"$work/race.txt" ||
        fail "the installed sprintline-race failed"
    grep -q "Player" "$work/race.txt" || fail "no result sheet from sprintline-race"

    "$games/sprintline" --help | grep -q "Usage: sprintline" || fail "sprintline --help"
    # A first start: the name window is answered, then a scripted 100 m is run to mid-race.
    SDL_VIDEODRIVER=offscreen timeout 120 "$games/sprintline" --offline --name Tester \
        --event 100m --player scripted --size 640x360 --frames 900 \
        --screenshot "$work/installed-app.png" >"$work/app.txt" 2>&1 ||
        fail "the installed game failed: $(cat "$work/app.txt")"
    # A rendered stadium is far larger than the few hundred bytes of a blank frame.
    [ "$(stat -c %s "$work/installed-app.png")" -gt 20000 ] || fail "a blank screenshot"
    [ -f "$XDG_DATA_HOME/sprintline/preferences.sqlite" ] ||
        fail "the records are not under XDG_DATA_HOME"
    # Online by default: the installed game plays in its own local world, filled on the first
    # start with simulated players raced by the installed game (a small world, to stay quick).
    SDL_VIDEODRIVER=offscreen timeout 120 "$games/sprintline" --size 320x180 --frames 120 \
        --world-players 16 >"$work/online.txt" 2>&1 ||
        fail "the installed game failed online: $(cat "$work/online.txt")"
    grep -q "local world on http://127.0.0.1:" "$work/online.txt" &&
        grep -q "the local world holds 16 simulated players" "$work/online.txt" &&
        grep -q "login/account create success" "$work/online.txt" ||
        fail "the installed game did not play in its local world: $(cat "$work/online.txt")"
    [ -f "$XDG_DATA_HOME/sprintline/local-world.sqlite" ] ||
        fail "the local world is not under XDG_DATA_HOME"

    "$root/usr/bin/sprintline-server" serve --listen 127.0.0.1:0 --db sqlite::memory: \
        2>"$work/server.txt" &
    local server=$! tries=0
    until grep -q "listening on http://127.0.0.1:" "$work/server.txt"; do
        tries=$((tries + 1))
        [ "$tries" -le 100 ] || fail "the installed service did not start: $(cat "$work/server.txt")"
        sleep 0.1
    done
    kill -TERM "$server"
    wait "$server" || fail "the installed service did not stop cleanly"

    mv "$root/usr/share/sprintline" "$work/moved"
    if "$games/sprintline-race" --bots 0 >/dev/null 2>"$work/missing.txt"; then
        fail "sprintline-race ran without its assets"
    fi
    grep -q "no assets folder found.*$root/usr/share/sprintline/assets" "$work/missing.txt" ||
        fail "the error does not name the installed folder: $(cat "$work/missing.txt")"
    SPRINTLINE_DATA_DIR=$work/moved timeout 120 "$games/sprintline-race" --bots 0 >/dev/null ||
        fail "SPRINTLINE_DATA_DIR does not name the assets"
    mv "$work/moved" "$root/usr/share/sprintline"
}
unshare --mount -- bash -c "$(declare -f run_installed); run_installed '$work' '$PWD'"
cp "$work/installed-app.png" "$out/installed-app.png"
echo "check-package: the installed programs ran; screenshot in build/package/installed-app.png"

# Every tag, information included, goes to the report; only an error fails the check.
if ! lintian --fail-on error --pedantic --display-info --tag-display-limit 0 "${debs[@]}" \
    >"$out/lintian.txt" 2>&1; then
    cat "$out/lintian.txt"
    echo "check-package: lintian reports errors" >&2
    exit 1
fi
grep -v "running with root privileges" "$out/lintian.txt" || true
echo "check-package: lintian reports no errors"
