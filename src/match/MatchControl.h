#pragma once
// What the screens ask of the running match: start, pause, leave, continue, and the little state the
// panels show. The match controller implements it; the screens call the match through it and nothing else.
#include <memory>
#include <vector>

#include "control/MatchView.h"

namespace rf {

class Template;

class MatchControl : public MatchView {
  public:
    /// From the menu into a quick-play match.
    virtual void PlayQuickMatch() = 0;
    /// The pre-game start: in-play panel and a new count-down.
    virtual void TouchToStartGame() = 0;
    /// A fresh match at the saved level, in the pre-game stage.
    virtual void StartNewGame() = 0;
    /// The main menu; start is true only for the first showing.
    virtual void LoadMenu(bool start) = 0;
    virtual void PauseGame() = 0;
    virtual void ResumeGame() = 0;
    /// Ends the level now.
    virtual void EndGame() = 0;
    /// The continue panel's revive control.
    virtual void WatchAdsContinue() = 0;

    /// A match (not the menu) is showing.
    virtual bool InGameplay() const = 0;
    /// Weapon id handed to the player for a free try at the next match start; -1 for none.
    virtual void SetFreePlayingWeapon(int weaponID) = 0;
    /// Weapon templates in catalogue order; each root carries a Weapon.
    virtual const std::vector<std::shared_ptr<Template>>& WeaponPool() const = 0;
    /// The stickman the player controls, or null.
    virtual CharacterInformation* PlayerStickman() const = 0;
    /// The player's stickman is alive, not frozen, and the fight is on (not the count-down, a pause or
    /// the end of a level).
    virtual bool CanDrawWeapon() const = 0;
    /// Puts a new weapon `weaponID` at `level` into the player's hands; false when none could be made.
    virtual bool DrawWeapon(int weaponID, int level) = 0;
};

}  // namespace rf
