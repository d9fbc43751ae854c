#pragma once
// The match controller of the gameplay scene: switches between the main menu and a match, and owns
// everything a match is made of. Stickman 0 is always the player's; 1 to 3 are the computer opponents.
//   roster  the stickmen: spawning, colours, layers, outfits, holding them still    (MatchRoster)
//   drops   the weapon pool, every weapon made, the weapon drops and the crates      (WeaponDrops)
//   flow    pre-game stage, count-down, waves, continue, end of the level, pause     (LevelFlow)
// Game itself keeps the scene's fields, the quick-play ladder and the map in play, and answers the controls
// and the screens; its flow functions hand on to the part that runs them. The screens it names in its
// scene fields are only held here: the presenter beside it (MatchScreens) shows the match on them.
#include <memory>
#include <vector>

#include "character/MatchEvents.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "match/LevelFlow.h"
#include "match/MatchControl.h"
#include "match/MatchRoster.h"
#include "match/MatchTuning.h"
#include "match/QuickplayMode.h"
#include "match/WeaponDrops.h"
#include "progress/PostGameReward.h"

namespace rf {

class BackgroundSprite;
class BackpackUI;
class CharacterInformation;
class Controller;
class DailyMissionController;
class IngameUI;
class Map;
class MatchScreens;
class MenuUI;
class MenuVisualEffectController;
class ShopCoinUI;
class ShowDamage;
class Scene;
class Sprite;
class Text;
class WatchVideoContinue;
class Weapon;

class Game : public MatchControl {
  public:
    enum class GameplayMode { QUICK_PLAY = 0, VERSUS };

    /// The number of stickmen in a match.
    static constexpr int kPlayerCount = 4;
    /// Physics layer of stickman 0; stickman i is on kFirstPlayerLayer + i.
    static constexpr int kFirstPlayerLayer = 9;
    /// Index of the menu's picture in bgSprites.
    static constexpr int kMenuBackground = 5;

    /// The match controller of `scene`, or null.
    static Game* In(const Scene& scene);
    /// The match controller of the running scene, or null: the name other code has known it by. Code
    /// that has its scene asks In(scene); nothing in the game uses this.
    static Game* instance();
    /// Raised after a continue to rebuild the player's stickman; PlayerSpawn listens from the first frame.
    Event<> SpawnPlayer;
    /// When set before the gameplay scene starts, the first frame goes straight from the menu into a
    /// quick-play match, as the play control would (`ragfight --play`). Cleared once used.
    static bool startInGameplay;

    // Scene data.
    std::shared_ptr<Template> playerPrefab;
    /// Map templates; each root carries a Map.
    std::vector<std::shared_ptr<Template>> mapPrefabs;
    /// Weapon templates in catalogue order; each root carries a Weapon. Left empty in the scene, it is
    /// filled from the catalog before the first frame, so the shop and the drops list the same weapons.
    std::vector<std::shared_ptr<Template>> weaponPool;
    Ref<Controller> playerController;
    /// Whether the opponents' computer control is on.
    bool AllowComputer = true;
    Ref<MenuUI> menuUI;
    Ref<IngameUI> ingameUI;
    Ref<BackpackUI> backpackUI;
    /// Weapon drop points.
    std::vector<Ref<Transform>> weaponSpawns;
    /// One colour per stickman index, at least 4.
    std::vector<Color> playerColors;
    /// Pictures behind the map, chosen by the map's backgroundID; kMenuBackground is the menu's.
    std::vector<std::shared_ptr<Sprite>> bgSprites;
    Ref<BackgroundSprite> mapBackground;
    Ref<ShopCoinUI> shopcoin;
    /// Seconds between weapon drops.
    float reDropTime = 18;
    Ref<MenuVisualEffectController> visualEffect;
    Ref<DailyMissionController> dailyMission;
    std::shared_ptr<Template> explodingBox;
    Ref<ShowDamage> damageDisplay;
    Ref<WatchVideoContinue> watchToContinue;
    /// Weapon id handed to the player for a free try at the next match start; -1 for none.
    int FreePlayingWeaponID = -1;
    Ref<GameObject> blur;
    Ref<Text> lbLevelOutMenu;
    Ref<TweenPosition> CoinTween;
    std::vector<Ref<TweenPosition>> MenuButtonTween;
    Ref<TweenScale> PlayButtonTween;

