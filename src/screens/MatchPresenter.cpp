/*
 * Carries the match controller's requests to the panels on screen, and the end of a level back
 * from the controller to the result panel. Connect has to run first: it subscribes to the level
 * end and gives the scene's screens their controller. After that the show and hide methods look up
 * the Game on this object and follow its references to the panels, and a missing controller or
 * panel turns the request into nothing. The menu's slide-in is a routine over several waits, so
 * showing the menu or the pre-game stage stops whatever routine still runs here.
 */
#include "screens/MatchPresenter.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "platform/ui/Text.h"
#include "match/CameraFraming.h"
#include "match/Game.h"
#include "match/VersusMatch.h"
#include "platform/ui/Image.h"
#include "screens/BackKey.h"
#include "screens/BackpackUI.h"
#include "screens/DailyMissionUI.h"
#include "screens/DailyRewardUI.h"
#include "screens/IngameUI.h"
#include "screens/MenuUI.h"
#include "screens/MenuVisualEffectController.h"
#include "screens/OptionsUI.h"
#include "screens/PreGamePlacement.h"
#include "screens/ScreenTuning.h"
#include "screens/ShopCoinUI.h"
#include "screens/ShopItemUI.h"
#include "screens/VersusHud.h"
#include "screens/VersusUI.h"
#include "screens/WatchVideoContinue.h"

namespace rf {

Game* MatchPresenter::GameOf() const {
    return GetComponent<Game>();
}

void MatchPresenter::Connect() {
    Game* game = GameOf();
    Scene* scene = gameObject().scene();
    if (!game || !scene) return;
    // The old subscription goes first, so connecting again, to the same controller or to another,
    // leaves no second listener behind to show a result twice.
    if (Game* old = listened.Get()) old->OnLevelEnd.Remove(this);
    listened = game;
    // The callback holds a Ref and checks it, so a level end that arrives after this object has
    // gone does nothing.
    game->OnLevelEnd.Add(this, [self = Ref<MatchPresenter>(this)](const LevelResult& r) {
        if (MatchPresenter* p = self.Get()) p->ShowResult(r);
    });
    // Fills a reference only while it is empty, so a controller named in scene data is kept. The
    // parameter is generic because the screens declare this reference with different types.
    auto hand = [game](auto& ref) {
        if (!ref) ref = game;
    };
    for (MenuUI* s : scene->FindObjectsOfType<MenuUI>(true)) hand(s->game);
    for (IngameUI* s : scene->FindObjectsOfType<IngameUI>(true)) hand(s->game);
    for (WatchVideoContinue* s : scene->FindObjectsOfType<WatchVideoContinue>(true)) hand(s->ingame);
    for (BackpackUI* s : scene->FindObjectsOfType<BackpackUI>(true)) hand(s->match);
    for (DailyMissionUI* s : scene->FindObjectsOfType<DailyMissionUI>(true)) hand(s->match);
    for (DailyRewardUI* s : scene->FindObjectsOfType<DailyRewardUI>(true)) hand(s->match);
    for (OptionsUI* s : scene->FindObjectsOfType<OptionsUI>(true)) hand(s->match);
    for (PreGamePlacement* s : scene->FindObjectsOfType<PreGamePlacement>(true)) hand(s->match);
    for (ShopItemUI* s : scene->FindObjectsOfType<ShopItemUI>(true)) hand(s->match);
    for (BackKey* s : scene->FindObjectsOfType<BackKey>(true)) hand(s->game);
    for (CameraFraming* s : scene->FindObjectsOfType<CameraFraming>(true)) hand(s->game);
    for (VersusUI* s : scene->FindObjectsOfType<VersusUI>(true)) hand(s->game);
}

void MatchPresenter::OnDestroy() {
    // Goes through the remembered controller, the one actually subscribed to, and not through a
    // new lookup on this object.
    if (Game* g = listened.Get()) g->OnLevelEnd.Remove(this);
}

void MatchPresenter::ShowCoinCounter(bool show) {
    if (Game* g = GameOf())
        if (ShopCoinUI* s = g->shopcoin.Get()) s->ShowCoinTopRight(show);
}

void MatchPresenter::ShowMenu(bool start, int level) {
    Game* g = GameOf();
    if (!g) return;
    // Levels count from zero here and from one on screen: level 0 reads "Level 1".
    if (Text* label = g->lbLevelOutMenu.Get()) label->text = "Level " + std::to_string(level + 1);
    if (MenuUI* m = g->menuUI.Get()) m->Show();
    log::Info("Show menu UI");
    if (IngameUI* i = g->ingameUI.Get()) i->Hide();
    HideContinue();
    if (MenuVisualEffectController* v = g->visualEffect.Get()) v->Show(start);
    // An earlier slide-in may still be waiting between buttons. It is stopped first, otherwise two
    // routines would drive the same tweens.
    StopAllRoutines();
    StartRoutine(SlideIn(start));
}

void MatchPresenter::SlideInMenuButtons(bool start) {
    // Replays only the button animation; panels and the demo fight stay as they are.
    StartRoutine(SlideIn(start));
}

// Works in two passes: first the buttons and the play button are put back to the beginning of
// their tweens, then they are played forward one after another.
Routine MatchPresenter::SlideIn(bool start) {
    Game* g = GameOf();
    if (!g) co_return;
    // The controller's scene fields; it sits on this object, so it lives as long as this routine.
    const std::vector<Ref<TweenPosition>>& buttons = g->MenuButtonTween;
    const Ref<TweenScale> playTween = g->PlayButtonTween;
    if (TweenPosition* coin = g->CoinTween.Get()) coin->Restart();
    // The sizes differ on the first run, when nothing is stored yet, and that is when the rest
    // positions are read. A missing button stores a zero vector so that the indices of both lists
    // keep matching.
    if (menuButtonHome.size() != buttons.size()) {
        menuButtonHome.clear();
        for (const Ref<TweenPosition>& t : buttons)
            menuButtonHome.push_back(t ? t->transform().localPosition() : Vec3{});
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        TweenPosition* t = buttons[i].Get();
        if (!t) continue;
        // Only x is shifted: a button resting at x = 300 starts at 300 + kMenuButtonOffset and
        // ends at 300, with y and z unchanged.
        t->from = menuButtonHome[i] + Vec3{tune::screens::kMenuButtonOffset, 0, 0};
        t->to = menuButtonHome[i];
        t->duration = tune::screens::kMenuButtonSlideSeconds;
        t->ResetToBeginning();
    }
    if (TweenScale* play = playTween.Get()) play->ResetToBeginning();

    // Real time, so the slide-in runs the same at any time scale.
    if (start) co_await WaitRealSeconds{tune::screens::kMenuSlideInDelay};
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The wait comes before the check, so the third button starts after three staggers and a
        // missing one still takes up its turn. The Ref is read again after each wait because the
        // button may have gone meanwhile.
        co_await WaitRealSeconds{tune::screens::kMenuButtonStagger};
        if (TweenPosition* t = buttons[i].Get()) t->PlayForward();
    }
    co_await WaitRealSeconds{tune::screens::kPlayButtonDelay};
    if (TweenScale* play = playTween.Get()) play->PlayForward();
}

