#pragma once
// Which jump a press gives, for the two kinds of driver: the player gets a ground jump (also for a short
// grace after leaving an edge), a wall jump, and one air jump after each of those; the computer opponent
// jumps only from the ground or off a wall, always straight up.
#include "character/CharacterTuning.h"
#include "engine/Math.h"

namespace rf {

class CharacterInformation;
class CharacterMovement;

enum class JumpKind { None, Ground, Wall, Air };

class JumpRules {
  public:
    /// The player's jump control: forgets a wall touched before the last landing, picks the jump, sets
    /// the hub's timers and air jumps and calls Jump. None when no jump is left (a forgotten wall stays
    /// forgotten).
    static JumpKind PlayerJump(CharacterInformation& info, CharacterMovement& movement);
    /// The computer opponent's jump: from the ground, the edge grace or a wall; the wall is forgotten
    /// first, so the jump goes straight up.
    static JumpKind OpponentJump(CharacterInformation& info, CharacterMovement& movement);
    /// What PlayerJump would do now, without changing anything.
    static JumpKind ChoosePlayerJump(const CharacterInformation& info);

  private:
    static bool OnGround(const CharacterInformation& info);
    static bool HasWall(Vec3 wallNormal);
    static Vec3 WallAfterLanding(const CharacterInformation& info);
    static void MarkJumped(CharacterInformation& info, int jumpTick);
};

}  // namespace rf
