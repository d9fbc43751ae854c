#pragma once
// A physics world with the weapon types registered, a holder and a hittable part that stand in for the
// stickman (so weapons are tested without the character code), and templates built from JSON text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ProjectSettings.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/PresentationTypes.h"
#include "support/RuntimeFixture.h"
#include "support/WeaponDefinition.h"
#include "weapons/Bullet.h"
#include "weapons/Combatant.h"
#include "weapons/DamageReceiver.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponEvents.h"
#include "weapons/WeaponTypes.h"

namespace rf::test {

/// Holds weapons: a main body and a hand, both on one layer.
class TestHolder : public Combatant {
  public:
    Ref<Rigidbody> main, hand;
    float aimSide = -1;
    int drops = 0;
    Rigidbody* MainBody() const override { return main.Get(); }
    Rigidbody* HoldingBody() const override { return hand.Get(); }
    float AimSide() const override { return aimSide; }
    void DropHeldWeapon() override { ++drops; }
};

/// A hittable part that records every hit.
class TestPart : public DamageReceiver {
  public:
    struct Hit {
        float damage;
        Combatant* attacker;
        Vec3 force;
        int weaponId;
        Vec3 point;
    };
    std::vector<Hit> hits;
    void TakeHit(const rf::Hit& h) override {
        hits.push_back({h.damage, h.attacker, h.push, h.weaponId, h.point});
    }
    float Total() const {
        float t = 0;
        for (const Hit& h : hits) t += h.damage;
        return t;
    }
};

class WeaponWorldTest : public RuntimeTest {
  protected:
    static constexpr float kStep = 0.02f;
    PhysicsWorld world;
    /// The events of the match the fixture's weapons, projectiles and crates are in.
    std::shared_ptr<WeaponEvents> events = std::make_shared<WeaponEvents>();

    void SetUp() override {
        RegisterEngineTypes();
        RegisterPhysicsTypes();
        RegisterPresentationTypes();
        RegisterWeaponTypes();
        ProjectSettings s;
        s.physicsStep = kStep;
        for (int i = 9; i <= 12; ++i) s.SetLayersCollide(i, i, false);
        ProjectSettings::Current() = s;
        runtime.ApplySettings(s);
        runtime.SetPhysics(&world);
    }

    /// One frame of one physics step.
    void Steps(int n) { Frames(n, kStep); }

    std::shared_ptr<Template> FromJson(const std::string& text, const std::string& name = "test.json") {
        return Template::FromJson(Json::parse(text), name, &runtime.assets());
    }

    /// A plain bullet (speed 100 unless given), a small sphere without gravity.
    std::shared_ptr<Template> BulletTemplate(const std::string& kind = "Bullet", const std::string& extra = "",
                                             const std::string& body = "") {
        return FromJson(R"({"name": "Shot", "components": [
            {"type": "Rigidbody", "mass": 0.05, "useGravity": false)" + body + R"(},
            {"type": "SphereCollider", "radius": 0.06},
            {"type": ")" + kind + R"(")" + extra + R"(}]})",
                        kind + ".json");
    }

    /// A holder on `layer` at `at`: a main body and a hand, both without gravity.
    TestHolder* MakeHolder(Vec3 at = {0, 0, 0}, int layer = 9) {
        GameObject* root = scene().CreateObject("Holder");
        root->SetLayer(layer);
        auto body = [&](const char* name, Vec3 p) {
            GameObject* o = scene().CreateObject(name, &root->transform);
            o->SetLayer(layer);
            o->transform.SetPosition(p);
            o->AddComponent<SphereCollider>()->radius = 0.2f;
            Rigidbody* r = o->AddComponent<Rigidbody>();
            r->SetUseGravity(false);
            return r;
        };
        TestHolder* h = root->AddComponent<TestHolder>();
        h->main = body("Main", at);
        h->hand = body("Hand", at + Vec3{0, 0, -0.4f});
        return h;
    }

    /// A weapon whose muzzle looks along world -z (screen right), with the given projectile templates.
    Weapon* MakeWeapon(Weapon_Attack_Type type, std::shared_ptr<Template> bullet, Vec3 at = {0, 2, 0}) {
        GameObject* o = scene().CreateObject("Gun");
        o->transform.SetPosition(at);
        o->AddComponent<BoxCollider>()->size = {0.5f, 0.2f, 0.1f};
        o->AddComponent<Rigidbody>()->SetUseGravity(false);
        GameObject* muzzle = scene().CreateObject("Muzzle", &o->transform);
        muzzle->transform.SetLocalPosition({0, 0, -0.4f});
        muzzle->transform.SetLocalRotation(Quat::LookRotation({0, 0, -1}));
        Weapon* w = o->AddComponent<Weapon>();
        w->events = events;
        w->muzzleTransform = &muzzle->transform;
        CatalogWeapon& def = OwnDefinition(*w);
        def.attackType = type;
        if (type == Weapon_Attack_Type::Grenade)
            w->grenadePrefab = bullet;
        else
            w->bulletPrefab = bullet;
        def.damage = 10;
        def.shootCooldown = 0.5f;
        def.baseAmmo = 10;
        w->SetLevel(0);
        return w;
    }

    /// Runs frames until the weapon may shoot.
    void Ready(Weapon& w) {
        for (int i = 0; i < 200 && !w.canShoot; ++i) Steps(1);
        ASSERT_TRUE(w.canShoot);
    }

    std::vector<Bullet*> Projectiles() { return scene().FindObjectsOfType<Bullet>(); }

    /// A static box of scenery.
    GameObject* Wall(Vec3 at, Vec3 size, const std::string& tag = "Untagged") {
        GameObject* o = scene().CreateObject("Wall");
        o->tag = tag;
        o->transform.SetPosition(at);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }

    /// A free body with a recording part, on `layer`.
    TestPart* Target(Vec3 at, Vec3 size = {0.3f, 1.8f, 0.3f}, int layer = 10, float mass = 1) {
        GameObject* o = scene().CreateObject("Target");
        o->SetLayer(layer);
        o->transform.SetPosition(at);
        o->AddComponent<BoxCollider>()->size = size;
        Rigidbody* r = o->AddComponent<Rigidbody>();
        r->SetUseGravity(false);
        r->SetMass(mass);
        return o->AddComponent<TestPart>();
    }
};

}  // namespace rf::test
