/*
 * Binds the stickman components to the data a template carries: each type is entered in the shared
 * registry under a string, followed by a chain that ties field strings to member pointers. The
 * components refer to one another, with the hub CharacterInformation pointing at health, movement
 * and renderer, and parts such as PartCheckCollision pointing back through info. No component is
 * created here. CharacterMovement itself is registered by RegisterLocomotionTypes, which needs the
 * hub first, so this function has to run before it.
 */
#include "character/CharacterTypes.h"

#include "character/AimHelper.h"
#include "character/CharacterFighting.h"
#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "character/CharacterMovement.h"
#include "character/CharacterPart.h"
#include "character/CharacterPunch.h"
#include "character/CharacterParticles.h"
#include "character/CharacterRenderer.h"
#include "character/CharacterStayInDimension.h"
#include "character/HealthBarFollow.h"
#include "character/PartCheckCollision.h"
#include "character/PartRenderer.h"
#include "engine/Registry.h"
#include "engine/Tween.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "weapons/Weapon.h"

namespace rf {

// The strings are the names templates use, and the compiler checks only the member pointers beside
// them. Renaming a member leaves data working as long as its string stays, while changing a string
// cuts off templates that still carry the old one.
void RegisterCharacterTypes() {
    // Held by reference, since registrations made on a copy would be lost when the function
    // returns.
    auto& r = Registry::Get();
    // Run-time state (timers, flags, counters) is not data: only what a template sets is listed.
    r.Register<CharacterInformation>("CharacterInformation")
        .Field("headTransform", &CharacterInformation::headTransform)
        .Field("mainRig", &CharacterInformation::mainRig)
        .Field("holderRig", &CharacterInformation::holderRig)
        .Field("characterRenderer", &CharacterInformation::characterRenderer)
        .Field("characterHealth", &CharacterInformation::characterHealth)
        .Field("characterMovement", &CharacterInformation::characterMovement)
        .Field("tweener", &CharacterInformation::tweener)
        .Field("isDemo", &CharacterInformation::isDemo)
        .Field("gethit", &CharacterInformation::gethit)
        .Field("jump", &CharacterInformation::jump)
        .Field("pickup", &CharacterInformation::pickup)
        .Field("swing", &CharacterInformation::swing)
        .Field("die", &CharacterInformation::die)
        .Field("playerLayer", &CharacterInformation::playerLayer)
        .Field("OutfitSet", &CharacterInformation::OutfitSet);
    // Only the link to the hub is data. isGrounded and JustSwitched are rewritten by the physics
    // callbacks, so a value from a template would not last.
    r.Register<PartCheckCollision>("PartCheckCollision").Field("info", &PartCheckCollision::info);

    r.Register<CharacterHealth>("CharacterHealth")
        .Field("maxHealth", &CharacterHealth::maxHealth)
        .Field("info", &CharacterHealth::info)
        .Field("fighting", &CharacterHealth::fighting)
        .Field("CanTakeDamage", &CharacterHealth::CanTakeDamage)
        .Field("EndingGame", &CharacterHealth::EndingGame)
        .Field("headshotMultiplier", &CharacterHealth::headshotMultiplier)
        .Field("damageReduceMultiplier", &CharacterHealth::damageReduceMultiplier)
        .Field("hpGroup", &CharacterHealth::hpGroup)
        .Field("hpBar", &CharacterHealth::hpBar);
    // A Field call belongs to the Register call it is chained to, so a new entry goes before the
    // semicolon of its own type.
    r.Register<CharacterPart>("CharacterPart")
        .Field("isHead", &CharacterPart::isHead)
        .Field("maxHp", &CharacterPart::maxHp)
        .Field("multiplier", &CharacterPart::multiplier)
        .Field("physicsMultiplier", &CharacterPart::physicsMultiplier)
        .Field("weakness", &CharacterPart::weakness)
        .Field("isGun", &CharacterPart::isGun)
        .Field("gunHp", &CharacterPart::gunHp)
        .Field("parts", &CharacterPart::parts);

    // sincePunch, which AIController reads to back off after a punch, is run-time state and has no
    // entry; punchForce, punchTime and punchCurve are settings and do.
    r.Register<CharacterFighting>("CharacterFighting")
        .Field("aimHelper", &CharacterFighting::aimHelper)
        .Field("rotationHoldForce", &CharacterFighting::rotationHoldForce)
        .Field("positionHoldForce", &CharacterFighting::positionHoldForce)
        .Field("leftHand", &CharacterFighting::leftHand)
        .Field("rightHand", &CharacterFighting::rightHand)
        .Field("leftKnee", &CharacterFighting::leftKnee)
        .Field("rightKnee", &CharacterFighting::rightKnee)
        .Field("rightElbow", &CharacterFighting::rightElbow)
        .Field("rightArm", &CharacterFighting::rightArm)
        .Field("torso", &CharacterFighting::torso)
        .Field("holdPosition", &CharacterFighting::holdPosition)
        .Field("info", &CharacterFighting::info)
        .Field("punchForce", &CharacterFighting::punchForce)
        .Field("punchTime", &CharacterFighting::punchTime)
        .Field("punchCurve", &CharacterFighting::punchCurve);
    // aimHelper appears here and under CharacterFighting: a field string has to be unique only
    // within its own type.
    r.Register<CharacterPunch>("CharacterPunch")
        .Field("aimHelper", &CharacterPunch::aimHelper)
        .Field("forceMultiplier", &CharacterPunch::forceMultiplier);
    r.Register<AimHelper>("AimHelper")
        .Field("aimTarget", &AimHelper::aimTarget)
        .Field("aimPosition", &AimHelper::aimPosition)
        .Field("aimAccuracy", &AimHelper::aimAccuracy);
    r.Register<CharacterStayInDimension>("CharacterStayInDimension")
        .Field("stayType", &CharacterStayInDimension::type);  // "type" already names the component in data

    r.Register<CharacterRenderer>("CharacterRenderer")
        .Field("baseColor", &CharacterRenderer::baseColor)
        .Field("lines", &CharacterRenderer::lines)
        .Field("headRend", &CharacterRenderer::headRend)
        .Field("hitColor", &CharacterRenderer::hitColor)
        .Field("hitTime", &CharacterRenderer::hitTime)
        .Field("hitStrength", &CharacterRenderer::hitStrength)
        .Field("hitColorReduce", &CharacterRenderer::hitColorReduce);
    // The line member is left out because Start finds the LineRenderer on the same object. The
    // order of transforms is the order of the points, so three parts make a line of three points.
    r.Register<PartRenderer>("PartRenderer").Field("transforms", &PartRenderer::transforms);
    r.Register<CharacterParticles>("CharacterParticles")
        .Field("fallOutEffect", &CharacterParticles::fallOutEffect)
        .Field("footEffect", &CharacterParticles::footEffect)
        .Field("jumpEffect", &CharacterParticles::jumpEffect)
        .Field("punchEffect", &CharacterParticles::punchEffect)
        .Field("takeDamageEffect", &CharacterParticles::takeDamageEffect)
        .Field("healEffect", &CharacterParticles::healEffect)
        .Field("immoEffect", &CharacterParticles::immoEffect)
        .Field("freezeEffect", &CharacterParticles::freezeEffect);
    // offset starts at (0, 0.6, 0) from its initializer, so a template entry replaces a bar height
    // of 0.6 above the target.
    r.Register<HealthBarFollow>("HealthBarFollow")
        .Field("target", &HealthBarFollow::target)
        .Field("offset", &HealthBarFollow::offset);
}

}  // namespace rf
