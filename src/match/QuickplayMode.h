#pragma once
// The quick-play ladder: the saved level, the points a level needs, the opponents' health on it, the
// points earned as opponents die, and the map of each wave, rotating through map groups.
// A plain object owned by Game for the whole run, not a scene component.
#include <vector>

#include "engine/Event.h"

namespace rf {

class Map;

class QuickplayMode {
  public:
    /// One map of a group: maps that share a background form a group.
    struct LevelData {
        LevelData(int groupID, int levelID) : groupID(groupID), levelID(levelID) {}
        int groupID;  ///< the map's backgroundID
        int levelID;  ///< the map's id
    };

    /// Builds the groups and the map list from the map templates, in pool order. Null entries are skipped
    /// with a warning.
    explicit QuickplayMode(const std::vector<const Map*>& pool);

    float startPoint;    ///< level points needed on level 0
    float killReward;    ///< points for an opponent killed by the player
    float assistReward;  ///< points for an opponent that died any other way
    float enemyBaseHP;   ///< opponents' maximum health on level 0
    float playerBaseHP;  ///< the player's maximum health before the outfit bonus
    float currentLevelPoint = 0;
    /// Whether the group rotation is saved (LastPlayedGroup); another mode's rotation stays in memory.
    bool saveLastPlayedGroup = true;
    int currentMapID = 0;  ///< id of the map for the current wave
    int mapCount = 0;      ///< map changes since the match began
    /// Map groups (background ids) in the order the next waves use them.
    std::vector<int> playingGroup;
    std::vector<LevelData> levelByGroup;
    /// (current points, level target); raised whenever the points change through SetCurrentLevelPoint.
    Event<float, float> OnLevelPointChange;

    /// Saved 0-based level (key "QuickPlayLevel"); read from the store on every use.
    int Level() const;
    void SetLevel(int value);
    float CurrentLevelPoint() const { return currentLevelPoint; }
    void SetCurrentLevelPoint(float value);
    /// Group of the most recently chosen map (key "LastPlayedGroup"), kept across runs; -1 when never played.
    int LastPlayedGroup() const;
    void SetLastPlayedGroup(int value);

    /// startPoint × 1.05^Level.
    float GetLevelTarget() const;
    float GetPlayerBaseHealth() const { return playerBaseHP; }
    /// enemyBaseHP × 1.01^Level.
    float GetLevelEnemyHealth() const;
    /// Scores one opponent death: killReward when the player killed it, else assistReward.
    void EnemyDie(bool kill);
    /// True once the points reach the level target (reaching it exactly counts).
    bool IsCompleted() const;
    /// Start of a match: points to 0, groups shuffled (never starting in the last played group when
    /// another exists), first map chosen.
    void ResetSessionData();
    /// Between waves: the next group's map.
    void NextMap();
    /// Takes the next group in rotation (saving it as LastPlayedGroup) and returns one of its map ids at
    /// random; -1 when there are no maps at all.
    int GetNextMap();

  private:
    int unsavedLastGroup = -1;
};

}  // namespace rf
