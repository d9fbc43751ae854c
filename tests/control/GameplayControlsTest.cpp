// The gameplay scene's controls: the controller finds its stick, buttons and label, the controls show once
// the match turns them on, and touches on the attack button and the heal button reach the controller.
#include "../match/MatchFixture.h"
#include "control/Controller.h"
#include "control/GameJoystick.h"
#include "control/HoldButton.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/PersistenData.h"
#include "screens/IngameUI.h"

using namespace rf;
using namespace rf::test;

namespace {

TEST_F(MatchTest, GameplaySceneWiresThePlayerControls) {
    Screen::Set(1920, 1080);
    Game* game = LoadGameplayScene();
    ASSERT_NE(game, nullptr);
    Controller* c = game->playerController.Get();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->joystick.Get(), nullptr);
    ASSERT_NE(c->jumpButton.Get(), nullptr);
    ASSERT_NE(c->attackButton.Get(), nullptr);
    ASSERT_NE(c->healButton.Get(), nullptr);
    ASSERT_NE(c->immoButton.Get(), nullptr);
    ASSERT_NE(c->freezeButton.Get(), nullptr);
    ASSERT_NE(c->lbAmountAmmo.Get(), nullptr);
    ASSERT_NE(c->controlsPanel.Get(), nullptr);
    EXPECT_FALSE(c->controlsPanel->activeSelf()) << "no controls behind the menu";

    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    Frames(2);
    ASSERT_EQ(c->info.Get(), game->players[0].Get());
    EXPECT_FALSE(c->controlsPanel->activeSelf()) << "off until the count-down ends";
    c->ShowController();
    Frames(2);
    ASSERT_TRUE(c->controlsPanel->activeSelf());
    EXPECT_EQ(c->lbAmountAmmo->text, "\xE2\x88\x9E");

    PointerRouter router;
    auto touch = [&](int finger, PointerPhase phase, GameObject& on) {
        PointerEvent e;
        e.pointerId = finger;
        e.phase = phase;
        e.position = RectTransform::Of(on).ToScreen({0, 0});
        router.Handle(scene(), e);
    };
    GameObject& attack = c->attackButton->gameObject();
    touch(1, PointerPhase::Down, attack);
    EXPECT_TRUE(c->holdAttack) << "the attack button is held";
    touch(1, PointerPhase::Up, attack);
    EXPECT_FALSE(c->holdAttack);

    // The stick takes a thumb anywhere in its area.
    GameObject& area = c->joystick->gameObject();
    touch(0, PointerPhase::Down, area);
    EXPECT_TRUE(c->joystick->isButtonDown);
    touch(0, PointerPhase::Up, area);

    // A tap on the heal button spends a heal while the in-play panel shows it.
    game->ingameUI->ShowInplay();
    game->ingameUI->ShowPowerUpCount();
    GameObject& heal = c->healButton->gameObject();
    ASSERT_TRUE(heal.activeInHierarchy());
    ASSERT_EQ(PersistenData::HealPowerUps(), 3);
    touch(2, PointerPhase::Down, heal);
    touch(2, PointerPhase::Up, heal);
    EXPECT_EQ(PersistenData::HealPowerUps(), 2);
}

}  // namespace
