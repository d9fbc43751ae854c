#pragma once
// What a stickman asks of the world around it: whether it is the player's, and the sound switch.

namespace rf {

class CharacterInformation;

class CharacterServices {
  public:
    /// True for the stickman the player controls (its hub's isPlayer, set by the player's controller).
    static bool IsPlayer(const CharacterInformation* info);

    /// The saved sound-effects switch.
    static bool SoundOn();
};

}  // namespace rf
