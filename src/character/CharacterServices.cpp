#include "character/CharacterServices.h"

#include "control/Controller.h"
#include "match/Game.h"
#include "progress/DailyMissionController.h"
#include "progress/PersistenData.h"
#include "weapons/ShowDamage.h"

namespace rf {

namespace {
DailyMissionController* Missions() {
    Game* g = Game::instance.Get();
    return g ? g->dailyMission.Get() : nullptr;
}
}  // namespace

bool CharacterServices::IsPlayer(const CharacterInformation* info) {
    if (!info) return false;
    Game* g = Game::instance.Get();
    Controller* c = g ? g->playerController.Get() : nullptr;
    return c && c->info.Get() == info;
}

void CharacterServices::AddRunProgress(float amount) {
    if (DailyMissionController* m = Missions()) m->AddMissionProgress(MissionType::Run, amount);
}

void CharacterServices::AddDealDamageProgress(float damage, bool isHeadshot) {
    DailyMissionController* m = Missions();
    if (!m) return;
    m->AddMissionProgress(MissionType::DealDamage, damage);
    if (isHeadshot) m->AddMissionProgress(MissionType::Headshot, 1);
}

void CharacterServices::AddPickUpWeaponProgress() {
    if (DailyMissionController* m = Missions()) m->AddMissionProgress(MissionType::PickUpWeapon, 1);
}

void CharacterServices::ShowDamageNumber(float damage, bool isHeadshot, Vec3 worldPosition) {
    Game* g = Game::instance.Get();
    if (ShowDamage* d = g ? g->damageDisplay.Get() : nullptr)
        d->OnTakeDamage(damage, isHeadshot, worldPosition);
}

bool CharacterServices::SoundOn() {
    return PersistenData::Sound();
}

}  // namespace rf
