#pragma once
// What a stickman tells the world above it: the player's progress towards the daily missions. The match
// subscribes while it runs; with nobody listening (menus, tests) the events go nowhere.
#include "engine/Event.h"

namespace rf {

class CharacterInformation;

class CharacterServices {
  public:
    /// True for the stickman the player controls (its hub's isPlayer, set by the player's controller).
    static bool IsPlayer(const CharacterInformation* info);

    // Raised for the player's stickman only.
    /// Speed sample of a running frame, already scaled to mission units.
    static Event<float> OnPlayerRun;
    /// Damage the player dealt, before the headshot factor; and whether it was a headshot.
    static Event<float, bool> OnPlayerDealDamage;
    static Event<> OnPlayerPickUpWeapon;

    /// The saved sound-effects switch.
    static bool SoundOn();
};

}  // namespace rf
