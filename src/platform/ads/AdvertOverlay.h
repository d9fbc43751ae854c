#pragma once
// Draws the adverts of a service that leaves drawing to the game (the simulated one): a full-screen panel
// with "Advertisement", the seconds left and a close control, on a canvas above every other, so touches
// reach nothing below while an advert plays; and a strip at the bottom while a banner is loaded.
// Builds its own object tree when it wakes and mirrors the service's overlay state after every frame's
// updates.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class Button;
class IAdService;
class Text;

class AdvertOverlay : public Component {
  public:
    /// The service drawn; null draws whatever AdService() returns at the time.
    IAdService* service = nullptr;
    /// Above every game canvas.
    int sortingOrder = 32000;

    void Awake() override;
    void LateUpdate() override;

    /// The parts, for tests and for screens that want to restyle them.
    GameObject* Panel() const { return panel.Get(); }
    GameObject* Banner() const { return banner.Get(); }
    Text* Title() const { return title.Get(); }
    Text* CountDown() const { return countDown.Get(); }
    Button* CloseButton() const { return close.Get(); }

    /// What the count-down label reads with this many seconds left.
    static std::string CountDownText(bool rewarded, int secondsLeft);

  private:
    IAdService& Service() const;
    void Refresh();

    Ref<GameObject> panel, banner;
    Ref<Text> title, countDown;
    Ref<Button> close;
};

}  // namespace rf
