/*
 * Ties the match components to the names by which data refers to them. Each type is registered
 * under a string, and each listed field pairs a string with the member that receives the value. A
 * new data field needs a line here as well as its member.
 */
#include "match/MatchTypes.h"

#include "control/Controller.h"
#include "engine/Registry.h"
#include "match/BackKey.h"
#include "match/CameraFraming.h"
#include "match/Game.h"
#include "match/Map.h"
#include "platform/render/BackgroundSprite.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Text.h"
#include "progress/DailyMissionController.h"
#include "screens/BackpackUI.h"
#include "screens/IngameUI.h"
#include "screens/MenuUI.h"
#include "screens/MenuVisualEffectController.h"
#include "screens/ShopCoinUI.h"
#include "screens/WatchVideoContinue.h"
#include "weapons/ShowDamage.h"

namespace rf {

// The strings are separate from the C++ names: renaming a member leaves its string as it was,
// while changing a string cuts the field off from data that still uses the old one.
void RegisterMatchTypes() {
    // Held by reference so that the types land in the shared registry and not in a copy.
    auto& r = Registry::Get();
    r.Register<BackKey>("BackKey").Field("game", &BackKey::game);
    r.Register<CameraFraming>("CameraFraming")
        .Field("target", &CameraFraming::target)
        .Field("game", &CameraFraming::game)
        .Field("margin", &CameraFraming::margin)
        .Field("headroom", &CameraFraming::headroom)
        .Field("floorShown", &CameraFraming::floorShown)
        .Field("bodyMargin", &CameraFraming::bodyMargin)
        .Field("settleSeconds", &CameraFraming::settleSeconds)
        .Field("controlsBand", &CameraFraming::controlsBand)
        .Field("controlsCanvas", &CameraFraming::controlsCanvas);
    r.Register<Map>("Map")
        .Field("id", &Map::id)
        .Field("backgroundID", &Map::backgroundID)
        .Field("spawnPosition", &Map::spawnPosition)
        .Field("tweener", &Map::tweener);
    // Belongs to the progress code but is registered here, next to the Game type whose
    // dailyMission field is listed below.
    r.Register<DailyMissionController>("DailyMissionController")
        .Field("missionCount", &DailyMissionController::missionCount)
        .Field("tweener", &DailyMissionController::tweener);
    // Only the set-up is listed. State of a running match, such as inGameplay, callingEndGame,
    // players and weaponCreated, is left out, so it is not among the data fields. Capitals are
    // mixed in these names, and each string repeats its member's spelling exactly.
    r.Register<Game>("Game")
        .Field("playerPrefab", &Game::playerPrefab)
        .Field("mapPrefabs", &Game::mapPrefabs)
        .Field("weaponPool", &Game::weaponPool)
        .Field("playerController", &Game::playerController)
        .Field("AllowComputer", &Game::AllowComputer)
        .Field("menuUI", &Game::menuUI)
        .Field("ingameUI", &Game::ingameUI)
        .Field("backpackUI", &Game::backpackUI)
        .Field("weaponSpawns", &Game::weaponSpawns)
        .Field("playerColors", &Game::playerColors)
        .Field("bgSprites", &Game::bgSprites)
        .Field("mapBackground", &Game::mapBackground)
        .Field("shopcoin", &Game::shopcoin)
        .Field("reDropTime", &Game::reDropTime)
        .Field("visualEffect", &Game::visualEffect)
        .Field("dailyMission", &Game::dailyMission)
        .Field("explodingBox", &Game::explodingBox)
        .Field("damageDisplay", &Game::damageDisplay)
        .Field("watchToContinue", &Game::watchToContinue)
        .Field("FreePlayingWeaponID", &Game::FreePlayingWeaponID)
        .Field("blur", &Game::blur)
        .Field("lbLevelOutMenu", &Game::lbLevelOutMenu)
        .Field("CoinTween", &Game::CoinTween)
        .Field("MenuButtonTween", &Game::MenuButtonTween)
        .Field("PlayButtonTween", &Game::PlayButtonTween);
}

}  // namespace rf
