// Joints, the twist spring, ray casts and sphere overlaps, ragdolls from template data, the debug view and
// replaying a seeded run.
#include <algorithm>
#include <cmath>
#include <functional>

#include "PhysicsFixture.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorldImpl.h"

using namespace rf;
using namespace rf::test;

namespace {

class Joints : public PhysicsTest {};

// Both anchor points should meet at y = 3.5 + 1 = 4.5, the middle of the fixed box's bottom face.
// The test sets only the load's own anchor; the check on WorldConnectedAnchor further down shows
// that the point on the other body was worked out to match.
TEST_F(Joints, BallJointHoldsTwoBodiesTogetherUnderLoad) {
    Rigidbody* anchor = Box({0, 5, 0}, {1, 1, 1}, 1, "Anchor");
    anchor->SetIsKinematic(true);
    Rigidbody* load = Box({0, 3.5f, 0}, {1, 1, 1}, 10, "Load");
    auto* joint = load->gameObject().AddComponent<ConfigurableJoint>();
    joint->connectedBody = anchor;
    joint->anchor = {0, 1, 0};
    joint->SetMotions(JointMotion::Locked, JointMotion::Free);
    joint->enableProjection = true;
    // The gap is checked after every step rather than once at the end, so a joint that stretches
    // under load and then recovers still fails.
    for (int i = 0; i < 150; ++i) {
        load->AddForce({0, -500, 0});
        // The sideways push acts on the load's bottom face, 1.5 below the joint point, so it
        // swings the load about the joint as well as pulling on it.
        load->AddForceAtPosition({0, 0, 50}, load->position() + Vec3{0, -0.5f, 0});
        Steps(1);
        ASSERT_LT(Distance(joint->WorldAnchor(), joint->WorldConnectedAnchor()), 0.1f) << "step " << i;
    }
    EXPECT_EQ(world.JointCount(), 1);
    EXPECT_NEAR(Distance(joint->WorldConnectedAnchor(), {0, 4.5f, 0}), 0, 0.02f);
    EXPECT_GT(load->transform().position().z, 0.1f) << "the sideways push swings it about the joint";
    // Removing the joint lets the load fall.
    Destroy(static_cast<Component*>(joint));
    // Only the joint component was destroyed, so the load and its body are still there to be read
    // after these steps.
    Steps(40);
    EXPECT_EQ(world.JointCount(), 0);
    EXPECT_LT(load->position().y, 1.0f);
}

TEST_F(Joints, CharacterJointChainHangsTogether) {
    Rigidbody* top = Box({0, 10, 0}, {0.2f, 0.2f, 0.2f}, 1, "Top");
    top->SetIsKinematic(true);
    Rigidbody* above = top;
    std::vector<CharacterJoint*> chain;
    for (int i = 0; i < 4; ++i) {
        GameObject* o = scene().CreateObject("Link" + std::to_string(i));
        o->transform.SetPosition({0, 9.5f - i * 0.6f, 0});
        auto* cap = o->AddComponent<CapsuleCollider>();
        cap->radius = 0.1f;
        cap->height = 0.5f;
        Rigidbody* rb = o->AddComponent<Rigidbody>();
        auto* j = o->AddComponent<CharacterJoint>();
        j->connectedBody = above;
        j->anchor = {0, 0.3f, 0};
        // Twist is about the capsule's own length and swing about x, so the sideways impulse along
        // z bends the chain at its swing limits rather than twisting it.
        j->axis = {0, 1, 0};
        j->swingAxis = {1, 0, 0};
        chain.push_back(j);
        above = rb;
    }
    // After the loop `above` is the lowest link, so the impulse has to travel up through all four
    // joints to the kinematic top.
    above->AddForce({0, 0, 5}, ForceMode::Impulse);
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        for (CharacterJoint* j : chain)
            ASSERT_LT(Distance(j->WorldAnchor(), j->WorldConnectedAnchor()), 0.05f) << "step " << i;
    }
}

// The limb is a capsule lying along x from 0.1 to 1.1, jointed at its inner end where it meets the
// base's face. The joint's axis is left at its default, so the test relies on that default running
// along x, the direction of the torque used below.
TEST_F(Joints, TwistSpringActsOnlyBeyondTheRangeAndChangesAtRunTime) {
    Rigidbody* base = Box({0, 5, 0}, {0.2f, 0.2f, 0.2f}, 1, "Base");
    base->SetIsKinematic(true);
    GameObject* limb = scene().CreateObject("Limb");
    limb->transform.SetPosition({0.6f, 5, 0});
    auto* cap = limb->AddComponent<CapsuleCollider>();
    cap->direction = 0;
    cap->radius = 0.1f;
    cap->height = 1;
    Rigidbody* rb = limb->AddComponent<Rigidbody>();
    Free(rb);
    auto* knee = limb->AddComponent<CharacterJoint>();
    knee->connectedBody = base;
    knee->anchor = {-0.5f, 0, 0};
    knee->lowTwistLimit = -10;
    knee->highTwistLimit = 10;

    // Twist against the limit with a steady torque and see where it settles. The limb's inertia about
    // its axis is about 0.005 kg·m², so 0.03 N·m turns it at 6 rad/s².
    auto settle = [&](float spring, float damper, float torque, int steps) {
        // Each call carries on from the angle and spin the call before it left behind, so the
        // order of the runs below matters. The spring is changed on the live joint, which is the
        // run-time change the test is about.
        knee->SetTwistLimitSpring(spring, damper);
        for (int i = 0; i < steps; ++i) {
            rb->AddTorque({torque, 0, 0});
            Steps(1);
        }
        // The sign is dropped, so the bounds below hold whichever way the joint counts a positive
        // twist.
        return std::fabs(knee->TwistAngle());
    };
    // This torque is 150 times smaller than the one used afterwards, about 0.04 rad/s² by the
    // inertia above, so the limb drifts slowly and is still within its 10 degrees after 50 steps.
    float inside = settle(4, 2, 0.0002f, 50);
    EXPECT_LT(inside, 10.0f) << "no spring force inside the range";
    // The same torque is held against three limits. The soft spring must give at least 8 degrees
    // past the edge, the stiff one at least half a degree but 5 less than the soft one, and the
    // hard limit at most half a degree.
    float soft = settle(4, 2, 0.03f, 300);
    float stiff = settle(40, 5, 0.03f, 300);
    float hard = settle(0, 0, 0.03f, 300);
    EXPECT_GT(soft, 18.0f);
    EXPECT_GT(stiff, 10.5f);
    EXPECT_LT(stiff, soft - 5);
    EXPECT_LT(hard, 10.5f) << "spring 0 is a hard limit";
    // Released beyond the range, the spring pulls it back to the edge and no further.
    settle(4, 2, 0.03f, 300);
    // With no torque left, only the spring can move the limb. The upper bound shows that it came
    // back to the edge at 10; the lower bound would fail if the spring kept pulling towards zero
    // inside the range.
    float released = settle(4, 2, 0, 300);
    EXPECT_LT(released, 10.5f);
    EXPECT_GT(released, 8.0f);
}

