#pragma once

#include "engine/scene/Component.h"
#include "game/core/RaceVocabulary.h"

namespace game {

/// The race manager: one scene object that runs the race. Its statics are the race
/// vocabulary, reachable as RaceManager::STATUS_GO and so on from everywhere.
class RaceManager : public engine::Component, public RaceVocabulary {};

}  // namespace game
