/*
 * Stateless lookups into the hub and the saved data; a null hub counts as not the player's.
 */
#include "character/CharacterServices.h"

#include "character/CharacterInformation.h"
#include "progress/PersistenData.h"

namespace rf {

bool CharacterServices::IsPlayer(const CharacterInformation* info) {
    return info && info->isPlayer;
}

bool CharacterServices::SoundOn() {
    return PersistenData::Sound();
}

}  // namespace rf
