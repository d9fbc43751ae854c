/*
 * Builds a test ground in a Runtime's scene, puts a stickman on it, steps it frame by frame and
 * measures its pose. BuildMap lays the floor and makes the driver that SetFixedStep needs.
 * SpawnStickman finds the body parts that the measuring methods read; while those are missing, the
 * methods give zero or false. Objects created here are listed in made, and the destructor removes
 * them through that list.
 */
#include "drills/DrillArena.h"

#include <cmath>

#include "character/CharacterBalance.h"
#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "character/CharacterMovement.h"
#include "character/CharacterRotation.h"
#include "character/CharacterStep.h"
#include "drills/DrillDriver.h"
#include "engine/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace rf {

namespace {
constexpr float kGroundLength = 400;  // along z, centred on 0
// The floor is laid in tiles of a map's ground length. One 400 m box gives contacts with the small limb
// capsules that drift with the direction of travel (the box's far corners enter every contact search), so
// a walk towards one side stumbled where the other did not; no map has a box anywhere near that long.
// An odd number of tiles puts the middle of one under the start, not a seam, whose edge a foot taking off
// there can touch as a wall.
constexpr float kGroundTile = 20;
constexpr float kWallHeight = 12, kWallThickness = 1;

bool NearVertical(Vec3 lower, Vec3 upper, float maxDegrees) {
    const Vec3 d = upper - lower;
    // A segment that points down or lies flat fails whatever the limit, and one of zero length
    // never reaches Angle.
    return d.y > 0 && Angle(d, Vec3::Up()) <= maxDegrees;
}

Transform* FirstChild(Rigidbody* rb) {
    if (!rb) return nullptr;
    Transform& t = rb->transform();
    // The body's own transform stands in when it has no child, so the result is null only without
    // a body.
    return t.childCount() > 0 ? t.GetChild(0) : &t;
}
}  // namespace

DrillArena::DrillArena(Runtime& rt) : runtime(rt) {
    // Only a world made here goes into ownWorld, so the destructor leaves alone one that the
    // runtime already had.
    if (!rt.Physics()) {
        ownWorld = new PhysicsWorld();
        rt.SetPhysics(ownWorld);
    }
}

DrillArena::~DrillArena() {
    // Everything made here goes before a world made here, since bodies leave their world on destruction.
    for (const Ref<GameObject>& o : made)
        if (o) runtime.scene().Destroy(o.Get());
    // Carries out the destruction now, while the world is still there for the bodies to leave.
    runtime.scene().FlushDestroyed();
    if (ownWorld) {
        // Detached first, so the runtime is not left holding a deleted world.
        runtime.SetPhysics(nullptr);
        delete ownWorld;
    }
}

void DrillArena::BuildMap(bool withWall, float wallFaceZ) {
    Scene& scene = runtime.scene();
    // 400 / 20 = 20, and | 1 makes it 21. Then tiles / 2 is 10, and the tile centres run from -200
    // to 200 with one at 0.
    const int tiles = static_cast<int>(kGroundLength / kGroundTile) | 1;
    for (int i = 0; i < tiles; ++i) {
        GameObject* ground = scene.CreateObject("Ground");
        ground->tag = "Ground";
        const float z = static_cast<float>(i - tiles / 2) * kGroundTile;
        // The box is 1 high, so a centre half a unit down puts its top at kGroundTop.
        ground->transform.SetPosition({0, kGroundTop - 0.5f, z});
        ground->AddComponent<BoxCollider>()->size = {1, 1, kGroundTile};
        made.emplace_back(ground);
    }
    if (withWall) {
        GameObject* wall = scene.CreateObject("Wall");
        wall->tag = "Ground";
        // wallFaceZ is the side that looks towards +z: at -5 the wall is centred on -5.5 and
        // reaches from -6 to -5. Raising the centre by half the height stands it on the floor.
        wall->transform.SetPosition({0, kGroundTop + kWallHeight / 2, wallFaceZ - kWallThickness / 2});
        wall->AddComponent<BoxCollider>()->size = {1, kWallHeight, kWallThickness};
        made.emplace_back(wall);
    }
    GameObject* d = scene.CreateObject("DrillDriver");
    driver = d->AddComponent<DrillDriver>();
    made.emplace_back(d);
}

