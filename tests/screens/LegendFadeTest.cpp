// The stickmen's colour legend never hides a fighter: at each window shape it fades while a living
// stickman is behind it and comes back once the spot is clear.
#include <gtest/gtest.h>

#include <string>

#include "character/CharacterInformation.h"
#include "engine/Tween.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "screens/LegendFade.h"
#include "screens/MenuFixture.h"

namespace rf::test {
namespace {

class Legend : public MenuTest {
  protected:
    void TearDown() override {
        Screen::Set(1920, 1080);
        MenuTest::TearDown();
    }
    /// Moves a held stickman so its main body shows at a screen point.
    static void ShowAt(CharacterInformation* c, Vec2 screen) {
        const Camera* camera = Camera::main();
        ASSERT_TRUE(camera);
        const Vec3 body = c->mainRig->position();
        const Vec3 to = camera->ScreenToWorldPoint({screen.x, screen.y, camera->WorldToScreenPoint(body).z});
        Transform& root = c->transform();
        root.SetPosition(root.position() + Vec3{0, to.y - body.y, to.z - body.z});
    }
};

TEST_F(Legend, FadesWhileAStickmanIsBehindItAtEachShape) {
    Load();
    game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
    Frames(1);
    LegendFade* legend = Find<LegendFade>();
    ASSERT_TRUE(legend) << "the in-game screen's legend has no fade";
    const Transform* lastRow = legend->transform().children().back();
    CharacterInformation* enemy = game->players[2].Get();
    for (int i = 0; i < 4; ++i) game->players[i]->Freeze(true);
    const Vec3 start = enemy->transform().position();

    struct Shape {
        int w, h;
    } shapes[] = {{1920, 1080}, {2400, 1080}, {1600, 1200}};
    for (const Shape s : shapes) {
        const std::string shape = std::to_string(s.w) + "x" + std::to_string(s.h);
        Screen::Set(s.w, s.h);
        enemy->transform().SetPosition(start);
        Seconds(0.5f);
        EXPECT_FLOAT_EQ(legend->Alpha(), 1) << shape << ": everyone stands on the floor, clear of it";

        // Behind the legend's last row, well inside the screen, so the view does not widen for it.
        Vec2 lo, hi;
        RectTransform::Of(lastRow->gameObject()).ScreenBounds(lo, hi);
        ShowAt(enemy, (lo + hi) * 0.5f);
        Seconds(0.5f);
        EXPECT_NEAR(legend->Alpha(), legend->hiddenAlpha, 1e-4f) << shape;
        EXPECT_LE(AlphaGroup::Effective(lastRow->gameObject()), legend->hiddenAlpha + 1e-4f)
            << shape << ": the rows are drawn faded";

        // A dead stickman there hides nothing.
        enemy->isAlive = false;
        Seconds(0.5f);
        EXPECT_FLOAT_EQ(legend->Alpha(), 1) << shape << ": a dead stickman behind it";
        enemy->isAlive = true;
    }
}

}  // namespace
}  // namespace rf::test
