#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// The process-wide table of named physics layers 0..31. A GameObject's `layer` is an index
/// into it; ray masks and the world's layer matrix speak in the same indices. Layer 0 is
/// "Default". Any thread may read and add names (races run on several threads share it).
class Layers {
  public:
    /// How many layers there are; valid indices are 0 to kCount - 1.
    static constexpr int kCount = 32;
    /// A mask that holds every layer.
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

    /// Names the lowest unnamed layer and returns its index; a name already in the table
    /// returns its index again. An empty name or a full table logs and returns -1.
    [[nodiscard]] static int add(std::string_view name);
    /// The index of a named layer, or -1 when no layer has that name.
    static int nameToLayer(std::string_view name);
    /// The name of a layer; empty when unnamed or out of range.
    static std::string layerToName(int layer);
    /// The mask bit of one layer; 0 for an index out of range.
    static constexpr std::uint32_t bit(int layer) {
        return layer >= 0 && layer < kCount ? 1u << layer : 0u;
    }
    /// The mask of the named layers. Unknown names are logged and add nothing.
    template <class... Names>
    static std::uint32_t mask(const Names&... names) {
        return (0u | ... | maskOf(std::string_view(names)));
    }

  private:
    static std::uint32_t maskOf(std::string_view name);
};

}  // namespace engine