class Queries : public PhysicsTest {};

TEST_F(Queries, RaycastFindsTheClosestHitInTheMask) {
    Ground();
    Rigidbody* box = Box({0, 1, 0});
    box->SetIsKinematic(true);
    RaycastHit hit;
    // The direction is deliberately not of unit length. The box's top is at 1.5, so the distance
    // must be 3.5 in world units; counted in multiples of the direction it would be 1.75.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -2, 0}, hit, 10));
    ExpectNear(hit.point, {0, 1.5f, 0}, 1e-3f, "point");
    ExpectNear(hit.normal, {0, 1, 0}, 1e-3f, "normal");
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, box);
    EXPECT_EQ(hit.collider, box->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.transform(), &box->transform());

    // No step runs between the layer change and the cast, so queries must see a new layer at once.
    // The same `hit` is reused throughout, so the null body expected next also shows that a later
    // cast overwrites the earlier result.
    box->gameObject().SetLayer(8);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10, ~(1u << 8)));
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.collider->gameObject().name, "Ground");

    box->gameObject().SetLayer(2);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, nullptr) << "layer 2 is left out by default";
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10, Physics::kAllLayers));
    EXPECT_EQ(hit.rigidbody, box);

    // The ray starts at the box's centre, with every layer in the mask, so only the rule about
    // starting inside can keep the box out. The ground's top at 0 is then 1 away.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, hit, 10, Physics::kAllLayers));
    EXPECT_EQ(hit.rigidbody, nullptr) << "a ray starting inside the box does not hit it";
    EXPECT_NEAR(hit.distance, 1, 1e-3f);

    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 3.4f, Physics::kAllLayers)) << "too short";
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 0, 0}, hit)) << "no direction";
}

