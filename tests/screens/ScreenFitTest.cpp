// Every screen between matches fits the window at 16:9, 20:9 and 4:3: each control it shows lies wholly
// on screen and is at least a twelfth of the short side in both directions, big enough for a thumb.
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/Screen.h"
#include "platform/ui/UiScript.h"
#include "progress/PersistenData.h"
#include "screens/BackpackUI.h"
#include "screens/DailyMissionUI.h"
#include "screens/OptionsUI.h"
#include "screens/DailyRewardUI.h"
#include "screens/IngameUI.h"
#include "screens/MenuFixture.h"
#include "screens/MenuUI.h"
#include "screens/NoticePopUp.h"
#include "match/VersusMatch.h"
#include "screens/ShopItemUI.h"
#include "screens/VersusHud.h"
#include "screens/VersusUI.h"

namespace rf::test {
namespace {

class ScreenFit : public MenuTest {
  protected:
    void TearDown() override {
        Screen::Set(1920, 1080);
        MenuTest::TearDown();
    }
    /// Every interactable control (those `only` accepts, when given) fits each window shape.
    void CheckFits(const std::string& what, std::function<bool(const UiControl&)> only = {}) {
        struct Shape {
            int w, h;
        } shapes[] = {{1920, 1080}, {2400, 1080}, {1440, 1080}};
        for (Shape s : shapes) {
            Screen::Set(s.w, s.h);
            float least = std::min(s.w, s.h) / 12.0f;
            int seen = 0;
            for (const UiControl& c : UiScript::VisibleControls(scene())) {
                if (!c.interactable || c.kind == "label") continue;
                if (only && !only(c)) continue;
                ++seen;
                std::string where = what + " at " + std::to_string(s.w) + "x" + std::to_string(s.h) + ": '" +
                                    (c.label.empty() ? c.name : c.label) + "'";
                EXPECT_GE(c.w + 0.5f, least) << where;
                EXPECT_GE(c.h + 0.5f, least) << where;
                EXPECT_GE(c.x, -0.5f) << where;
                EXPECT_GE(c.y, -0.5f) << where;
                EXPECT_LE(c.x + c.w, s.w + 0.5f) << where;
                EXPECT_LE(c.y + c.h, s.h + 0.5f) << where;
            }
            EXPECT_GT(seen, 0) << what;
        }
    }
};

TEST_F(ScreenFit, EveryScreenBetweenMatchesFitsEachShape) {
    PersistenData::SetWeaponLevel(0, 0);
    Load();
    CheckFits("daily reward");
    Find<DailyRewardUI>()->Collect();
    Frames(150);  // the menu buttons slide in
    CheckFits("menu");
    MenuUI* menu = game->menuUI.Get();
    menu->OpenShop();
    CheckFits("shop weapons");
    menu->shopItem->ShowOutfit();
    CheckFits("shop outfits");
    menu->shopItem->ShowPowerUps();
    CheckFits("shop power-ups");
    NoticePopUp::Instance->ShowNotice("Ads not available now !");
    CheckFits("notice");
    NoticePopUp::Instance->Close();
    menu->shopItem->HideShop();
    menu->ShowOptions();
    CheckFits("options");
    menu->options->ClickHide();
    menu->ShowDailyMission();
    CheckFits("missions");
    menu->achievements->HidePanel();

    // The backpack, open, in a match: its toggle and weapon buttons (the match's own controls are not
    // this screen's).
    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    BackpackUI* bag = game->backpackUI.Get();
    bag->ShowBackPack();
    Frames(1);
    CheckFits("backpack", [](const UiControl& c) { return c.name == "Group" || c.name.rfind("Weapon", 0) == 0; });
}

// In a match: the pause button and the power-ups fit each shape like any other control, and the pause
// panel covers the whole screen, so nothing but its own buttons can be pressed while the match waits.
TEST_F(ScreenFit, TheMatchScreenFitsAndThePausePanelCoversIt) {
    PersistenData::SaveRewardProgress(0);
    Load();
    bool fought = false;
    game->OnFightStart.Add(this, [&fought] { fought = true; });
    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    IngameUI* ui = game->ingameUI.Get();
    if (ui->panelPregame->activeInHierarchy()) ui->StartPlayGame();
    for (int i = 0; i < 400 && !fought; ++i) Frames(1);
    ASSERT_TRUE(fought);
    game->OnFightStart.Remove(this);
    auto inPlay = [](const UiControl& c) {
        return c.name == "PauseButton" || c.name == "Heal" || c.name == "Immortal" || c.name == "Freeze";
    };
    CheckFits("in play", inPlay);

    ui->Pause();
    Frames(1);
    CheckFits("paused");
    for (const auto& s : {std::pair{1920, 1080}, {2400, 1080}, {1440, 1080}}) {
        Screen::Set(s.first, s.second);
        std::string pressable;
        for (const UiControl& c : UiScript::VisibleControls(scene()))
            if (c.interactable && c.kind != "label") pressable += c.name + " ";
        EXPECT_EQ(pressable, "Resume Menu ") << "paused at " << s.first << "x" << s.second;
    }
    ui->Resume();
    Frames(1);
    CheckFits("resumed", inPlay);
}

// The menu's VERSUS button overlaps none of the menu's own controls at any shape; the seat screen, both
// touch halves' controls and the versus pause panel fit, and the pause panel leaves only its buttons.
TEST_F(ScreenFit, VersusButtonStaysClearOfTheMenuAndTheVersusScreensFit) {
    PersistenData::SaveRewardProgress(0);
    Load();
    Frames(150);  // the menu buttons slide in
    for (const auto& s : {std::pair{1920, 1080}, {2400, 1080}, {1440, 1080}}) {
        Screen::Set(s.first, s.second);
        const std::vector<UiControl> shown = UiScript::VisibleControls(scene());
        const UiControl* versus = nullptr;
        for (const UiControl& c : shown)
            if (c.name == "VersusButton") versus = &c;
        ASSERT_TRUE(versus) << s.first << "x" << s.second;
        for (const UiControl& c : shown) {
            if (&c == versus || c.name == "Label") continue;
            const bool apart = c.x >= versus->x + versus->w || versus->x >= c.x + c.w || c.y >= versus->y + versus->h ||
                               versus->y >= c.y + c.h;
            EXPECT_TRUE(apart) << "VERSUS covers '" << c.name << "' at " << s.first << "x" << s.second;
        }
    }
    Screen::Set(1920, 1080);
    MenuUI* menu = game->menuUI.Get();
    menu->ShowVersus();
    CheckFits("versus seats");

    VersusUI* seats = Find<VersusUI>();
    seats->seats = {SeatKind::TouchLeft, SeatKind::Cpu, SeatKind::TouchRight, SeatKind::Cpu};
    seats->Fight();
    Frames(1);
    auto touch = [](const UiControl& c) {
        return c.name == "Stick" || c.name == "Jump" || c.name == "Attack" || c.name == "Power" || c.name == "Pause";
    };
    CheckFits("versus touch halves", touch);
    VersusMatch* match = Find<VersusHud>()->Match();
    ASSERT_TRUE(match);
    match->Pause();
    Frames(1);
    CheckFits("versus paused");
    for (const auto& s : {std::pair{1920, 1080}, {2400, 1080}, {1440, 1080}}) {
        Screen::Set(s.first, s.second);
        std::string pressable;
        for (const UiControl& c : UiScript::VisibleControls(scene()))
            if (c.interactable && c.kind != "label") pressable += c.name + " ";
        EXPECT_EQ(pressable, "Resume Quit ") << "paused at " << s.first << "x" << s.second;
    }
}

}  // namespace
}  // namespace rf::test
