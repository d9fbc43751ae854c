/*
 * Draws daily missions from a table of rules and answers questions about them from the saved slot.
 * A new mission goes through the constructor that writes all four keys; the other constructor only
 * reads the type back. Progress, target and the collected flag are fetched from PersistenData
 * whenever they are asked for, and RuleOf supplies the text and the pay factor.
 */
#include "progress/Mission.h"

#include <algorithm>

#include <spdlog/fmt/fmt.h>

#include "engine/Math.h"
#include "engine/Random.h"
#include "progress/PersistenData.h"

namespace rf {

namespace {

// Indexed by MissionType.
constexpr MissionRule kRules[kMissionTypeCount] = {
    {18, 30, 1, 50.0f, "Kill {0} enemies"},
    {4, 7, 100, 1.5f, "Shoot {0} bullets"},
    {5, 12, 1, 150.0f, "Completed {0} levels"},
    {6, 10, 1000, 0.12f, "Deal {0} damage"},
    {18, 30, 100, 0.5f, "Move {0} units"},
    {15, 31, 1, 30.0f, "Pickup {0} weapons"},
    {30, 60, 1, 25.0f, "Perform {0} headshots"},
};

}  // namespace

// The bounds test keeps a type cast from a saved int from indexing outside kRules; callers must
// handle the null.
const MissionRule* Mission::RuleOf(MissionType type) {
    int i = static_cast<int>(type);
    return i >= 0 && i < kMissionTypeCount ? &kRules[i] : nullptr;
}

Mission::Mission(int slot, MissionType t) : missionOrder(slot), type(t) {
    PersistenData::SetMissionProgress(slot, 0.0f);
    PersistenData::SetMissionType(slot, static_cast<int>(t));
    const MissionRule* rule = RuleOf(t);
    // The upper bound is excluded, so Shoot draws 4 to 6 and gets a target of 400, 500 or 600. A
    // type without a rule gets 0, which IsDone never accepts.
    int target = rule ? Random::Global().Range(rule->minDraw, rule->maxDraw) * rule->drawScale : 0;
    PersistenData::SetMissionAmount(slot, static_cast<float>(target));
    PersistenData::SetMissionCollected(slot, false);
}

Mission::Mission(int slot) : missionOrder(slot), type(static_cast<MissionType>(PersistenData::MissionType(slot))) {}

float Mission::CurrentProgress() const {
    return PersistenData::MissionProgress(missionOrder);
}
void Mission::SetCurrentProgress(float value) const {
    PersistenData::SetMissionProgress(missionOrder, value);
}
float Mission::Amount() const {
    return PersistenData::MissionAmount(missionOrder);
}
int Mission::IntType() const {
    return PersistenData::MissionType(missionOrder);
}
bool Mission::Collected() const {
    return PersistenData::MissionCollected(missionOrder);
}

bool Mission::SetCollected(bool value) const {
    if (value && !IsDone()) return false;
    PersistenData::SetMissionCollected(missionOrder, value);
    return true;
}

bool Mission::IsDone() const {
    float target = Amount();
    return target > 0 && target <= CurrentProgress();
}

std::string Mission::Description() const {
    const MissionRule* rule = RuleOf(type);
    if (!rule) return "";
    float target = Amount();
    // Only the text is rounded; IsDone and Reward use the target as stored.
    if (type == MissionType::Run) target = static_cast<float>(RoundHalfEven(target));
    std::string text = rule->description;
    size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, fmt::format("{}", target));
    return text;
}

// A Shoot target of 500 pays 500 × 1.5 = 750 coins, however far the progress went beyond it.
int Mission::Reward() const {
    const MissionRule* rule = RuleOf(type);
    if (!rule) return 0;
    // A damaged target must not overflow the conversion.
    float coins = std::clamp(Amount() * rule->rewardFactor, 0.0f, 1.0e9f);
    return RoundHalfEven(coins);
}

}  // namespace rf
