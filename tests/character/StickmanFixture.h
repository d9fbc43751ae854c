/*
 * Gives stickman tests a running game without a window's worth of set-up: a physics world,
 * in-memory preferences and the stickman template loaded from the project's data. SetUp builds the
 * runtime and loads the template, the spawn helpers make copies of it, and stepping the frame loop
 * then moves them. TearDown restores the process-wide settings, since they outlive a test. Small
 * helpers find parts of a stickman, build box obstacles and make a silent sound clip.
 */
#pragma once
// A runtime with a real Bullet world, the project's settings and content, and the stickman template.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/RuntimeBuilder.h"
#include "match/GameRegistration.h"
#include "character/CharacterFighting.h"
#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "character/CharacterPart.h"
#include "character/CharacterParticles.h"
#include "character/CharacterRenderer.h"
#include "character/CharacterTypes.h"
#include "character/LocomotionTypes.h"
#include "control/ControlTypes.h"
#include "character/PartCheckCollision.h"
#include "engine/AssetSource.h"
#include "engine/ProjectSettings.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/PresentationTypes.h"
#include "support/RuntimeFixture.h"
#include "weapons/WeaponTypes.h"

namespace rf::test {

/// A short silent 16-bit mono WAV, so sounds have something to play.
inline std::shared_ptr<AudioClip> SilentClip(float seconds = 0.5f, const std::string& name = "clip") {
    // Two bytes per sample: half a second at 8000 Hz is 4000 samples and 8000 bytes.
    const uint32_t rate = 8000, samples = static_cast<uint32_t>(rate * seconds), dataBytes = samples * 2;
    std::string w;
    // Copies the number's bytes as they lie in memory. WAV fields are little-endian, so this
    // relies on a little-endian host.
    auto u32 = [&](uint32_t v) { w.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { w.append(reinterpret_cast<const char*>(&v), 2); };
    w += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    u32(36 + dataBytes);
    w += "WAVEfmt ";
    u32(16);
    // Format 1 is uncompressed PCM; the next field is the single channel.
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second, followed by the 2 bytes of one sample frame and the 16 bits of a sample.
    // The three must agree with each other.
    u32(rate * 2);
    u16(2);
    u16(16);
    w += "data";
    u32(dataBytes);
    w.append(dataBytes, '\0');
    return AudioClip::FromWav(w, name);
}

class StickmanTest : public RuntimeTest {
  protected:
    PhysicsWorld world;
    MemoryPreferenceStore prefs;
    std::shared_ptr<Template> stickman;

    void SetUp() override {
        // Installed before the build, so anything that reads preferences while the runtime is
        // built gets this test's store.
        SetPrefs(&prefs);
        RuntimeOptions build;
        build.content = {RAGFIGHT_DATA_DIR};
        BuildRuntime(runtime, world, build);
        stickman = runtime.assets().Load<Template>("templates/stickman.json");
        ASSERT_TRUE(stickman) << "the stickman template did not load";
    }
    void TearDown() override {
        ProjectSettings::Current() = ProjectSettings{};
        Time::Get().SetTimeScale(1);
        // The store is a member of the fixture and dies with it, so the global pointer must be
        // dropped first.
        SetPrefs(nullptr);
    }

    /// Runs n physics steps through the frame loop.
    void Steps(int n) { Frames(n, Time::Get().fixedDeltaTime); }

    /// A stickman standing with its feet at `feet`, on `layer` (its own layer does not self-collide).
    CharacterInformation* Spawn(Vec3 feet = {0, 0, 0}, int layer = 9) {
        GameObject* o = Instantiate(*stickman, feet, Quat::Identity());
        SetLayerDeep(o->transform, layer);
        return o->GetComponent<CharacterInformation>();
    }
    /// A spawned stickman that is alive with `hp` and past its spawn protection.
    CharacterInformation* SpawnAlive(float hp = 100, Vec3 feet = {0, 0, 0}, int layer = 9) {
        CharacterInformation* c = Spawn(feet, layer);
        Health(c)->Respawn(hp);
        // Both clocks are written after Respawn so that it cannot overwrite them.
        Health(c)->sinceSpawn = 10;
        Health(c)->sinceDamage = 10;
        return c;
    }
    // Sets the layer on the object and, by recursion, on its whole subtree, because each body part
    // is an object of its own.
    static void SetLayerDeep(Transform& t, int layer) {
        t.gameObject().SetLayer(layer);
        for (Transform* k : t.children()) SetLayerDeep(*k, layer);
    }
    static CharacterHealth* Health(CharacterInformation* c) { return c->GetComponent<CharacterHealth>(); }
    static CharacterParticles* Particles(CharacterInformation* c) {
        return c->GetComponent<CharacterParticles>();
    }
    // Returns null both when the path leads nowhere and when the object there has no
    // CharacterPart.
    static CharacterPart* Part(CharacterInformation* c, const std::string& path) {
        Transform* t = c->transform().Find(path);
        return t ? t->gameObject().GetComponent<CharacterPart>() : nullptr;
    }

    GameObject* Box(const std::string& name, const std::string& tag, Vec3 centre, Vec3 size) {
        GameObject* g = scene().CreateObject(name);
        g->tag = tag;
        g->transform.SetPosition(centre);
        g->AddComponent<BoxCollider>()->size = size;
        return g;
    }
    // `top` is the height of the surface: the box is 1 high, so its centre lies 0.5 lower. It is 4
    // across the play plane and 40 along it, from z -20 to 20.
    GameObject* Ground(float top = 0) { return Box("Ground", "Ground", {0, top - 0.5f, 0}, {4, 1, 40}); }
};

}  // namespace rf::test
