#include "screens/GameRegistration.h"
#include "drills/DrillRunner.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "character/CharacterInformation.h"
#include "character/CharacterMovement.h"
#include "character/CharacterStep.h"
#include "character/CharacterTypes.h"
#include "character/JumpRules.h"
#include "character/LocomotionTypes.h"
#include "control/ControlTypes.h"
#include "drills/DrillArena.h"
#include "drills/PunchDrill.h"
#include "drills/WeaponDrill.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/PresentationTypes.h"

namespace rf {

namespace {

using Json = nlohmann::json;

// Start perturbations drawn from the seed.
constexpr float kMaxTilt = 20;        // degrees in the play plane
constexpr float kMaxPush = 0.6f;      // world units per second along z
constexpr float kSpawnLift = 0.25f;   // feet start this far above the ground
constexpr float kUprightHold = 0.2f;  // upright this long counts as having stood up
constexpr float kSettleTime = 2.0f;   // idle before a drill's action starts

double Round(float v) {
    return std::nearbyint(static_cast<double>(v) * 1000.0) / 1000.0;
}

/// Time at which an upright stretch of at least kUprightHold began, watching frame by frame.
class UprightWatch {
  public:
    // Both times use -1 for "none", which works because elapsed time is never negative.
    void Reset() { start = -1, found = -1; }
    /// Feeds one frame; true once a stretch has been found.
    bool Feed(float t, bool upright) {
        // The result is latched: falling over later does not clear it.
        if (found >= 0) return true;
        if (!upright) {
            start = -1;
            return false;
        }
        if (start < 0) start = t;
        // Found gives the start of the stretch, not the moment it was confirmed: upright from 1.0
        // s and confirmed at about 1.2 s, it returns 1.0.
        if (t - start >= kUprightHold) found = start;
        return found >= 0;
    }
    float Found() const { return found; }

