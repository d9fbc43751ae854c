#pragma once
// The real gameplay scene in its menu, with weapon templates for the catalog's Pistol (id 0) and Rifle
// (id 2) only, so the other catalog weapons have no template yet. The match spawns the same two.
#include <string>
#include <vector>

#include "match/MatchFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace rf::test {

class MenuTest : public MatchTest {
  protected:
    Game* game = nullptr;

    void SetUp() override {
        MatchTest::SetUp();
        runtime.assets().AddSource(std::make_shared<FolderSource>(RAGFIGHT_TEST_FIXTURES "/menus"));
    }
    void Load() {
        game = LoadGameplayScene();
        ASSERT_TRUE(game);
        game->weaponPool = {runtime.assets().Load<Template>("templates/weapons/pistol.json"),
                            runtime.assets().Load<Template>("templates/weapons/rifle.json")};
    }
    template <class T>
    T* Find() {
        auto all = scene().FindObjectsOfType<T>(true);
        return all.empty() ? nullptr : all.front();
    }
    static bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }
    template <class T>
    static bool Shown(const Ref<T>& r) {
        if constexpr (std::is_same_v<T, GameObject>)
            return r && r->activeInHierarchy();
        else
            return r && r->gameObject().activeInHierarchy();
    }
    static std::string TextOf(const Ref<Text>& t) { return t ? t->text : "<none>"; }
    static void Click(const Ref<Button>& b) {
        ASSERT_TRUE(b);
        b->onClick.Raise();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
};

}  // namespace rf::test
