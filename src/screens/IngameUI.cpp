/*
 * Runs the screen around one match: it switches the stage panels and turns button presses into
 * calls on the match controller, the coin ledger and the advert manager. Pre-game leads from the
 * weapon choice or the free-weapon offer to the start of the match, which also empties the list.
 * Post-game shows a finished LevelResult and keeps its total and a random multiplier, from which
 * the advert bonus is paid later. Rewarded adverts answer through callbacks at some later time, so
 * those callbacks hold a Ref to the screen, and the reward is used only if the stage it was asked
 * for is still current.
 */
#include "screens/IngameUI.h"

#include <string>

#include "ads/AdsManager.h"
#include "character/CharacterInformation.h"
#include "control/Controller.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/os/Url.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/Ledger.h"
#include "progress/PersistenData.h"
#include "match/MatchControl.h"
#include "progress/PostGameReward.h"
#include "screens/SelectWeaponPrefab.h"
#include "weapons/Weapon.h"

namespace rf {

namespace {
const Color kWinColor{255 / 255.0f, 234 / 255.0f, 0, 1};
const Color kLoseColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
}  // namespace

// ---- Saved answer and lifecycle -----------------------------------------------------------------

int IngameUI::PlayerRate() {
    return PersistenData::PlayerRate();
}

void IngameUI::SetPlayerRate(int value) {
    PersistenData::SetPlayerRate(value);
}

MatchControl* IngameUI::GameRef() const {
    return game.Get();
}

void IngameUI::Awake() {
    BindButtons(true);
}

void IngameUI::OnDestroy() {
    BindButtons(false);
}

// One table serves both Awake and OnDestroy, so a control added here is bound and released alike.
// The handlers capture this screen and are filed under it as the key, so they have to be removed
// before it goes away. Controls the scene leaves unset are skipped.
void IngameUI::BindButtons(bool bind) {
    auto on = [this, bind](const Ref<Button>& button, void (IngameUI::*op)()) {
        Button* b = button.Get();
        if (!b) return;
        if (bind)
            b->onClick.Add(this, [this, op] { (this->*op)(); });
        else
            b->onClick.Remove(this);
    };
    on(startButton, &IngameUI::StartPlayGame);
    on(freeWeaponButton, &IngameUI::TryFreeWeaponAndStart);
    on(x2Button, &IngameUI::GetMoreCoinEndgame);
    on(replayButton, &IngameUI::Replay);
    on(menuButton, &IngameUI::ToMenu);
    on(rateNowButton, &IngameUI::RateNow);
    on(noRateButton, &IngameUI::NoRate);
    on(shareButton, &IngameUI::ShareGame);
    on(pauseButton, &IngameUI::Pause);
    on(resumeButton, &IngameUI::Resume);
    on(pauseMenuButton, &IngameUI::ToMenu);
}

// ---- Panels and centre text ---------------------------------------------------------------------

void IngameUI::ShowPanels(bool pregame, bool inplay, bool postgame) {
    if (GameObject* p = panelPregame.Get()) p->SetActive(pregame);
    if (GameObject* p = panelInplay.Get()) p->SetActive(inplay);
    if (GameObject* p = panelPostGame.Get()) p->SetActive(postgame);
    // A stage change also closes the pause panel, so it can't stay over the next stage.
    if (GameObject* p = panelPause.Get()) p->SetActive(false);
}

void IngameUI::ShowPreGame() {
    ShowPanels(true, false, false);
    ShowSelectWeapon();
}

void IngameUI::ShowInplay() {
    ShowPanels(false, true, false);
}

void IngameUI::ShowQuickPlayParts(bool show) {
    for (const Ref<GameObject>& r : quickPlayOnly)
        if (GameObject* o = r.Get()) o->SetActive(show);
}

void IngameUI::ShowPostGame(const LevelResult& result) {
    ShowPanels(false, false, true);
    ShowGameStats(result);
}

void IngameUI::ShowTime(const std::string& time, float duration) {
    Text* label = lbTime.Get();
    if (!label) return;
    label->text = time;
    TweenAlpha* alpha = label->GetComponent<TweenAlpha>();
    // The duration drives the fade alone; the scale tween keeps its own. It is set before Restart
    // so that the new run starts with it. Restarting both makes a message animate again even when
    // the text is the same as before.
    if (alpha) alpha->duration = duration;
    if (TweenScale* scale = label->GetComponent<TweenScale>()) scale->Restart();
    if (alpha) alpha->Restart();
}

void IngameUI::ShowPowerUpCount() {
    // Has to come before the counts are read, or power-ups just bought would be missing from the
    // numbers.
    Ledger::MoveBoughtPowerUpsToStock();
    const int counts[3] = {PersistenData::HealPowerUps(), PersistenData::ImmoPowerUps(),
                           PersistenData::FreezePowerUps()};
    // Labels and counts are matched by position, so the scene must list them as heal, immortal,
    // freeze. A shorter list shows fewer counts, and labels past the third are left alone.
    for (size_t i = 0; i < lbPowerUpCount.size() && i < 3; ++i) {
        Text* label = lbPowerUpCount[i].Get();
        if (!label) continue;
        if (counts[i] == 0) {
            // The label sits inside its button, so hiding the parent takes the count away with it.
            if (Transform* button = label->transform().parent()) button->gameObject().SetActive(false);
        } else {
            label->text = "x" + std::to_string(counts[i]);
        }
    }
}

// ---- Weapon choice ------------------------------------------------------------------------------

std::vector<const Weapon*> IngameUI::PoolWeapons() const {
    std::vector<const Weapon*> out;
    const MatchControl* g = GameRef();
    if (!g) return out;
    // Empty slots and templates without a Weapon on their root are left out, so a position in the
    // result need not be the position in the pool. The pointers refer into the templates and are
    // not owned here.
    for (const auto& t : g->WeaponPool())
        if (const Weapon* w = t ? t->Root().GetComponent<Weapon>() : nullptr) out.push_back(w);
    return out;
}

// Ends in one of three ways: the list of owned weapons, the free-weapon offer, or an immediate
// start. For a player who owns nothing while no advert can be shown, owned and offer are both
// false, both panels go off and StartPlayGame runs before this returns.
void IngameUI::ShowSelectWeapon() {
    const bool owned = LoadOwnedWeaponList();
    if (GameObject* p = panelSelectWeapon.Get()) p->SetActive(owned);
    bool offer = false;
    if (!owned) {
        // A player without a weapon may try one for an advert; with no advert to show, the match starts.
        AdsManager* ads = AdsManager::Instance.Get();
        // The panel is part of the condition: without it the offer could not be accepted, so the
        // match starts instead.
        offer = !PoolWeapons().empty() && ads && ads->CanShowRewardAd() && panelFreeWeapon;
        if (offer) ShowTryFreeWeapon();
    }
    if (GameObject* p = panelFreeWeapon.Get()) p->SetActive(offer);
    if (!owned && !offer) StartPlayGame();
}

bool IngameUI::LoadOwnedWeaponList() {
    const std::vector<const Weapon*> pool = PoolWeapons();
    bool any = false;
    // Level 0 already counts as owned; only a negative level means the player lacks the weapon.
    for (const Weapon* w : pool) any = any || PersistenData::GetWeaponLevel(w->Definition().id) >= 0;
    if (!any) return false;
    if (!selectWeaponPrefab || !grid) {
        log::Error("in-game screen: no weapon entry template or grid for the weapon choice");
        // Still true, because the player does own a weapon: false would make ShowSelectWeapon
        // offer a free one or start the match.
        return true;
    }
    auto add = [this](const Weapon* w) {
        GameObject* go = Instantiate(*selectWeaponPrefab, &grid->transform);
        SelectWeaponPrefab* entry = go->GetComponent<SelectWeaponPrefab>();
        if (!entry) {
            log::Error("weapon entry template '{}' has no SelectWeaponPrefab", selectWeaponPrefab->Path());
            // The copy is already under the grid at this point, so it is destroyed rather than
            // left there as a dead entry.
            Destroy(go);
            return;
        }
        entry->SetItem(w, this);
        currentListing.push_back(entry);
    };
    // A null weapon stands for playing without one, and it comes first in the list.
    add(nullptr);
    for (const Weapon* w : pool)
        if (PersistenData::GetWeaponLevel(w->Definition().id) >= 0) add(w);
    return true;
}

void IngameUI::UseWeapon(int weaponID) {
    // Saved before the entries are refreshed, and all of them are refreshed, since the entry used
    // before changes along with the new one.
    PersistenData::UseWeapon(weaponID);
    for (const Ref<SelectWeaponPrefab>& e : currentListing)
        if (SelectWeaponPrefab* x = e.Get()) x->ShowUsing();
}

void IngameUI::StartPlayGame() {
    if (MatchControl* g = GameRef()) g->TouchToStartGame();
    ClearList();
}

void IngameUI::ClearList() {
    for (const Ref<SelectWeaponPrefab>& e : currentListing)
        if (SelectWeaponPrefab* x = e.Get()) Destroy(&x->gameObject());
    currentListing.clear();
}

void IngameUI::ShowTryFreeWeapon() {
    MatchControl* g = GameRef();
    if (!g) return;
    // Drops the free weapon of an earlier offer. Making an offer grants nothing: a real id is set
    // only in StartWithFreeWeapon, once the reward has come.
    g->SetFreePlayingWeapon(-1);
    const std::vector<const Weapon*> pool = PoolWeapons();
    if (pool.empty()) {
        showingFreeWeapon = nullptr;
        return;
    }
    // Relies on Range leaving out its upper bound: with 5 weapons the index runs from 0 to 4. The
    // empty pool has returned above, so there is always something to pick.
    showingFreeWeapon = pool[Random::Global().Range(0, static_cast<int>(pool.size()))];
    if (Image* icon = sprWeapon.Get()) {
        // The sprite named in the definition comes first; the weapon's own sprite is used when
        // that name can't be set.
        if (!icon->SetSpriteByName(showingFreeWeapon->Definition().sprName)) icon->sprite = showingFreeWeapon->sprite;
    }
}

void IngameUI::TryFreeWeaponAndStart() {
    AdsManager* ads = AdsManager::Instance.Get();
    if (!ads || !showingFreeWeapon) {
        log::Warning("free weapon try: no advert manager or no weapon on offer");
        return;
    }
    // The answer comes after this call has returned, so the callback holds a Ref instead of a bare
    // pointer and does nothing if the screen has been destroyed by then.
    ads->ShowRewardedAd([self = Ref<IngameUI>(this)] {
        if (IngameUI* ui = self.Get()) ui->StartWithFreeWeapon();
    });
}

void IngameUI::StartWithFreeWeapon() {
    MatchControl* g = GameRef();
    // The reward can arrive after the player started without it or left the match: then it is late.
    const bool stillWaiting = panelPregame && panelPregame->activeSelf() && g && g->InGameplay();
    if (!showingFreeWeapon || !stillWaiting) {
        log::Info("free weapon reward arrived after the pre-game stage; not used");
        return;
    }
    // The id goes in before the start, so that the match begins with the weapon already chosen.
    g->SetFreePlayingWeapon(showingFreeWeapon->Definition().id);
    g->TouchToStartGame();
    ClearList();
}

// ---- Post-game ----------------------------------------------------------------------------------

void IngameUI::ShowGameStats(const LevelResult& result) {
    const int level = result.level, kills = result.kills, headShots = result.headShots;
    const bool win = result.win;
    const PostGameReward& r = result.reward;

    // Levels count from 0 inside the game and from 1 on screen: level 0 won reads "Level 1
    // completed".
    if (Text* t = lbMissionLevel.Get()) {
        // A lost level was not completed; saying so would contradict the headline.
        t->text = "Level " + std::to_string(level + 1) + (win ? " completed" : " failed");
        t->color = Color{1, 1, 1, win ? 1.0f : tune::screens::kLostLevelAlpha};
    }
    if (Text* t = lbLevelCoin.Get()) t->text = std::to_string(r.levelCoins);
    if (Text* t = lbMissionKill.Get())
        t->text = "Last hit " + std::to_string(kills) + (kills == 1 ? " enemy" : " enemies");
    if (Text* t = lbKillCoin.Get()) t->text = std::to_string(r.killCoins);
    if (Text* t = lbMissionDamage.Get()) t->text = "Deal " + std::to_string(r.damageShown) + " damage";
    if (Text* t = lbDamageCoin.Get()) t->text = std::to_string(r.damageCoins);
    if (Text* t = lbMissionHeadshot.Get())
        t->text = "Perform " + std::to_string(headShots) + (headShots == 1 ? " headshot" : " headshots");
    if (Text* t = lbHeadShotCoin.Get()) t->text = std::to_string(r.headshotCoins);

    // Kept beyond this call: CompleteMethod pays from this total and the multiplier below when the
    // reward arrives.
    currentCoinEarned = r.total;
    if (Text* t = lbTotalCoin.Get()) t->text = "+" + std::to_string(currentCoinEarned);
    if (Text* t = lbWinOrLose.Get()) {
        t->text = win ? "You Win" : "You Lose";
        t->color = win ? kWinColor : kLoseColor;
    }
    if (currentCoinEarned > 0) PlayCoinSound();

    currentMultiplier = Random::Global().Range(tune::screens::kMinMultiplier, tune::screens::kMaxMultiplier);
    // Uses the same saturating product as CompleteMethod, so the promise equals the payout. With
    // 120 coins earned and a multiplier of 3 the label reads "+360", and that comes on top of the
    // 120.
    if (Text* t = lbCoinVideo.Get()) t->text = "+" + std::to_string(SaturatingMul(currentCoinEarned, currentMultiplier));
    if (Text* t = lbGetMulti.Get()) t->text = "Get x" + std::to_string(currentMultiplier) + " coins";
    const AdsManager* ads = AdsManager::Instance.Get();
    // A multiple of nothing is no offer.
    if (GameObject* b = x2CoinButton.Get()) b->SetActive(currentCoinEarned > 0 && ads && ads->CanShowRewardAd());

    // Gives this post-game screen its number, from 1 on. GetMoreCoinEndgame remembers the number
    // to recognise a late reward.
    ++index;
    // On a due screen the dialog is shown or hidden by the saved answer; on other screens it is
    // left as it is.
    if (RateDialogDue(index))
        if (GameObject* d = RateDialog.Get()) d->SetActive(PlayerRate() != 1);
}

void IngameUI::GetMoreCoinEndgame() {
    AdsManager* ads = AdsManager::Instance.Get();
    if (!ads) {
        log::Warning("coin bonus: no advert manager");
        return;
    }
    // The bonus belongs to this post-game screen; a reward that comes after the next one is shown pays
    // nothing.
    ads->ShowRewardedAd([self = Ref<IngameUI>(this), screen = index] {
        // A reward asked for on screen 4 that arrives when index is already 5 is dropped, because
        // the total and multiplier now belong to another level.
        IngameUI* ui = self.Get();
        if (ui && ui->index == screen) ui->CompleteMethod();
    });
}

void IngameUI::CompleteMethod() {
    GameObject* b = x2CoinButton.Get();
    // Paid once per post-game screen: the control is hidden once the bonus is paid.
    if (b && !b->activeSelf()) return;
    Ledger::AddCoins(SaturatingMul(currentMultiplier, currentCoinEarned));
    if (currentCoinEarned > 0 && currentMultiplier > 0) PlayCoinSound();
    if (b) b->SetActive(false);
}

// Returns false when the sound setting is off or no clip can be found. The default clip is loaded
// on first use and then kept in coinSound; a clip set in the scene takes its place.
bool IngameUI::PlayCoinSound() {
    if (!PersistenData::Sound()) return false;
    if (!coinSound && Runtime::HasCurrent() && Runtime::Current().assets().Exists("sounds/coin.wav"))
        coinSound = Runtime::Current().assets().Load<AudioClip>("sounds/coin.wav");
    if (!coinSound) return false;
    coinVoice = AudioSystem::Get().Play(coinSound, 1).id;
    return true;
}

bool IngameUI::CoinSounding() const {
    // 0 means that no coin sound has been started yet.
    return coinVoice != 0 && AudioSystem::Get().IsPlaying(Voice{coinVoice});
}

void IngameUI::RateNow() {
    OpenUrl(std::string(kStoreAddress) + PackageIdentifier());
    if (GameObject* d = RateDialog.Get()) d->SetActive(false);
    SetPlayerRate(1);
}

void IngameUI::NoRate() {
    if (GameObject* d = RateDialog.Get()) d->SetActive(false);
    // Declining is saved with the same value as rating, so neither answer lets the dialog come up
    // again.
    SetPlayerRate(1);
}

void IngameUI::ToMenu() {
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowInterstitialAd();
    MatchControl* g = GameRef();
    if (!g) return;
    // The pause panel leads here too, so the pause is lifted before the match is left.
    g->ResumeGame();
    // The menu closes the continue panel with the rest of the match's screens.
    g->LoadMenu(false);
}

void IngameUI::Replay() {
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowInterstitialAd();
    MatchControl* g = GameRef();
    if (!g) return;
    // Resumed first, so that a pause does not carry over into the new game.
    g->ResumeGame();
    g->StartNewGame();
}

void IngameUI::ShareGame() {
    log::Info("Game share");
}

void IngameUI::InterstitialClosed(const std::string& advertiser) {
    log::Info("Interstitial closed from: {} -> Resume Game ", advertiser);
}

void IngameUI::Pause() {
    MatchControl* g = GameRef();
    // Outside gameplay the request is ignored, so the pause panel doesn't open over the menu.
    if (!g || !g->InGameplay()) return;
    g->PauseGame();
    if (GameObject* p = panelPause.Get()) p->SetActive(true);
}

void IngameUI::Resume() {
    if (MatchControl* g = GameRef()) g->ResumeGame();
    // Closed even without a match controller, so the player isn't stuck behind the panel.
    if (GameObject* p = panelPause.Get()) p->SetActive(false);
}

}  // namespace rf
