/*
 * Runs a match without a person by doing two things each frame: handing the player's stickman to
 * an AIController, then pressing whichever screen control is due. The handover waits for the match
 * to switch the player's controls on, takes that flag away and enables the AI until the stickman
 * freezes, dies or the match ends. Panel presses wait on timers in unscaled time, so a slowed or
 * paused game does not hold them up.
 */
#include "screens/AutoPlayer.h"

#include "ads/AdsManager.h"
#include "character/CharacterInformation.h"
#include "control/AIController.h"
#include "control/Controller.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "match/Game.h"
#include "platform/ads/AdService.h"
#include "screens/IngameUI.h"
#include "screens/WatchVideoContinue.h"

namespace rf {

AutoPlayer* AutoPlayer::AttachTo(Game* game) {
    if (!game) {
        log::Error("autoplay: the scene has no match controller");
        return nullptr;
    }
    // A second call returns the component already there, so one match never has two drivers.
    if (AutoPlayer* a = game->GetComponent<AutoPlayer>()) return a;
    log::Info("autoplay: the computer plays the player's stickman");
    return game->gameObject().AddComponent<AutoPlayer>();
}

void AutoPlayer::Update() {
    Game* game = GetComponent<Game>();
    if (!game) return;
    Drive(*game);
    PressControls(*game);
}

void AutoPlayer::Drive(Game& game) {
    Controller* pc = game.playerController.Get();
    CharacterInformation* player = pc ? pc->info.Get() : nullptr;
    if (!player) return;
    AIController* ai = player->GetComponent<AIController>();
    if (!ai) ai = player->gameObject().AddComponent<AIController>();

    // A new stickman (a new match or a continue), or new opponents: learn them.
    bool stale = registeredFor.Get() != player || ai->listEnemy.size() != game.players.size();
    // Differing sizes already make the list stale and skip this loop, so listEnemy is never
    // indexed past its end.
    for (size_t i = 0; !stale && i < game.players.size(); ++i)
        stale = ai->listEnemy[i].Get() != game.players[i].Get();
    if (stale) {
        ai->RegisterEnemies(game.players);
        registeredFor = player;
        // Dropping the drive makes the next controls-on cue reset the AI's start delay and target
        // for the new stickman.
        driving = false;
    }

    // The controls coming on is the cue; the computer takes them and the touch input stays off.
    if (pc->canControl) {
        pc->canControl = false;
        pc->holdAttack = false;
        if (!driving) {
            driving = true;
            ai->startDelay = 0;
            ai->ResetTarget();
        }
    }
    // Checked after the cue, so a freeze or death in the same frame wins. Driving then stays off
    // until canControl is raised again.
    if (player->freeze || !player->isAlive || !game.inGameplay || game.flow.callingEndGame) driving = false;
    if (ai->enabled() != driving) ai->SetEnabled(driving);
}

void AutoPlayer::PressControls(Game& game) {
    const float dt = Time::Get().unscaledDeltaTime;
    IngameUI* ui = game.ingameUI.Get();
    if (!ui) return;
    // A full-screen advert takes every touch until it ends.
    if (AdService().Overlay().visible) return;

    const bool pregame = game.inGameplay && ui->panelPregame && ui->panelPregame->activeInHierarchy() &&
                         !game.IsRoutineRunning(game.flow.countCoro);
    // The time falls to 0 whenever the panel is gone, so only an unbroken showing counts. At 0.2 s
    // a frame and a delay of 0.5, the third frame presses.
    pregameShown = pregame ? pregameShown + dt : 0;
    if (pregame && pregameShown >= pressDelay) {
        pregameShown = 0;
        ui->StartPlayGame();
    }

    if (WatchVideoContinue* w = game.watchToContinue.Get(); w && w->counting) {
        AdsManager* ads = AdsManager::Instance.Get();
        // One request per offer: reviveAsked also blocks the decline below while the advert is
        // pending, and clears once the offer stops counting.
        if (!reviveAsked && ads && ads->canShowReward && ads->CanShowRewardAd()) {
            reviveAsked = true;
            w->WatchAdsToRevive();
        } else if (!reviveAsked && w->nothanksbutton && w->nothanksbutton->activeSelf()) {
            w->NoThanks();
        }
    } else {
        reviveAsked = false;
    }

    const bool postgame = !game.inGameplay && ui->panelPostGame && ui->panelPostGame->activeInHierarchy() &&
                          ui->Panel && ui->Panel->activeInHierarchy();
    postgameShown = postgame ? postgameShown + dt : 0;
    if (postgame && postgameShown >= pressDelay) {
        postgameShown = 0;
        ui->Replay();
    }
}

}  // namespace rf
