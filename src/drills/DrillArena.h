#pragma once
// A flat test map with one stickman on it, stepped at an exact frame time, and the measures the drills
// take of the stickman's pose.
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace rf {

class CharacterInformation;
class CharacterMovement;
class CharacterStep;
class DrillDriver;
class GameObject;
class PhysicsWorld;
class Rigidbody;
class Runtime;
class Transform;

class DrillArena {
  public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    /// Head-hip and hip-feet lines within this many degrees of vertical count as stacked upright.
    static constexpr float kUprightAngle = 25;
    /// The ground's top face is at this height.
    static constexpr float kGroundTop = 0;

    /// Uses the runtime's physics world, or makes one for the drill when there is none.
    explicit DrillArena(Runtime& runtime);
    ~DrillArena();
    DrillArena(const DrillArena&) = delete;
    DrillArena& operator=(const DrillArena&) = delete;

    /// The ground (a row of map-sized boxes), and a wall whose face towards the stickman is at z = wallFaceZ (< 0) when asked.
    void BuildMap(bool withWall, float wallFaceZ);
    /// Instantiates "templates/stickman.json" with its feet at `feet`, tilted in the play plane, every body
    /// pushed along z, and brings it alive. False with `error` set when the template or a part is missing.
    bool SpawnStickman(Vec3 feet, float tiltDegrees, float pushZ, std::string& error);

    /// Runs one frame; the fixed-step callback runs inside its physics steps.
    void Frame();
    /// Seconds of game time run so far.
    float Elapsed() const { return static_cast<float>(frames) * kFrameTime; }
    void SetFixedStep(std::function<void()> fn);

    bool Upright() const;
    /// Height of the top of the head above the ground.
    float HeadTop() const;
    /// Distance between the feet along the ground (z).
    float FeetApart() const;
    /// Degrees between the two upper arms.
    float ArmSpread() const;
    Vec3 MainPosition() const;
    Vec3 MainVelocity() const;
    /// Every body of the stickman.
    std::vector<Rigidbody*> Bodies() const;

    CharacterInformation* hub = nullptr;
    CharacterMovement* movement = nullptr;
    CharacterStep* step = nullptr;

  private:
    Runtime& runtime;
    PhysicsWorld* ownWorld = nullptr;
    std::vector<Ref<GameObject>> made;
    Ref<DrillDriver> driver;
    Ref<Transform> head, hip, footL, footR, armL, armR;
    float headRadius = 0;
    long frames = 0;
};

}  // namespace rf
