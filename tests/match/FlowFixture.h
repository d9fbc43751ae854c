#pragma once
// A quick-play match in the real gameplay scene, with helpers to run it to the fight, kill stickmen and
// watch the centre text. Adds the flow fixtures (weapons with ids 0..2 for drops, a crate).
#include <cmath>
#include <string>
#include <vector>

#include "character/CharacterHealth.h"
#include "control/Controller.h"
#include "match/MatchFixture.h"
#include "platform/ui/Text.h"
#include "screens/IngameUI.h"

namespace rf::test {

class FlowTest : public MatchTest {
  protected:
    Game* game = nullptr;
    bool fought = false;

    void SetUp() override {
        MatchTest::SetUp();
        runtime.assets().AddSource(std::make_shared<FolderSource>(RAGFIGHT_TEST_FIXTURES "/flow"));
    }

    /// The gameplay scene with a fresh match at `level`; without owned weapons the count-down runs at once
    /// (past the free-try offer, when an advert is ready for it).
    void Start(int level = 0, bool withWeapons = false) {
        game = LoadGameplayScene();
        ASSERT_TRUE(game);
        game->gameSession->SetLevel(level);
        if (withWeapons) UseFlowWeapons();
        game->OnFightStart.Add(this, [this] { fought = true; });
        game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
        // An advert left ready by an earlier test brings up the free-try offer; these matches start without.
        if (Active(game->ingameUI->panelFreeWeapon)) game->ingameUI->StartPlayGame();
    }
    void UseFlowWeapons() {
        game->weaponPool = {runtime.assets().Load<Template>("templates/flow/drop_gun.json"),
                            runtime.assets().Load<Template>("templates/flow/second_gun.json"),
                            runtime.assets().Load<Template>("templates/flow/third_gun.json")};
    }
    /// Runs frames until the count-down releases the fight; false if it never does.
    /// Long enough for an advert shown over the pre-game offer, which now and then holds the count-down back
    /// by a few seconds.
    bool RunToFight(int maxFrames = 900) {
        fought = false;
        for (int i = 0; i < maxFrames && !fought; ++i) Frames(1);
        return fought;
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60))); }

    CharacterInformation* P(int i) { return game->players[i].Get(); }
    CharacterInformation* Player() { return game->playerController->info.Get(); }
    std::string CentreText() {
        return game->ingameUI->lbTime ? game->ingameUI->lbTime->text : std::string("?");
    }

    /// A deadly hit on stickman `c`, past its spawn protection.
    static void Kill(CharacterInformation* c, CharacterInformation* attacker = nullptr) {
        CharacterHealth* h = c->GetComponent<CharacterHealth>();
        h->sinceSpawn = 10;
        h->CanTakeDamage = true;
        h->TakeDamage(1000, attacker, false);
    }
    void KillOpponents(CharacterInformation* attacker = nullptr) {
        for (int i = 1; i < 4; ++i)
            if (P(i) && P(i)->isAlive) Kill(P(i), attacker);
    }
    bool Active(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
};

}  // namespace rf::test
