#pragma once
// One outfit of the catalog. Its id is its position in the catalog's list and the index of the body-part
// set a stickman shows when wearing it.
#include <string>

namespace rf {

struct OutfitData {
    int id = 0;
    std::string name;
    /// Health bonus in percent: the player's maximum health is base × (1 + hpModifier / 100).
    int hpModifier = 0;
    /// Speed bonus in percent: walking acceleration × (1 + speedModifier / 100).
    int speedModifier = 0;
    int price = 0;           ///< coins
    std::string spriteName;  ///< name of the icon picture

    /// 1 + hpModifier / 100, divided in floating point.
    float HealthFactor() const { return 1.0f + static_cast<float>(hpModifier) / 100.0f; }
    float SpeedFactor() const { return 1.0f + static_cast<float>(speedModifier) / 100.0f; }

    /// The maximum health of a stickman of `base` health wearing `worn` (none: base).
    static float MaxHealth(float base, const OutfitData* worn) {
        return base * (worn ? worn->HealthFactor() : 1.0f);
    }
};

}  // namespace rf
