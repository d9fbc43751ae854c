#pragma once
// Shows the match on the screens: sits beside the match controller on its object and turns what the
// rules ask for (a stage, a centre text, a result) into the panels the controller's scene fields name.
#include <vector>

#include "engine/Routine.h"
#include "engine/Object.h"
#include "match/MatchScreens.h"
#include "progress/PostGameReward.h"

namespace rf {

class Game;

class MatchPresenter : public MatchScreens {
  public:
    void Connect() override;
    void ShowCoinCounter(bool show) override;
    void ShowMenu(bool start, int level) override;
    void SlideInMenuButtons(bool start) override;
    void ShowMatch() override;
    void ShowPreGame() override;
    void ShowInplay() override;
    void ShowPowerUpCount() override;
    void FillBackpack(const std::vector<int>& weaponIds) override;
    void ColorLegend(int index, Color color) override;
    void ShowCentreText(const std::string& text, float duration) override;
    bool OfferContinue() override;
    bool ContinueExpired() const override;
    void HideContinue() override;
    /// The result panel of a finished, paid level; hears the match's level end.
    void ShowResult(const LevelResult& result);

    void OnDestroy() override;

  private:
    Game* GameOf() const;
    Routine SlideIn(bool start);

    /// The controller whose level ends this listens to.
    Ref<Game> listened;
    /// Rest positions of the menu buttons, taken once, so an interrupted slide-in never shifts them.
    std::vector<Vec3> menuButtonHome;
};

}  // namespace rf
