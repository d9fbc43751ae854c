#pragma once
// The panels as the match's rules see them. The rules say what happened or what stage the match is in;
// the presenter on the match controller's object (in screens/) turns that into panels, counters and
// texts; what happened (the level's end with its reward) it hears from the match's events. Without one (a
// bare match in a test) the rules run the same and show nothing.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace rf {

class MatchScreens : public Component {
  public:
    /// Hands the match to the screens of the scene that do not know it yet; once, before the first frame.
    virtual void Connect() = 0;
    /// The coin counter in the corner on or off.
    virtual void ShowCoinCounter(bool show) = 0;
    /// The main menu on with its caption for the saved `level` (0-based) and its buttons sliding in, the
    /// in-game screen off, the menu's demo stickmen on (start: the first showing).
    virtual void ShowMenu(bool start, int level) = 0;
    /// The menu buttons slide in again (real time; after a second's pause when start is set).
    virtual void SlideInMenuButtons(bool start) = 0;
    /// The menu and its demo stickmen off, the in-game screen on.
    virtual void ShowMatch() = 0;
    /// The pre-game panel of a fresh match; a menu slide-in still running stops.
    virtual void ShowPreGame() = 0;
    /// The in-play panel, once the player has touched start.
    virtual void ShowInplay() = 0;
    /// The power-up counters (bought ones join the stock first).
    virtual void ShowPowerUpCount() = 0;
    /// The backpack filled with these weapon ids.
    virtual void FillBackpack(const std::vector<int>& weaponIds) = 0;
    /// The legend's health bar of stickman `index` in its colour.
    virtual void ColorLegend(int index, Color color) = 0;
    /// The centre text for `duration` seconds; an empty text clears it.
    virtual void ShowCentreText(const std::string& text, float duration) = 0;
    /// The continue offer; false when there is no panel to make it with.
    virtual bool OfferContinue() = 0;
    /// The continue offer has run out on screen (a reward arriving now comes too late).
    virtual bool ContinueExpired() const = 0;
    virtual void HideContinue() = 0;
};

}  // namespace rf
