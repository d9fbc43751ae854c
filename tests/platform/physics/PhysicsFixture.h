/*
 * Drives physics tests through the runtime's own frame loop: a test places scenery and bodies in
 * the scene, advances it with Steps, then checks motion or logged contacts. The fixture owns the
 * PhysicsWorld and passes the runtime a pointer to it once the component types are registered and
 * default settings applied. A ContactLog added to an object stamps its entries with the current
 * world's step count, so contacts can be compared in steps.
 */
#pragma once
// A runtime with a real Bullet world, default project settings, and helpers to build bodies and scenery.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ProjectSettings.h"
#include "engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/RuntimeFixture.h"

namespace rf::test {

/// Records every contact callback its object hears.
struct ContactLog : Component {
    struct Entry {
        bool enter;
        int step;
        Collision c;
    };
    std::vector<Entry> entries;
    // Runs after the entry is stored, so the callback already finds its own contact in entries;
    // left empty, it is skipped.
    std::function<void(const Collision&)> onEnter;
    void OnCollisionEnter(const Collision& c) override {
        entries.push_back({true, PhysicsWorld::Current()->StepCount(), c});
        if (onEnter) onEnter(c);
    }
    void OnCollisionStay(const Collision& c) override {
        entries.push_back({false, PhysicsWorld::Current()->StepCount(), c});
    }
    // True counts enters and false counts stays: after one enter and two stays, Count(true) is 1
    // and Count(false) is 2.
    int Count(bool enter) const {
        int n = 0;
        for (auto& e : entries) n += e.enter == enter ? 1 : 0;
        return n;
    }
};

class PhysicsTest : public RuntimeTest {
  protected:
    PhysicsWorld world;
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        RegisterPhysicsTypes();
        runtime.ApplySettings(ProjectSettings{});
        runtime.SetPhysics(&world);
    }
    // The current settings are global, so a test's changes would otherwise leak into the next one.
    void TearDown() override { ProjectSettings::Current() = ProjectSettings{}; }

    /// Runs n physics steps through the frame loop.
    void Steps(int n) { Frames(n, Time::Get().fixedDeltaTime); }

    GameObject* Ground(Vec3 top = {0, 0, 0}, Vec3 size = {20, 1, 20}) {
        GameObject* g = scene().CreateObject("Ground");
        g->tag = "Ground";
        // The caller gives the top surface, not the centre: with the default height of 1 the
        // centre drops to y = -0.5 and the surface lies at y = 0.
        g->transform.SetPosition(top - Vec3{0, size.y / 2, 0});
        g->AddComponent<BoxCollider>()->size = size;
        return g;
    }
    Rigidbody* Box(Vec3 at, Vec3 size = {1, 1, 1}, float mass = 1, const std::string& name = "Box") {
        GameObject* o = scene().CreateObject(name);
        o->transform.SetPosition(at);
        o->AddComponent<BoxCollider>()->size = size;
        Rigidbody* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }
    Rigidbody* Ball(Vec3 at, float radius = 0.5f, float mass = 1) {
        GameObject* o = scene().CreateObject("Ball");
        o->transform.SetPosition(at);
        o->AddComponent<SphereCollider>()->radius = radius;
        Rigidbody* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }
    /// No gravity, no drag: only what a test adds changes the velocity.
    static void Free(Rigidbody* rb) {
        rb->SetUseGravity(false);
        rb->SetDrag(0);
        rb->SetAngularDrag(0);
        // The cap is raised well out of the way so that it does not clip the spin a test adds.
        rb->SetMaxAngularVelocity(1000);
    }
};

// The tolerance applies per axis, not to the distance: with tol 0.1, a vector off by 0.1 on all
// three axes passes though it is about 0.17 away.
inline void ExpectNear(Vec3 got, Vec3 want, float tol, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

}  // namespace rf::test
