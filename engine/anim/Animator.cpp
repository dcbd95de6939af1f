/*
 * Stores an animator's parameters and layers and hands them to a poser function. The setters and
 * getters that take a name go through lookup, which checks name and kind together and logs a
 * mismatch; on null they write nothing or return false or 0. setController rebuilds parameters,
 * layers and poser together, and animate feeds the scene's frame time to the poser through
 * evaluate. The layout counter moves with each declaration, which is how ids handed out earlier
 * are recognised as stale.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

const char* kindName(Animator::ParameterKind kind) {
    switch (kind) {
        case Animator::ParameterKind::Bool:
            return "bool";
        case Animator::ParameterKind::Int:
            return "int";
        case Animator::ParameterKind::Float:
            return "float";
        case Animator::ParameterKind::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

void Animator::addParameter(std::string name, ParameterKind kind) {
    // Counts even when the name already exists, because its kind may change. Ids taken before this
    // call are refused afterwards, so fetch them after the last declaration.
    ++layout_;
    const int at = indexOf(name);
    if (at >= 0) {
        // A redeclared name keeps its slot and starts again at 0 and false. This keeps names
        // unique, so the first match in indexOf is the only one.
        parameters_[static_cast<std::size_t>(at)].value = Parameter{kind, 0.0f, false};
        return;
    }
    parameters_.push_back({std::move(name), Parameter{kind, 0.0f, false}});
}

bool Animator::hasParameter(std::string_view name) const {
    return indexOf(name) >= 0;
}

int Animator::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Animator::ParameterId Animator::parameterId(std::string_view name, ParameterKind kind) const {
    const int at = indexOf(name);
    // The negative test must come first: it stops -1 from being cast to a huge index.
    if (at < 0 || parameters_[static_cast<std::size_t>(at)].value.kind != kind) {
        log("WARNING: Animator: no " + std::string(kindName(kind)) + " parameter \"" +
            std::string(name) + "\"");
        // With index -1 later calls are refused without logging, so a missing parameter warns once
        // here and not at every step.
        return {-1, layout_};
    }
    return {at, layout_};
}

const Animator::Parameter* Animator::lookup(std::string_view name, ParameterKind kind) const {
    const int at = indexOf(name);
    if (at < 0 || parameters_[static_cast<std::size_t>(at)].value.kind != kind) {
        log("WARNING: Animator: no " + std::string(kindName(kind)) + " parameter \"" +
            std::string(name) + "\"");
        return nullptr;
    }
    // Points into the vector, so it holds only until parameters are added or cleared. The callers
    // here use it at once and do not keep it.
    return &parameters_[static_cast<std::size_t>(at)].value;
}

Animator::Parameter* Animator::lookup(std::string_view name, ParameterKind kind) {
    // as_const selects the const overload; without it this method would call itself without end.
    // Casting const away is valid because this object is not const here.
    return const_cast<Parameter*>(std::as_const(*this).lookup(name, kind));
}

void Animator::refuse(ParameterId id, ParameterKind kind) {
    if (id.index >= 0) {
        log("WARNING: Animator: a " + std::string(kindName(kind)) +
            " parameter id of other parameters");
    }
}

void Animator::setBool(std::string_view name, bool value) {
    if (Parameter* p = lookup(name, ParameterKind::Bool)) {
        p->flag = value;
    }
}

bool Animator::getBool(std::string_view name) const {
    const Parameter* p = lookup(name, ParameterKind::Bool);
    return p != nullptr && p->flag;
}

void Animator::setInteger(std::string_view name, int value) {
    if (Parameter* p = lookup(name, ParameterKind::Int)) {
        // Integers share the float field, which holds whole numbers exactly up to 16777216.
        p->number = static_cast<float>(value);
    }
}

int Animator::getInteger(std::string_view name) const {
    const Parameter* p = lookup(name, ParameterKind::Int);
    return p != nullptr ? static_cast<int>(p->number) : 0;
}

void Animator::setFloat(std::string_view name, float value) {
    if (Parameter* p = lookup(name, ParameterKind::Float)) {
        p->number = value;
    }
}

float Animator::getFloat(std::string_view name) const {
    const Parameter* p = lookup(name, ParameterKind::Float);
    return p != nullptr ? p->number : 0.0f;
}

void Animator::setTrigger(std::string_view name) {
    if (Parameter* p = lookup(name, ParameterKind::Trigger)) {
        p->flag = true;
    }
}

void Animator::resetTrigger(std::string_view name) {
    if (Parameter* p = lookup(name, ParameterKind::Trigger)) {
        p->flag = false;
    }
}

// The trigger is a flag and not a count: two setTrigger calls before one read give a single true.
bool Animator::consumeTrigger(std::string_view name) {
    Parameter* p = lookup(name, ParameterKind::Trigger);
    if (p == nullptr || !p->flag) {
        return false;
    }
    p->flag = false;
    return true;
}

bool Animator::isTriggerSet(std::string_view name) const {
    const Parameter* p = lookup(name, ParameterKind::Trigger);
    return p != nullptr && p->flag;
}

int Animator::addLayer(std::string name, float weight) {
    layers_.push_back(Layer{std::move(name), std::clamp(weight, 0.0f, 1.0f)});
    return static_cast<int>(layers_.size()) - 1;
}

// addLayer accepts duplicate names; the first layer with the name is the one found.
int Animator::getLayerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const std::string& Animator::layerName(int index) const {
    // Static, so the reference returned for an index out of range outlives the call.
    static const std::string none;
    return index >= 0 && index < layerCount() ? layers_[static_cast<std::size_t>(index)].name
                                              : none;
}

void Animator::warnNoLayer(int index) {
    log("WARNING: Animator: no layer " + std::to_string(index));
}

float Animator::getLayerWeight(int index) const {
    // Reading an index out of range gives 0 without the warning that setLayerWeight logs.
    return index >= 0 && index < layerCount() ? layers_[static_cast<std::size_t>(index)].weight
                                              : 0.0f;
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    parameters_.clear();
    // Needed besides the count in addParameter: a null controller, or one without parameters,
    // never gets there, yet old ids must still be refused.
    ++layout_;
    layers_.clear();
    poser_ = nullptr;
    if (!controller_) {
        return;
    }
    for (const auto& p : controller_->parameters) {
        addParameter(p.name, p.kind);
    }
    for (const auto& l : controller_->layers) {
        addLayer(l.name, l.weight);
    }
    // The poser is copied, so a later setPoser changes this animator and leaves the shared
    // controller as it was.
    poser_ = controller_->poser;
}

void Animator::evaluate(float deltaTime) {
    if (poser_) {
        // At speed 0.5 a frame of 0.02 s reaches the poser as 0.01 s. At speed 0 the poser still
        // runs, with a step of 0.
        poser_(*this, deltaTime * speed);
    }
}

void Animator::animate() {
    evaluate(scene().time().deltaTime());
}

}  // namespace engine
