/*
 * Fills the two process-wide hooks that racer records use, one for clothing and one for bot names,
 * exactly once even when threads race to install them.
 */
#include "game/creator/Appearance.h"

#include <mutex>

#include "game/core/ClothingSource.h"
#include "game/core/RacerIdentitySources.h"
#include "game/creator/ClothingManager.h"
#include "game/creator/TextReader.h"

namespace game {

void installAppearance() {
    static std::once_flag once;
    std::call_once(once, [] {
        ClothingSource::installed = &ClothingManager::instance();
        RacerIdentitySources::randomBotName = &TextReader::getRandomBotName;
    });
}

}  // namespace game