// An independent answer for ray casts: each collider's exact signed distance, taken from its component's
// size and its object's pose rather than from Bullet, and sphere tracing along the ray, in double precision.
struct D3 {
    double x = 0, y = 0, z = 0;
    D3 operator+(D3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    D3 operator-(D3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    D3 operator*(double s) const { return {x * s, y * s, z * s}; }
    double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
    // Anything other than 0 or 1 selects z, with no range check, so indices must stay within 0 to
    // 2.
    double& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
};
double Dot(D3 a, D3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Length(D3 a) {
    return std::sqrt(Dot(a, a));
}
D3 ToD3(Vec3 v) {
    return {v.x, v.y, v.z};
}

// A snapshot of one collider in world space. It doesn't follow the object, so it must be taken
// again after anything moves. Sizes come straight from the component with no scale applied, so the
// objects compared must be unscaled.
struct Solid {
    Collider* collider = nullptr;
    enum Kind { kSphere, kCapsule, kBox } kind = kSphere;
    D3 centre, axes[3];
    D3 half;                       // box
    double radius = 0, reach = 0;  // sphere and capsule; capsule: end centres at ±reach along axes[up]
    int up = 1;

    // Negative inside, zero on the surface, positive outside. The point is first turned into the
    // solid's own frame by projecting it on the three axes, which works because they are
    // perpendicular unit vectors.
    double Distance(D3 p) const {
        const D3 d = p - centre;
        D3 l{Dot(d, axes[0]), Dot(d, axes[1]), Dot(d, axes[2])};
        switch (kind) {
            case kSphere:
                return Length(l) - radius;
            case kCapsule:
                // Taking off the clamped part leaves the offset from the nearest point of the
                // capsule's inner segment. With reach 0.5 and radius 0.25, a point 1.0 along the
                // axis becomes 0.5, so its distance is 0.25; beside the segment the component
                // becomes 0 and only the sideways distance counts.
                l[up] -= std::clamp(l[up], -reach, reach);
                return Length(l) - radius;
            case kBox: {
                D3 q{std::fabs(l.x) - half.x, std::fabs(l.y) - half.y, std::fabs(l.z) - half.z};
                // Outside, the positive parts of q give the distance to the nearest face, edge or
                // corner: q = (0.3, 0.4, -0.5) gives 0.5. Inside, all of q is negative and the
                // largest, the nearest face, is the answer: (-0.1, -0.5, -0.5) gives -0.1. One of
                // the two terms is zero in either case.
                const double inside = std::min(std::max({q.x, q.y, q.z}), 0.0);
                return Length({std::max(q.x, 0.0), std::max(q.y, 0.0), std::max(q.z, 0.0)}) + inside;
            }
        }
        return 0;
    }
    /// The outward direction of the surface nearest to p, by central differences.
    D3 Gradient(D3 p) const {
        // Differences over 2e-6 need double precision: floats near 6 are already about 5e-7 apart,
        // which would drown the result.
        constexpr double h = 1e-6;
        D3 g;
        for (int i = 0; i < 3; ++i) {
            D3 a = p, b = p;
            a[i] += h;
            b[i] -= h;
            g[i] = (Distance(a) - Distance(b)) / (2 * h);
        }
        // The length would be zero at a point such as a sphere's centre, so callers should ask
        // close to the surface, where the distance changes steadily outwards.
        return g * (1 / Length(g));
    }
};

// Builds the reference from the component and the object's pose. Whatever is neither a sphere nor
// a capsule is cast to a box unchecked, so a new collider type needs its own branch here.
Solid SolidOf(Collider* c) {
    Solid s;
    s.collider = c;
    const Transform& t = c->transform();
    s.centre = ToD3(t.TransformPoint(c->center));
    const Quat q = t.rotation();
    s.axes[0] = ToD3(q * Vec3{1, 0, 0});
    s.axes[1] = ToD3(q * Vec3{0, 1, 0});
    s.axes[2] = ToD3(q * Vec3{0, 0, 1});
    if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
        s.radius = sphere->radius;
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(c)) {
        s.kind = Solid::kCapsule;
        s.radius = capsule->radius;
        // Height includes both round ends: height 1.2 and radius 0.3 give end centres 0.3 from the
        // middle. A capsule no taller than its diameter gets reach 0 and acts as a sphere.
        s.reach = std::max(capsule->height / 2.0 - capsule->radius, 0.0);
        s.up = capsule->direction;
    } else {
        s.kind = Solid::kBox;
        s.half = ToD3(static_cast<BoxCollider*>(c)->size * 0.5f);
    }
    return s;
}

// A null solid means a miss. Trace returns the distance along the ray, but also uses this type
// while searching, where the distance is the gap from a point to the solid. The pointer refers to
// the caller's Solid, which must outlive the result.
struct TracedHit {
    const Solid* solid = nullptr;
    double distance = 0;
};

/// The first surface the ray meets, leaving out the solids it starts inside.
TracedHit Trace(const std::vector<const Solid*>& solids, D3 from, D3 dir, double length) {
    // Dropping a solid once, at the start, is enough because all three kinds are convex: a
    // straight ray that leaves one can't enter it again. A start exactly on the surface counts as
    // outside and is hit at distance 0.
    std::vector<const Solid*> outside;
    for (const Solid* s : solids)
        if (s->Distance(from) >= 0) outside.push_back(s);
    double t = 0;
    // The gap to the nearest solid is also the radius of an empty ball around p, so moving that
    // far along a unit direction can't jump over a surface. From 3 away, a head-on ray arrives in
    // one move; a grazing one takes many ever shorter moves, hence the generous cap on steps.
    for (int step = 0; step < 100000 && t < length; ++step) {
        const D3 p = from + dir * t;
        TracedHit nearest{nullptr, 1e30};
        for (const Solid* s : outside)
            if (double d = s->Distance(p); d < nearest.distance) nearest = {s, d};
        if (!nearest.solid) break;
        // The moves close in on a slanted surface without landing on it exactly, so a gap below
        // 1e-9 counts as contact. That is far finer than the 1e-4 the casts are compared at.
        if (nearest.distance < 1e-9) return {nearest.solid, t};
        t += nearest.distance;
    }
    return {};
}

// Asks for the base class, so it fits any shape. Use it on objects with a single collider, where
// there is no doubt which one is meant.
Collider* ColliderOn(GameObject* o) {
    return o->GetComponent<Collider>();
}

// Over many rays through turned spheres, capsules, boxes, bodies of three shapes and scenery, with masks and
// an ignored body, the cast must find the surface the reference finds, on the same collider.
TEST_F(Queries, RaycastMeetsTheFirstSurfaceOfEveryKindOfShape) {
    Ground();
    // A fixed seed repeats the same scene and rays, so a ray number in a failure message can be
    // looked up again.
    Random random(3);
    std::vector<Rigidbody*> bodies;
    // Centres stay within 0.3 of the plane x = 0 while y and z spread widely. The rays run in or
    // near that plane, so they meet shapes often.
    auto place = [&](GameObject* o) {
        o->transform.SetPosition(
            {random.Range(-0.3f, 0.3f), random.Range(0.5f, 6.0f), random.Range(-6.0f, 6.0f)});
        o->transform.SetRotation(
            Quat::Euler(random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f)));
    };
    // Thirty objects over six cases give five of each kind. Overlaps are allowed; they exercise
    // rays that meet or start in several shapes.
    for (int i = 0; i < 30; ++i) {
        GameObject* o = scene().CreateObject("Shape");
        place(o);
        switch (i % 6) {
            case 0:
                o->AddComponent<SphereCollider>()->radius = random.Range(0.1f, 0.6f);
                break;
            case 1:
            case 2: {
                auto* c = o->AddComponent<CapsuleCollider>();
                c->radius = random.Range(0.05f, 0.3f);
                c->height = random.Range(0.7f, 2.0f);
                // Here i % 3 is 1 or 2, so these capsules lie along y or z; the arm of the
                // three-shape body covers x. The smallest height, 0.7, exceeds twice the largest
                // radius, 0.6, so a straight middle part remains.
                c->direction = i % 3;
                break;
            }
            case 3:
                o->AddComponent<BoxCollider>()->size = {random.Range(0.1f, 1.0f), random.Range(0.1f, 1.0f),
                                                        0.5f};
                break;
            case 4: {  // three shapes on one body, one on a turned child with an offset centre
                o->AddComponent<SphereCollider>()->radius = 0.3f;
                auto* low = o->AddComponent<BoxCollider>();
                low->size = {0.4f, 0.3f, 0.5f};
                low->center = {0, -0.5f, 0};
                // The child gets no Rigidbody of its own, so its capsule belongs to the body on
                // the parent.
                GameObject* k = scene().CreateObject("Part", &o->transform);
                k->transform.SetLocalPosition({0, 0.6f, 0});
                k->transform.SetLocalRotation(Quat::Euler(0, 0, 35));
                auto* arm = k->AddComponent<CapsuleCollider>();
                arm->radius = 0.15f;
                arm->direction = 0;
                arm->center = {0.2f, 0, 0};
                break;
            }
            default:  // scenery
                o->AddComponent<BoxCollider>()->size = {0.3f, 2, 0.2f};
                break;
        }
        // Everything but scenery gets a body, kinematic so that neither gravity nor the overlaps
        // move it from where it was placed.
        if (i % 6 != 5) {
            bodies.push_back(o->AddComponent<Rigidbody>());
            bodies.back()->SetIsKinematic(true);
        }
        // This picks eight objects, 0 to 28, among them three of the three-shape bodies (4, 16 and
        // 28). The call is made on the root alone, which is why the filter below asks the body for
        // the layer and not the child holding the collider. Scenery has odd numbers and never gets
        // this layer.
        if (i % 4 == 0) o->SetLayer(8);
    }
    Steps(1);
    // The list is complete before the first ray, because the candidates point into it and growing
    // it later would leave them dangling. It holds the ground too.
    std::vector<Solid> solids;
    for (Collider* c : scene().FindObjectsOfType<Collider>()) solids.push_back(SolidOf(c));

    int hits = 0, startsInside = 0;
    for (int i = 0; i < 3000; ++i) {
        // Starts reach down to y = -0.5, below the ground's top, so the ground is also among the
        // shapes a ray can start in.
        const Vec3 from{random.Range(-0.2f, 0.2f), random.Range(-0.5f, 7.0f), random.Range(-7.0f, 7.0f)};
        const float a = random.Range(0.0f, 360.0f) * kDeg2Rad;
        // Tilt, length, mask and ignored body vary with periods 7, 5, 3 and 4. These share no
        // factors, so every combination comes round within 420 rays. Normalizing matters because
        // the reference takes its moves in units of this direction.
        const Vec3 dir = Vec3{i % 7 == 0 ? 0.3f : 0.0f, std::sin(a), std::cos(a)}.Normalized();
        const float length = i % 5 == 0 ? 20.0f : random.Range(0.05f, 3.0f);
        const uint32_t mask = i % 3 == 0 ? ~(1u << 8) : Physics::kAllLayers;
        const Rigidbody* ignore =
            i % 4 == 1 ? bodies[random.Range(0, static_cast<int>(bodies.size()) - 1)] : nullptr;
        std::vector<const Solid*> candidates;
        for (const Solid& s : solids) {
            // A body's shapes are filtered by the body's layer.
            const Rigidbody* body = s.collider->attachedRigidbody();
            const int layer = (body ? body->gameObject() : s.collider->gameObject()).layer();
            // With the mask ~(1 << 8), layer 8 shifts down to a 0 bit and is left out. The test
            // for a non-null `ignore` is needed because scenery has a null body, which would
            // otherwise equal a null `ignore` and drop out of every ordinary ray.
            if ((mask >> layer & 1u) && !(ignore && body == ignore)) candidates.push_back(&s);
        }
        // Counts pairs of ray and shape, so a ray starting inside two overlapping shapes adds two.
        for (const Solid* s : candidates) startsInside += s->Distance(ToD3(from)) < 0;

        RaycastHit got;
        const bool hit = Physics::Raycast(from, dir, got, length, mask, ignore);
        const TracedHit want = Trace(candidates, ToD3(from), ToD3(dir), length);
        ASSERT_EQ(hit, want.solid != nullptr) << "ray " << i << " traced distance " << want.distance;
        if (!hit) continue;
        ++hits;
        EXPECT_NEAR(got.distance, want.distance, 1e-4) << "ray " << i;
        const D3 point = ToD3(got.point);
        EXPECT_LT(Length(point - (ToD3(from) + ToD3(dir) * want.distance)), 1e-4) << "ray " << i;
        // Looked up among the candidates only, so a collider that the mask or the ignored body
        // should have excluded stays null and fails the assertion.
        const Solid* mine = nullptr;
        for (const Solid* s : candidates)
            if (s->collider == got.collider) mine = s;
        ASSERT_NE(mine, nullptr) << "ray " << i << " hit a collider it may not";
        // Two shapes meeting the ray at one point may answer either; the one named must be there.
        if (got.collider != want.solid->collider) {
            EXPECT_NEAR(mine->Distance(point), 0, 1e-4) << "ray " << i << " names another collider";
        }
        EXPECT_EQ(got.rigidbody, got.collider->attachedRigidbody()) << "ray " << i;
        const D3 normal = ToD3(got.normal);
        EXPECT_NEAR(Length(normal), 1, 1e-5) << "ray " << i;
        EXPECT_LT(Dot(normal, ToD3(dir)), 0) << "ray " << i << " normal must face the ray";
        // The reference normal is sampled 1e-4 outside the surface, well clear of the gradient's
        // own 1e-6 offsets. A dot product above 0.999 allows about 2.5 degrees between the two
        // directions.
        EXPECT_GT(Dot(normal, mine->Gradient(point + normal * 1e-4)), 0.999) << "ray " << i;
    }
    EXPECT_GT(hits, 300) << "the rays must meet things often enough to compare";
    EXPECT_GT(startsInside, 30) << "some rays must start inside shapes";
}

// Bullet's convex cast reported these rays, passing 5 cm outside a corner of a turned box, as hits.
TEST_F(Queries, RaycastPassesByJustOutsideATurnedBox) {
    struct Case {
        Vec3 size;
        float turn, heading;  // degrees about z: the box, and the ray's direction in the x-y plane
    } cases[] = {{{1, 0.5f, 0.5f}, 15, 90},
                 {{1, 0.5f, 0.5f}, 30, 105},
                 {{1, 1, 0.5f}, 60, 180},
                 {{1, 1, 0.5f}, 75, 15},
                 {{2, 0.5f, 0.5f}, 60, 135}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "turn " << k.turn << " heading " << k.heading);
        GameObject* o = scene().CreateObject("Turned");
        o->transform.SetPosition({0, 2, 0});
        o->transform.SetRotation(Quat::Euler(0, 0, k.turn));
        o->AddComponent<BoxCollider>()->size = k.size;
        Steps(1);
        const Solid box = SolidOf(ColliderOn(o));
        const float h = k.heading * kDeg2Rad;
        // `side` is `dir` turned a quarter turn to the left, so shifting the start along it moves
        // the ray sideways without changing its heading. Heading 90 gives dir (0, 1) and side (-1,
        // 0).
        const Vec3 dir{std::cos(h), std::sin(h), 0}, side{-std::sin(h), std::cos(h), 0};
        // How far the box reaches towards `side`: its farthest corner.
        float reach = 0;
        for (float sx : {-0.5f, 0.5f})
            for (float sy : {-0.5f, 0.5f})
                reach = std::max(
                    reach, Dot(o->transform.TransformDirection({sx * k.size.x, sy * k.size.y, 0}), side));
        for (float clearance : {0.05f, 0.01f}) {
            // For the first case the reach is 0.5 cos 15° + 0.25 sin 15°, about 0.548, so rays
            // offset by 0.598 and 0.558 must miss and those at 0.498 and 0.538 must hit. Each
            // starts 3 before the centre and runs 6, which takes it right past the box.
            const Vec3 from = Vec3{0, 2, 0} - dir * 3 + side * (reach + clearance);
            EXPECT_FALSE(Physics::Raycast(from, dir, 6, Physics::kAllLayers)) << clearance << " m outside";
            RaycastHit hit;
            const Vec3 in = Vec3{0, 2, 0} - dir * 3 + side * (reach - clearance);
            ASSERT_TRUE(Physics::Raycast(in, dir, hit, 6, Physics::kAllLayers)) << clearance << " m inside";
            EXPECT_NEAR(box.Distance(ToD3(hit.point)), 0, 1e-5);
        }
        // Destruction takes effect at the end of a frame. Without the frame that follows, the next
        // case would share its place with this box and a ray meant to miss could hit it.
        scene().Destroy(o);
        Frames(1);
    }
}

