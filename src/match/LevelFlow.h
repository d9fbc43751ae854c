#pragma once
// The level and wave flow of a match: the pre-game stage, the count-down, scoring of deaths, the wave change
// with slow motion and a sliding map, the continue offer, the end of the level and pause. A plain part of
// Game, not a scene component; its routines and delayed calls run on Game, and it raises Game's events.
#include "engine/Routine.h"
#include "progress/PostGameReward.h"

namespace rf {

class CharacterInformation;
class Game;

class LevelFlow {
  public:
    explicit LevelFlow(Game& game) : game(game) {}

    RoutineId countCoro, endgameCoro, nextGameCoro;
    /// Set when the level's target is reached; read by the end of the level.
    bool isWinQuickPlay = false;
    /// The wave's one continue offer has been made.
    bool alreadyShowRespawn = false;
    /// From EndGame until the post-game panel: the level is ending.
    bool callingEndGame = false;

    /// Sets up a fresh match at the saved level, in the pre-game stage.
    void StartNewGame();
    /// Start of a match and of every wave: health, opponents' memory, controls off, the wave's map.
    void CreateSession();
    /// The pre-game start: in-play panel and a new count-down.
    void TouchToStartGame();
    /// The end of a count-down: stickmen released, first-wave weapon in hand, controls and drops on.
    void AfterCount();
    /// Listener of every stickman's death: scores opponents' deaths while the player lives.
    void OnStickmanDie(CharacterInformation* caller, CharacterInformation* attacker);
    /// 0.5 s after the player's death: the wave's one continue offer, or the end of the level.
    void ShowCallRespawn();
    /// Clears the wave and slides the next map in, as after a wave's last death (versus rounds).
    void NextWave();
    /// The continue panel's revive control: a rewarded advert whose reward is CompleteMethod.
    void WatchAdsContinue();
    /// The continue: a new player stickman on its start point, the wave goes on.
    void CompleteMethod();
    /// Ends the level (won when isWinQuickPlay): the result text, then the post-game panel 2.5 s later.
    void EndGame();
    /// Pays the finished level's reward for the player's stickman's statistics through the ledger.
    LevelResult PayLevel(int level, bool win) const;
    /// Time scale 0 and the controls hidden; ResumeGame undoes it.
    void PauseGame();
    void ResumeGame();
    bool IsPaused() const { return paused; }

  private:
    Routine coroCount(float waitTime);
    Routine coroNextWave();
    Routine coroEndgame();
    Routine coroOutOfWorld();
    /// The last opponent of a wave is gone: the level is won or the next wave comes.
    void CloseWave();
    /// Every live projectile goes.
    void DestroyProjectiles();

    Game& game;
    RoutineId outOfWorldCoro;
    bool paused = false;
    /// The controls were on when the pause began.
    bool controlsBeforePause = false;
    /// The continue panel is open and waiting for the advert's reward.
    bool continueOffered = false;
    /// Game time of the player's last death, for OnWaveEnd when the level is lost.
    float lastPlayerDeathTime = 0;
};

}  // namespace rf
