#pragma once
// Everything one match's fighters and weapons report: the weapons' events and the stickmen's deaths. The
// match owns one and hands it to every stickman it spawns (the deaths) and, as its weapon part, to every
// weapon and crate.
#include "engine/Event.h"
#include "weapons/WeaponEvents.h"

namespace rf {

class CharacterInformation;

struct MatchEvents : WeaponEvents {
    /// Any stickman's death: (victim, killer or null, the killer's weapon id or -1).
    Event<CharacterInformation*, CharacterInformation*, int> OnAnyDeath;
};

}  // namespace rf
