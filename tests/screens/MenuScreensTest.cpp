// The screens around the menu in the real gameplay scene: the menu's buttons and sub-screens, the options
// switches, the notice, the music, the demo fight, the daily gift and the mission screen.
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "control/AIController.h"
#include "engine/Tween.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/os/Clock.h"
#include "platform/physics/Rigidbody.h"
#include "progress/DailyMissionController.h"
#include "progress/PersistenData.h"
#include "screens/DailyMissionPrefab.h"
#include "screens/DailyMissionUI.h"
#include "screens/DailyRewardPrefab.h"
#include "screens/DailyRewardUI.h"
#include "screens/DontDestroyOnLoadThis.h"
#include "screens/MenuFixture.h"
#include "screens/MenuUI.h"
#include "screens/MenuVisualEffectController.h"
#include "screens/MusicBox.h"
#include "screens/NoticePopUp.h"
#include "screens/OptionsUI.h"
#include "screens/ShopCoinUI.h"
#include "screens/ShopItemUI.h"

namespace rf::test {
namespace {

// Pins the clock for the tests here, because the daily gift and the missions depend on the date.
// With the clock fixed, a test can state exact days and coin amounts and move to another day
// itself.
class MenuScreens : public MenuTest {
  protected:
    // The morning of 7 March 2024. The mission test stores its missions under this same date, so
    // the two must be changed together.
    FixedClock clock{LocalDateTime{2024, 3, 7, 9, 0, 0}};
    void SetUp() override {
        MenuTest::SetUp();
        SetClock(&clock);
    }
    void TearDown() override {
        // The clock is a member of this fixture and dies with it, so the global pointer to it is
        // cleared here, before the base class takes down the rest.
        SetClock(nullptr);
        MenuTest::TearDown();
    }
    /// Today's gift already taken, so the menu is not covered.
    void GiftTaken() { PersistenData::SaveRewardProgress(0); }
};

// Runs one table of open button, panel and close button through the same steps. The table is
// filled after Load because its references come from the loaded scene's menu.
TEST_F(MenuScreens, EverySubScreenHidesTheMenuButtonsAndClosingItBringsThemBack) {
    GiftTaken();
    Load();
    MenuUI* menu = game->menuUI.Get();
    struct Case {
        const char* name;
        Ref<Button> open;
        Ref<GameObject> panel;
        Ref<Button> close;
    } cases[] = {
        {"shop", menu->shopButton, menu->shopItem->Panel, menu->shopItem->closeButton},
        {"options", menu->optionsButton, menu->options->Panel, menu->options->closeButton},
        {"missions", menu->missionsButton, menu->achievements->Panel, menu->achievements->closeButton},
    };
    for (const Case& c : cases) {
        Click(c.open);
        EXPECT_TRUE(Shown(c.panel)) << c.name;
        EXPECT_FALSE(Shown(menu->outmenu)) << c.name;
        // The shop row closes through Back() and the other two through their own close button, so
        // both ways out have to bring the menu buttons back. Back() must also return true, meaning
        // that it handled the key.
        if (c.close == menu->shopItem->closeButton)
            EXPECT_TRUE(menu->shopItem->Back()) << "the back key presses the screen's back button";
        else
            Click(c.close);
        Frames(2);
        EXPECT_FALSE(Shown(c.panel)) << c.name;
        EXPECT_TRUE(Shown(menu->outmenu)) << c.name << ": the menu's buttons come back";
        EXPECT_TRUE(Shown(menu->Panel));
    }
    // Pressed only after the three panels have closed again, so it also shows that the returned
    // buttons still work.
    Click(menu->playButton);
    EXPECT_TRUE(game->inGameplay);
}

// The position of the moving part tells the state: x is 45 when on and -45 when off. Both switches
// start on, and the sound switch is flipped twice to show that it returns to where it began.
TEST_F(MenuScreens, SoundAndMusicSwitchesFlipSaveAndShowTheirState) {
    GiftTaken();
    Load();
    OptionsUI* o = game->menuUI->options.Get();
    game->menuUI->ShowOptions();
    EXPECT_EQ(o->soundTransform->localPosition().x, 45);
    EXPECT_EQ(TextOf(o->soundLabel), "ON");
    Click(o->soundButton);
    EXPECT_FALSE(PersistenData::Sound());
    // The fallback of -1 is neither on nor off, so reading 0 proves that the key was really
    // written and not merely absent.
    EXPECT_EQ(prefs.GetInt("Sound", -1), 0);
    EXPECT_EQ(o->soundTransform->localPosition().x, -45);
    EXPECT_EQ(TextOf(o->soundLabel), "OFF");
    EXPECT_TRUE(PersistenData::Music()) << "the switches are separate";
    Click(o->soundButton);
    EXPECT_TRUE(PersistenData::Sound());
    EXPECT_EQ(o->soundTransform->localPosition().x, 45);
    Click(o->musicButton);
    EXPECT_EQ(prefs.GetInt("Music", -1), 0);
    EXPECT_EQ(o->musicTransform->localPosition().x, -45);
    EXPECT_EQ(TextOf(o->musicLabel), "OFF");
}

TEST_F(MenuScreens, MusicFollowsTheSwitchAndCyclesItsClips) {
    GiftTaken();
    Load();
    MusicBox* box = Find<MusicBox>();
    ASSERT_TRUE(box && box->musicSource);
    ASSERT_FALSE(box->clips.empty());
    EXPECT_TRUE(box->musicSource->isPlaying()) << "music is on by default";
    PersistenData::SetMusic(false);
    EXPECT_FALSE(box->musicSource->isPlaying()) << "off stops the clip at once";
    Frames(3);
    EXPECT_FALSE(box->musicSource->isPlaying());
    PersistenData::SetMusic(true);
    EXPECT_TRUE(box->musicSource->isPlaying());

    // Three clips, the last one playing: its end starts the first.
    std::shared_ptr<AudioClip> clip = box->clips[0];
    // The same clip three times is enough, since only the index matters. From index 2 the next
    // would be 3, which equals the list's size, so it has to wrap to 0.
    box->clips = {clip, clip, clip};
    // The clip's end is imitated by stopping the source while music is still switched on. The next
    // frame finds it silent and has to move on to another clip.
    box->musicSource->Stop();
    box->currentIndex = 2;
    Frames(1);
    EXPECT_EQ(box->currentIndex, 0);
    EXPECT_TRUE(box->musicSource->isPlaying());

    box->clips.clear();  // nothing to play: silence, not a division by zero
    // The source is stopped first, so that it could only be playing later if something had started
    // it from the empty list.
    box->musicSource->Stop();
    PersistenData::SetMusic(true);
    Frames(2);
    EXPECT_FALSE(box->musicSource->isPlaying());
}

// Follows one notice through replacement, timeout and manual closing, then destroys three screens
// and checks the static events they listened to.
TEST_F(MenuScreens, NoticesShowTheAdvertisingManagersTextPulseAndCloseThemselves) {
    GiftTaken();
    Load();
    NoticePopUp* notice = NoticePopUp::Instance.Get();
    ASSERT_TRUE(notice);
    AdsManager* ads = AdsManager::Instance.Get();
    ASSERT_TRUE(ads);
    ads->ShowRewardedAd([] {});  // none loaded yet on the first frames
    EXPECT_TRUE(Shown(notice->panel));
    EXPECT_EQ(TextOf(notice->message), "Ads not available now !");
    EXPECT_TRUE(notice->popUp->GetComponent<TweenScale>()->IsPlaying());
    Seconds(2);
    notice->ShowNotice("Second");
    EXPECT_EQ(TextOf(notice->message), "Second");
    // Four seconds after the first notice but only two after the second. At 3.5 seconds the second
    // is expected to be gone, so a timer still counting from the first would already have hidden
    // the panel here.
    Seconds(2);
    EXPECT_TRUE(Shown(notice->panel)) << "a new notice starts its time again";
    Seconds(1.5f);
    EXPECT_FALSE(Shown(notice->panel));
    notice->ShowNotice("Third");
    Click(notice->closeButton);
    EXPECT_FALSE(Shown(notice->panel));

    // Destroying the screens takes their listeners off the static events.
    int coinListeners = PersistenData::OnCoinChange.Count();
    int musicListeners = PersistenData::OnMusicChange.Count();
    // From here on the raw notice pointer must not be used. The check below goes through
    // NoticePopUp::Instance, which has to read as empty once the object is gone.
    Destroy(&notice->gameObject());
    Destroy(&Find<MusicBox>()->gameObject());
    Destroy(&Find<ShopCoinUI>()->gameObject());
    Frames(1);
    EXPECT_EQ(PersistenData::OnMusicChange.Count(), musicListeners - 1);
    EXPECT_EQ(PersistenData::OnCoinChange.Count(), coinListeners - 1);
    PersistenData::SetCoin(7);  // no listener left pointing at a destroyed counter
    EXPECT_FALSE(NoticePopUp::Instance);
    ads->ShowRewardedAd([] {});  // back to the log, no dangling listener
}

TEST_F(MenuScreens, TheDemoFightStandsFourUnhurtableStickmenOnTheirSpotsAndLayers) {
    GiftTaken();
    Load();
    MenuVisualEffectController* demo = game->visualEffect.Get();
    ASSERT_EQ(demo->demoPlayers.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        CharacterInformation* p = demo->demoPlayers[i].Get();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->gameObject().name, "DemoPlayer" + std::to_string(i));
        // The four stickmen take layers 9 to 12, one each, in the order of their index.
        EXPECT_EQ(p->gameObject().layer(), 9 + i);
        EXPECT_TRUE(p->isDemo);
        EXPECT_FALSE(p->GetComponent<CharacterHealth>()->CanTakeDamage);
        EXPECT_TRUE(p->GetComponent<AIController>()->enabled());
        EXPECT_FALSE(p->freeze);
    }
    EXPECT_TRUE(demo->CanPlaySound());
    game->menuUI->OpenShop();
    EXPECT_FALSE(demo->CanPlaySound()) << "the shop covers the demo";
    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    EXPECT_FALSE(Shown(demo->visualObject));
    EXPECT_TRUE(demo->demoPlayers[0]->freeze);

