#pragma once
// The match as the controls see it: the stickmen in play and the daily-mission tracker. The match
// implements it, so the controls never reach above their own layer.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class CharacterInformation;
class DailyMissionController;

class MatchView : public Component {
  public:
    /// [0] the player, then the opponents; entries read empty once their stickman is gone.
    virtual const std::vector<Ref<CharacterInformation>>& Fighters() const = 0;
    /// The daily-mission tracker, or null.
    virtual DailyMissionController* Missions() const = 0;
    /// The match itself holds the stickmen still (before the fight, between waves, over the continue
    /// offer) and releases them when the fight goes on; nobody else may let them go meanwhile.
    virtual bool FightersHeld() const { return false; }
};

}  // namespace rf