  private:
    float start = -1, found = -1;
};

bool Spawn(DrillArena& arena, bool withWall, float wallFaceZ, std::string& error) {
    arena.BuildMap(withWall, wallFaceZ);
    Random& random = Random::Global();
    // Tilt is drawn before push; swapping the two lines would change the start that every seed
    // gives.
    const float tilt = random.Range(-kMaxTilt, kMaxTilt);
    const float push = random.Range(-kMaxPush, kMaxPush);
    return arena.SpawnStickman({0, DrillArena::kGroundTop + kSpawnLift, 0}, tilt, push, error);
}

/// Idles until `until`, returning the mean head height over the upright frames of the last second.
float SettleAndMeasureHeight(DrillArena& arena, float until) {
    double sum = 0;
    int n = 0;
    // The small slack absorbs float rounding in Elapsed, which could otherwise land just under the
    // limit and cost an extra frame.
    while (arena.Elapsed() < until - 1e-4f) {
        arena.Frame();
        if (arena.Elapsed() > until - 1.0f && arena.Upright()) {
            sum += arena.HeadTop();
            ++n;
        }
    }
    // A stickman that was not upright at all in the last second yields its present head height
    // instead of a mean.
    return n > 0 ? static_cast<float>(sum / n) : arena.HeadTop();
}

// Watches an idle stickman for 20 seconds. Apart from the stand-up time, the measures cover only
// the frames from the one on which the watch confirms a stand.
void Stand(DrillArena& arena, Json& out) {
    constexpr float kIdle = 20;
    UprightWatch watch;
    Vec3 standPos{};
    float maxDrift = 0;
    long after = 0, uprightAfter = 0;
    double heightSum = 0, feetApartSum = 0, armSpreadSum = 0;
    long heightCount = 0;
    while (arena.Elapsed() < kIdle - 1e-4f) {
        arena.Frame();
        const float t = arena.Elapsed();
        const bool up = arena.Upright();
        // Standing up counts from the first stretch upright on the ground, not while still dropping in.
        if (!watch.Feed(t, up && arena.hub->isGrounded)) continue;
        // Drift is measured from the first counted frame, so movement while getting up is left
        // out.
        if (after == 0) standPos = arena.MainPosition();
        // Counts fallen frames too, so a fall after standing up lowers uprightFraction.
        ++after;
        if (up) {
            ++uprightAfter;
            heightSum += arena.HeadTop();
            ++heightCount;
        }
        if (up) {
            feetApartSum += arena.FeetApart();
            armSpreadSum += arena.ArmSpread();
        }
        Vec3 d = arena.MainPosition() - standPos;
        // Height is dropped, so sagging or bobbing on the spot is not taken for drift.
        d.y = 0;
        maxDrift = std::max(maxDrift, d.Magnitude());
    }
    const bool stood = watch.Found() >= 0;
    out["bodyHeight"] =
        Round(heightCount > 0 ? static_cast<float>(heightSum / heightCount) : arena.HeadTop());
    // Null, not a number, marks a stickman that never stood up.
    out["standUpSeconds"] = stood ? Json(Round(watch.Found())) : Json(nullptr);
    out["uprightFraction"] = Round(after > 0 ? static_cast<float>(uprightAfter) / after : 0.0f);
    out["maxDrift"] = Round(maxDrift);
    // How the standing figure reads from the side: the feet's distance along the ground and the angle
    // between the upper arms, averaged over the upright frames.
    const double n = static_cast<double>(std::max(1L, heightCount));
    out["feetApart"] = Round(static_cast<float>(feetApartSum / n));
    out["armSpreadDegrees"] = Round(static_cast<float>(armSpreadSum / n));
}

// Walks one 6-second leg towards -z and one back. Average speeds come from positions at whole
// seconds, which evens out the sway that single velocity samples would carry.
void Walk(DrillArena& arena, Json& out) {
    constexpr float kLeg = 6, kMeasure = 4;
    out["bodyHeight"] = Round(SettleAndMeasureHeight(arena, kSettleTime));
    float direction = -1;  // stick right: towards -z
    // The callback captures direction by reference, so a change made in the loop takes effect in
    // the next frame's physics steps.
    arena.SetFixedStep([&] {
        arena.step->PlayRunAnimation();
        arena.movement->Move(direction);
    });
    long frames = 0, upright = 0;
    std::map<int, float> zAt;  // z of the main body at whole seconds since the walk began
    std::vector<std::pair<float, float>> firstLeg;  // (seconds since the walk began, speed towards -z)
    const float begin = arena.Elapsed();
    while (arena.Elapsed() < begin + 2 * kLeg - 1e-4f) {
        direction = arena.Elapsed() - begin < kLeg - 1e-4f ? -1.0f : 1.0f;
        arena.Frame();
        ++frames;
        if (arena.Upright()) ++upright;
        const float s = arena.Elapsed() - begin;
        // The sign is flipped because this leg runs towards -z, which makes forward speed
        // positive.
        if (s < kLeg) firstLeg.push_back({s, -arena.MainVelocity().z});
        const float whole = std::nearbyint(s);
        // Whole seconds are matched within half a frame, since Elapsed in float rarely hits them
        // exactly.
        if (std::fabs(s - whole) < 0.5f * DrillArena::kFrameTime)
            zAt[static_cast<int>(whole)] = arena.MainPosition().z;
    }
    // Replacing the callback also drops the reference to the local direction before this function
    // returns.
    arena.SetFixedStep([&] { arena.step->StopRunAnimation(); });
    arena.Frame();
    const int legEnd = static_cast<int>(kLeg), measureFrom = static_cast<int>(kLeg - kMeasure);
    // Skips the first 2 seconds of the leg as acceleration: z of -3 at 2 s and -11 at 6 s gives 8
    // / 4 = 2 units per second.
    out["speedRight"] = Round((zAt[measureFrom] - zAt[legEnd]) / kMeasure);
    // Uses seconds 8 to 12, with the operands the other way round because this leg moves towards
    // +z.
    out["speedLeft"] = Round((zAt[legEnd + legEnd] - zAt[legEnd + measureFrom]) / kMeasure);
    out["uprightFraction"] = Round(frames > 0 ? static_cast<float>(upright) / frames : 0.0f);
    // From a standstill to half the speed the first leg settles at.
    const float top = (zAt[measureFrom] - zAt[legEnd]) / kMeasure;
    // Stays -1, and is reported so, when no sample of the first leg reaches half the speed.
    float half = -1;
    for (const auto& [at, speed] : firstLeg)
        if (speed >= 0.5f * top) {
            half = at;
            break;
        }
    out["secondsToHalfSpeed"] = Round(half);
    const float height = out["bodyHeight"].get<float>();
    out["bodyHeightsPerSecond"] = Round(height > 0 ? top / height : 0.0f);
}

/// Mean height of the main body over half a second of standing.
float StandingMainY(DrillArena& arena) {
    double ySum = 0;
    int yCount = 0;
    for (int i = 0; i < 30; ++i) {
        arena.Frame();
        ySum += arena.MainPosition().y;
        ++yCount;
    }
    return static_cast<float>(ySum / yCount);
}

/// Frames until the stickman has stood upright on the ground for `hold` seconds, or `limit` has passed.
void WaitForSteadyStand(DrillArena& arena, float hold, float limit) {
    float uprightSince = -1;
    const float from = arena.Elapsed();
    while (arena.Elapsed() - from < limit) {
        arena.Frame();
        if (!arena.Upright() || !arena.hub->isGrounded)
            uprightSince = -1;
        else if (uprightSince < 0)
            uprightSince = arena.Elapsed();
        if (uprightSince >= 0 && arena.Elapsed() - uprightSince >= hold) return;
    }
}

void JumpDrill(DrillArena& arena, Json& out) {
    constexpr float kTimeout = 10;
    out["bodyHeight"] = Round(SettleAndMeasureHeight(arena, kSettleTime));
    float standY = StandingMainY(arena);

    // One single jump from standing, watched to the landing. Presses happen in physics steps, as the
    // player's controller makes them.
    bool pressed = false;
    float pressAt = 0, apex = -1e9f, apexAt = 0;
    JumpKind single = JumpKind::None;
    arena.SetFixedStep([&] {
        if (!pressed) {
            single = JumpRules::PlayerJump(*arena.hub, *arena.movement);
            pressAt = arena.Elapsed();
            pressed = true;
        }
    });
    float landAt = -1;
    const float singleFrom = arena.Elapsed();
    while (arena.Elapsed() < singleFrom + kTimeout) {
        arena.Frame();
        if (!pressed) continue;
        const float y = arena.MainPosition().y;
        if (y > apex) apex = y, apexAt = arena.Elapsed();
        if (arena.hub->isGrounded) {
            landAt = arena.Elapsed();
            break;
        }
    }
    arena.SetFixedStep(nullptr);
    const bool jumped = single == JumpKind::Ground;
    out["jumpHeight"] = Round(jumped ? apex - standY : 0.0f);
    out["secondsToApex"] = jumped ? Json(Round(apexAt - pressAt)) : Json(nullptr);
    out["airSeconds"] = jumped && landAt >= 0 ? Json(Round(landAt - pressAt)) : Json(nullptr);

    // Then a ground jump, an air jump at its top and a third press at the second top, which must find
    // no jump left.
    WaitForSteadyStand(arena, 1.0f, 5.0f);
    standY = StandingMainY(arena);
    int stage = 0;  // 0 first press due, 1 rising, 2 second press done, 3 third press done
    float apex1 = -1e9f, apex2 = -1e9f;
    JumpKind first = JumpKind::None, second = JumpKind::None, third = JumpKind::Ground;
    arena.SetFixedStep([&] {
        CharacterInformation& hub = *arena.hub;
        const float y = arena.MainPosition().y, vy = arena.MainVelocity().y;
        const float since = arena.Elapsed() - pressAt;
        switch (stage) {
            case 0:
                first = JumpRules::PlayerJump(hub, *arena.movement);
                pressAt = arena.Elapsed();
                stage = 1;
                break;
            case 1:
                apex1 = std::max(apex1, y);
                if (since > 0.1f && vy <= 0) {
                    second = JumpRules::PlayerJump(hub, *arena.movement);
                    pressAt = arena.Elapsed();
                    stage = 2;
                }
                break;
            case 2:
                apex2 = std::max(apex2, y);
                if (since > 0.1f && vy <= 0) {
                    third = JumpRules::PlayerJump(hub, *arena.movement);
                    stage = 3;
                }
                break;
            default:
                break;
        }
    });
    UprightWatch watch;
    float touchdown = -1;
    const float begin = arena.Elapsed();
    while (arena.Elapsed() < begin + kTimeout) {
        arena.Frame();
        if (stage < 3) continue;
        if (touchdown < 0) {
            if (arena.hub->isGrounded) touchdown = arena.Elapsed();
            continue;
        }
        if (watch.Feed(arena.Elapsed(), arena.Upright())) break;
    }
    const bool doubled = first == JumpKind::Ground && second == JumpKind::Air;
    out["doubleJumpHeight"] = Round(doubled ? apex2 - standY : 0.0f);
    out["thirdJumpBlocked"] = stage == 3 && third == JumpKind::None;
    out["landUprightSeconds"] =
        watch.Found() >= 0 ? Json(Round(watch.Found() - touchdown)) : Json(nullptr);
}

// Runs at the wall, jumps off the ground short of it, then jumps again on touching it. The
// reported height is the gain from the wall press alone.
void WallJump(DrillArena& arena, Json& out, float wallFaceZ) {
    constexpr float kTimeout = 8;
    constexpr float kTakeOffGap = 1.6f;  // ground jump this far from the wall face
    constexpr float kWallWait = 1.0f;    // the wall must be touched this soon after the ground jump
    out["bodyHeight"] = Round(SettleAndMeasureHeight(arena, kSettleTime));
    bool wallSeen = false;
    int stage = 0;  // 0 running, 1 airborne towards the wall, 2 wall jump done, 3 gave up
    float pressAt = 0, pressY = 0, apex = -1e9f;
    JumpKind wallKind = JumpKind::None;
    arena.SetFixedStep([&] {
        CharacterInformation& hub = *arena.hub;
        // Noted in every stage, so contact is reported even when no wall jump follows.
        if (!IsZero(hub.wallNormal)) wallSeen = true;
        const float y = arena.MainPosition().y;
        const float since = arena.Elapsed() - pressAt;
        switch (stage) {
            case 0:
                arena.step->PlayRunAnimation();
                arena.movement->Move(-1);
                // With the face at -5 the take-off comes once z falls below -3.4.
                if (arena.MainPosition().z < wallFaceZ + kTakeOffGap) {
                    JumpRules::PlayerJump(hub, *arena.movement);
                    pressAt = arena.Elapsed();
                    stage = 1;
                }
                break;
            case 1:
                // Keeps steering at the wall in the air, as a player holding the stick would.
                arena.movement->Move(-1);
                // The wall contact must also be more recent than the ground contact, so the press
                // is not spent while the stickman still counts as standing.
                if (hub.sinceWall < hub.sinceGrounded && !IsZero(hub.wallNormal)) {
                    pressY = y;
                    wallKind = JumpRules::PlayerJump(hub, *arena.movement);
                    pressAt = arena.Elapsed();
                    stage = 2;
                } else if (since > kWallWait) {
                    // Giving up leaves wallKind at None, so the height is reported as 0.
                    stage = 3;
                }
                break;
            case 2:
                arena.step->StopRunAnimation();
                apex = std::max(apex, y);
                break;
            default:
                arena.step->StopRunAnimation();
                break;
        }
    });
    const float begin = arena.Elapsed();
    while (arena.Elapsed() < begin + kTimeout) {
        arena.Frame();
        if (stage == 3) break;
        // As in JumpDrill, the delay keeps the velocity from just after the press from ending the
        // drill before the rise.
        if (stage == 2 && arena.Elapsed() - pressAt > 0.15f && arena.MainVelocity().y <= 0) break;
    }
    out["wallContactSeen"] = wallSeen;
    out["wallJumpHeight"] = Round(wallKind == JumpKind::Wall ? apex - pressY : 0.0f);
}

// Topples the stickman with blasts until it has gone down 10 times or 30 blasts are spent, and
// averages how long it takes to stand again.
void Recover(DrillArena& arena, Json& out) {
    constexpr int kKnockdowns = 10;
    constexpr int kMaxBlasts = 30;  // a blast that leaves it standing is followed by another
    constexpr float kStandBefore = 1.0f;  // upright this long before the next blast
    constexpr float kWaitLimit = 8;       // longest wait for standing or recovering
    constexpr float kDownWindow = 0.5f;   // the blast must topple it within this time
    constexpr float kForce = 35, kRadius = 4, kUpwards = 0.4f;
    out["bodyHeight"] = Round(SettleAndMeasureHeight(arena, kSettleTime));
    Random& random = Random::Global();
    int knockdowns = 0, recovered = 0, blasts = 0;
    double recoverSum = 0;
    // The blast is counted in the loop header, so one that topples nothing and hits the continue
    // below still uses up an attempt.
    for (; knockdowns < kKnockdowns && blasts < kMaxBlasts; ++blasts) {
        // Wait for a steady stand (or give up waiting) before the next blast.
        float uprightSince = -1;
        const float waitFrom = arena.Elapsed();
        while (arena.Elapsed() - waitFrom < kWaitLimit) {
            arena.Frame();
            if (!arena.Upright())
                uprightSince = -1;
            else if (uprightSince < 0)
                uprightSince = arena.Elapsed();
            // Any frame out of upright restarts the one-second hold; after kWaitLimit the blast
            // goes off regardless.
            if (uprightSince >= 0 && arena.Elapsed() - uprightSince >= kStandBefore) break;
        }
        // From below and to one side, as a grenade at the feet.
        const float side = random.Value() < 0.5f ? -1.0f : 1.0f;
        // The centre lies 0.6 below the main body and 0.5 to 1 to either side: a draw of 0.3 picks
        // the -z side, and a range of 0.8 then puts it at z - 0.8.
        const Vec3 centre = arena.MainPosition() + Vec3{0, -0.6f, side * random.Range(0.5f, 1.0f)};
        for (Rigidbody* rb : arena.Bodies()) rb->AddExplosionForce(kForce, centre, kRadius, kUpwards);
        const float blastAt = arena.Elapsed();
        bool down = false;
        UprightWatch watch;
        // One limit, counted from the blast, covers both the fall and the recovery.
        while (arena.Elapsed() - blastAt < kWaitLimit) {
            arena.Frame();
            if (!down) {
                down = !arena.Upright();
                // Still upright after half a second, the stickman has withstood the blast and no
                // knockdown is recorded.
                if (!down && arena.Elapsed() - blastAt > kDownWindow) break;
                continue;
            }
            // Requires ground contact as well, so being upright in mid-air does not pass for
            // recovery.
            if (watch.Feed(arena.Elapsed(), arena.Upright() && arena.hub->isGrounded)) break;
        }
        if (!down) continue;
        ++knockdowns;
        if (watch.Found() >= 0) {
            ++recovered;
            // Includes the fall itself, since the time runs from the blast and not from the moment
            // it was down.
            recoverSum += watch.Found() - blastAt;
        }
    }
    out["blasts"] = blasts;
    out["knockdowns"] = knockdowns;
    out["recovered"] = recovered;
    out["meanRecoverSeconds"] =
        recovered > 0 ? Json(Round(static_cast<float>(recoverSum / recovered))) : Json(nullptr);
}

}  // namespace

// Run accepts only these names and sends any without a branch of its own to Recover, so a new name
// needs a branch there too.
const std::vector<std::string>& DrillRunner::Names() {
    static const std::vector<std::string> names{"stand",   "walk",  "jump",  "walljump",
                                                "recover", "punch", "shoot", "blast"};
    return names;
}

int DrillRunner::Run(const std::string& name, uint64_t seed, Runtime& runtime, std::ostream& out) {
    // The return value is 2 for an unknown name, 1 for a failed set-up or drill, and 0 when a
    // result was written.
    if (std::find(Names().begin(), Names().end(), name) == Names().end()) {
        log::Error("unknown drill '{}'", name);
        return 2;
    }
    RegisterGameTypes(runtime.assets());
    // Must come before Spawn, whose tilt and push are drawn from this generator.
    Random::Global().Seed(seed);

    // Shared by the map and the drill, so the take-off distance is measured from the wall that was
    // really built.
    constexpr float kWallFaceZ = -5;
    DrillArena arena(runtime);
    std::string error;
    if (!Spawn(arena, name == "walljump", kWallFaceZ, error)) {
        log::Error("drill '{}': {}", name, error);
        return 1;
    }
    Json result;
    result["drill"] = name;
    result["seed"] = seed;
    if (name == "stand")
        Stand(arena, result);
    else if (name == "walk")
        Walk(arena, result);
    else if (name == "jump")
        JumpDrill(arena, result);
    else if (name == "walljump")
        WallJump(arena, result, kWallFaceZ);
    else if (name == "punch" || name == "shoot" || name == "blast") {
        const bool ok = name == "punch"   ? PunchDrill::Run(arena, runtime, result, error)
                        : name == "shoot" ? WeaponDrill::Shoot(arena, runtime, result, error)
                                          : WeaponDrill::Blast(arena, runtime, result, error);
        if (!ok) {
            log::Error("drill '{}': {}", name, error);
            // A failed drill writes nothing to out, so a reader gets either a complete line or
            // none.
            return 1;
        }
    } else
        Recover(arena, result);
    out << result.dump() << std::endl;
    return 0;
}

int RunDrill(const std::string& name, uint64_t seed, Runtime& runtime, std::ostream& out) {
    return DrillRunner::Run(name, seed, runtime, out);
}

}  // namespace rf
