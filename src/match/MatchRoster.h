#pragma once
// The stickmen of a match: spawning them from the stickman template, their colours, layers, outfits and
// health bars, the player's controls bound to stickman 0, the listeners every stickman gets, and holding
// them all still between the rounds of play. A plain part of Game, not a scene component.
#include <vector>

#include "engine/Object.h"

namespace rf {

class CharacterInformation;
class Game;
class GameObject;

class MatchRoster {
  public:
    explicit MatchRoster(Game& game) : game(game) {}

    /// [0] the player, [1]..[3] the opponents; entries read empty once their stickman is destroyed.
    std::vector<Ref<CharacterInformation>> players;

    /// Four fresh stickmen: names, colours, layers, health bars, computer control and outfits.
    void SpawnPlayers();
    /// Rebuilds the player's stickman after a continue.
    void PlayerSpawn();
    /// Shows every health loss of `stickman` as a damage number, and counts for the missions the player's
    /// hits on it and its runs and pickups while it is the player's; done for each stickman the match spawns.
    void ListenToStickman(CharacterInformation* stickman);
    /// Puts `target` and its whole hierarchy on `layer`.
    static void SetCharacterLayer(GameObject* target, int layer);
    /// Full health for the player (its outfit's bonus included) and the level's health for the opponents.
    void SetPlayersHealth();
    /// Opponents forget their targets and wait their start delay again.
    void ResetOpponents();
    /// Stickmen of the match that are alive.
    int AlivePlayers() const;
    /// The stickman the player's controls drive, else stickman 0.
    CharacterInformation* PlayerInfo() const;

    /// Every stickman held still (bodies kinematic, colliders as asked) until Release.
    void Hold(bool enableCollider);
    /// Marks the stickmen held by someone who froze them one by one (the wave change).
    void MarkHeld() { held = true; }
    void Release();
    bool Held() const { return held; }
    void ForgetHeld() { held = false; }

    /// The debug key's: every opponent takes a deadly hit from `attacker`.
    void KillOpponents(CharacterInformation* attacker);
    /// Destroys every stickman of the match.
    void DestroyAll();
    /// Takes the match's listeners off the stickmen that outlive it.
    void StopListening();

  private:
    CharacterInformation* SpawnStickman(int index);
    void SetUpStickman(int index);
    void DressPlayer();
    /// Binds the player's controls to `stickman` and redraws the power-up counters when one is spent.
    void BindPlayerController(CharacterInformation* stickman);

    Game& game;
    /// Between Hold and Release.
    bool held = false;
};

}  // namespace rf