// A ray leaves the shape it starts in without hitting it, and still meets what lies beyond, even another
// shape of the same body.
TEST_F(Queries, RaycastStartingInsideAShapeMeetsOnlyWhatLiesBeyond) {
    Ground();
    // Ground takes the middle of the slab's top face, so this roof fills y from 5.5 to 6 and its
    // underside is what the last check meets.
    GameObject* roof = Ground({0, 6, 0}, {20, 0.5f, 20});
    struct Case {
        const char* name;
        std::function<void(GameObject*)> add;
    } cases[] = {
        {"sphere", [](GameObject* o) { o->AddComponent<SphereCollider>()->radius = 0.5f; }},
        {"capsule along x",
         [](GameObject* o) {
             auto* c = o->AddComponent<CapsuleCollider>();
             c->direction = 0;
             c->radius = 0.3f;
         }},
        {"capsule along y", [](GameObject* o) { o->AddComponent<CapsuleCollider>()->radius = 0.3f; }},
        {"turned box",
         [](GameObject* o) {
             o->transform.SetRotation(Quat::Euler(20, 30, 40));
             o->AddComponent<BoxCollider>()->size = {1, 0.8f, 0.6f};
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject* o = scene().CreateObject("Shape");
        o->transform.SetPosition({0, 2, 0});
        k.add(o);
        Rigidbody* body = o->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        // A second shape on the same body, above.
        GameObject* top = scene().CreateObject("Top", &o->transform);
        // Set in world space after the shape was added, so the sphere ends up straight above at y
        // = 4 even when the parent box is turned.
        top->transform.SetPosition({0, 4, 0});
        top->AddComponent<SphereCollider>()->radius = 0.4f;
        Steps(1);
        RaycastHit hit;
        // The centre and a point near the surface, going out either way.
        for (Vec3 from : {Vec3{0, 2, 0}, Vec3{0, 1.8f, 0.1f}}) {
            ASSERT_TRUE(Physics::Raycast(from, {0, -1, 0}, hit, 10, Physics::kAllLayers));
            EXPECT_EQ(hit.rigidbody, nullptr);
            EXPECT_NEAR(hit.distance, from.y, 1e-4);
            ASSERT_TRUE(Physics::Raycast(from, {0, 1, 0}, hit, 10, Physics::kAllLayers));
            EXPECT_EQ(hit.collider, ColliderOn(top)) << "the body's other shape";
            EXPECT_EQ(hit.rigidbody, body);
            // The sphere's underside above an offset z is at 4 - sqrt(0.4² - z²). From the centre
            // that gives 4 - 0.4 - 2 = 1.6; from (0, 1.8, 0.1) it gives about 4 - 0.387 - 1.8 =
            // 1.813.
            EXPECT_NEAR(hit.distance, 4 - std::sqrt(0.16f - from.z * from.z) - from.y, 1e-4);
        }
        // From inside the top shape, up to the roof.
        ASSERT_TRUE(Physics::Raycast({0, 4, 0}, {0, 1, 0}, hit, 10, Physics::kAllLayers));
        EXPECT_EQ(hit.collider, ColliderOn(roof));
        EXPECT_NEAR(hit.distance, 1.5f, 1e-4);
        scene().Destroy(o);
        Frames(1);
    }
}

TEST_F(Queries, RaycastPassesOverEveryColliderOfTheIgnoredBody) {
    Ground();
    // Two colliders on one body, stacked on the ray's way down, and a box below them.
    GameObject* pair = scene().CreateObject("Pair");
    pair->transform.SetPosition({0, 4, 0});
    Rigidbody* near = pair->AddComponent<Rigidbody>();
    near->SetIsKinematic(true);
    // Going down from y = 6, the ray would meet this sphere at 4.5, the pair's box at 3.5 and the
    // lower body at 1.5. Skipping just the first collider would therefore stop at 2.5 instead of
    // the expected 4.5.
    pair->AddComponent<SphereCollider>()->radius = 0.5f;
    auto* low = pair->AddComponent<BoxCollider>();
    low->size = {1, 1, 1};
    low->center = {0, -1, 0};
    Rigidbody* below = Box({0, 1, 0});
    below->SetIsKinematic(true);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 6, 0}, {0, -1, 0}, hit, 10, Physics::kAllLayers, nullptr));
    EXPECT_EQ(hit.rigidbody, near);
    ASSERT_TRUE(Physics::Raycast({0, 6, 0}, {0, -1, 0}, hit, 10, Physics::kAllLayers, below));
    EXPECT_EQ(hit.rigidbody, near) << "ignoring another body changes nothing";
    ASSERT_TRUE(Physics::Raycast({0, 6, 0}, {0, -1, 0}, hit, 10, Physics::kAllLayers, near));
    EXPECT_EQ(hit.rigidbody, below) << "both of its colliders are passed over";
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    near->SetDetectCollisions(false);  // out of the world: nothing to pass over, and nothing breaks
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 6, 0}, {0, -1, 0}, hit, 10, Physics::kAllLayers, near));
    EXPECT_EQ(hit.rigidbody, below);
}

