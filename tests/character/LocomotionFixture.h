#pragma once
// A bare stickman built in code for the locomotion rules: a hub (its own frame work switched off, so a test
// sets its state by hand), named bodies without gravity or drag, and the real runtime and physics world.
// Frames are one physics step long, so a force added in a step or an update shows in the next step's speed.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "character/CharacterInformation.h"
#include "character/CharacterStep.h"
#include "drills/DrillDriver.h"
#include "engine/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace rf::test {

class LocomotionTest : public ::testing::Test {
  protected:
    static constexpr float kStep = 0.02f;

    Runtime runtime;
    PhysicsWorld world;
    GameObject* root = nullptr;
    CharacterInformation* hub = nullptr;
    DrillDriver* driver = nullptr;
    std::map<std::string, Rigidbody*> bodies;

    void SetUp() override {
        runtime.SetPhysics(&world);
        Time::Get().fixedDeltaTime = kStep;
        root = runtime.scene().CreateObject("Stickman");
        driver = runtime.scene().CreateObject("Driver")->AddComponent<DrillDriver>();
    }

    /// A body under `parent` (the root when null), 2 units from every other so nothing touches.
    Rigidbody* AddBody(const std::string& name, Transform* parent = nullptr) {
        GameObject* o = runtime.scene().CreateObject(name, parent ? parent : &root->transform);
        o->transform.SetPosition({0, 5, 2.0f * static_cast<float>(bodies.size())});
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0);
        o->AddComponent<SphereCollider>()->radius = 0.1f;
        bodies[name] = rb;
        return rb;
    }

    /// The hub, added after the bodies so it gathers them; alive, airborne and left alone by its Update.
    CharacterInformation* AddHub() {
        hub = root->AddComponent<CharacterInformation>();
        hub->SetEnabled(false);
        hub->isAlive = true;
        hub->isFallen = 1;
        hub->sinceJumped = 1;
        hub->sinceGrounded = 1;
        return hub;
    }

    /// The step component on the root, on the hub and the "Hip", "LegL" and "LegR" bodies.
    CharacterStep* AddStep() {
        auto* step = root->AddComponent<CharacterStep>();
        step->info = hub;
        step->hip = &bodies.at("Hip")->transform();
        step->leftLeg = bodies.at("LegL");
        step->rightLeg = bodies.at("LegR");
        return step;
    }

    /// One frame of exactly one physics step.
    void Frame() { runtime.Frame(kStep); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
};

}  // namespace rf::test
