#include "match/VersusMatch.h"

#include <algorithm>

#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "control/AIController.h"
#include "control/Controller.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "match/Game.h"
#include "match/MatchTuning.h"

namespace rf {

Game* VersusMatch::Match() const {
    return GetComponent<Game>();
}

void VersusMatch::Listen() {
    if (listening) return;
    Game* game = Match();
    if (!game) return;
    listening = true;
    game->OnFightStart.Add(this, [this] { OnFightStart(); });
    game->events->OnAnyDeath.Add(this, [self = Ref<VersusMatch>(this)](CharacterInformation* victim,
                                                                        CharacterInformation* killer, int) {
        if (VersusMatch* v = self.Get()) v->OnDeath(victim, killer);
    });
}

void VersusMatch::OnDestroy() {
    if (!listening) return;
    if (Game* game = Match()) {
        game->OnFightStart.Remove(this);
        game->events->OnAnyDeath.Remove(this);
    }
    listening = false;
}

bool VersusMatch::Begin() {
    Game* game = Match();
    if (!game) {
        log::Error("versus: no match controller beside the versus rules");
        return false;
    }
    if (TakenSeats(seats) < 2 || static_cast<int>(seats.size()) > kMaxSeats) {
        log::Error("versus: {} seats taken of {}; two to four must be", TakenSeats(seats), seats.size());
        return false;
    }
    for (SeatKind k : seats)
        if (k != SeatKind::Off && k != SeatKind::Cpu) {
            log::Error("versus: a '{}' seat cannot play yet", SeatKindName(k));
            return false;
        }
    Listen();
    wins.assign(kMaxSeats, 0);
    roundKills.assign(kMaxSeats, 0);
    inRound = false;
    closing = false;

    game->LoadGameplay(Game::GameplayMode::VERSUS, -1);
    // Nobody holds the player's controls: every taken seat here is the computer's, and stickman 0 is no
    // player whose runs and hits count for missions.
    if (Controller* pc = game->playerController.Get()) {
        pc->canControl = false;
        pc->gameObject().SetActive(false);
    }
    if (CharacterInformation* c0 = game->players.empty() ? nullptr : game->players[0].Get()) c0->isPlayer = false;
    for (int i = 0; i < static_cast<int>(game->players.size()); ++i) {
        CharacterInformation* c = game->players[i].Get();
        if (!c) continue;
        const SeatKind kind = i < static_cast<int>(seats.size()) ? seats[i] : SeatKind::Off;
        if (kind == SeatKind::Off) {
            Destroy(&c->gameObject());
            game->players[i].Reset();
            continue;
        }
        c->gameObject().name = "Seat " + std::to_string(i + 1);
        // Stickman 0 is no player here: it takes whole hits like everyone.
        if (CharacterHealth* h = c->GetComponent<CharacterHealth>()) h->damageReduceMultiplier = 1;
    }
    seatStickman.assign(kMaxSeats, Ref<CharacterInformation>());
    for (int i = 0; i < kMaxSeats && i < static_cast<int>(game->players.size()); ++i) seatStickman[i] = game->players[i];
    matchRounds = 0;
    for (const Ref<CharacterInformation>& p : game->players)
        if (CharacterInformation* c = p.Get())
            if (AIController* ai = c->GetComponent<AIController>()) {
                ai->RegisterEnemies(game->players);
                ai->ResetDelay();
                ai->ResetTarget();
                ai->SetEnabled(true);
            }
    game->TouchToStartGame();
    return true;
}

void VersusMatch::OnFightStart() {
    Game* game = Match();
    if (!game || game->playingMode != Game::GameplayMode::VERSUS) return;
    // The fight's start turned the player's controls on; no seat here reads them.
    if (Controller* pc = game->playerController.Get()) {
        pc->canControl = false;
        pc->gameObject().SetActive(false);
    }
    // Every round starts level: the same health and the same computer start delay and a fresh target for all, whatever the
    // wave set-up gave stickman 0.
    for (const Ref<CharacterInformation>& p : game->players)
        if (CharacterInformation* c = p.Get()) {
            // Not a Respawn: that would start the spawn protection again with the fight.
            if (CharacterHealth* h = c->GetComponent<CharacterHealth>()) {
                h->damageReduceMultiplier = 1;
                h->maxHealth = tune::match::kVersusHealth;
                h->currentHealth = h->maxHealth;
                h->ShowHealthBar();
            }
            if (AIController* ai = c->GetComponent<AIController>()) {
                ai->ResetDelay();
                ai->ResetTarget();
            }
        }
    roundKills.assign(kMaxSeats, 0);
    roundStart = Time::Get().time;
    inRound = true;
    closing = false;
}

int VersusMatch::SeatOf(const CharacterInformation* c) const {
    if (!c) return -1;
    for (int i = 0; i < static_cast<int>(seatStickman.size()); ++i)
        if (seatStickman[i].Get() == c) return i;
    return -1;
}

void VersusMatch::OnDeath(CharacterInformation* victim, CharacterInformation* killer) {
    if (!inRound) return;
    const int by = SeatOf(killer);
    if (by >= 0 && killer != victim && by < kMaxSeats) ++roundKills[by];
    if (!closing && Match()->AlivePlayers() <= 1) {
        closing = true;
        closingSince = Time::Get().time;
    }
}

void VersusMatch::Update() {
    if (!inRound) return;
    Game* game = Match();
    if (!game) return;
    const float now = Time::Get().time;
    if (closing) {
        if (now - closingSince < tune::match::kVersusDrawWindow) return;
        int winner = -1;
        for (int i = 0; i < static_cast<int>(seatStickman.size()); ++i)
            if (const CharacterInformation* c = seatStickman[i].Get(); c && c->isAlive) winner = i;
        CloseRound(game->AlivePlayers() == 1 ? winner : -1, false);
        return;
    }
    if (now - roundStart >= tune::match::kVersusRoundLimit) CloseRound(-1, true);
}

void VersusMatch::CloseRound(int winner, bool timedOut) {
    Game* game = Match();
    inRound = false;
    closing = false;
    VersusRound r;
    r.round = ++roundsPlayed;
    r.winner = winner;
    r.seconds = Time::Get().time - roundStart;
    r.kills = roundKills;
    r.timedOut = timedOut;
    if (winner >= 0) ++wins[winner];
    OnRoundEnd.Raise(r);
    if (winner >= 0 && wins[winner] >= roundsToWin) {
        log::Info("versus: seat {} wins the match", winner + 1);
        OnMatchEnd.Raise(winner);
        return;
    }
    if (!game) return;
    // The match places stickman i on start point i: turning the list turns the seats' start points.
    ++matchRounds;
    const int n = static_cast<int>(game->players.size());
    for (int seat = 0; seat < kMaxSeats && seat < n; ++seat) game->players[(seat + matchRounds) % n] = seatStickman[seat];
    // The wave set-up revives stickman 0 through the player's controls: they follow the list (still read by
    // nobody).
    if (Controller* pc = game->playerController.Get()) {
        CharacterInformation* first = game->players.empty() ? nullptr : game->players[0].Get();
        pc->SetControl(first, game);
        if (first) first->isPlayer = false;
    }
    game->NextWave();
}

}  // namespace rf
