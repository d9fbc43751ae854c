// The in-play screen in the real gameplay scene: what keys fade and what they only dim, the one-time hint
// of the moving area for touch, and the drawing order of dialogs over world effects and of the pause
// shade over every in-play control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/Controller.h"
#include "control/ControlsFade.h"
#include "control/GameJoystick.h"
#include "control/MoveAreaHint.h"
#include "engine/Tween.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasWalker.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiScript.h"
#include "progress/PersistenData.h"
#include "screens/BackpackUI.h"
#include "screens/IngameUI.h"
#include "screens/MenuFixture.h"
#include "screens/RewardCoolDown.h"
#include "weapons/ShowDamage.h"

namespace rf::test {
namespace {

class InplayScreen : public MenuTest {
  protected:
    bool fought = false;

    void TearDown() override {
        Input::Reset();
        Screen::Set(1920, 1080);
        MenuTest::TearDown();
    }
    /// A quick-play match with one owned weapon (so the backpack shows), run until the fight starts.
    void Fight() {
        PersistenData::SaveRewardProgress(0);
        PersistenData::SetWeaponLevel(0, 0);
        if (!game) Load();
        fought = false;
        game->OnFightStart.Add(this, [this] { fought = true; });
        game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
        if (game->ingameUI->panelPregame->activeInHierarchy()) game->ingameUI->StartPlayGame();
        for (int i = 0; i < 400 && !fought; ++i) Frames(1);
        game->OnFightStart.Remove(this);
        ASSERT_TRUE(fought);
        Frames(1);  // the controls come on with the fight
    }
    GameObject* Object(const std::string& path) { return scene().Find(path); }
    float AlphaOf(const std::string& path) {
        GameObject* o = Object(path);
        return o ? AlphaGroup::Effective(*o) : -1;
    }
    MoveAreaHint* Hint() { return Find<MoveAreaHint>(); }
};

TEST_F(InplayScreen, KeysFadeTheTouchControlsButOnlyDimThePowerUpsAndTheBackpack) {
    Fight();
    ControlsFade* fade = Find<ControlsFade>();
    ASSERT_TRUE(fade);
    const std::string controls = "Controller/Controls", powerUps = "Canvas/IngameUI/Panel/Inplay/PowerUps",
                      bag = "Canvas/IngameUI/Panel/Inplay/Backpack/Group";
    ASSERT_TRUE(Object(bag) && Object(bag)->activeInHierarchy()) << "the backpack holds the owned weapon";
    EXPECT_FLOAT_EQ(AlphaOf(controls), 1);
    EXPECT_FLOAT_EQ(AlphaOf(powerUps), 1);

    Input::SetKey(KeyCode::D, true);
    Seconds(1);
    EXPECT_FALSE(fade->TouchMode());
    EXPECT_FLOAT_EQ(AlphaOf(controls), 0) << "the stick and buttons go";
    EXPECT_NEAR(AlphaOf(powerUps), fade->dimAlpha, 1e-4f) << "the counts stay readable";
    EXPECT_NEAR(AlphaOf(bag), fade->dimAlpha, 1e-4f);
    EXPECT_GT(fade->dimAlpha, 0.3f);
    Input::SetKey(KeyCode::D, false);

    // A finger brings everything back.
    Input::SetTouch(3, {1500, 500}, true);
    Seconds(1);
    EXPECT_TRUE(fade->TouchMode());
    EXPECT_FLOAT_EQ(AlphaOf(controls), 1);
    EXPECT_FLOAT_EQ(AlphaOf(powerUps), 1);
    EXPECT_FLOAT_EQ(AlphaOf(bag), 1);
}

TEST_F(InplayScreen, TheMovingAreaHintShowsOnceForTouchUntilTheStickIsUsed) {
    Load();
    ASSERT_TRUE(Hint());
    EXPECT_FALSE(MoveAreaHint::Shown());
    EXPECT_FALSE(Hint()->Showing()) << "not over the menu";
    Fight();
    EXPECT_TRUE(Hint()->Showing()) << "the first fight on touch shows it";
    Seconds(1);
    EXPECT_TRUE(Hint()->Showing());
    GameJoystick* stick = Hint()->joystick.Get();
    ASSERT_TRUE(stick);
    stick->isButtonDown = true;  // the player found the stick
    Frames(1);
    stick->isButtonDown = false;
    EXPECT_FALSE(Hint()->Showing());
    EXPECT_TRUE(MoveAreaHint::Shown()) << "saved";
    EXPECT_EQ(Prefs().GetInt(MoveAreaHint::kShownKey, 0), 1);

    game->LoadMenu(false);
    Fight();
    Seconds(1);
    EXPECT_FALSE(Hint()->Showing()) << "never again";
}

TEST_F(InplayScreen, TheMovingAreaHintWaitsForTouchPlayAndGoesByItself) {
    Load();
    Hint()->seconds = 1.5f;  // short, so the player's stickman is still up when it runs out
    Fight();
    ASSERT_TRUE(Hint()->Showing());
    // On keys the controls are gone, and so is the hint, without being spent (attack held: the player
    // stays where it is).
    Input::SetKey(KeyCode::J, true);
    Seconds(Hint()->seconds + 1);
    Input::SetKey(KeyCode::J, false);
    EXPECT_FALSE(Hint()->Showing());
    EXPECT_FALSE(MoveAreaHint::Shown());
    // Back on touch it shows, then goes after its time even if the stick is never used.
    Input::SetTouch(3, {1500, 500}, true);
    Frames(1);
    Input::SetTouch(3, {1500, 500}, false);
    EXPECT_TRUE(Hint()->Showing());
    Seconds(Hint()->seconds + 0.5f);
    EXPECT_FALSE(Hint()->Showing());
    EXPECT_TRUE(MoveAreaHint::Shown());
}

// Dialogs draw above every world effect: a damage number still drifting when the result screen comes up
// is drawn (and hit-tested) under it, at each window shape.
TEST_F(InplayScreen, DamageNumbersInFlightDrawUnderTheResultScreen) {
    Fight();
    IngameUI* ui = game->ingameUI.Get();
    ShowDamage* numbers = Find<ShowDamage>();
    ASSERT_TRUE(numbers);
    Text* label = numbers->Show(37, true, {0, 0});  // the screen centre, where the result panel lies
    ASSERT_TRUE(label);
    ui->ShowPostGame(game->PayLevel(0, true));
    Frames(1);
    ASSERT_TRUE(label->gameObject().activeInHierarchy()) << "still in flight";
    for (const auto& s : {std::pair{1920, 1080}, {2400, 1080}, {1600, 1200}}) {
        Screen::Set(s.first, s.second);
        int order = 0, numberAt = -1, dialogFirst = -1;
        CanvasWalker::Walk(scene(), s.first, s.second, [&](Graphic& g, const RectLayout&, float) {
            if (&g == label) numberAt = order;
            for (const Transform* t = &g.transform(); t; t = t->parent())
                if (&t->gameObject() == ui->panelPostGame.Get() && dialogFirst < 0) dialogFirst = order;
            ++order;
        });
        const std::string shape = std::to_string(s.first) + "x" + std::to_string(s.second);
        ASSERT_GE(numberAt, 0) << shape;
        ASSERT_GE(dialogFirst, 0) << shape;
        EXPECT_LT(numberAt, dialogFirst)
            << "the number is drawn before (under) the result panel at " << shape;
    }
}

// The pause shade covers every in-play control, the backpack included, and on the result screen the
// backpack is gone, so nothing (the coin counter among them) can lie over it.
TEST_F(InplayScreen, ThePauseShadeCoversTheBackpackAndTheResultScreenLeavesItOut) {
    Fight();
    IngameUI* ui = game->ingameUI.Get();
    auto pressable = [this] {
        std::vector<std::string> names;
        for (const UiControl& c : UiScript::VisibleControls(scene()))
            if (c.interactable && c.kind != "label") names.push_back(c.name);
        return names;
    };
    auto has = [](const std::vector<std::string>& v, const std::string& n) {
        return std::find(v.begin(), v.end(), n) != v.end();
    };
    EXPECT_TRUE(has(pressable(), "Group")) << "the backpack's toggle is there in the fight";
    ui->Pause();
    Frames(1);
    for (const auto& s : {std::pair{1920, 1080}, {2400, 1080}, {1600, 1200}}) {
        Screen::Set(s.first, s.second);
        const std::vector<std::string> p = pressable();
        EXPECT_FALSE(has(p, "Group")) << "the backpack under the shade at " << s.first << "x" << s.second;
        EXPECT_TRUE(has(p, "Resume"));
    }
    Screen::Set(1920, 1080);
    ui->Resume();
    ui->ShowPostGame(game->PayLevel(0, true));
    Frames(1);
    EXPECT_FALSE(game->backpackUI->backPackGroup->activeInHierarchy()) << "not on the result screen";
}

// Every control that asks for a rewarded advert shows the adverts' cool-down instead of looking ready.
TEST_F(InplayScreen, EveryRewardedAdvertControlCarriesTheCoolDownShade) {
    Load();
    const char* controls[] = {"Canvas/IngameUI/Panel/PostGame/X2Coin",
                              "Canvas/IngameUI/Panel/Pregame/Card/FreeWeapon/TryButton",
                              "Canvas/Continue/Panel/Revive",
                              "Canvas/Shop/Panel/Details/FreeCoins",
                              "Canvas/Shop/Panel/Details/Owned/UpgradeButton/AdvertLook",
                              "Canvas/DailyReward/Panel/Box/Double"};
    for (const char* path : controls) {
        GameObject* o = Object(path);
        ASSERT_TRUE(o) << path;
        EXPECT_TRUE(o->GetComponent<RewardCoolDown>()) << path;
    }
}

}  // namespace
}  // namespace rf::test