bool DrillArena::SpawnStickman(Vec3 feet, float tiltDegrees, float pushZ, std::string& error) {
    std::shared_ptr<Template> t = runtime.assets().Load<Template>("templates/stickman.json");
    if (!t) {
        error = "cannot load templates/stickman.json";
        return false;
    }
    // The tilt turns about x, so the stickman leans along z, the direction in which the floor is
    // long.
    GameObject* root = Instantiate(*t, feet, Quat::Euler(tiltDegrees, 0, 0));
    // Listed before the checks below, so a stickman that fails them is still removed with the
    // arena.
    made.emplace_back(root);
    hub = root->GetComponent<CharacterInformation>();
    movement = root->GetComponentInChildren<CharacterMovement>(true);
    step = root->GetComponentInChildren<CharacterStep>(true);
    const CharacterRotation* rotation = root->GetComponentInChildren<CharacterRotation>(true);
    const CharacterBalance* balance = root->GetComponentInChildren<CharacterBalance>(true);
    CharacterHealth* health = root->GetComponentInChildren<CharacterHealth>(true);
    if (!hub || !movement || !step || !rotation || !balance || !health || !hub->headTransform ||
        !rotation->hip) {
        error = "the stickman lacks a hub, health, a locomotion component, a head or a hip";
        return false;
    }
    head = hub->headTransform;
    hip = &rotation->hip->transform();
    footL = FirstChild(balance->leftKnee.Get());
    footR = FirstChild(balance->rightKnee.Get());
    if (!footL || !footR) {
        error = "the stickman's balance has no knees";
        return false;
    }
    // Elbows are optional: without both of them the spawn still succeeds and ArmSpread reads 0.
    if (step->leftElbow) armL = &step->leftElbow->transform();
    if (step->rightElbow) armR = &step->rightElbow->transform();
    if (const auto* sphere = head->gameObject().GetComponent<SphereCollider>()) headRadius = sphere->radius;
    health->Respawn(-1);
    // VelocityChange ignores mass, so each body gains the same speed and heavy and light limbs set
    // off together.
    for (Rigidbody* rb : Bodies()) rb->AddForce({0, 0, pushZ}, ForceMode::VelocityChange);
    return true;
}

void DrillArena::SetFixedStep(std::function<void()> fn) {
    // BuildMap has to run first, as it makes the driver; without one the function is not kept.
    if (DrillDriver* d = driver.Get()) d->onFixedStep = std::move(fn);
}

void DrillArena::Frame() {
    // Steps by a constant time and not by the clock, so the simulated time does not depend on how
    // fast the machine runs.
    runtime.Frame(kFrameTime);
    ++frames;
}

bool DrillArena::Upright() const {
    if (!head || !hip || !footL || !footR) return false;
    const Vec3 h = head->position(), p = hip->position();
    const Vec3 l = footL->position(), r = footR->position();
    if (!(h.y > p.y && p.y > l.y && p.y > r.y)) return false;
    // Trunk and legs are tested apart, so a stickman bent sharply at the hip fails even with its
    // head above its feet. The legs are measured from the midpoint between the feet, so a wide
    // stance can still pass.
    return NearVertical(p, h, kUprightAngle) && NearVertical((l + r) * 0.5f, p, kUprightAngle);
}

float DrillArena::HeadTop() const {
    if (!head) return 0;
    Vec3 c = head->position();
    // The sphere may sit off the head's origin, so its own centre is taken to world space. A
    // centre 1.6 above the floor with a radius of 0.2 gives 1.8.
    if (const auto* sphere = head->gameObject().GetComponent<SphereCollider>())
        c = head->TransformPoint(sphere->center);
    return c.y + headRadius - kGroundTop;
}

float DrillArena::FeetApart() const {
    // Measured along z alone; a foot lifted or set sideways adds nothing.
    return footL && footR ? std::fabs(footL->position().z - footR->position().z) : 0.0f;
}

float DrillArena::ArmSpread() const {
    // Arms pointing the same way also give 0, so the value does not tell closed arms from missing
    // ones.
    return armL && armR ? Angle(armL->up(), armR->up()) : 0.0f;
}

Vec3 DrillArena::MainPosition() const {
    return hub && hub->mainRig ? hub->mainRig->position() : Vec3{};
}

Vec3 DrillArena::MainVelocity() const {
    return hub && hub->mainRig ? hub->mainRig->velocity() : Vec3{};
}

std::vector<Rigidbody*> DrillArena::Bodies() const {
    // The pointers are good only while their bodies live, so callers should fetch a new list and
    // not keep an old one.
    std::vector<Rigidbody*> out;
    if (hub)
        for (const Ref<Rigidbody>& rb : hub->rigidbodies)
            if (rb) out.push_back(rb.Get());
    return out;
}

}  // namespace rf
