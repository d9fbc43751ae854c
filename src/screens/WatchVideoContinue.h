#pragma once
// The continue panel offered when the player dies: a 10 s count-down (scaled time, so a pause holds it)
// with a bar and the whole seconds left, a revive control that asks the match for a rewarded advert, and
// a decline control that appears once 5 s or less remain. Declining or running out ends the level. The
// count-down stands while a full-screen advert plays.
#include "engine/Component.h"
#include "engine/Object.h"
#include "screens/ScreenTuning.h"

namespace rf {

class Button;
class MatchControl;
class Image;
class Text;

class WatchVideoContinue : public Component {
  public:
    /// The match controller: scene data, else the controller of the scene hands itself over when it wakes.
    Ref<MatchControl> ingame;
    Ref<GameObject> panel;
    /// The decline control's object, hidden during the first 5 s.
    Ref<GameObject> nothanksbutton;
    /// Seconds left.
    float timeToCount = tune::screens::kContinueTime;
    /// Full time, for the bar.
    float timeTotal = tune::screens::kContinueTime;
    /// The count-down bar (fill amount).
    Ref<Image> sprBar;
    /// Whole seconds left.
    Ref<Text> lbTimeCount;
    /// The count-down runs.
    bool counting = false;
    /// Scene controls this panel binds itself to.
    Ref<Button> reviveButton, declineButton;

    /// Opens the offer: panel on, decline hidden, 10 s from now.
    void ShowPanel();
    /// Stops counting and hides the panel.
    void HidePanel();
    /// Declined or expired: the level ends.
    void NoThanks();
    /// Asks the match for the rewarded advert that revives the player.
    void WatchAdsToRevive();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    MatchControl* GameRef() const;
    void ShowCount();
};

}  // namespace rf