    // Back at the menu the demo fights on: the match's hold of its own stickmen is not the demo's.
    game->LoadMenu(false);
    // Starting positions are read after the return to the menu, so movement made before the match
    // does not count.
    std::vector<Vec3> from;
    for (const Ref<CharacterInformation>& p : demo->demoPlayers) from.push_back(p->mainRig->position());
    float moved = 0;
    // Waits up to 600 frames but stops as soon as one stickman is 0.5 from its start. The distance
    // is measured in a straight line from the start, not added up along the path, and one moving
    // stickman is enough.
    for (int frame = 0; frame < 600 && moved < 0.5f; ++frame) {
        Frames(1);
        for (size_t i = 0; i < from.size(); ++i) {
            EXPECT_FALSE(demo->demoPlayers[i]->freeze);
            moved = std::max(moved, (demo->demoPlayers[i]->mainRig->position() - from[i]).Magnitude());
        }
    }
    EXPECT_GE(moved, 0.5f) << "the demo stickmen move at the menu";
}

TEST_F(MenuScreens, TheDailyGiftIsOfferedOncePerDayAndPaysOnce) {
    // Starting from 5 coins and not from none shows that the gift is added to the balance: 5 + 100
    // = 105.
    PersistenData::SetCoin(5);
    Load();
    DailyRewardUI* gift = Find<DailyRewardUI>();
    ASSERT_TRUE(gift);
    ASSERT_TRUE(Shown(gift->Panel)) << "a fresh install is offered the first card";
    ASSERT_EQ(gift->Length(), 7);
    EXPECT_EQ(TextOf(gift->rewardItems[0]->lbDay), "Today");
    EXPECT_EQ(TextOf(gift->rewardItems[0]->lbAmount), "+100");
    EXPECT_EQ(TextOf(gift->rewardItems[3]->lbDay), "Day 4");
    EXPECT_EQ(TextOf(gift->rewardItems[3]->lbAmount), "+300");
    // Back() reports the key as handled, yet the panel stays and no coins are paid, so the gift
    // cannot be skipped by accident.
    EXPECT_TRUE(gift->Back()) << "the back key waits for a choice";
    EXPECT_TRUE(Shown(gift->Panel));
    EXPECT_EQ(PersistenData::Coin(), 5);
    Click(gift->collectButton);
    EXPECT_FALSE(Shown(gift->Panel));
    EXPECT_EQ(PersistenData::Coin(), 105);
    gift->CompleteMethod();  // a late advert reward after the plain collection
    EXPECT_EQ(PersistenData::Coin(), 105);
    game->LoadMenu(false);
    EXPECT_FALSE(Shown(gift->Panel)) << "taken today";

    // Two days later the second card; cards already taken read as rewarded; the doubled gift.
    clock.Set({2024, 3, 9, 8, 0, 0});
    game->LoadMenu(false);
    ASSERT_TRUE(Shown(gift->Panel));
    EXPECT_EQ(gift->rewardDay, 1);
    EXPECT_EQ(TextOf(gift->rewardItems[0]->lbAmount), "Rewarded");
    EXPECT_EQ(TextOf(gift->rewardItems[1]->lbDay), "Today");
    // This path pays double. The balance goes from 105 to 405, so 300 is paid for a card worth
    // 150.
    gift->CompleteMethod();
    EXPECT_EQ(PersistenData::Coin(), 405);
    Click(gift->collectButton);  // the plain button after the doubled reward
    EXPECT_EQ(PersistenData::Coin(), 405);
}

// The scene has seven calendar items, but the reward list is cut to two and then to none. The
// usable length has to follow the shorter list.
TEST_F(MenuScreens, AShorterCardListThanTheCalendarNeverReadsPastEitherList) {
    Load();
    DailyRewardUI* gift = Find<DailyRewardUI>();
    gift->rewards = {10, 20};
    EXPECT_EQ(gift->Length(), 2);
    // Day 5 lies outside the valid indexes 0 and 1. The expected result is the first card and not
    // a wrap, since 5 modulo 2 would give 1.
    gift->ShowDay(5);
    EXPECT_EQ(gift->rewardDay, 0);
    // Index 2 is the first item without a reward, so it has to be hidden.
    EXPECT_FALSE(gift->rewardItems[2]->gameObject().activeSelf());
    gift->rewards.clear();
    gift->Collect();
    EXPECT_EQ(PersistenData::Coin(), 0);
}

// Seeds one finished mission, 500 of 500, and one unfinished, 7.4 of 20, before loading. Only the
// finished one may pay, and only once.
TEST_F(MenuScreens, TheMissionScreenListsTodaysMissionsAndCollectsFinishedOnes) {
    GiftTaken();
    PersistenData::SetMissionDay({2024, 3, 7});
    PersistenData::SetMissionType(0, static_cast<int>(MissionType::Shoot));
    PersistenData::SetMissionAmount(0, 500);
    PersistenData::SetMissionProgress(0, 500);
    PersistenData::SetMissionType(1, static_cast<int>(MissionType::Kill));
    PersistenData::SetMissionAmount(1, 20);
    PersistenData::SetMissionProgress(1, 7.4f);
    Load();
    // The badge is read after a short wait, here and again after collecting, and not straight
    // after the change.
    Seconds(0.2f);
    DailyMissionController* missions = game->dailyMission.Get();
    EXPECT_TRUE(missions->tweener->gameObject().activeSelf()) << "the badge: one waits to be collected";
    game->menuUI->ShowDailyMission();
    DailyMissionUI* ui = game->menuUI->achievements.Get();
    DailyMissionPrefab* done = ui->items[0].Get();
    DailyMissionPrefab* open = ui->items[1].Get();
    EXPECT_EQ(TextOf(done->missionDesc), "Shoot 500 bullets");
    EXPECT_EQ(TextOf(done->missionReward), "750");
    EXPECT_EQ(TextOf(done->missionProgress), "Collect Reward");
    EXPECT_EQ(TextOf(open->missionProgress), "7/20");
    // Pressing an unfinished mission must leave the balance at 0. The finished one then brings it
    // to 750, and a second press adds nothing.
    Click(open->button);
    EXPECT_EQ(PersistenData::Coin(), 0);
    Click(done->button);
    EXPECT_EQ(PersistenData::Coin(), 750);
    EXPECT_EQ(TextOf(done->missionProgress), "Collected");
    Click(done->button);
    EXPECT_EQ(PersistenData::Coin(), 750);
    Click(ui->closeButton);
    Seconds(0.2f);
    EXPECT_FALSE(missions->tweener->gameObject().activeSelf());
}

TEST_F(MenuScreens, OnlyTheFirstKeptObjectSurvivesAnotherLoadOfTheScene) {
    GiftTaken();
    Load();
    GameObject* a = scene().CreateObject("KeepA");
    a->AddComponent<DontDestroyOnLoadThis>();
    Frames(1);
    // The first object has to register itself as the instance before the second is created, which
    // is why a frame runs in between.
    ASSERT_EQ(DontDestroyOnLoadThis::instance.Get(), a->GetComponent<DontDestroyOnLoadThis>());
    GameObject* b = scene().CreateObject("KeepB");
    b->AddComponent<DontDestroyOnLoadThis>();
    // The second object is expected to be destroyed within the next frame. This reference then
    // reads as empty, while the raw pointer b would be left dangling.
    Ref<GameObject> second(b);
    Frames(1);
    EXPECT_FALSE(second) << "a second copy destroys itself";
    ASSERT_TRUE(runtime.LoadScene("gameplay"));
    Frames(1);
    EXPECT_TRUE(DontDestroyOnLoadThis::instance) << "the first survives the scene load";
}

}  // namespace
}  // namespace rf::test