    // What a match is made of.
    std::unique_ptr<QuickplayMode> gameSession;
    Ref<Map> playingMap;
    bool inGameplay = false;
    GameplayMode playingMode = GameplayMode::QUICK_PLAY;
    int levelID = 0;
    /// What the match's stickmen and weapons report; handed to every stickman, weapon and crate it makes.
    std::shared_ptr<MatchEvents> events = std::make_shared<MatchEvents>();
    MatchRoster roster{*this};
    WeaponDrops drops{*this};
    LevelFlow flow{*this};
    /// The roster's stickmen: [0] the player, [1]..[3] the opponents; empty once destroyed.
    std::vector<Ref<CharacterInformation>>& players = roster.players;

    /// Shows the main menu and clears any match; start is true only for the first showing.
    void LoadMenu(bool start) override;
    /// Slides the menu buttons in (real time).
    void ShowMenuButtons(bool start);
    /// From the menu into a match.
    void LoadGameplay(GameplayMode mode, int levelID);
    /// Destroys every stickman, weapon, crate and the map of the match.
    void ClearOlds();
    /// Replaces the map in play with the map of id mapID.
    void SpawnMap(int mapID);
    /// The map template of an id (first in pool order), or null.
    const Template* FindMapPrefab(int mapID) const;
    /// Hands the match's events to every crate in `object` and its children.
    void HandEventsToCrates(GameObject& object) const;
    void ShowBlur(bool) {}
    /// Listener of the level points; shows nothing.
    void ShowLevelProgress(float, float) {}
    /// The presenter on this object that shows the match on the screens; null in a bare match.
    MatchScreens* Screens() const { return screens.Get(); }

    // Handed on to the part that runs them; each is described there.
    void SpawnPlayers() { roster.SpawnPlayers(); }
    void PlayerSpawn() { roster.PlayerSpawn(); }
    void ListenToStickman(CharacterInformation* stickman) { roster.ListenToStickman(stickman); }
    static void SetCharacterLayer(GameObject* target, int layer) {
        MatchRoster::SetCharacterLayer(target, layer);
    }
    void SetPlayersHealth() { roster.SetPlayersHealth(); }
    int AlivePlayers() const { return roster.AlivePlayers(); }
    Weapon* SpawnWeapon(int weaponID, CharacterInformation* holder, Vec3 position, bool forcePick,
                        int level) {
        return drops.SpawnWeapon(weaponID, holder, position, forcePick, level);
    }
    const Template* FindWeaponPrefab(int weaponID) const { return drops.FindWeaponPrefab(weaponID); }
    std::vector<int> OwnedWeaponIds() const { return drops.OwnedWeaponIds(); }
    void StartNewGame() override { flow.StartNewGame(); }
    void CreateSession() { flow.CreateSession(); }
    void TouchToStartGame() override { flow.TouchToStartGame(); }
    void AfterCount() { flow.AfterCount(); }
    void OnStickmanDie(CharacterInformation* caller, CharacterInformation* attacker) {
        flow.OnStickmanDie(caller, attacker);
    }
    void ShowCallRespawn() { flow.ShowCallRespawn(); }
    void NextWave() { flow.NextWave(); }
    void WatchAdsContinue() override { flow.WatchAdsContinue(); }
    void CompleteMethod() { flow.CompleteMethod(); }
    void EndGame() override { flow.EndGame(); }
    void PauseGame() override { flow.PauseGame(); }
    void ResumeGame() override { flow.ResumeGame(); }
    bool IsPaused() const { return flow.IsPaused(); }
    LevelResult PayLevel(int level, bool win) const { return flow.PayLevel(level, win); }

    // Observers of the flow (the autoplay driver, the level simulator). Times are game seconds.
    Event<> OnFightStart;
    /// The death that ended a wave (the last opponent's, or the player's that lost the level).
    Event<float> OnWaveEnd;
    Event<> OnPlayerDeath;
    Event<> OnContinue;
    /// The level just played, paid: the result screen shows it. Raised before the saved level moves on.
    Event<const LevelResult&> OnLevelEnd;

    // What the controls and the screens read and ask (MatchView, MatchControl).
    const std::vector<Ref<CharacterInformation>>& Fighters() const override { return players; }
    DailyMissionController* Missions() const override;
    bool FightersHeld() const override { return roster.Held(); }
    void PlayQuickMatch() override { LoadGameplay(GameplayMode::QUICK_PLAY, -1); }
    bool InGameplay() const override { return inGameplay; }
    void SetFreePlayingWeapon(int weaponID) override { FreePlayingWeaponID = weaponID; }
    const std::vector<std::shared_ptr<Template>>& WeaponPool() const override { return weaponPool; }
    CharacterInformation* PlayerStickman() const override;
    bool CanDrawWeapon() const override { return drops.CanDraw(); }
    bool DrawWeapon(int weaponID, int level) override { return drops.Draw(weaponID, level); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ShowBackground(int index);

    Ref<MatchScreens> screens;
};

}  // namespace rf
