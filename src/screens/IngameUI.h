#pragma once
// The in-game screen: the pre-game, in-play and post-game panels, the stickmen's colour legend and the
// power-up counts. The match drives the panels; the weapon list, the texts and the coin reward come later.
#include <vector>

#include "engine/Object.h"
#include "screens/GameUI.h"

namespace rf {

class Game;
class Image;
class Text;

class IngameUI : public GameUI {
  public:
    Ref<Game> game;
    Ref<GameObject> panelPregame, panelInplay, panelPostGame;
    /// Weapon-choice panel inside the pre-game stage.
    Ref<GameObject> panelSelectWeapon;
    /// One picture per stickman index 0..3, tinted with that stickman's colour by the match.
    std::vector<Ref<Image>> sprHealthBar;
    /// Counts of the heal, immortal and freeze power-ups, in that order.
    std::vector<Ref<Text>> lbPowerUpCount;

    /// Pre-game panel on, the others off; the weapon choice shows when the player owns a weapon.
    void ShowPreGame();
    void ShowInplay();
    /// Moves bought power-ups into the stock, then shows each count ("x3") or hides its button at 0.
    void ShowPowerUpCount();

  private:
    void ShowPanels(bool pregame, bool inplay, bool postgame);
};

}  // namespace rf
