/*
 * Keeps the score and the map rotation of a quick-play match. The constructor sorts the map
 * templates into distinct groups and a group-to-map list; ResetSessionData shuffles the groups and
 * picks the first map, and NextMap goes on through the same rotation, both by way of GetNextMap.
 * EnemyDie adds points, which IsCompleted compares with a target worked out afresh from the saved
 * level, so a level change moves the target at once.
 */
#include "match/QuickplayMode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/Math.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "match/Map.h"
#include "match/MatchTuning.h"
#include "progress/PersistenData.h"

namespace rf {

QuickplayMode::QuickplayMode(const std::vector<const Map*>& pool)
    : startPoint(tune::match::kStartPoint),
      killReward(tune::match::kKillReward),
      assistReward(tune::match::kAssistReward),
      enemyBaseHP(tune::match::kEnemyBaseHP),
      playerBaseHP(tune::match::kPlayerBaseHP) {
    for (const Map* m : pool) {
        if (!m) {
            log::Warning("quick play: a map template without a Map component is left out");
            continue;
        }
        // A group is listed once however many maps share it: backgrounds 3, 3, 5 give the groups
        // 3, 5 but three levelByGroup entries.
        if (std::find(playingGroup.begin(), playingGroup.end(), m->backgroundID) == playingGroup.end())
            playingGroup.push_back(m->backgroundID);
        levelByGroup.emplace_back(m->backgroundID, m->id);
    }
}

int QuickplayMode::Level() const {
    return PersistenData::QuickPlayLevel();
}
void QuickplayMode::SetLevel(int value) {
    PersistenData::SetQuickPlayLevel(value);
}

void QuickplayMode::SetCurrentLevelPoint(float value) {
    currentLevelPoint = value;
    if (!OnLevelPointChange.Empty()) OnLevelPointChange.Raise(value, GetLevelTarget());
}

int QuickplayMode::LastPlayedGroup() const {
    return saveLastPlayedGroup ? PersistenData::LastPlayedGroup() : unsavedLastGroup;
}
void QuickplayMode::SetLastPlayedGroup(int value) {
    if (saveLastPlayedGroup)
        PersistenData::SetLastPlayedGroup(value);
    else
        unsavedLastGroup = value;
}

float QuickplayMode::GetLevelTarget() const {
    return startPoint *
           BoundedPow(tune::match::kPointGrowth, static_cast<float>(Level()), saved::kMaxLevelGrowth);
}

float QuickplayMode::GetLevelEnemyHealth() const {
    return enemyBaseHP *
           BoundedPow(tune::match::kEnemyHPGrowth, static_cast<float>(Level()), saved::kMaxLevelGrowth);
}

void QuickplayMode::EnemyDie(bool kill) {
    SetCurrentLevelPoint(currentLevelPoint + (kill ? killReward : assistReward));
}

bool QuickplayMode::IsCompleted() const {
    return GetLevelTarget() <= currentLevelPoint;
}

void QuickplayMode::ResetSessionData() {
    // Written directly, so the reset does not raise OnLevelPointChange.
    currentLevelPoint = 0;

    // Uniform shuffle: sort by fresh random 128-bit keys.
    Random& random = Random::Global();
    std::vector<std::pair<std::pair<uint64_t, uint64_t>, int>> keyed;
    keyed.reserve(playingGroup.size());
    for (int g : playingGroup) keyed.push_back({{random.Next(), random.Next()}, g});
    // Only the random keys are compared, so group ids have no influence on the order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) playingGroup[i] = keyed[i].second;

    // Never open a match in the group the last match or wave ended on.
    if (!playingGroup.empty() && playingGroup.front() == LastPlayedGroup()) {
        // With 4 played last, 4, 1, 2 becomes 1, 2, 4; a lone group just returns to its place.
        int first = playingGroup.front();
        playingGroup.erase(playingGroup.begin());
        playingGroup.push_back(first);
    }

    // Must follow the check above, because GetNextMap overwrites LastPlayedGroup. The opening map
    // is not counted as a change.
    currentMapID = GetNextMap();
    mapCount = 0;
}

void QuickplayMode::NextMap() {
    ++mapCount;
    currentMapID = GetNextMap();
}

int QuickplayMode::GetNextMap() {
    if (playingGroup.empty()) {
        log::Error("quick play: no maps to choose from");
        return -1;
    }
    int group = playingGroup.front();
    SetLastPlayedGroup(group);
    // Moving the used group to the back makes every other group play before it returns.
    playingGroup.erase(playingGroup.begin());
    playingGroup.push_back(group);

    std::vector<int> ids;
    for (const LevelData& d : levelByGroup)
        if (d.groupID == group) ids.push_back(d.levelID);
    // Every group came from a map, so ids is never empty here.
    return ids[Random::Global().Range(0, static_cast<int>(ids.size()))];
}

}  // namespace rf
