/*
 * Turns the hub's contact timers, wall normal and air-jump count into one jump. Both drivers first
 * drop a wall touched before the last landing, then test ground ahead of wall, update the hub and
 * call Jump last. The player alone can fall back on jumpTick.
 */
#include "character/JumpRules.h"

#include "character/CharacterInformation.h"
#include "character/CharacterMovement.h"

namespace rf {

bool JumpRules::OnGround(const CharacterInformation& info) {
    return info.isGrounded || info.sinceGrounded < tune::character::kEdgeGrace;
}

bool JumpRules::HasWall(Vec3 wallNormal) {
    return wallNormal.SqrMagnitude() >= CharacterMovement::kZeroSqr;
}

Vec3 JumpRules::WallAfterLanding(const CharacterInformation& info) {
    // Ground touched after the last wall contact: that wall no longer counts.
    return info.sinceWall > info.sinceGrounded ? Vec3{} : info.wallNormal;
}

void JumpRules::MarkJumped(CharacterInformation& info, int jumpTick) {
    info.sinceJumped = 0;
    // Must not be below kEdgeGrace, or OnGround would still hold in mid-air and grant further
    // ground jumps.
    info.sinceGrounded = 1;
    info.sinceWall = 1;
    info.jumpTick = jumpTick;
}

JumpKind JumpRules::ChoosePlayerJump(const CharacterInformation& info) {
    if (OnGround(info)) return JumpKind::Ground;
    if (HasWall(WallAfterLanding(info))) return JumpKind::Wall;
    if (info.jumpTick >= 1) return JumpKind::Air;
    return JumpKind::None;
}

JumpKind JumpRules::PlayerJump(CharacterInformation& info, CharacterMovement& movement) {
    info.wallNormal = WallAfterLanding(info);
    const JumpKind kind = ChoosePlayerJump(info);
    if (kind == JumpKind::None) return kind;
    // A ground or wall jump leaves jumpTick at 1, an air jump takes it to 0, and the next airborne
    // press without a wall gives None.
    MarkJumped(info, kind == JumpKind::Air ? info.jumpTick - 1 : 1);
    movement.Jump(false, false);
    return kind;
}

JumpKind JumpRules::OpponentJump(CharacterInformation& info, CharacterMovement& movement) {
    info.wallNormal = WallAfterLanding(info);
    JumpKind kind = JumpKind::None;
    if (OnGround(info))
        kind = JumpKind::Ground;
    else if (HasWall(info.wallNormal))
        kind = JumpKind::Wall;
    if (kind == JumpKind::None) return kind;
    MarkJumped(info, 1);
    info.wallNormal = Vec3{};
    movement.Jump(false, false);
    return kind;
}

}  // namespace rf