// The balls at x = 0 and 1 are within reach and the one at 5 is not. The query runs without a step
// in between, so colliders must be found as soon as they exist.
TEST_F(Queries, OverlapSphereReturnsEveryColliderOnce) {
    std::vector<Collider*> want;
    for (float x : {0.0f, 1.0f, 5.0f}) {
        Rigidbody* b = Ball({x, 10, 0});
        if (x < 2) want.push_back(b->GetComponent<Collider>());
    }
    GameObject* pair = scene().CreateObject("Pair");
    pair->transform.SetPosition({0, 10, -1});
    pair->AddComponent<Rigidbody>();
    auto* c1 = pair->AddComponent<SphereCollider>();
    auto* c2 = pair->AddComponent<BoxCollider>();
    c1->radius = 0.3f;
    c2->size = {0.5f, 0.5f, 0.5f};
    want.push_back(c1);
    want.push_back(c2);
    GameObject* wall = Ground({0, 10.2f, 0}, {0.1f, 0.1f, 0.1f});

    // Comparing whole vectors checks the order and catches repeats: the colliders must come back
    // in the order they were created, which is why the wall goes in last.
    std::vector<Collider*> got = Physics::OverlapSphere({0, 10, 0}, 1.2f);
    want.push_back(wall->GetComponent<Collider>());
    EXPECT_EQ(got, want);

    pair->SetLayer(4);
    got = Physics::OverlapSphere({0, 10, 0}, 1.2f, ~(1u << 4));
    // Both shapes of the pair hang on the object whose layer changed, so exactly two results go.
    EXPECT_EQ(got.size(), want.size() - 2);
    EXPECT_TRUE(Physics::OverlapSphere({20, 10, 0}, 1).empty());
}

