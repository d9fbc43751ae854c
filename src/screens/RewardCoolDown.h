#pragma once
// Put on a control that asks for a rewarded advert: while the adverts' cool-down runs, a dark shade with
// the seconds left lies over the control, so it does not look ready when a tap would only be refused.
// The control still takes taps (the refusal says why).
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class AdsManager;
class Text;

class RewardCoolDown : public Component {
  public:
    /// The advertising manager; AdsManager::Instance when empty.
    Ref<AdsManager> ads;
    int fontSize = 44;

    /// What the shade reads with `seconds` left.
    static std::string Label(int seconds) { return std::to_string(seconds) + " s"; }
    /// The shade is up (the cool-down runs).
    bool Cooling() const;
    /// The shade's text ("23 s"), or null before the control first shows.
    Text* Countdown() const { return label.Get(); }

    void Awake() override;
    void Update() override;

  private:
    void Refresh();
    Ref<GameObject> shade;
    Ref<Text> label;
};

}  // namespace rf
