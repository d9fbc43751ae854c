#pragma once
// The match controller of the gameplay scene: switches between the main menu and a match, sets up a match
// (four stickmen, a map, the quick-play state, the player's controls), rebuilds stickmen and map between
// waves, creates weapons, and tears everything down again. It owns every stickman, map, weapon and crate
// of a match. Stickman 0 is always the player's; 1 to 3 are the computer opponents. The screens it names in
// its scene fields are only held here: the presenter beside it (MatchScreens) shows the match on them.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "match/MatchTuning.h"
#include "match/QuickplayMode.h"
#include "progress/PostGameReward.h"
#include "match/MatchControl.h"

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
    Ref<GameObject> blur;
    Ref<Text> lbLevelOutMenu;
    Ref<TweenPosition> CoinTween;
    std::vector<Ref<TweenPosition>> MenuButtonTween;
    Ref<TweenScale> PlayButtonTween;

    // Match state.
    std::unique_ptr<QuickplayMode> gameSession;
    /// [0] the player, [1]..[3] the opponents; entries read empty once their stickman is destroyed.
    std::vector<Ref<CharacterInformation>> players;
    Ref<Map> playingMap;
    RoutineId countCoro, endgameCoro, nextGameCoro, spawnWeaponCoro, SpawnExplodingBoxCoro, worldFreezeCoro;
    /// Every weapon created for the match, held or lying on the map.
    std::vector<Ref<Weapon>> weaponCreated;
    /// The weapons of the last drop.
    std::vector<Ref<Weapon>> previousSpawn;
    std::vector<Ref<GameObject>> createdBox;
    bool inGameplay = false;
    /// Weapon id handed to the player for a free try at the next match start; -1 for none.
    int FreePlayingWeaponID = -1;
    GameplayMode playingMode = GameplayMode::QUICK_PLAY;
    int levelID = 0;
    bool isWinQuickPlay = false;
    /// Seconds to the next exploding box.
    float sinceSpawnBox = 5;
    bool alreadyShowRespawn = false;
    bool callingEndGame = false;
    /// Seconds to the next weapon drop.
    float sinceSpawnWeapon = 0;
    bool allowSpawn = false;

    /// Shows the main menu and clears any match; start is true only for the first showing.
    void LoadMenu(bool start) override;
    /// Slides the menu buttons in (real time).
    void ShowMenuButtons(bool start);
    /// From the menu into a match.
    void LoadGameplay(GameplayMode mode, int levelID);
    /// Sets up a fresh match at the saved level, in the pre-game stage.
    void StartNewGame() override;
    /// Destroys every stickman, weapon, crate and the map of the match.
    void ClearOlds();
    void SpawnPlayers();
    /// Rebuilds the player's stickman after a continue.
    void PlayerSpawn();
    /// Shows every health loss of `stickman` as a damage number, and counts for the missions the player's
    /// hits on it and its runs and pickups while it is the player's; done for each stickman the match spawns.
    void ListenToStickman(CharacterInformation* stickman);
    /// Puts `target` and its whole hierarchy on `layer`.
    void SetCharacterLayer(GameObject* target, int layer);
    /// A new weapon from the pool, put in `holder`'s hands or left spinning at `position`; null when no
    /// pool weapon has that id.
    Weapon* SpawnWeapon(int weaponID, CharacterInformation* holder, Vec3 position, bool forcePick, int level);
    /// Start of a match and of every wave: health, opponents' memory, controls off, the wave's map.
    void CreateSession();
    void SetPlayersHealth();
    /// Replaces the map in play with the map of id mapID.
    void SpawnMap(int mapID);
    /// Stickmen of the match that are alive.
    int AlivePlayers() const;
    void ShowBlur(bool show);
    /// Listener of the level points; shows nothing.
    void ShowLevelProgress(float current, float target);
    /// Listener of every stickman's death: scores opponents' deaths while the player lives.
    void OnStickmanDie(CharacterInformation* caller, CharacterInformation* attacker);

    // ---- Level and wave flow (GameFlow.cpp) ----------------------------------------------------
    /// The pre-game start: in-play panel and a new count-down.
    void TouchToStartGame() override;
    /// The end of a count-down: stickmen released, first-wave weapon in hand, controls and drops on.
    void AfterCount();
    /// 0.5 s after the player's death: the wave's one continue offer, or the end of the level.
    void ShowCallRespawn();
    /// Clears the wave and slides the next map in, as after a wave's last death (versus rounds).
    void NextWave();
    /// The continue panel's revive control: a rewarded advert whose reward is CompleteMethod.
    void WatchAdsContinue() override;
    /// The continue: a new player stickman at the origin, the wave goes on.
    void CompleteMethod();
    /// Ends the level (won when isWinQuickPlay): the result text, then the post-game panel 2.5 s later.
    void EndGame() override;
    /// Time scale 0 and the controls hidden; ResumeGame undoes it.
    void PauseGame() override;
    void ResumeGame() override;
    bool IsPaused() const { return paused; }

    // Observers of the flow (the autoplay driver, the level simulator). Times are game seconds.
    Event<> OnFightStart;
    /// The death that ended a wave (the last opponent's, or the player's that lost the level).
    Event<float> OnWaveEnd;
    Event<> OnPlayerDeath;
    Event<> OnContinue;
    /// The level just played, paid: the result screen shows it. Raised before the saved level moves on.
    Event<const LevelResult&> OnLevelEnd;
    /// Pays the finished level's reward for the player's stickman's statistics through the ledger.
    LevelResult PayLevel(int level, bool win) const;

    /// The map template of an id (first in pool order), or null.
    const Template* FindMapPrefab(int mapID) const;
    /// The pool template whose weapon has `weaponID` (first in pool order), or null.
    const Template* FindWeaponPrefab(int weaponID) const;
    /// Ids of the pool weapons the player owns, in pool order.
    std::vector<int> OwnedWeaponIds() const;

    // What the controls and the screens read and ask (MatchView, MatchControl).
    const std::vector<Ref<CharacterInformation>>& Fighters() const override { return players; }
    DailyMissionController* Missions() const override;
    bool FightersHeld() const override { return fightersHeld; }
    void PlayQuickMatch() override { LoadGameplay(GameplayMode::QUICK_PLAY, -1); }
    bool InGameplay() const override { return inGameplay; }
    void SetFreePlayingWeapon(int weaponID) override { FreePlayingWeaponID = weaponID; }
    const std::vector<std::shared_ptr<Template>>& WeaponPool() const override { return weaponPool; }
    CharacterInformation* PlayerStickman() const override;
    bool CanDrawWeapon() const override;
    bool DrawWeapon(int weaponID, int level) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    Routine coroSpawnWeapon(float delayTime);
    Routine coroCount(float waitTime);
    Routine coroSpawnExplodingBox(float delayTime);
    Routine coroNextWave();
    Routine coroEndgame();
    Routine coroOutOfWorld();
    /// The last opponent of a wave is gone: the level is won or the next wave comes.
    void CloseWave();
    /// Every live projectile goes.
    void DestroyProjectiles();
    CharacterInformation* PlayerInfo() const;
    /// The spawn list from the catalog, when the scene gives none.
    void FillWeaponPool();
    CharacterInformation* SpawnStickman(int index);
    void SetUpStickman(int index);
    void DressPlayer();
    void ShowBackground(int index);
    /// Binds the player's controls to `stickman` and redraws the power-up counters when one is spent.
    void BindPlayerController(CharacterInformation* stickman);
    /// Every stickman of the match held still (bodies kinematic, colliders as asked) until ReleaseFighters.
    void HoldFighters(bool enableCollider);
    void ReleaseFighters();

    bool paused = false;
    RoutineId outOfWorldCoro;
    /// The controls were on when the pause began.
    bool controlsBeforePause = false;
    /// The continue panel is open and waiting for the advert's reward.
    bool continueOffered = false;
    /// Game time of the player's last death, for OnWaveEnd when the level is lost.
    float lastPlayerDeathTime = 0;
    /// Between HoldFighters and ReleaseFighters.
    bool fightersHeld = false;
    /// The presenter on this object that shows the match on the screens; empty in a bare match.
    Ref<MatchScreens> screens;
};

}  // namespace rf