// Four bodies and three joints, with the head a bare collider. Each joint's anchor meets an end of
// the hip capsule: the torso's at 0.55 - 0.3 = 0.25 and the legs' at -0.55 + 0.3 = -0.25. Joints
// name their connected body, and the constraints number has to match kFreezeRotation, so changing
// either side breaks the test.
const char* kRagdoll = R"({
  "name": "Ragdoll",
  "children": [
    {"name": "Hip", "position": [0, 0, 0],
     "components": [{"type": "Rigidbody", "mass": 3, "angularDrag": 0.5, "maxAngularVelocity": 20},
                    {"type": "CapsuleCollider", "radius": 0.15, "height": 0.5}],
     "children": [
       {"name": "Torso", "position": [0, 0.55, 0],
        "components": [{"type": "Rigidbody", "mass": 2},
                       {"type": "CapsuleCollider", "radius": 0.15, "height": 0.6, "center": [0, 0.05, 0]},
                       {"type": "CharacterJoint", "connectedBody": "Hip", "anchor": [0, -0.3, 0],
                        "axis": [0, 1, 0], "swingAxis": [1, 0, 0], "lowTwistLimit": -20, "highTwistLimit": 20,
                        "swing1Limit": 30, "swing2Limit": 30}],
        "children": [{"name": "Head", "position": [0, 0.55, 0],
                      "components": [{"type": "SphereCollider", "radius": 0.2}]}]},
       {"name": "LeftLeg", "position": [0, -0.55, 0.2],
        "components": [{"type": "Rigidbody", "mass": 1},
                       {"type": "CapsuleCollider", "radius": 0.1, "height": 0.6},
                       {"type": "CharacterJoint", "connectedBody": "Hip", "anchor": [0, 0.3, 0],
                        "twistLimitSpring": {"spring": 4, "damper": 0}},
                       {"type": "ConstantForce", "force": [0, 2, 0]}]},
       {"name": "RightLeg", "position": [0, -0.55, -0.2],
        "components": [{"type": "Rigidbody", "mass": 1, "constraints": 112},
                       {"type": "CapsuleCollider", "radius": 0.1, "height": 0.6},
                       {"type": "CharacterJoint", "connectedBody": "Hip", "anchor": [0, 0.3, 0]}]}
     ]}
  ]
})";

