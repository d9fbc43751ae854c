#pragma once
// The stickman's hub, on the root of every stickman: the state the other character components, the
// controllers, weapons and the match read and write, and the services that act on the whole ragdoll
// (freeze, heal, timed immortality, colour, outfit, sounds).
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "weapons/Combatant.h"

namespace rf {

class AimHelper;
class AudioClip;
class AudioSource;
class CharacterHealth;
class CharacterMovement;
class CharacterRenderer;
class PartCheckCollision;
class Rigidbody;
class TweenPosition;
struct OutfitData;

class CharacterInformation : public Combatant {
  public:
    /// True between Respawn and Die of CharacterHealth.
    bool isAlive = false;
    /// Recomputed every frame by CheckIfGrounded.
    bool isGrounded = false;
    /// Seconds since last grounded; 0 while grounded. Jump code sets it to 1.
    float sinceGrounded = 0;
    /// Seconds since a body part last touched a wall. Jump code sets it to 1.
    float sinceWall = 1;
    /// Seconds since the last respawn; held at -10 while dead. Balance acts only while it is above 0.
    float isFallen = 0;
    /// Head to the nearest ground contact of the last CheckIfGrounded that saw ground.
    float shortestDistanceFromHeadToGround = 0;
    /// Seconds since the last jump; jump code sets it to 0.
    float sinceJumped = 0;
    /// True between Freeze and DeFreeze.
    bool freeze = false;
    /// Air jumps left.
    int jumpTick = 0;
    /// Contact point of the grounded checker nearest the head.
    Vec3 landPosition{};
    /// Normal of the last wall contact; zero when no wall jump is pending.
    Vec3 wallNormal{};
    /// Every PartCheckCollision under the root, gathered before the first frame.
    std::vector<Ref<PartCheckCollision>> groundCheckers;

    // Template references.
    Ref<Transform> headTransform;
    Ref<Rigidbody> mainRig;    ///< stands for the stickman's position
    Ref<Rigidbody> holderRig;  ///< takes weapon recoil
    /// Every body under the root, gathered when created.
    std::vector<Ref<Rigidbody>> rigidbodies;
    Ref<CharacterRenderer> characterRenderer;
    Ref<CharacterHealth> characterHealth;
    Ref<CharacterMovement> characterMovement;
    Ref<TweenPosition> tweener;  ///< slides the stickman between waves

    /// The running immortality routine, if any.
    RoutineId cImmo;
    /// Menu demo stickman: hits do not lower health.
    bool isDemo = false;

    // Match counters; start at zero for every instantiated stickman.
    int kills = 0;
    int headShots = 0;
    /// Damage dealt, before the headshot factor and damage reduction.
    float damage = 0;
    int waves = 0;

    /// Created when the object is created; plays the five clips.
    Ref<AudioSource> source;
    std::shared_ptr<AudioClip> gethit, jump, pickup, swing, die;
    /// Silences the stickman's sounds; the menu sets it on its demo stickmen while a panel covers them.
    bool muted = false;
    /// The stickman the player controls; set and cleared by the player's controller.
    bool isPlayer = false;

    // Raised only while isPlayer is set: the player's progress towards the daily missions.
    /// A speed sample of every frame, already scaled to mission units.
    Event<float> OnPlayerRun;
    /// A weapon picked up.
    Event<> OnPlayerPickUpWeapon;
    int playerLayer = 0;
    /// First AimHelper in the hierarchy, found when created.
    Ref<AimHelper> aimHelper;
    /// One decoration per outfit id.
    std::vector<Ref<GameObject>> OutfitSet;
    /// The outfit worn; owned by the catalog, which lives for the whole game.
    const OutfitData* activeOutfit = nullptr;

    // What a held weapon needs from its holder.
    Rigidbody* MainBody() const override;
    Rigidbody* HoldingBody() const override;
    float AimSide() const override;
    void DropHeldWeapon() override;

    /// Bodies become kinematic; their colliders are switched on or off per enableCollider.
    void Freeze(bool enableCollider);
    /// Bodies become dynamic again with their colliders on.
    void DeFreeze();
    /// Heal effect at the main body, full health, refreshed bar.
    void Heal();
    /// No damage for `duration` seconds of game time; a new call replaces a running one.
    void Immortal(float duration);
    /// Becomes the base colour of lines, head and particles.
    void SetColor(Color c);
    /// Wears `od` and shows only its decoration. A null outfit is refused with an error line.
    void SetOutFit(const OutfitData* od);
    void ShowHit();
    void PlayGetHit();
    void PlayJump();
    void PlayPickup();
    void PlaySwing();
    void PlayDie();
    /// Grounded when a ground checker touches ground and the last jump is more than 0.2 s ago.
    void CheckIfGrounded();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    Routine coroImmortal(float duration);
    void EndImmortality();
    void PlayClip(const std::shared_ptr<AudioClip>& clip);
    void SetFrozen(bool frozen, bool enableCollider);

    bool immortalRunning = false;
};

}  // namespace rf
