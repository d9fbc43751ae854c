#pragma once
// One of today's missions: a view over the four saved keys of its slot, so progress survives restarts and
// every Mission of the same slot sees the same values. Nothing is kept in the object but the slot and type.
#include <string>

namespace rf {

/// Stored as an int under "DailyMissionType" + slot: never renumber.
enum class MissionType {
    Kill = 0,
    Shoot = 1,
    Win = 2,
    DealDamage = 3,
    Run = 4,
    PickUpWeapon = 5,
    Headshot = 6
};
inline constexpr int kMissionTypeCount = 7;

/// How the missions of one type are drawn and paid.
struct MissionRule {
    int minDraw, maxDraw;  ///< uniform integer draw, upper bound excluded
    int drawScale;         ///< the draw times this is the target
    float rewardFactor;    ///< coins per unit of target
    const char* description;  ///< "{0}" stands for the target
};

class Mission {
  public:
    int missionOrder = 0;
    MissionType type = MissionType::Kill;

    /// The rule of a type; null for a value outside the enumeration (a damaged save).
    static const MissionRule* RuleOf(MissionType type);

    /// Writes a fresh mission of `type` into slot `missionOrder`: a drawn target, no progress, not collected.
    Mission(int missionOrder, MissionType type);
    /// Opens the stored mission of a slot; writes nothing.
    explicit Mission(int missionOrder);

    float CurrentProgress() const;
    void SetCurrentProgress(float value) const;
    /// The target.
    float Amount() const;
    int IntType() const;
    bool Collected() const;
    /// Marking collected succeeds only for a finished mission (false otherwise); clearing always writes 0.
    bool SetCollected(bool value) const;
    /// Finished: generated with a target above 0, and the progress has reached it. A slot never generated
    /// (target 0) is never finished.
    bool IsDone() const;
    /// The type's text with the target, e.g. "Kill 18 enemies"; "" for an unknown type.
    std::string Description() const;
    /// Coins paid on collection: target × the type's factor, halves to even; 0 for an unknown type.
    int Reward() const;
};

}  // namespace rf
