// The back key in the real gameplay scene: pause and resume in a match, leaving the pre-game and
// result screen for the menu, a screen's own back button, the continue offer and adverts keeping the
// key, and quitting from the main menu after a question.
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "engine/Time.h"
#include "platform/ads/AdService.h"
#include "platform/ads/SimulatedAdService.h"
#include "screens/BackKey.h"
#include "match/FlowFixture.h"
#include "support/OfflineAds.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "progress/PersistenData.h"
#include "screens/GameUI.h"
#include "screens/DailyRewardUI.h"
#include "screens/MenuUI.h"
#include "screens/IngameUI.h"
#include "screens/NoticePopUp.h"
#include "platform/ui/Text.h"
#include "screens/WatchVideoContinue.h"

namespace rf::test {
namespace {

class Back : public FlowTest {
  protected:
    void TearDown() override {
        Input::Reset();
        FlowTest::TearDown();
    }
    BackKey* Key() { return game->GetComponent<BackKey>(); }
};

TEST_F(Back, EscapePausesTheFightAndResumesIt) {
    Start(0);
    ASSERT_TRUE(RunToFight());
    ASSERT_TRUE(Key()) << "the match controller's object carries the back key";
    Input::SetKey(KeyCode::Escape, true);
    Frames(1);
    Input::Reset();
    EXPECT_TRUE(game->IsPaused());
    EXPECT_EQ(Time::Get().timeScale, 0);
    EXPECT_TRUE(Active(game->ingameUI->panelPause));
    EXPECT_TRUE(Key()->Press());
    EXPECT_FALSE(game->IsPaused());
    EXPECT_EQ(Time::Get().timeScale, 1);
    EXPECT_FALSE(Active(game->ingameUI->panelPause));
    EXPECT_TRUE(game->playerController->canControl) << "the controls come back after the pause";
}

TEST_F(Back, PreGameAndTheResultScreenLeaveForTheMenuWhichAsksBeforeQuitting) {
    // Offline, leaving the post-game panel shows no interstitial (which would take the key).
    const OfflineAds offline;
    PersistenData::SetWeaponLevel(0, 0);
    PersistenData::SaveRewardProgress(0);  // today's gift taken: the back key waits while it shows
    Start(0, true);
    ASSERT_TRUE(Active(game->ingameUI->panelPregame)) << "owning a weapon, the choice shows";
    EXPECT_TRUE(Key()->Press());
    Frames(1);
    EXPECT_FALSE(game->inGameplay);
    EXPECT_TRUE(Active(game->menuUI->Panel));
    EXPECT_FALSE(runtime.QuitRequested());

    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    game->ingameUI->StartPlayGame();
    ASSERT_TRUE(RunToFight());
    // The level ends as it does in play: the result screen comes up once the match is over.
    game->EndGame();
    for (int i = 0; i < 600 && !Active(game->ingameUI->panelPostGame); ++i) Frames(1);
    ASSERT_TRUE(Active(game->ingameUI->panelPostGame));
    EXPECT_FALSE(game->inGameplay) << "the match is over behind the result screen";
    EXPECT_TRUE(Key()->Press());
    Frames(1);
    EXPECT_FALSE(game->inGameplay);
    EXPECT_TRUE(Active(game->menuUI->Panel));

    // A notice over the menu is closed first; the game goes on.
    ASSERT_TRUE(NoticePopUp::Instance) << "the scene has a notice";
    NoticePopUp::Instance->ShowNotice("Not enough coins");
    ASSERT_TRUE(Active(NoticePopUp::Instance->panel));
    EXPECT_TRUE(Key()->Press());
    Frames(1);
    EXPECT_FALSE(Active(NoticePopUp::Instance->panel));
    EXPECT_FALSE(runtime.QuitRequested());

    // The first visit's daily reward takes the key next: it collects, so nothing is lost.
    std::vector<DailyRewardUI*> rewards = scene().FindObjectsOfType<DailyRewardUI>();
    ASSERT_EQ(rewards.size(), 1u);
    if (Active(rewards[0]->Panel)) {
        const int coins = PersistenData::Coin();
        EXPECT_TRUE(Key()->Press());
        Frames(1);
        EXPECT_FALSE(runtime.QuitRequested());
        EXPECT_GT(PersistenData::Coin(), coins) << "backing out of the daily reward collects it";
    }
    // On the main menu the key asks first; the key again keeps playing, the question's Quit quits.
    NoticePopUp* notice = NoticePopUp::Instance.Get();
    EXPECT_TRUE(Key()->Press());
    EXPECT_FALSE(runtime.QuitRequested()) << "not at once";
    ASSERT_TRUE(Active(notice->panel));
    EXPECT_EQ(notice->message->text, BackKey::kQuitQuestion);
    ASSERT_TRUE(notice->actionButton && notice->actionButton->gameObject().activeInHierarchy());
    EXPECT_TRUE(notice->Asking());
    EXPECT_TRUE(Key()->Press());
    Frames(1);
    EXPECT_FALSE(Active(notice->panel)) << "the key again declines";
    EXPECT_FALSE(runtime.QuitRequested());
    EXPECT_TRUE(Key()->Press());
    ASSERT_TRUE(notice->actionButton->Click());
    EXPECT_TRUE(runtime.QuitRequested()) << "the question's Quit quits";
    EXPECT_FALSE(runtime.Frame(1.0f / 60)) << "the frame loop ends";
}

TEST_F(Back, TheContinueOfferAndAScreensBackButton) {
    Start(0);
    ASSERT_TRUE(RunToFight());
    game->watchToContinue->ShowPanel();
    EXPECT_FALSE(Key()->Press()) << "the offer counts down to its own answer";
    EXPECT_FALSE(game->IsPaused());
    game->watchToContinue->HidePanel();

    // A screen over the match with a back button: the key presses it, and nothing else happens.
    GameObject* screen = scene().CreateObject("Sheet");
    GameObject* panel = scene().CreateObject("Panel", &screen->transform);
    GameObject* close = scene().CreateObject("Close", &panel->transform);
    auto* button = close->AddComponent<Button>();
    int closed = 0;
    button->onClick.Add(this, [&] {
        ++closed;
        panel->SetActive(false);
    });
    auto* ui = screen->AddComponent<GameUI>();
    ui->Panel = panel;
    ui->backButton = button;
    EXPECT_TRUE(Key()->Press());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(game->IsPaused());
    EXPECT_TRUE(Key()->Press()) << "with the sheet closed, the key pauses";
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(game->IsPaused());

    // An advert on screen has its own close control; the key does nothing under it.
    EXPECT_TRUE(Key()->Press());
    AdsManager::Instance->ShowInterstitialAd();
    Frames(1);
    EXPECT_FALSE(Key()->Press());
    EXPECT_FALSE(game->IsPaused());
}

}  // namespace
}  // namespace rf::test
