#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Animator;

enum class AnimatorParameterKind { Bool, Int, Float, Trigger };

/// A reusable description of an animator: the parameters and layers it declares and the
/// poser that turns them into a pose. Several animators may share one controller.
struct AnimatorController {
    struct ParameterDeclaration {
        std::string name;
        AnimatorParameterKind kind = AnimatorParameterKind::Bool;
    };
    struct LayerDeclaration {
        std::string name;
        float weight = 1.0f;
    };
    std::string name;
    std::vector<ParameterDeclaration> parameters;
    std::vector<LayerDeclaration> layers;
    std::function<void(Animator&, float deltaTime)> poser;
};

/// Named parameters and weighted layers that drive a procedural pose.
///
/// The game declares parameters (bool, int, float, trigger) and layers, sets them from its
/// simulation, and installs a poser: a function called once a frame in the animation phase
/// that poses the rig's bones from the parameters and layer weights. Reading or writing an
/// undeclared parameter, or one of another kind, logs a warning and does nothing (reads give
/// false / 0).
class Animator : public Component {
  public:
    using ParameterKind = AnimatorParameterKind;
    using Poser = std::function<void(Animator&, float deltaTime)>;

    /// Animators pose after the simulation's components have run.
    static constexpr int kExecutionOrder = 1000;
    int executionOrder() const override { return kExecutionOrder; }

    void addParameter(std::string name, ParameterKind kind);
    bool hasParameter(std::string_view name) const;

    /// A parameter found once by name and kind, for calls made every step: those then compare
    /// no strings. An id stays valid while the parameters stay as they are (setController
    /// and addParameter change them: see parameterLayout).
    struct ParameterId {
        int index = -1;
        std::uint32_t layout = 0;
    };
    /// The id of a declared parameter of that kind; an undeclared one logs a warning and
    /// gives an id that reads false / 0 and writes nothing.
    ParameterId parameterId(std::string_view name, ParameterKind kind) const;
    /// Changes whenever parameters are declared anew; ids from another layout are refused.
    std::uint32_t parameterLayout() const { return layout_; }
    // Inline: racers make these calls many times a step.
    void setBool(ParameterId id, bool value) {
        if (Parameter* p = lookup(id, ParameterKind::Bool)) {
            p->flag = value;
        }
    }
    bool getBool(ParameterId id) const {
        const Parameter* p = lookup(id, ParameterKind::Bool);
        return p != nullptr && p->flag;
    }
    void setInteger(ParameterId id, int value) {
        if (Parameter* p = lookup(id, ParameterKind::Int)) {
            p->number = static_cast<float>(value);
        }
    }
    void setFloat(ParameterId id, float value) {
        if (Parameter* p = lookup(id, ParameterKind::Float)) {
            p->number = value;
        }
    }
    float getFloat(ParameterId id) const {
        const Parameter* p = lookup(id, ParameterKind::Float);
        return p != nullptr ? p->number : 0.0f;
    }

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    /// Sets a trigger: it stays set until a poser consumes it or it is reset.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    /// True once for each setTrigger: reading clears it.
    bool consumeTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;

    /// Adds a layer with a weight in [0, 1]; returns its index. Layer 0 is the base layer.
    int addLayer(std::string name, float weight = 1.0f);
    /// Index of the named layer, or -1.
    int getLayerIndex(std::string_view name) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }
    const std::string& layerName(int index) const;
    /// Clamped to [0, 1]; an index out of range logs a warning.
    void setLayerWeight(int index, float weight) {
        if (index < 0 || index >= layerCount()) {
            warnNoLayer(index);
            return;
        }
        layers_[static_cast<std::size_t>(index)].weight = std::clamp(weight, 0.0f, 1.0f);
    }
    float getLayerWeight(int index) const;

    /// Playback speed factor handed to the poser as a multiplier of the frame time.
    float speed = 1.0f;

    void setPoser(Poser poser) { poser_ = std::move(poser); }
    /// Replaces parameters (all reset), layers and poser with the controller's; null clears.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    /// Poses once for `deltaTime` seconds (the frame loop calls this through animate()).
    void evaluate(float deltaTime);
    void animate() override;

  private:
    struct Parameter {
        ParameterKind kind = ParameterKind::Bool;
        float number = 0.0f;
        bool flag = false;
    };
    struct Layer {
        std::string name;
        float weight = 1.0f;
    };

    struct NamedParameter {
        std::string name;
        Parameter value;
    };

    int indexOf(std::string_view name) const;
    Parameter* lookup(std::string_view name, ParameterKind kind);
    const Parameter* lookup(std::string_view name, ParameterKind kind) const;
    Parameter* lookup(ParameterId id, ParameterKind kind) {
        return const_cast<Parameter*>(std::as_const(*this).lookup(id, kind));
    }
    const Parameter* lookup(ParameterId id, ParameterKind kind) const {
        if (id.index >= 0 && id.layout == layout_ &&
            static_cast<std::size_t>(id.index) < parameters_.size() &&
            parameters_[static_cast<std::size_t>(id.index)].value.kind == kind) {
            return &parameters_[static_cast<std::size_t>(id.index)].value;
        }
        refuse(id, kind);
        return nullptr;
    }
    /// Logs an id that does not fit (one never found is refused quietly).
    static void refuse(ParameterId id, ParameterKind kind);
    static void warnNoLayer(int index);

    // A handful of parameters: a vector searched in order beats a tree of strings.
    std::vector<NamedParameter> parameters_;
    std::uint32_t layout_ = 1;
    std::vector<Layer> layers_;
    Poser poser_;
    std::shared_ptr<const AnimatorController> controller_;
};

}  // namespace engine