class Templates : public PhysicsTest {};

TEST_F(Templates, RagdollLoadsFromDataAndHoldsTogetherOnLanding) {
    Ground();
    auto t = Template::FromJson(Json::parse(kRagdoll), "ragdoll.json", &runtime.assets());
    // The doll starts tilted, so it lands unevenly and loads its joints from the side as well as
    // from above.
    GameObject* doll = Instantiate(*t, {0, 2, 0}, Quat::Euler(0, 0, 30));
    Transform* hip = doll->transform.Find("Hip");
    ASSERT_NE(hip, nullptr);
    auto* hipBody = hip->gameObject().GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(hipBody->mass(), 3);
    EXPECT_FLOAT_EQ(hipBody->angularDrag(), 0.5f);
    EXPECT_FLOAT_EQ(hipBody->maxAngularVelocity(), 20);
    Transform* left = doll->transform.Find("Hip/LeftLeg");
    EXPECT_FLOAT_EQ(left->gameObject().GetComponent<CharacterJoint>()->twistLimitSpring.spring, 4);
    EXPECT_EQ(left->gameObject().GetComponent<CharacterJoint>()->connectedBody, hipBody);
    EXPECT_EQ(doll->transform.Find("Hip/RightLeg")->gameObject().GetComponent<Rigidbody>()->constraints(),
              kFreezeRotation);
    auto* head = doll->transform.Find("Hip/Torso/Head")->gameObject().GetComponent<SphereCollider>();
    auto* torso = doll->transform.Find("Hip/Torso")->gameObject().GetComponent<Rigidbody>();
    EXPECT_EQ(head->attachedRigidbody(), torso) << "a collider without its own body joins the nearest above";

    Steps(150);
    EXPECT_EQ(world.BodyCount(), 4);
    EXPECT_EQ(world.JointCount(), 3);
    for (CharacterJoint* j : doll->GetComponentsInChildren<CharacterJoint>())
        EXPECT_LT(Distance(j->WorldAnchor(), j->WorldConnectedAnchor()), 0.05f) << j->name();
    // The hip starts at y = 2 and the torso at about 2.48, so being below 2 shows that they came
    // down, while the lower bound catches a body sinking into the ground.
    for (Rigidbody* rb : doll->GetComponentsInChildren<Rigidbody>()) {
        EXPECT_GT(rb->position().y, -0.05f) << rb->name() << " stays above the ground";
        EXPECT_LT(rb->position().y, 2.0f) << rb->name() << " has fallen";
    }
}

