/*
 * Runs the screen where a versus match is set up: who or what plays each seat, in which outfit,
 * and how many round wins decide it. seats, seatPads and seatOutfits are parallel lists by seat
 * index; button clicks and pad events edit them, and Refresh redraws the cards from them. Update
 * polls the seated pads for Start and B and remembers which keyboard halves have been used. Fight
 * copies the choices into the VersusMatch of the Game and begins it, coming back to this screen if
 * that fails.
 */
#include "screens/VersusUI.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "match/Game.h"
#include "control/SeatInput.h"
#include "match/VersusMatch.h"
#include "platform/input/GamePads.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/OutfitData.h"
#include "progress/Storage.h"
#include "screens/MenuUI.h"
#include "screens/ShopCoinUI.h"

namespace rf {

namespace {

/// The order a tap walks a card through; pads come only by their own A or Start.
constexpr SeatKind kCycle[] = {SeatKind::Off,      SeatKind::Cpu,       SeatKind::KeysLeft,
                               SeatKind::KeysRight, SeatKind::TouchLeft, SeatKind::TouchRight};

// Gives null both for an index outside the list and for an empty ref, so callers need one check
// only.
template <class T>
T* At(const std::vector<Ref<T>>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[i].Get() : nullptr;
}

}  // namespace

// The switch has no default, so a compiler that warns about unhandled enum values will point here
// when a kind is added.
const char* VersusUI::DeviceLabel(SeatKind kind) {
    switch (kind) {
        case SeatKind::Off:
            return "Off";
        case SeatKind::Cpu:
            return "Computer";
        case SeatKind::Pad:
            return "Pad";
        case SeatKind::KeysLeft:
            return "Keys WASD F G";
        case SeatKind::KeysRight:
            return "Keys arrows K L";
        case SeatKind::TouchLeft:
            return "Touch left";
        case SeatKind::TouchRight:
            return "Touch right";
    }
    return "";
}

// The pad events are static and their handlers capture this. Dropping them here too covers a
// screen destroyed without OnDestroy having run.
VersusUI::~VersusUI() {
    LeavePads();
}

void VersusUI::LeavePads() {
    GamePads::OnPadJoin.Remove(this);
    GamePads::OnPadDetached.Remove(this);
}

void VersusUI::Awake() {
    SizeSeats();
    for (int i = 0; i < kMaxSeats; ++i) {
        // The index is captured by value, so each button keeps its own seat after the loop has
        // moved on.
        if (Button* b = At(seatButtons, i)) b->onClick.Add(this, [this, i] { CycleSeat(i); });
        if (Button* b = At(outfitButtons, i)) b->onClick.Add(this, [this, i] { CycleOutfit(i); });
    }
    if (Button* b = roundsButton.Get()) b->onClick.Add(this, [this] { CycleRounds(); });
    if (Button* b = fightButton.Get()) b->onClick.Add(this, [this] { Fight(); });
    if (Button* b = closeButton.Get()) b->onClick.Add(this, [this] { Close(); });
    // Pads only count while the seats are on screen; in a match the seats' own inputs take them.
    GamePads::OnPadJoin.Add(this, [this](int id) {
        if (Panel && Panel->activeInHierarchy()) PadJoined(id);
    });
    GamePads::OnPadDetached.Add(this, [this](int id) {
        if (Panel && Panel->activeInHierarchy()) PadGone(id);
    });
}

void VersusUI::OnDestroy() {
    LeavePads();
    for (const auto* list : {&seatButtons, &outfitButtons})
        for (const Ref<Button>& r : *list)
            if (Button* b = r.Get()) b->onClick.Remove(this);
    for (const Ref<Button>& r : {roundsButton, fightButton, closeButton})
        if (Button* b = r.Get()) b->onClick.Remove(this);
}

// Brings the three lists to kMaxSeats entries, so the methods that call it first can index them by
// seat. resize keeps what is there and fills new places with an empty seat, no pad (-1) and the
// first outfit.
void VersusUI::SizeSeats() {
    seats.resize(kMaxSeats, SeatKind::Off);
    seatPads.resize(kMaxSeats, -1);
    seatOutfits.resize(kMaxSeats, 0);
}

void VersusUI::Open() {
    // Two people against two computers, a match that starts with one tap: on the keyboard's halves, or on
    // the screen's halves when the screen was opened by a finger (a phone or tablet).
    if (Input::LastPressWasFinger())
        seats = {SeatKind::TouchLeft, SeatKind::TouchRight, SeatKind::Cpu, SeatKind::Cpu};
    else
        seats = {SeatKind::KeysLeft, SeatKind::KeysRight, SeatKind::Cpu, SeatKind::Cpu};
    // Each opening starts over with seats, pads and outfits, while roundsToWin keeps the last
    // choice.
    seatPads.assign(kMaxSeats, -1);
    // Forgets earlier key presses, so a keyboard half nobody has touched since opening can go to a
    // pad.
    keysUsed[0] = keysUsed[1] = false;
    // Everyone in the first outfit: one without a speed change, so nobody starts faster by default.
    seatOutfits.assign(kMaxSeats, 0);
    if (Game* g = game.Get()) {
        if (MenuUI* m = g->menuUI.Get())
            if (GameObject* o = m->outmenu.Get()) o->SetActive(false);
        // Versus pays no coins; the counter would sit on the screen's corner. The menu brings it back.
        if (ShopCoinUI* c = g->shopcoin.Get()) c->ShowCoinTopRight(false);
    }
    Show();
    Refresh();
}

void VersusUI::Close() {
    Hide();
    if (Game* g = game.Get()) g->LoadMenu(false);
}

// A keyboard or touch half serves one seat at a time. Off and Cpu may repeat, and pads are told
// apart by their id instead. The asking seat is skipped, so its own half doesn't count against it.
bool VersusUI::HalfTakenByOther(SeatKind kind, int seat) const {
    if (kind == SeatKind::Off || kind == SeatKind::Cpu || kind == SeatKind::Pad) return false;
    for (int i = 0; i < static_cast<int>(seats.size()); ++i)
        if (i != seat && seats[i] == kind) return true;
    return false;
}

void VersusUI::CycleSeat(int seat) {
    SizeSeats();
    if (seat < 0 || seat >= kMaxSeats) return;
    SeatKind& kind = seats[seat];
    if (kind == SeatKind::Pad) {
        // The pad gets up; its A or Start sits it down again.
        kind = SeatKind::Off;
        seatPads[seat] = -1;
    } else {
        const int n = static_cast<int>(std::size(kCycle));
        int at = static_cast<int>(std::find(kCycle, kCycle + n, kind) - kCycle);
        // Steps past halves that other seats hold. If another seat has KeysLeft, a seat on Cpu
        // (index 1) passes index 2 and stops at KeysRight (3) when that is free. Off and Cpu are
        // never refused, so a kind is found within one round of the list.
        for (int step = 0; step < n; ++step) {
            at = (at + 1) % n;
            if (!HalfTakenByOther(kCycle[at], seat)) break;
        }
        kind = kCycle[at];
    }
    Refresh();
}

void VersusUI::CycleOutfit(int seat) {
    SizeSeats();
    if (seat < 0 || seat >= kMaxSeats) return;
    const Storage* catalog = Storage::instance();
    const int count = catalog ? static_cast<int>(catalog->outfits.size()) : 0;
    // Every catalogue outfit in turn: versus lends them all.
    seatOutfits[seat] = count > 0 ? (seatOutfits[seat] + 1) % count : 0;
    Refresh();
}

void VersusUI::CycleRounds() {
    // Goes 3, 5, 10 and back to 3; a value outside these also leads to 3.
    roundsToWin = roundsToWin == 3 ? 5 : roundsToWin == 5 ? 10 : 3;
    Refresh();
}

// Seats a pad at the lowest fitting index. A pad that already has a seat is ignored, so it can't
// hold two, and when no seat fits nothing changes.
void VersusUI::PadJoined(int id) {
    SizeSeats();
    for (int i = 0; i < kMaxSeats; ++i)
        if (seats[i] == SeatKind::Pad && seatPads[i] == id) return;
    // The keyboard halves the screen starts with may have nobody at them: a pad takes one of those only
    // when no seat is free, and never one whose keys someone has pressed.
    auto idle = [this](SeatKind k) {
        return (k == SeatKind::KeysLeft && !keysUsed[0]) || (k == SeatKind::KeysRight && !keysUsed[1]);
    };
    // Decided once before the scan, so a single rule holds for all seats: with a seat not held by
    // a person, say 2, the pad goes there even if an idle keyboard half sits at 0.
    const bool free = std::any_of(seats.begin(), seats.end(), [](SeatKind k) { return !IsPerson(k); });
    for (int i = 0; i < kMaxSeats; ++i)
        if (free ? !IsPerson(seats[i]) : idle(seats[i])) {
            seats[i] = SeatKind::Pad;
            seatPads[i] = id;
            // The press that seated the pad may still read as down in the next Update, where Start
            // would begin the fight at once. Update skips the pads listed here.
            joinedThisFrame.push_back(id);
            log::Info("versus: a pad takes seat {}", i + 1);
            Refresh();
            return;
        }
}

void VersusUI::Update() {
    // Taken out before the visibility check, so an entry lasts for one Update and none is left
    // over from a time when the screen was hidden.
    std::vector<int> joined;
    joined.swap(joinedThisFrame);
    if (!Panel || !Panel->activeInHierarchy()) return;
    SizeSeats();
    // Stays true until the next Open once a key of that half has been pressed, which keeps
    // PadJoined from giving the half away.
    keysUsed[0] = keysUsed[0] || SeatInput::KeysPressed(SeatDevice::KeysLeft);
    keysUsed[1] = keysUsed[1] || SeatInput::KeysPressed(SeatDevice::KeysRight);
    for (int i = 0; i < kMaxSeats; ++i) {
        const PadState* pad = seats[i] == SeatKind::Pad ? GamePads::Find(seatPads[i]) : nullptr;
        // A seat whose pad can't be found is passed over here; PadGone is what frees it.
        if (!pad || std::find(joined.begin(), joined.end(), pad->id) != joined.end()) continue;
        if (pad->ButtonDown(PadButton::Start) && CanFight()) {
            // Returns right after, so no other pad can change the seats or start a second fight in
            // the same frame.
            Fight();
            return;
        }
        if (pad->ButtonDown(PadButton::B)) {
            log::Info("versus: seat {}'s pad gets up", i + 1);
            // B hands the seat to the computer, unlike a tap on the card, which empties a pad's
            // seat.
            seats[i] = SeatKind::Cpu;
            seatPads[i] = -1;
            Refresh();
        }
    }
}

// An unplugged pad leaves its seat to the computer, just as B does.
void VersusUI::PadGone(int id) {
    SizeSeats();
    for (int i = 0; i < kMaxSeats; ++i)
        if (seats[i] == SeatKind::Pad && seatPads[i] == id) {
            seats[i] = SeatKind::Cpu;
            seatPads[i] = -1;
        }
    Refresh();
}

// The seat count is tested first, so its reason is the one given when both rules fail. why may be
// null; otherwise it is emptied when the match can start.
bool VersusUI::CanFight(std::string* why) const {
    const int taken = TakenSeats(seats);
    const bool person = std::any_of(seats.begin(), seats.end(), IsPerson);
    const char* reason = taken < 2 ? "Take at least two seats" : !person ? "One seat needs a person" : nullptr;
    if (why) *why = reason ? reason : "";
    return reason == nullptr;
}

// Redraws everything from the lists and keeps no state of its own, so call it after each change to
// seats, outfits or rounds.
void VersusUI::Refresh() {
    SizeSeats();
    const Game* g = game.Get();
    const Storage* catalog = Storage::instance();
    for (int i = 0; i < kMaxSeats; ++i) {
        const SeatKind kind = seats[i];
        if (Text* t = At(seatNames, i)) t->text = kind == SeatKind::Off ? "" : SeatName(kind, i);
        if (Text* t = At(seatDevices, i)) t->text = DeviceLabel(kind);
        if (Image* s = At(seatSwatches, i)) {
            Color c = g && i < static_cast<int>(g->playerColors.size()) ? g->playerColors[i] : Color::White();
            // An empty seat keeps its colour, faded, so the card still says which stickman it would be.
            c.a = kind == SeatKind::Off ? 0.25f : 1.0f;
            s->color = c;
        }
        // The index may not fit the catalogue, for example when there is none; the card then reads
        // Plain and shows no speed.
        const int o = seatOutfits[i];
        const OutfitData* outfit =
            catalog && o >= 0 && o < static_cast<int>(catalog->outfits.size()) ? &catalog->outfits[o] : nullptr;
        if (Text* t = At(outfitLabels, i)) t->text = outfit ? outfit->name : std::string("Plain");
        if (Text* t = At(outfitNotes, i)) {
            const int speed = outfit ? outfit->speedModifier : 0;
            // to_string brings its own minus sign, so only the plus is added: 10 reads +10% and -5
            // reads -5%.
            t->text = speed == 0 ? "OUTFIT" : "OUTFIT  " + std::string(speed > 0 ? "+" : "") + std::to_string(speed) + "% SPEED";
        }
        if (Button* b = At(outfitButtons, i)) b->gameObject().SetActive(kind != SeatKind::Off);
    }
    if (Text* t = roundsLabel.Get()) t->text = "FIRST TO " + std::to_string(roundsToWin);
    std::string why;
    // The button's state and the reason shown come from the same call, so they can't disagree.
    const bool ok = CanFight(&why);
    if (Button* b = fightButton.Get()) b->interactable = ok;
    if (Text* t = whyLabel.Get()) t->text = why;
}

void VersusUI::Fight() {
    Game* g = game.Get();
    if (!g) {
        log::Error("versus: no match controller to start a match with");
        return;
    }
    std::string why;
    // Tested again here because a click and a pad's Start both end up in this method.
    if (!CanFight(&why)) {
        Refresh();
        return;
    }
    VersusMatch& versus = VersusMatch::On(*g);
    // Begin takes no arguments, so the choices have to be on the match before it runs.
    versus.seats = seats;
    versus.seatPads = seatPads;
    versus.seatOutfits = seatOutfits;
    versus.roundsToWin = roundsToWin;
    Hide();
    if (!versus.Begin()) {
        // The screen was hidden before Begin, so a failed start has to bring it back. The label is
        // free for the message, since CanFight left no reason to show.
        Show();
        if (Text* t = whyLabel.Get()) t->text = "The match could not start";
    }
}

}  // namespace rf
