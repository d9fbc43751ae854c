/*
 * Loads the gameplay scene for the menu tests and gives them helpers to find, press and read its
 * screens. Load fills the game pointer, so it has to run before anything that goes through it.
 */
#pragma once
// The real gameplay scene in its menu, with the game's own catalog and weapon templates.
#include <string>
#include <vector>

#include "match/MatchFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace rf::test {

class MenuTest : public MatchTest {
  protected:
    Game* game = nullptr;

    void Load() {
        game = LoadGameplayScene();
        ASSERT_TRUE(game);
    }
    // Searches inactive objects too, since most screens start hidden. Gives null when there is
    // none and the first when there are several.
    template <class T>
    T* Find() {
        auto all = scene().FindObjectsOfType<T>(true);
        return all.empty() ? nullptr : all.front();
    }
    static bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }
    template <class T>
    static bool Shown(const Ref<T>& r) {
        // A GameObject is asked directly, while a component is asked through the object it sits
        // on.
        if constexpr (std::is_same_v<T, GameObject>)
            return r && r->activeInHierarchy();
        else
            return r && r->gameObject().activeInHierarchy();
    }
    static std::string TextOf(const Ref<Text>& t) { return t ? t->text : "<none>"; }
    // Raises the event without asking whether the button is visible or enabled, so tests can press
    // a hidden one as well.
    static void Click(const Ref<Button>& b) {
        ASSERT_TRUE(b);
        b->onClick.Raise();
    }
    // Counts 60 frames to the second, rounded to the nearest: 0.55 s is 33 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
};

}  // namespace rf::test