void MatchPresenter::ShowMatch() {
    Game* g = GameOf();
    if (!g) return;
    if (MenuVisualEffectController* v = g->visualEffect.Get()) v->Hide();
    if (MenuUI* m = g->menuUI.Get()) m->Hide();
    if (IngameUI* i = g->ingameUI.Get()) i->Show();
    // A versus match, from the seat screen or the command line, gets its panels before its seats are
    // made: the touch seats read the controls the panels hand over.
    VersusMatch* versus = g->GetComponent<VersusMatch>();
    Scene* scene = gameObject().scene();
    // Quick play ends here. A versus match goes on only with both its match component and a scene
    // to search for the panels.
    if (g->playingMode != Game::GameplayMode::VERSUS || !versus || !scene) return;
    const std::vector<VersusHud*> huds = scene->FindObjectsOfType<VersusHud>(true);
    // Just the first panel set found is attached; further ones would be left alone.
    if (!huds.empty()) huds.front()->Attach(*versus);
}

void MatchPresenter::ShowPreGame() {
    // Ends a slide-in that is still waiting, so it cannot go on playing menu buttons once the
    // match is being set up.
    StopAllRoutines();
    if (Game* g = GameOf())
        if (IngameUI* i = g->ingameUI.Get()) i->ShowPreGame();
}

void MatchPresenter::ShowInplay() {
    if (Game* g = GameOf())
        if (IngameUI* i = g->ingameUI.Get()) {
            i->ShowInplay();
            // Versus has no power-up stock, backpack or quick-play pause; its own panels say who is who.
            i->ShowQuickPlayParts(g->playingMode == Game::GameplayMode::QUICK_PLAY);
        }
}

void MatchPresenter::ShowPowerUpCount() {
    if (Game* g = GameOf())
        if (IngameUI* i = g->ingameUI.Get()) i->ShowPowerUpCount();
}

void MatchPresenter::FillBackpack(const std::vector<int>& weaponIds) {
    if (Game* g = GameOf())
        if (BackpackUI* b = g->backpackUI.Get()) b->InitBackPack(weaponIds);
}

void MatchPresenter::ColorLegend(int index, Color color) {
    Game* g = GameOf();
    IngameUI* ui = g ? g->ingameUI.Get() : nullptr;
    // The range is tested before the element is read, so an index without a health bar, or an
    // empty slot, is ignored.
    if (!ui || index < 0 || index >= static_cast<int>(ui->sprHealthBar.size()) || !ui->sprHealthBar[index])
        return;
    // The alpha of the given colour is dropped in favour of the legend's own.
    ui->sprHealthBar[index]->color = Color{color.r, color.g, color.b, tune::screens::kLegendAlpha};
}

void MatchPresenter::ShowCentreText(const std::string& text, float duration) {
    if (Game* g = GameOf())
        if (IngameUI* i = g->ingameUI.Get()) i->ShowTime(text, duration);
}

// The result tells the caller whether there is a panel at all; on false nothing was shown and
// there is no countdown to wait for.
bool MatchPresenter::OfferContinue() {
    Game* g = GameOf();
    WatchVideoContinue* w = g ? g->watchToContinue.Get() : nullptr;
    if (!w) return false;
    w->ShowPanel();
    return true;
}

// True whenever the panel exists and is not counting, whatever the reason. A missing panel gives
// false, so a caller must go by the result of OfferContinue and not wait on this alone.
bool MatchPresenter::ContinueExpired() const {
    const Game* g = GameOf();
    const WatchVideoContinue* w = g ? g->watchToContinue.Get() : nullptr;
    return w && !w->counting;
}

void MatchPresenter::HideContinue() {
    if (Game* g = GameOf())
        if (WatchVideoContinue* w = g->watchToContinue.Get()) w->HidePanel();
}

// Reached through the level end subscription made in Connect.
void MatchPresenter::ShowResult(const LevelResult& result) {
    if (Game* g = GameOf())
        if (IngameUI* i = g->ingameUI.Get()) i->ShowPostGame(result);
}

}  // namespace rf
