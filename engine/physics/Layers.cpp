/*
 * Keeps the table of layer names, where an empty string marks a free slot and a name's position is
 * its layer index. Each access to the table takes the same mutex. Names are only added, never
 * removed or moved, so an index once handed out keeps its meaning.
 */
#include "engine/physics/Layers.h"

#include <array>
#include <mutex>

#include "engine/log/Log.h"

namespace engine {
namespace {

std::mutex& tableMutex() {
    static std::mutex mutex;
    return mutex;
}

std::array<std::string, Layers::kCount>& table() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> initial;
        initial[0] = "Default";
        return initial;
    }();
    return names;
}

}  // namespace

int Layers::add(std::string_view name) {
    if (name.empty()) {
        log("ERROR: a physics layer needs a name");
        return -1;
    }
    const std::lock_guard lock(tableMutex());
    auto& names = table();
    // Look for the name before taking a free slot, both under one lock, so two threads adding the
    // same name get the same index.
    for (int i = 0; i < kCount; ++i) {
        if (names[i] == name) {
            return i;
        }
    }
    for (int i = 0; i < kCount; ++i) {
        if (names[i].empty()) {
            names[i] = name;
            return i;
        }
    }
    log("ERROR: no free physics layer for \"" + std::string(name) + "\"");
    return -1;
}

int Layers::nameToLayer(std::string_view name) {
    if (name.empty()) {
        return -1;
    }
    const std::lock_guard lock(tableMutex());
    const auto& names = table();
    for (int i = 0; i < kCount; ++i) {
        if (names[i] == name) {
            return i;
        }
    }
    return -1;
}

// Returns a copy made under the lock, not a reference into the shared table.
std::string Layers::layerToName(int layer) {
    const std::lock_guard lock(tableMutex());
    return layer >= 0 && layer < kCount ? table()[layer] : std::string();
}

std::uint32_t Layers::maskOf(std::string_view name) {
    // nameToLayer takes the non-recursive mutex itself, so it must not be held here.
    const int layer = nameToLayer(name);
    if (layer < 0) {
        log("WARNING: no physics layer named \"" + std::string(name) + "\"");
        return 0u;
    }
    return bit(layer);
}

}  // namespace engine
