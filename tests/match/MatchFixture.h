#pragma once
// A runtime with a real Bullet world, every game type registered, the built content (the gameplay scene,
// the stickman and the maps) and a fresh in-memory preference store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/RuntimeBuilder.h"
#include "match/GameRegistration.h"
#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "character/CharacterTypes.h"
#include "character/LocomotionTypes.h"
#include "control/AIController.h"
#include "control/ControlTypes.h"
#include "engine/AssetSource.h"
#include "engine/ProjectSettings.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "match/Game.h"
#include "match/MatchTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/PresentationTypes.h"
#include "progress/ProgressTypes.h"
#include "screens/ScreenTypes.h"
#include "support/RuntimeFixture.h"
#include "weapons/WeaponTypes.h"

namespace rf::test {

/// The shipped map templates, as paths to load.
inline std::vector<std::string> MapTemplates(Assets& assets) {
    std::vector<std::string> out;
    for (const std::string& f : assets.List("templates/maps"))
        if (f.size() > 5 && f.substr(f.size() - 5) == ".json")
            out.push_back(f.find('/') == std::string::npos ? "templates/maps/" + f : f);
    return out;
}

class MatchTest : public RuntimeTest {
  protected:
    PhysicsWorld world;
    MemoryPreferenceStore prefs;

    void SetUp() override {
        SetPrefs(&prefs);
        Game::startInGameplay = false;
        RuntimeOptions build;
        build.content = {RAGFIGHT_DATA_DIR, RAGFIGHT_TEST_FIXTURES "/match"};
        BuildRuntime(runtime, world, build);
        GiveStickmanAComputerOpponent();
    }
    void TearDown() override {
        Game::startInGameplay = false;
        ProjectSettings::Current() = ProjectSettings{};
        Time::Get().SetTimeScale(1);
        SetPrefs(nullptr);
    }

    /// Every stickman template is meant to carry an AIController; adds one to the loaded template while
    /// the content lacks it, so the match's handling of the opponents' control can be checked.
    void GiveStickmanAComputerOpponent() {
        auto t = runtime.assets().Load<Template>("templates/stickman.json");
        ASSERT_TRUE(t) << "the stickman template did not load";
        if (!t->Root().GetComponent<AIController>()) t->Root().AddComponent<AIController>();
    }

    /// Loads the gameplay scene and runs its first frame (the menu).
    Game* LoadGameplayScene() {
        EXPECT_TRUE(runtime.LoadScene("gameplay"));
        Frames(1);
        Game* g = Game::instance.Get();
        EXPECT_NE(g, nullptr) << "the gameplay scene has no match controller";
        return g;
    }

    template <class T>
    /// Objects of T in the scene, leaving out the demo fight behind the menu (it is no part of a match).
    int Count() {
        int n = 0;
        for (T* c : scene().FindObjectsOfType<T>(true)) {
            const Transform* t = &c->transform();
            while (t->parent()) t = t->parent();
            if (t->gameObject().name != "MenuVisual") ++n;
        }
        return n;
    }
    static CharacterHealth* Health(CharacterInformation* c) { return c->GetComponent<CharacterHealth>(); }
    /// True when `o` and every object below it are on `layer`.
    static bool AllOnLayer(const GameObject& o, int layer) {
        if (o.layer() != layer) return false;
        for (Transform* k : o.transform.children())
            if (!AllOnLayer(k->gameObject(), layer)) return false;
        return true;
    }
};

}  // namespace rf::test
