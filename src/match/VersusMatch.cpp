#include "match/VersusMatch.h"

#include <algorithm>

#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "control/AIController.h"
#include "control/Controller.h"
#include "control/SeatInput.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "platform/input/GamePads.h"
#include "match/Game.h"
#include "match/MatchTuning.h"
#include "progress/Storage.h"

namespace rf {

VersusMatch& VersusMatch::On(Game& game) {
    if (VersusMatch* v = game.GetComponent<VersusMatch>()) return *v;
    return *game.gameObject().AddComponent<VersusMatch>();
}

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
    DropSeats();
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
    Listen();
    DropSeats();
    ++matchesBegun;
    if (paused) {
        paused = false;
        game->ResumeGame();
    }
    nextRoundAt = -1;
    wins.assign(kMaxSeats, 0);
    roundKills.assign(kMaxSeats, 0);
    inRound = false;
    closing = false;

    game->LoadGameplay(Game::GameplayMode::VERSUS, -1);
    // Nobody holds the player's controls: each person's seat gets a controller of its own (SeatPeople), and
    // stickman 0 is no player whose runs and hits count for missions.
    QuietPlayerControls(*game);
    if (CharacterInformation* c0 = game->players.empty() ? nullptr : game->players[0].Get()) c0->isPlayer = false;
    for (int i = 0; i < static_cast<int>(game->players.size()); ++i) {
        CharacterInformation* c = game->players[i].Get();
        if (!c) continue;
        const SeatKind kind = KindOf(i);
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
    DressSeats(*game);
    for (const Ref<CharacterInformation>& p : game->players)
        if (CharacterInformation* c = p.Get())
            if (AIController* ai = c->GetComponent<AIController>()) {
                ai->RegisterEnemies(game->players);
                ai->ResetDelay();
                ai->ResetTarget();
                ai->SetEnabled(true);
            }
    SeatPeople(*game);
    playing = true;
    game->TouchToStartGame();
    return true;
}

// ---- People's seats -----------------------------------------------------------------------------

namespace {
SeatDevice DeviceOf(SeatKind k) {
    switch (k) {
        case SeatKind::KeysLeft:
            return SeatDevice::KeysLeft;
        case SeatKind::KeysRight:
            return SeatDevice::KeysRight;
        case SeatKind::TouchLeft:
            return SeatDevice::TouchLeft;
        case SeatKind::TouchRight:
            return SeatDevice::TouchRight;
        default:
            return SeatDevice::Pad;
    }
}
}  // namespace

void VersusMatch::QuietPlayerControls(Game& game) {
    // No seat reads the player's controls; the match turns them on with each fight and each resume.
    if (Controller* pc = game.playerController.Get()) {
        pc->canControl = false;
        pc->gameObject().SetActive(false);
    }
}

void VersusMatch::SeatPeople(Game& game) {
    seatInputs.assign(kMaxSeats, Ref<SeatInput>());
    seatControllers.assign(kMaxSeats, Ref<Controller>());
    powerUpSpent.assign(kMaxSeats, false);
    Scene* scene = gameObject().scene();
    if (!scene) return;
    for (int i = 0; i < static_cast<int>(seats.size()); ++i) {
        CharacterInformation* c = StickmanOf(i);
        if (!c || !IsPerson(seats[i])) continue;
        // Fields first, then awake: a seat wakes with its device, as scene data would give it.
        GameObject* o = scene->CreateObject("Seat " + std::to_string(i + 1) + " input");
        o->SetActive(false);
        SeatInput* in = o->AddComponent<SeatInput>();
        in->device = DeviceOf(seats[i]);
        if (in->IsPad()) {
            const int wanted = i < static_cast<int>(seatPads.size()) ? seatPads[i] : -1;
            in->padId = -1;
            if (wanted >= 0 && GamePads::Find(wanted)) in->padId = wanted;
        }
        const TouchControls& touch = in->device == SeatDevice::TouchLeft ? touchLeft : touchRight;
        if (in->IsTouch()) in->UseTouchControls(touch);
        Controller* ctl = o->AddComponent<Controller>();
        ctl->useKeys = false;
        ctl->seat = in;
        o->SetActive(true);
        ctl->SetControl(c, &game);
        ctl->canControl = false;
        if (AIController* ai = c->GetComponent<AIController>()) ai->SetEnabled(false);
        in->OnDeviceLost.Add(this, [this, i] { PadLost(i); });
        in->OnDeviceBack.Add(this, [this, i] { PadBack(i); });
        ctl->OnSeatPowerUp.Add(this, [this, i] { SeatPowerUp(i); });
        seatInputs[i] = in;
        seatControllers[i] = ctl;
    }
    // Seats left to any pad choose once every seat is made, so none takes a pad the seat screen named.
    for (int i = 0; i < static_cast<int>(seatInputs.size()); ++i)
        if (SeatInput* in = seatInputs[i].Get(); in && in->IsPad() && !in->TakeFreePad())
            log::Warning("versus: seat {} waits for a pad", i + 1);
}

void VersusMatch::DropSeats() {
    for (const Ref<SeatInput>& r : seatInputs)
        if (SeatInput* in = r.Get()) {
            in->OnDeviceLost.Remove(this);
            in->OnDeviceBack.Remove(this);
            Destroy(&in->gameObject());
        }
    for (const Ref<Controller>& r : seatControllers)
        if (Controller* c = r.Get()) c->OnSeatPowerUp.Remove(this);
    seatInputs.clear();
    seatControllers.clear();
}

void VersusMatch::DressSeats(Game& game) {
    const Storage* catalog = Storage::instance();
    for (int i = 0; i < kMaxSeats && i < static_cast<int>(game.players.size()); ++i) {
        CharacterInformation* c = game.players[i].Get();
        if (!c) continue;
        if (!catalog || catalog->outfits.empty()) {
            log::Error("versus: no outfit catalog to dress seat {} from", i + 1);
            return;
        }
        const int chosen = i < static_cast<int>(seatOutfits.size()) ? seatOutfits[i] : -1;
        const SeatKind kind = KindOf(i);
        // A computer seat that chose none keeps the computer opponent's look; a person's wears the first
        // outfit, not the player's own (outfits change speed, and stickman 0 wears the player's).
        if (chosen < 0 && kind == SeatKind::Cpu) continue;
        // GetOutfit falls back to outfit 0 for an id outside the catalog.
        c->SetOutFit(chosen >= 0 ? &catalog->GetOutfit(chosen) : &catalog->outfits.front());
    }
}

void VersusMatch::SetSeatsActive(bool on) {
    for (const Ref<Controller>& r : seatControllers)
        if (Controller* c = r.Get()) {
            if (on)
                c->canControl = true;
            else
                c->HideController(false);
        }
}

void VersusMatch::SeatPowerUp(int seat) {
    // One heal a round each: there are no saved stocks in versus, and a round should not be won by buying.
    if (!inRound || seat < 0 || seat >= static_cast<int>(powerUpSpent.size()) || powerUpSpent[seat]) return;
    CharacterInformation* c = StickmanOf(seat);
    CharacterHealth* h = c ? c->GetComponent<CharacterHealth>() : nullptr;
    if (!h || !c->isAlive) return;
    powerUpSpent[seat] = true;
    h->currentHealth = h->maxHealth;
    h->ShowHealthBar();
}

void VersusMatch::PadLost(int seat) {
    log::Info("versus: seat {}'s pad is gone; waiting for a pad", seat + 1);
    Pause();
}

void VersusMatch::PadBack(int seat) {
    log::Info("versus: seat {} has a pad again", seat + 1);
    // Only the pause the unplugging made goes on by itself; one a person asked for waits for them.
    if (paused && pausedForPad && WaitingSeat() < 0) Resume();
}

float VersusMatch::NextRoundIn() const {
    return nextRoundAt < 0 ? -1 : std::max(0.0f, nextRoundAt - Time::Get().time);
}

int VersusMatch::WaitingSeat() const {
    for (int i = 0; i < static_cast<int>(seatInputs.size()); ++i)
        if (const SeatInput* in = seatInputs[i].Get(); in && !in->Connected()) return i;
    return -1;
}

void VersusMatch::Pause() {
    Game* game = Match();
    if (!game || !playing) return;
    pausedForPad = WaitingSeat() >= 0 && (!paused || pausedForPad);
    if (paused) return;
    paused = true;
    SetSeatsActive(false);
    game->PauseGame();
    OnPauseChanged.Raise(true);
}

bool VersusMatch::Resume() {
    Game* game = Match();
    if (!paused || !game) return false;
    if (const int w = WaitingSeat(); w >= 0) {
        log::Info("versus: seat {} still has no pad", w + 1);
        return false;
    }
    paused = false;
    pausedForPad = false;
    game->ResumeGame();
    // The match's resume hands the player's controls back.
    QuietPlayerControls(*game);
    if (inRound) SetSeatsActive(true);
    OnPauseChanged.Raise(false);
    return true;
}

void VersusMatch::Leave() {
    Game* game = Match();
    if (paused) {
        paused = false;
        pausedForPad = false;
        if (game) game->ResumeGame();
        OnPauseChanged.Raise(false);
    }
    DropSeats();
    playing = false;
    inRound = false;
    closing = false;
    nextRoundAt = -1;
    if (game) {
        game->playingMode = Game::GameplayMode::QUICK_PLAY;
        game->LoadMenu(false);
    }
}

SeatKind VersusMatch::KindOf(int seat) const {
    return seat >= 0 && seat < static_cast<int>(seats.size()) ? seats[seat] : SeatKind::Off;
}

SeatInput* VersusMatch::InputOf(int seat) const {
    return seat >= 0 && seat < static_cast<int>(seatInputs.size()) ? seatInputs[seat].Get() : nullptr;
}

Controller* VersusMatch::ControllerOf(int seat) const {
    return seat >= 0 && seat < static_cast<int>(seatControllers.size()) ? seatControllers[seat].Get() : nullptr;
}

CharacterInformation* VersusMatch::StickmanOf(int seat) const {
    return seat >= 0 && seat < static_cast<int>(seatStickman.size()) ? seatStickman[seat].Get() : nullptr;
}

void VersusMatch::OnFightStart() {
    Game* game = Match();
    if (!game || game->playingMode != Game::GameplayMode::VERSUS) return;
    // The fight's start turned the player's controls on.
    QuietPlayerControls(*game);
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
    powerUpSpent.assign(kMaxSeats, false);
    SetSeatsActive(!paused);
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
    Game* game = Match();
    if (!game || !playing) return;
    // Any person's pause control stops or restarts the match; two halves of one keyboard share Escape,
    // so it counts once a frame.
    if (std::any_of(seatInputs.begin(), seatInputs.end(), [](const Ref<SeatInput>& r) {
            const SeatInput* in = r.Get();
            return in && in->PausePressed();
        })) {
        if (paused)
            Resume();
        else
            Pause();
    }
    const float now = Time::Get().time;
    if (nextRoundAt >= 0 && now >= nextRoundAt) {
        nextRoundAt = -1;
        game->NextWave();
    }
    if (!inRound) return;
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
    SetSeatsActive(false);
    VersusRound r;
    r.round = ++roundsPlayed;
    r.winner = winner;
    r.seconds = Time::Get().time - roundStart;
    r.kills = roundKills;
    r.timedOut = timedOut;
    if (winner >= 0) ++wins[winner];
    const bool matchOver = winner >= 0 && wins[winner] >= roundsToWin;
    // The scoreboard shows first and the next map slides in after it; set before the round's listeners
    // hear of it, so the scoreboard can count down.
    if (!matchOver && game && scoreboardSeconds > 0) nextRoundAt = Time::Get().time + scoreboardSeconds;
    const int matchInPlay = matchesBegun;
    OnRoundEnd.Raise(r);
    // A listener may have left the match, or begun a new one, already.
    if (!playing || matchesBegun != matchInPlay) return;
    if (matchOver) {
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
    if (nextRoundAt < 0) game->NextWave();
}

}  // namespace rf
