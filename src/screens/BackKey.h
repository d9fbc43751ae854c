#pragma once
// The back key (Escape, or the pad's Back): closes a notice, then the topmost screen over the menu or the
// match by pressing its back button (the daily reward's is its collect control, so nothing is lost); in a
// match it pauses (and resumes) and leaves the pre-game panel for the menu, as it leaves the result screen
// after the level; on the main menu it asks whether to quit. An advert on screen and the continue offer
// keep the key to themselves: each has its own answer, as a versus match does (its rules read the key).
#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class Game;

class BackKey : public Component {
  public:
    /// The match controller: scene data, else the controller of the scene hands itself over when it wakes.
    Ref<Game> game;

    /// The question the key asks on the main menu.
    static constexpr const char* kQuitQuestion = "Quit?";

    /// What the key does now; true when it did something.
    bool Press();

    void Update() override;
};

}  // namespace rf
