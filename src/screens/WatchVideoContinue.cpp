/*
 * Drives the continue offer from one flag: ShowPanel refills the clock and sets counting, Update
 * drains the clock and redraws it, and NoThanks or HidePanel clears the flag. A press on decline
 * and a clock at zero both go through NoThanks, so the level ends the same way. Reviving only
 * passes the request to the match; the panel stays up until HidePanel is called.
 */
#include "screens/WatchVideoContinue.h"

#include <string>

#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/ads/AdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "match/MatchControl.h"

namespace rf {

void WatchVideoContinue::Awake() {
    if (Button* b = reviveButton.Get()) b->onClick.Add(this, [this] { WatchAdsToRevive(); });
    if (Button* b = declineButton.Get()) b->onClick.Add(this, [this] { NoThanks(); });
}

void WatchVideoContinue::OnDestroy() {
    // The listeners capture this component, so they are removed under the same owner key they were
    // added with.
    if (Button* b = reviveButton.Get()) b->onClick.Remove(this);
    if (Button* b = declineButton.Get()) b->onClick.Remove(this);
}

void WatchVideoContinue::OnEnable() {
    timeToCount = tune::screens::kContinueTime;
    timeTotal = tune::screens::kContinueTime;
}

MatchControl* WatchVideoContinue::GameRef() const {
    return ingame.Get();
}

void WatchVideoContinue::ShowPanel() {
    if (GameObject* p = panel.Get()) p->SetActive(true);
    if (GameObject* b = nothanksbutton.Get()) b->SetActive(false);
    timeToCount = tune::screens::kContinueTime;
    counting = true;
    ShowCount();
}

void WatchVideoContinue::HidePanel() {
    counting = false;
    if (GameObject* p = panel.Get()) p->SetActive(false);
}

void WatchVideoContinue::NoThanks() {
    if (MatchControl* g = GameRef())
        g->EndGame();
    else
        log::Error("continue panel: no match controller to end the level");
    counting = false;
    if (GameObject* p = panel.Get()) p->SetActive(false);
}

void WatchVideoContinue::WatchAdsToRevive() {
    if (MatchControl* g = GameRef()) g->WatchAdsContinue();
}

void WatchVideoContinue::ShowCount() {
    // The cast cuts the fraction off: 9.98 s left shows 9, and a last step to -0.01 shows 0.
    if (Text* t = lbTimeCount.Get()) t->text = std::to_string(static_cast<int>(timeToCount));
    // With 4 of 10 seconds left the bar is 0.4 full; a zero total gives an empty bar instead of a
    // division by zero.
    if (Image* bar = sprBar.Get()) bar->fillAmount = timeTotal > 0 ? timeToCount / timeTotal : 0;
}

void WatchVideoContinue::Update() {
    if (!counting) return;
    // The clock stands while the revive advert plays, so watching it to the end never runs the offer out.
    if (AdService().Overlay().visible) return;
    timeToCount -= Time::Get().deltaTime;
    ShowCount();
    if (GameObject* b = nothanksbutton.Get();
        b && timeToCount <= tune::screens::kDeclineShowsAt && !b->activeSelf())
        b->SetActive(true);
    if (timeToCount <= 0) {
        counting = false;
        NoThanks();
    }
}

}  // namespace rf
