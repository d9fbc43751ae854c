/*
 * Shows one modal notice at a time, with an optional action and a timed close. The plain
 * ShowNotice resets the panel to a notice without action and restarts the timer; the longer
 * overload calls it and then adds the action on top. A notice ends through its close control, its
 * action or the timer, and each of these drops the pending action.
 */
#include "screens/NoticePopUp.h"

#include "ads/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/ScreenTuning.h"

namespace rf {

void NoticePopUp::Awake() {
    Instance.Reset(this);
    if (Button* b = closeButton.Get()) {
        b->onClick.Add(this, [this] { Close(); });
        // Position and label from the scene are remembered, since a notice with an action changes
        // both.
        closeX = b->transform().localPosition().x;
        if (const Text* t = b->GetComponentInChildren<Text>(true)) closeText = t->text;
    }
    if (Button* b = actionButton.Get())
        b->onClick.Add(this, [this] {
            // Moved out first because Close clears the pending action. It runs last, so an action
            // that shows another notice does not have it closed again.
            std::function<void()> run = std::move(pendingAction);
            Close();
            if (run) run();
        });
}

void NoticePopUp::Start() {
    // The advertising manager may come from the start-up scene or this one; either way it exists by now.
    if (AdsManager* m = AdsManager::Instance.Get()) {
        ads.Reset(m);
        m->OnNotice.Add(this, [self = Ref<NoticePopUp>(this)](const std::string& text) {
            if (NoticePopUp* n = self.Get()) n->ShowNotice(text);
        });
    }
}

void NoticePopUp::OnDestroy() {
    if (AdsManager* m = ads.Get()) m->OnNotice.Remove(this);
    if (Button* b = closeButton.Get()) b->onClick.Remove(this);
    if (Button* b = actionButton.Get()) b->onClick.Remove(this);
    // Cleared only while it still points here; a newer notice may have taken the place.
    if (Instance.Get() == this) Instance.Reset();
}

void NoticePopUp::ShowNotice(const std::string& text, const std::string& label, std::function<void()> action,
                             const std::string& closeLabel) {
    // Has to come first, as it clears the pending action and hides its control. Without an action
    // or a control for it, the notice stays a plain one.
    ShowNotice(text);
    if (!action || !actionButton) return;
    pendingAction = std::move(action);
    if (Text* t = actionLabel.Get()) t->text = label;
    SetCloseLabel(closeLabel);
    ShowAction(true);
}

void NoticePopUp::SetCloseLabel(const std::string& text) {
    if (Button* b = closeButton.Get())
        if (Text* t = b->GetComponentInChildren<Text>(true)) t->text = text;
}

void NoticePopUp::ShowAction(bool on) {
    if (Button* a = actionButton.Get()) a->gameObject().SetActive(on);
    // The close control makes room for the action beside it.
    if (Button* b = closeButton.Get()) {
        Vec3 p = b->transform().localPosition();
        const float width = actionButton && on ? actionButton->transform().localPosition().x : 0;
        // Here width is the action's local x, not its size. With closeX 0 and the action at 120,
        // the close control moves to -120. Starting from closeX and not from the current position
        // keeps repeated calls from adding up.
        p.x = on ? closeX - width : closeX;
        b->transform().SetLocalPosition(p);
    }
}

void NoticePopUp::ShowNotice(const std::string& text) {
    log::Info("notice: {}", text);
    pendingAction = nullptr;
    ShowAction(false);
    // Puts back the label that an earlier notice with an action may have replaced.
    if (!closeText.empty()) SetCloseLabel(closeText);
    if (GameObject* p = panel.Get()) p->SetActive(true);
    if (Text* m = message.Get()) m->text = text;
    if (GameObject* pulse = popUp.Get()) {
        TweenScale* t = pulse->GetComponent<TweenScale>();
        if (!t) t = pulse->AddComponent<TweenScale>();
        t->from = Vec3{1, 1, 1};
        t->to = Vec3{1, 1, 1} * tune::screens::kNoticePulseScale;
        t->duration = tune::screens::kNoticePulseSeconds;
        t->loop = TweenLoop::Yoyo;
        t->loopCount = tune::screens::kNoticePulsePasses;
        // Lets the pulse run over a paused match.
        t->ignoreTimeScale = true;
        t->Restart();
    }
    // The previous notice's timer would otherwise close this one too early.
    StopRoutine(closeRoutine);
    closeRoutine = StartRoutine(CloseLater());
}

void NoticePopUp::Close() {
    StopRoutine(closeRoutine);
    pendingAction = nullptr;
    if (GameObject* p = panel.Get()) p->SetActive(false);
}

Routine NoticePopUp::CloseLater() {
    // Real time, so a notice over a paused match still goes.
    co_await WaitRealSeconds{tune::screens::kNoticeSeconds};
    // Does the work of Close except for stopping the timer, which is this very routine.
    pendingAction = nullptr;
    if (GameObject* p = panel.Get()) p->SetActive(false);
}

}  // namespace rf
