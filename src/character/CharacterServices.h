#pragma once
// The few places where the stickman reaches the match and the saved data: whether a stickman is the
// player's, daily-mission progress, the damage numbers and the sound switch. Each is safe to call
// without a running match (menus, tests): it then does nothing.
#include "engine/Math.h"

namespace rf {

class CharacterInformation;

class CharacterServices {
  public:
    /// The hub held by the player controller of the running match.
    static bool IsPlayer(const CharacterInformation* info);
    // Daily-mission progress of the player's stickman.
    static void AddRunProgress(float amount);
    static void AddDealDamageProgress(float damage, bool isHeadshot);
    static void AddPickUpWeaponProgress();
    /// Floating damage number of the running match.
    static void ShowDamageNumber(float damage, bool isHeadshot, Vec3 worldPosition);
    /// The saved sound-effects switch.
    static bool SoundOn();
};

}  // namespace rf