TEST_F(Templates, BadPhysicsDataIsALoadErrorNamingTheField) {
    const char* bad = R"({"name": "X", "components": [{"type": "Rigidbody", "mas": 3}]})";
    try {
        Template::FromJson(Json::parse(bad), "bad.json", &runtime.assets());
        // Reached only when loading threw nothing. FAIL returns from the test instead of throwing,
        // so it can't be mistaken for the error caught below.
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("mas"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
    }
}

TEST_F(Joints, DebugViewHasShapesJointsAndContacts) {
    Ground();
    Rigidbody* box = Box({0, 0.5f, 0});
    Rigidbody* ball = Ball({3, 3, 0});
    auto* j = ball->gameObject().AddComponent<ConfigurableJoint>();
    j->SetMotions(JointMotion::Locked, JointMotion::Free);
    Steps(10);
    std::vector<DebugLine> lines;
    world.DebugLines(lines);
    int onBox = 0, contactNormals = 0;
    for (const DebugLine& l : lines) {
        // The box fills x and z from -0.5 to 0.5 and y from 0 to 1; the extra 0.01 on each side
        // absorbs a little settling.
        auto inBox = [](Vec3 p) {
            return std::fabs(p.x) <= 0.51f && std::fabs(p.z) <= 0.51f && p.y > -0.01f && p.y < 1.01f;
        };
        // Edges of the unit cube have length 1. The length test keeps out other lines drawn inside
        // the box, such as contact normals or a face diagonal of 1.41.
        if (inBox(l.a) && inBox(l.b) && std::fabs(Distance(l.a, l.b) - 1) < 0.02f) ++onBox;
        // Contact normals are recognised by a height difference of 0.3 between their ends,
        // whichever end comes first.
        if (std::fabs(std::fabs(l.b.y - l.a.y) - 0.3f) < 1e-3f) ++contactNormals;
    }
    EXPECT_EQ(onBox, 12) << "box edges";
    EXPECT_GE(contactNormals, 3) << "contact normals pointing up from the ground";
    EXPECT_GT(lines.size(), 12u + 12u + 48u);
    (void)box;
}

// The runtime, the world and the random source are all made anew, so a run depends on nothing but
// its two arguments.
uint64_t SeededRun(uint64_t seed, int steps) {
    Runtime runtime;
    PhysicsWorld world;
    runtime.SetPhysics(&world);
    Random rng(seed);
    GameObject* g = runtime.scene().CreateObject("Ground");
    g->AddComponent<BoxCollider>()->size = {20, 1, 20};
    g->transform.SetPosition({0, -0.5f, 0});
    // Every piece draws from the one random sequence, so adding or moving a draw changes all the
    // pieces after it. Odd pieces are boxes and even ones capsules; numbers 0, 5, 10 and 15 also
    // get a blast before the first frame.
    for (int i = 0; i < 20; ++i) {
        GameObject* o = runtime.scene().CreateObject("Piece");
        o->transform.SetPositionAndRotation(
            {rng.Range(-2.0f, 2.0f), rng.Range(1.0f, 6.0f), rng.Range(-2.0f, 2.0f)},
            Quat::Euler(rng.Range(0.0f, 90.0f), rng.Range(0.0f, 90.0f), 0));
        if (i % 2)
            o->AddComponent<BoxCollider>()->size = {0.5f, 0.3f, 0.8f};
        else
            o->AddComponent<CapsuleCollider>()->height = 1.2f;
        Rigidbody* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(rng.Range(0.5f, 3.0f));
        if (i % 5 == 0) rb->AddExplosionForce(50, {0, 0, 0}, 8, 1);
    }
    for (int i = 0; i < steps; ++i) runtime.Frame(0.02f);
    return world.StateHash();
}

// Hashes are compared with each other and not with a stored value, so a deliberate change to the
// physics doesn't break this test; a result that varies between two equal runs does.
TEST(PhysicsDeterminism, SeededRunReplaysIdenticallyInFreshWorlds) {
    uint64_t a = SeededRun(7, 150);
    EXPECT_EQ(a, SeededRun(7, 150));
    EXPECT_NE(a, SeededRun(8, 150)) << "a different seed gives a different run";
    EXPECT_NE(a, SeededRun(7, 149)) << "the hash sees one step more or less";
}

// The scene belongs to the runtime, so the body component outlives the world in the inner block
// and has to cope with having none.
TEST(PhysicsLifetime, WorldGoingBeforeTheSceneLeavesComponentsSafe) {
    Runtime runtime;
    Rigidbody* rb = nullptr;
    {
        PhysicsWorld world;
        runtime.SetPhysics(&world);
        GameObject* o = runtime.scene().CreateObject("Box");
        o->AddComponent<BoxCollider>();
        rb = o->AddComponent<Rigidbody>();
        runtime.Frame(0.02f);
        EXPECT_TRUE(rb->IsSimulated());
        // Detaching comes before the world goes out of scope at the end of this block, while the
        // world can still let go of its bodies.
        runtime.SetPhysics(nullptr);
    }
    EXPECT_FALSE(rb->IsSimulated());
    // Without a world the force has nothing to act on, and the velocity reads as zero rather than
    // as a last known value.
    rb->AddForce({1, 0, 0});
    EXPECT_EQ(rb->velocity(), Vec3{});
    rb->gameObject().SetActive(false);
    rb->gameObject().SetActive(true);  // no world now: the body simply stays out
    runtime.Frame(0.02f);
}

// The load hangs 1.5 below the kinematic box and is held on its plane, so x must stay 0 whatever
// the joint wants. Projection moves bodies directly to close a gap, so it has to respect that hold
// as well.
TEST_F(Joints, ProjectionKeepsABodyOnTheAxisItIsHeldOn) {
    Rigidbody* anchor = Box({0, 5, 0}, {0.2f, 0.2f, 0.2f}, 1, "Anchor");
    anchor->SetIsKinematic(true);
    Rigidbody* load = Box({0, 3.5f, 0}, {0.2f, 0.2f, 0.2f}, 10, "Load");
    load->SetHeldOnPlane(true);
    auto* joint = load->gameObject().AddComponent<ConfigurableJoint>();
    joint->connectedBody = anchor;
    joint->anchor = {0, 1.5f, 0};
    joint->SetMotions(JointMotion::Locked, JointMotion::Free);
    joint->enableProjection = true;
    joint->projectionDistance = 0.01f;
    // This step runs with both anchor points together at (0, 5, 0); the move after it opens a gap
    // of 0.5 along x, far over the projection distance of 0.01.
    Steps(1);
    anchor->transform().SetPosition({0.5f, 5, 0});  // the joint now pulls along x as well
    for (int i = 0; i < 30; ++i) {
        // The heavy pull keeps the joint strained in every step, so that projection has work to do
        // throughout the loop.
        load->AddForce({0, -2000, 0});
        Steps(1);
        // Compared exactly on purpose: a tolerance would hide a small drift along x that builds up
        // from step to step.
        ASSERT_EQ(load->worldCenterOfMass().x, 0) << "step " << i;
    }
}

}  // namespace
