#pragma once
// A modal notice ("Ads not available now !"). Any screen shows one through Instance; the advertising
// manager's notices arrive here too. A notice shown while another is open replaces its text and pulses
// again. It closes itself after a few seconds of real time, or at once from its close control. A notice
// may carry one action beside its close control (a refused purchase offers the coin advert).
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace rf {

class AdsManager;
class Button;
class Text;

class NoticePopUp : public Component {
  public:
    /// The notice of the running scene; empty while there is none.
    static inline Ref<NoticePopUp> Instance;

    /// The object that pulses (carries a TweenScale).
    Ref<GameObject> popUp;
    /// Shown with the notice.
    Ref<GameObject> panel;
    Ref<Text> message;
    Ref<Button> closeButton;
    /// The optional action's control and its label; hidden for a notice without an action.
    Ref<Button> actionButton;
    Ref<Text> actionLabel;

    void ShowNotice(const std::string& _message);
    /// A notice whose action control reads `label` and, tapped, closes the notice and runs `action`; the
    /// close control reads `closeLabel` meanwhile.
    void ShowNotice(const std::string& _message, const std::string& label, std::function<void()> action,
                    const std::string& closeLabel = "OK");
    /// A notice with an action is up: the action is still to be taken or declined.
    bool Asking() const { return pendingAction != nullptr && panel && panel->activeInHierarchy(); }
    void Close();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void ShowAction(bool on);
    Routine CloseLater();
    std::function<void()> pendingAction;
    void SetCloseLabel(const std::string& text);
    float closeX = 0;
    std::string closeText;
    RoutineId closeRoutine;
    Ref<AdsManager> ads;
};

}  // namespace rf
