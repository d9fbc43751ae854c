#include "screens/BackKey.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "match/Game.h"
#include "match/VersusMatch.h"
#include "platform/ads/AdvertOverlay.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "screens/IngameUI.h"
#include "screens/MenuUI.h"
#include "screens/NoticePopUp.h"
#include "screens/WatchVideoContinue.h"

namespace rf {

namespace {
bool Shown(const Ref<GameObject>& o) {
    return o && o->activeInHierarchy();
}
}  // namespace

void BackKey::Update() {
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetPadButtonDown(PadButton::Back)) Press();
}

bool BackKey::Press() {
    Scene* scenePtr = gameObject().scene();
    if (!scenePtr) return false;
    Scene& scene = *scenePtr;
    for (AdvertOverlay* o : scene.FindObjectsOfType<AdvertOverlay>())
        if (GameObject* p = o->Panel(); p && p->activeInHierarchy()) return false;
    // A notice is on top of everything but adverts: the key closes it.
    if (NoticePopUp* n = NoticePopUp::Instance.Get(); n && Shown(n->panel)) {
        if (Button* b = n->closeButton.Get(); b && b->Click()) return true;
        n->Close();
        return true;
    }
    Game* g = game.Get();
    if (!g) return false;
    // Screens opened over the menu or the match, the last made (drawn on top) first.
    std::vector<GameUI*> screens = scene.FindObjectsOfType<GameUI>();
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
        GameUI* ui = *it;
        if (ui == g->menuUI.Get() || ui == g->ingameUI.Get()) continue;
        if (ui->Back()) return true;
    }
    // A versus match reads every person's pause control itself (Escape included); its panels have their
    // own buttons, so the key must not also pause quick play under them.
    if (const VersusMatch* v = g->GetComponent<VersusMatch>(); v && v->Playing()) return false;
    // The in-game screen stays up after a level ends (the result screen), when the match is over.
    if (IngameUI* ui = g->ingameUI.Get(); ui && (g->inGameplay || Shown(ui->Panel))) {
        if (WatchVideoContinue* w = g->watchToContinue.Get(); w && Shown(w->panel)) return false;
        if (Shown(ui->panelPause)) {
            ui->Resume();
        } else if (Shown(ui->panelPostGame)) {
            ui->ToMenu();
        } else if (Shown(ui->panelPregame)) {
            g->LoadMenu(false);
        } else if (g->inGameplay) {
            ui->Pause();
        } else {
            return false;
        }
        return true;
    }
    if (MenuUI* m = g->menuUI.Get(); m && Shown(m->Panel)) {
        // Leaving is asked first; the key again (or the notice's close) keeps playing.
        if (NoticePopUp* n = NoticePopUp::Instance.Get()) {
            n->ShowNotice(
                kQuitQuestion, "Quit",
                [] {
                    log::Info("quit from the menu");
                    if (Runtime::HasCurrent()) Runtime::Current().Quit();
                },
                "Stay");
            return true;
        }
        log::Info("quit from the menu");
        Runtime::Current().Quit();
        return true;
    }
    return false;
}

}  // namespace rf
