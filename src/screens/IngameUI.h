#pragma once
// The in-game screen: three exclusive stage panels (pre-game with the weapon choice, in-play with the big
// centre text and the power-up counts, post-game with the statistics and the coin reward), the colour
// legend of the stickmen, the rate-the-game dialog every fifth post-game screen, and a pause panel. The
// match controller drives the panels; the controls call the operations below.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "progress/PostGameReward.h"
#include "screens/GameUI.h"
#include "screens/ScreenTuning.h"

namespace rf {

class Button;
class CharacterInformation;
class MatchControl;
class Image;
class SelectWeaponPrefab;
class Template;
class Text;
class Weapon;

class AudioClip;

class IngameUI : public GameUI {
  public:
    /// The match controller: scene data, else the controller of the scene hands itself over when it wakes.
    Ref<MatchControl> game;
    Ref<GameObject> panelPregame, panelInplay, panelPostGame;
    /// Weapon-choice panel inside the pre-game stage.
    Ref<GameObject> panelSelectWeapon;
    /// The post-game control that offers more coins for an advert.
    Ref<GameObject> x2CoinButton;
    /// Big centre text (count-down, messages); its object carries an alpha and a scale tween.
    Ref<Text> lbTime;
    /// Parent of the weapon-choice entries.
    Ref<GameObject> grid;
    /// Template of one weapon-choice entry; its root carries a SelectWeaponPrefab.
    std::shared_ptr<Template> selectWeaponPrefab;
    /// Coins earned by the last finished level, and the multiplier offered for the advert bonus.
    int currentCoinEarned = 0;
    int currentMultiplier = 0;
    Ref<Text> lbMissionLevel, lbMissionKill, lbMissionDamage, lbMissionHeadshot;
    Ref<Text> lbLevelCoin, lbKillCoin, lbDamageCoin, lbHeadShotCoin;
    Ref<Text> lbWinOrLose, lbTotalCoin, lbCoinVideo, lbGetMulti;
    Ref<GameObject> RateDialog;
    /// Icon of the weapon offered for a free try.
    Ref<Image> sprWeapon;
    /// Catalogue weapon offered for a free try (a pool template's weapon; the pool lives with the game).
    const Weapon* showingFreeWeapon = nullptr;
    /// Entries of the weapon-choice list.
    std::vector<Ref<SelectWeaponPrefab>> currentListing;
    /// One picture per stickman index 0..3, tinted with that stickman's colour by the match.
    std::vector<Ref<Image>> sprHealthBar;
    /// Counts of the heal, immortal and freeze power-ups, in that order.
    std::vector<Ref<Text>> lbPowerUpCount;
    /// Post-game screens shown since this screen was created.
    int index = 0;
    /// Free-try offer on the pre-game panel, shown when the player owns no weapon.
    Ref<GameObject> panelFreeWeapon;
    Ref<GameObject> panelPause;
    /// Parts of the in-play panel that only quick play has (power-ups, pause control, backpack, legend):
    /// hidden while another mode plays.
    std::vector<Ref<GameObject>> quickPlayOnly;
    /// Played when coins are paid on the post-game screen; empty uses "sounds/coin.wav".
    std::shared_ptr<AudioClip> coinSound;

    // Scene controls this screen binds itself to.
    Ref<Button> startButton, freeWeaponButton, x2Button, replayButton, menuButton, rateNowButton,
        noRateButton, shareButton, pauseButton, resumeButton, pauseMenuButton;

    /// The address the rate dialog opens, before the package identifier.
    static constexpr const char* kStoreAddress = "market://details?id=";

    /// 1 once the player answered the rate dialog (saved).
    static int PlayerRate();
    static void SetPlayerRate(int value);
    /// The post-game screen numbered `shownIndex` (from 1) is one that brings the rate dialog up.
    static bool RateDialogDue(int shownIndex) {
        return shownIndex > 0 && shownIndex % tune::screens::kRateEvery == 0;
    }

    /// Pre-game panel on, the others off, then the weapon choice.
    void ShowPreGame();
    void ShowInplay();
    /// The quick-play-only parts on or off.
    void ShowQuickPlayParts(bool show);
    /// Post-game panel on, with the statistics and coins of a level the match has finished and paid.
    void ShowPostGame(const LevelResult& result);
    /// The centre text for `duration` seconds of fading; an empty text clears it.
    void ShowTime(const std::string& time, float duration);
    /// Moves bought power-ups into the stock, then shows each count ("x3") or hides its button at 0.
    void ShowPowerUpCount();

    // Weapon choice.
    void ShowSelectWeapon();
    /// Fills the list with the entry without a weapon and every owned weapon; false when none is owned.
    bool LoadOwnedWeaponList();
    void StartPlayGame();
    void ClearList();
    void UseWeapon(int weaponID);
    /// Picks a random pool weapon to offer for a free try and shows its icon.
    void ShowTryFreeWeapon();
    /// The offer's accept control: a rewarded advert, then the match starts with that weapon at level 10.
    void TryFreeWeaponAndStart();
    /// Starts the match with the offered weapon (the reward of TryFreeWeaponAndStart).
    void StartWithFreeWeapon();

    /// Fills the result lines with what the match paid and offers the advert bonus.
    void ShowGameStats(const LevelResult& result);
    void GetMoreCoinEndgame();
    /// The advert bonus: currentMultiplier × currentCoinEarned more coins.
    void CompleteMethod();
    /// True while the last payout's coin sound still plays.
    bool CoinSounding() const;
    void RateNow();
    void NoRate();
    void ToMenu();
    void Replay();
    void ShareGame();
    void InterstitialClosed(const std::string& advertiser);
    void Pause();
    void Resume();

    void Awake() override;
    void OnDestroy() override;

  private:
    bool PlayCoinSound();
    uint64_t coinVoice = 0;
    MatchControl* GameRef() const;
    void ShowPanels(bool pregame, bool inplay, bool postgame);
    void BindButtons(bool bind);
    /// The catalogue weapon of every pool template, in pool order.
    std::vector<const Weapon*> PoolWeapons() const;
};

}  // namespace rf
