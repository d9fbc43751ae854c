// The in-game screens in the real gameplay scene: the weapon choice, the centre text, the power-up counts,
// the post-game lines and coins, the advert bonus, the rate dialog's cadence and the continue count-down.
#include <gtest/gtest.h>

#include "platform/ads/AdService.h"
#include "platform/ads/SimulatedAdService.h"
#include "ads/AdsManager.h"
#include "engine/Tween.h"
#include "match/MatchScreens.h"
#include "platform/audio/AudioSystem.h"
#include "match/FlowFixture.h"
#include "support/OfflineAds.h"
#include "platform/os/Url.h"
#include "platform/ui/Image.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "progress/Ledger.h"
#include "progress/PersistenData.h"
#include "screens/SelectWeaponPrefab.h"
#include "screens/WatchVideoContinue.h"
#include "support/KilledChild.h"
#include "support/TempFolder.h"

namespace rf::test {
namespace {

using InGameScreens = FlowTest;

// Ownership and the chosen weapon are saved before the level starts, because the listing is built
// from them at that point.
TEST_F(InGameScreens, WeaponChoiceListsNoWeaponThenTheOwnedOnesInPoolOrder) {
    PersistenData::SetWeaponLevel(0, 0);
    PersistenData::SetWeaponLevel(2, 3);
    PersistenData::UseWeapon(2);
    Start(0, true);
    IngameUI* ui = game->ingameUI.Get();
    ASSERT_TRUE(Active(ui->panelSelectWeapon));
    // "No Weapon" plus the two owned ones. Weapon 1 has no saved level, so it is left out and the
    // ids jump from 0 to 2.
    ASSERT_EQ(ui->currentListing.size(), 3u);
    const int ids[] = {-1, 0, 2};
    const char* names[] = {"No Weapon", "Drop gun", "Third gun"};
    for (int i = 0; i < 3; ++i) {
        SelectWeaponPrefab* e = ui->currentListing[i].Get();
        EXPECT_EQ(e->connectWeaponID, ids[i]);
        EXPECT_EQ(e->lbName->text, names[i]);
        EXPECT_EQ(e->sprHighlight->gameObject().activeSelf(), ids[i] == 2) << "entry " << i;
        EXPECT_EQ(e->transform().parent(), &ui->grid->transform);
    }
    // Having no weapon means having no level, so the label's parent object is hidden, not just its
    // text.
    EXPECT_FALSE(ui->currentListing[0]->lbLevel->transform().parent()->gameObject().activeSelf());
    // The shown level is the saved one plus one: 0 is "Level 1" and 3 is "Level 4".
    EXPECT_EQ(ui->currentListing[1]->lbLevel->text, "Level 1");
    EXPECT_EQ(ui->currentListing[2]->lbLevel->text, "Level 4");

    // A click saves the choice at once and moves the highlight; it does not wait for the game to
    // start.
    ui->currentListing[0]->ClickItem();
    EXPECT_EQ(PersistenData::UsingWeapon(), -1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ui->currentListing[i]->sprHighlight->gameObject().activeSelf(), i == 0);

    // Keeps a reference of its own, as StartPlayGame clears the listing and the entry could not be
    // reached through it afterwards.
    Ref<SelectWeaponPrefab> entry = ui->currentListing[1];
    ui->StartPlayGame();
    EXPECT_TRUE(ui->currentListing.empty());
    EXPECT_TRUE(Active(ui->panelInplay));
    EXPECT_FALSE(Active(ui->panelPregame));
    // Destroyed objects go away with a frame, after which a Ref to one tests as empty.
    Frames(1);
    EXPECT_FALSE(entry);
}

TEST_F(InGameScreens, CentreTextRestartsItsPopAndFade) {
    Start(0);
    IngameUI* ui = game->ingameUI.Get();
    // Lets time pass first, so a tween already under way would show a factor above 0 if ShowTime
    // merely let it run on.
    Seconds(1);
    ui->ShowTime("Go", 1.25f);
    TweenAlpha* alpha = ui->lbTime->GetComponent<TweenAlpha>();
    TweenScale* scale = ui->lbTime->GetComponent<TweenScale>();
    ASSERT_TRUE(alpha && scale);
    EXPECT_EQ(ui->lbTime->text, "Go");
    // The fade lasts exactly as long as the time handed to ShowTime.
    EXPECT_EQ(alpha->duration, 1.25f);
    EXPECT_TRUE(alpha->IsPlaying());
    EXPECT_TRUE(scale->IsPlaying());
    EXPECT_EQ(alpha->Factor(), 0);
    EXPECT_EQ(scale->Factor(), 0);
}

TEST_F(InGameScreens, PowerUpCountsTakeInShopPurchasesAndHideEmptyOnes) {
    // A purchase of 2 waits beside a stock of 1. Starting the level moves it over, so the stock is
    // 3 and the purchase count 0.
    prefs.SetInt("PowerUpHeal", 2);
    PersistenData::SetHealPowerUps(1);
    PersistenData::SetFreezePowerUps(0);
    Start(0);
    IngameUI* ui = game->ingameUI.Get();
    EXPECT_EQ(PersistenData::HealPowerUps(), 3);
    EXPECT_EQ(prefs.GetInt("PowerUpHeal", -1), 0);
    EXPECT_EQ(ui->lbPowerUpCount[0]->text, "x3");
    // Index 2 is freeze, whose stock is 0, so the whole control is hidden instead of showing "x0".
    EXPECT_FALSE(ui->lbPowerUpCount[2]->transform().parent()->gameObject().activeSelf());
}

TEST_F(InGameScreens, PostGamePaysAtOnceAndOffersTheAdvertBonus) {
    // The scene's advertising manager finds no network, so no rewarded advert is ready.
    const OfflineAds offline;
    Start(0);
    ASSERT_TRUE(RunToFight());
    IngameUI* ui = game->ingameUI.Get();
    CharacterInformation* p = Player();
    // For a won first level these give 25 for the level, 300 for 3 kills, 125 for 250 damage and
    // 20 for the headshot: 470 in all. The damage has a fraction to show that the text is rounded.
    p->kills = 3;
    p->damage = 250.4f;
    p->headShots = 1;
    PersistenData::SetCoin(1000);
    // PayLevel adds the coins and returns the result, which ShowGameStats then displays. The
    // balance goes from 1000 to 1470 here.
    ui->ShowGameStats(game->PayLevel(0, true));
    EXPECT_EQ(ui->lbMissionLevel->text, "Level 1 completed");
    EXPECT_EQ(ui->lbMissionLevel->color.a, 1);
    EXPECT_EQ(ui->lbLevelCoin->text, "25");
    EXPECT_EQ(ui->lbMissionKill->text, "Last hit 3 enemies");
    EXPECT_EQ(ui->lbKillCoin->text, "300");
    EXPECT_EQ(ui->lbMissionDamage->text, "Deal 250 damage");
    EXPECT_EQ(ui->lbDamageCoin->text, "125");
    EXPECT_EQ(ui->lbMissionHeadshot->text, "Perform 1 headshot");
    EXPECT_EQ(ui->lbHeadShotCoin->text, "20");
    EXPECT_EQ(ui->lbTotalCoin->text, "+470");
    EXPECT_EQ(ui->lbWinOrLose->text, "You Win");
    EXPECT_NEAR(ui->lbWinOrLose->color.g, 234 / 255.0f, 1e-5f);
    EXPECT_EQ(PersistenData::Coin(), 1470) << "paid before any advert";
    // The multiplier may be anything from 4 to 10, so the two texts below are built from the one
    // the screen picked.
    EXPECT_GE(ui->currentMultiplier, 4);
    EXPECT_LE(ui->currentMultiplier, 10);
    EXPECT_EQ(ui->lbCoinVideo->text, "+" + std::to_string(470 * ui->currentMultiplier));
    EXPECT_EQ(ui->lbGetMulti->text, "Get x" + std::to_string(ui->currentMultiplier) + " coins");
    EXPECT_FALSE(ui->x2CoinButton->activeSelf()) << "no rewarded advert ready";

    // The bonus with a total of 470 and a multiplier of 7.
    ui->currentMultiplier = 7;
    // Switched on by hand, as without a ready advert the screen keeps the button hidden.
    ui->x2CoinButton->SetActive(true);
    // Stands for the advert's completion. 470 times 7 is 3290, added on top of the 470 already
    // paid, for a balance of 4760. A second call must add nothing.
    ui->CompleteMethod();
    EXPECT_EQ(PersistenData::Coin(), 1470 + 3290);
    EXPECT_FALSE(ui->x2CoinButton->activeSelf());
    ui->CompleteMethod();
    EXPECT_EQ(PersistenData::Coin(), 1470 + 3290) << "paid once";

    // A loss pays nothing for the level and about half for the rest: 2 kills and 99 damage would
    // be worth 200 and 49.5 after a win, and the total here is 125.
    p->kills = 2;
    p->damage = 99;
    p->headShots = 0;
    ui->ShowGameStats(game->PayLevel(0, false));
    EXPECT_EQ(ui->lbTotalCoin->text, "+125");
    EXPECT_EQ(ui->lbLevelCoin->text, "0");
    EXPECT_EQ(ui->lbMissionLevel->color.a, 0.5f);
    EXPECT_EQ(ui->lbMissionLevel->text, "Level 1 failed") << "a lost level is not called completed";
    EXPECT_EQ(ui->lbWinOrLose->text, "You Lose");
    EXPECT_NEAR(ui->lbWinOrLose->color.r, 200 / 255.0f, 1e-5f);
}

// The end of a level is paid by the match, once, for the player's statistics; the result screen and the
// level's end event get what was paid.
TEST_F(InGameScreens, TheMatchPaysTheEndedLevelAndTheScreenShowsWhatItPaid) {
    const OfflineAds offline;
    Start(0);
    ASSERT_TRUE(RunToFight());
    CharacterInformation* p = Player();
    p->kills = 2;
    p->damage = 120;
    p->headShots = 1;
    // A start other than 0 shows that the reward is added to the balance and does not replace it.
    PersistenData::SetCoin(500);
    int ends = 0;
    LevelResult got;
    // The listener writes to locals of this test, so it has to be removed again before they go out
    // of scope.
    game->OnLevelEnd.Add(this, [&](const LevelResult& r) {
        ++ends;
        got = r;
    });
    // EndGame reads the outcome from this flag, so it has to be set first.
    game->flow.isWinQuickPlay = true;
    game->EndGame();
    // The level ends only after a wait, so the event, the payment and the panel are due once it is
    // over; the extra half second leaves room for the frame steps.
    Seconds(tune::match::kEndgameWait + 0.5f);
    game->OnLevelEnd.Remove(this);
    ASSERT_EQ(ends, 1);
    EXPECT_EQ(got.level, 0);
    EXPECT_TRUE(got.win);
    EXPECT_EQ(got.kills, 2);
    EXPECT_EQ(got.headShots, 1);
    // Compute only works out the amounts and pays nothing, so calling it here does not disturb the
    // balance checked below.
    const PostGameReward expected = PostGameReward::Compute(0, true, 2, 120, 1);
    EXPECT_EQ(got.reward.total, expected.total);
    // Guards the comparison above, which would also hold if both totals were 0.
    EXPECT_GT(got.reward.total, 0);
    EXPECT_EQ(PersistenData::Coin(), 500 + expected.total) << "paid once, by the match";
    IngameUI* ui = game->ingameUI.Get();
    EXPECT_EQ(ui->lbTotalCoin->text, "+" + std::to_string(expected.total));
    EXPECT_EQ(ui->lbKillCoin->text, std::to_string(expected.killCoins));
    EXPECT_TRUE(ui->panelPostGame->activeSelf());
}

// The rules do not need the screens: with the presenter gone the level still ends and is paid, and no
// panel changes.
TEST_F(InGameScreens, WithoutItsPresenterTheMatchStillEndsAndPaysTheLevel) {
    Start(0);
    ASSERT_TRUE(RunToFight());
    MatchScreens* presenter = game->GetComponent<MatchScreens>();
    ASSERT_TRUE(presenter) << "the gameplay scene puts the presenter beside the controller";
    Destroy(presenter);
    // Gives the destruction a frame to take effect, so the presenter is gone before the level
    // ends.
    Frames(1);
    IngameUI* ui = game->ingameUI.Get();
    // Remembered because the point is that the panel does not change, whichever state it was in.
    const bool inplayShown = ui->panelInplay->activeSelf();
    PersistenData::SetCoin(0);
    int ends = 0;
    game->OnLevelEnd.Add(this, [&](const LevelResult&) { ++ends; });
    game->flow.isWinQuickPlay = true;
    game->EndGame();
    Seconds(tune::match::kEndgameWait + 0.5f);
    game->OnLevelEnd.Remove(this);
    EXPECT_EQ(ends, 1);
    // The player has done nothing, so the total is just the coins for winning the level.
    EXPECT_EQ(PersistenData::Coin(), PostGameReward::Compute(0, true, 0, 0, 0).total);
    EXPECT_FALSE(game->inGameplay);
    EXPECT_FALSE(ui->panelPostGame->activeSelf()) << "nobody showed the result";
    EXPECT_EQ(ui->panelInplay->activeSelf(), inplayShown);
}

TEST_F(InGameScreens, ResultLinesCountInTheRightNumberAndNothingIsOfferedForNothing) {
    double now = 10;
    // Replaces the audio clock with one the test moves by hand. It refers to a local variable, so
    // the real clock must be put back before the test returns.
    AudioSystem::Get().clock = [&] { return now; };
    Start(0);
    ASSERT_TRUE(RunToFight());
    IngameUI* ui = game->ingameUI.Get();
    ASSERT_TRUE(AdsManager::Instance->CanShowRewardAd()) << "the simulated service has a rewarded advert";
    CharacterInformation* p = Player();
    // The singular is due for exactly one; zero takes the plural like any larger number.
    struct Case {
        int kills, headshots;
        const char* killLine;
        const char* headshotLine;
    };
    for (const Case& c : {Case{1, 1, "Last hit 1 enemy", "Perform 1 headshot"},
                          Case{0, 0, "Last hit 0 enemies", "Perform 0 headshots"},
                          Case{2, 5, "Last hit 2 enemies", "Perform 5 headshots"}}) {
        p->kills = c.kills;
        p->headShots = c.headshots;
        p->damage = 0;
        ui->ShowGameStats(game->PayLevel(0, false));
        EXPECT_EQ(ui->lbMissionKill->text, c.killLine);
        EXPECT_EQ(ui->lbMissionHeadshot->text, c.headshotLine);
        // The middle case is a loss without kills, headshots or damage and earns 0 coins, so there
        // is nothing to multiply and no sound to play.
        EXPECT_EQ(ui->x2CoinButton->activeSelf(), ui->currentCoinEarned > 0)
            << "a bonus of a multiple of " << ui->currentCoinEarned << " coins";
        EXPECT_EQ(ui->CoinSounding(), ui->currentCoinEarned > 0) << "coins paid ring the coin sound";
        // Moves past the coin sound of this round, so that it cannot still be sounding when the
        // next one is checked.
        now += 5;
    }
    PersistenData::SetSound(false);
    // Three kills and a win certainly pay coins, so the silence can only come from the switch.
    p->kills = 3;
    ui->ShowGameStats(game->PayLevel(0, true));
    EXPECT_FALSE(ui->CoinSounding()) << "the sound switch is off";
    AudioSystem::Get().clock = [] { return static_cast<double>(Time::Get().realtimeSinceStartup); };
}

TEST_F(InGameScreens, RateDialogComesEveryFifthScreenUntilAnswered) {
    Start(0);
    IngameUI* ui = game->ingameUI.Get();
    std::vector<std::string> opened;
    // Catches the address in place of opening it, and returns true as for a successful open.
    SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (int i = 1; i <= 4; ++i) {
        ui->ShowGameStats(game->PayLevel(0, false));
        EXPECT_FALSE(ui->RateDialog->activeSelf()) << "screen " << i;
    }
    ui->ShowGameStats(game->PayLevel(0, false));
    EXPECT_TRUE(ui->RateDialog->activeSelf()) << "the 5th screen";
    // Answering hides the dialog, saves the answer and opens the game's store page once.
    ui->RateNow();
    EXPECT_FALSE(ui->RateDialog->activeSelf());
    EXPECT_EQ(IngameUI::PlayerRate(), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "market://details?id=" + PackageIdentifier());
    // The 10th screen is the next multiple of five, so the dialog would be due again had it not
    // been answered.
    for (int i = 6; i <= 10; ++i) ui->ShowGameStats(game->PayLevel(0, false));
    EXPECT_FALSE(ui->RateDialog->activeSelf()) << "answered: the 10th stays hidden";
    // The opener refers to the local vector, so it is removed before that goes away.
    SetUrlOpener({});

    // 0 divides by five but is not due. 15 is due even though the player has answered by now, so
    // this function judges the count alone and the answer is checked elsewhere.
    EXPECT_FALSE(IngameUI::RateDialogDue(0));
    EXPECT_FALSE(IngameUI::RateDialogDue(4));
    EXPECT_TRUE(IngameUI::RateDialogDue(15));
}

TEST_F(InGameScreens, ContinueCountDownShowsDeclineAtFiveSecondsAndEndsTheLevelAtZero) {
    Start(0);
    ASSERT_TRUE(RunToFight());
    Kill(Player());
    // The offer to continue opens a moment after the death, not in the same frame.
    Seconds(0.55f);
    WatchVideoContinue* w = game->watchToContinue.Get();
    ASSERT_TRUE(w->counting);
    EXPECT_TRUE(w->panel->activeSelf());
    EXPECT_FALSE(w->nothanksbutton->activeSelf());
    // The count starts at 10 seconds. With about 9.5 left the text drops the fraction and shows 9,
    // while the bar shows 9.5 / 10 = 0.95; the tolerance allows for frame steps.
    Seconds(0.5f);
    EXPECT_EQ(w->lbTimeCount->text, "9");
    EXPECT_NEAR(w->sprBar->fillAmount, 0.95f, 0.01f);
    // 0.5 + 4.4 = 4.9 seconds are gone, just short of the five-second mark. The next 0.2 cross it.
    Seconds(4.4f);
    EXPECT_FALSE(w->nothanksbutton->activeSelf()) << "5.1 s left";
    Seconds(0.2f);
    EXPECT_TRUE(w->nothanksbutton->activeSelf()) << "4.9 s left";
    EXPECT_FALSE(game->flow.callingEndGame);
    // Longer than the 4.9 seconds left, so the count is sure to reach zero.
    Seconds(5);
    EXPECT_FALSE(w->counting);
    EXPECT_FALSE(w->panel->activeSelf());
    EXPECT_TRUE(game->flow.callingEndGame) << "running out ends the level as a decline";
    EXPECT_EQ(CentreText(), "Level Failed!");
}

// The payments run in a child process that is then killed, so nothing saved by an orderly shutdown
// can help; the parent reads the file afterwards.
TEST(InGameSaving, ThePostGameCoinsAndTheAdvertBonusAreOnDiskTheMomentTheyArePaid) {
    TempFolder folder;
    bool killed = RunAndKill(folder.path().string(), [] {
        Runtime runtime;
        // A bare object without the gameplay scene is enough, since the coins are paid through the
        // ledger and the screen only has to show the result and pay the bonus.
        IngameUI* ui = runtime.scene().CreateObject("Ingame")->AddComponent<IngameUI>();
        PersistenData::SetCoin(100);
        // A won fifth level: 125 coins.
        ui->ShowGameStats(LevelResult{4, true, 0, 0, Ledger::PayPostGame(4, true, 0, 0, 0)});
        // Replaces the multiplier the screen picked, so the bonus is a known 5 times 125 = 625.
        ui->currentMultiplier = 5;
        ui->CompleteMethod();  // the advert watched to its end
    });
    ASSERT_TRUE(killed);
    SqlitePreferenceStore store(SqlitePreferenceStore::PathIn(folder.path().string()));
    // 100 + 125 + 625 = 850. The fallback of -1 keeps a missing key from looking like a balance.
    EXPECT_EQ(store.GetInt("UserCoin", -1), 100 + 125 + 5 * 125);
}

}  // namespace
}  // namespace rf::test
