/*
 * Puts a running versus match on screen by listening to its round, match-end and pause events and
 * by reading its seats and wins. Attach moves the subscriptions to the given match, hands over the
 * touch controls and resets the panels. After that the events open and fill the scoreboard, while
 * Update rewrites the countdown and the pad-waiting line each frame and hides the screen once the
 * match stops playing. The buttons work the other way and call Resume, Begin or Leave on the
 * match.
 */
#include "screens/VersusHud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "control/SeatInput.h"
#include "engine/GameObject.h"
#include "match/Game.h"
#include "match/VersusMatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/VersusUI.h"

namespace rf {

namespace {

// Null for an index outside the list as well as for an empty ref, so a layout with fewer widgets
// than seats just leaves those parts undrawn.
template <class T>
T* At(const std::vector<Ref<T>>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[i].Get() : nullptr;
}

void SetShown(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.Get()) g->SetActive(on);
}

// A seat without an entry in wins reads as 0, so the strip can be drawn whatever the length of
// that list.
int WinsOf(const VersusMatch& m, int seat) {
    return seat >= 0 && seat < static_cast<int>(m.wins.size()) ? m.wins[seat] : 0;
}

}  // namespace

void VersusHud::Awake() {
    if (Button* b = rematchButton.Get()) b->onClick.Add(this, [this] { Rematch(); });
    if (Button* b = menuButton.Get()) b->onClick.Add(this, [this] { Quit(); });
    if (Button* b = quitButton.Get()) b->onClick.Add(this, [this] { Quit(); });
    // The match is looked up at click time, because Attach can point versus at another one after
    // this handler was added.
    if (Button* b = resumeButton.Get()) b->onClick.Add(this, [this] {
        if (VersusMatch* m = versus.Get()) m->Resume();
    });
}

void VersusHud::OnDestroy() {
    Listen(false);
    // The handlers capture this, so one left on a button that outlives the hud would call into a
    // destroyed object.
    for (const Ref<Button>& r : {rematchButton, menuButton, quitButton, resumeButton})
        if (Button* b = r.Get()) b->onClick.Remove(this);
}

// Clears the old subscriptions whichever way it is called, so repeated calls with true never stack
// a second handler. Call it with false before versus changes, as Attach does: once the ref has
// moved on, the former match can't be reached to unsubscribe.
void VersusHud::Listen(bool on) {
    if (VersusMatch* m = versus.Get()) {
        m->OnRoundEnd.Remove(this);
        m->OnMatchEnd.Remove(this);
        m->OnPauseChanged.Remove(this);
    }
    // The fight-start handler sits on the Game, which has its own ref so that it can be removed
    // even when the match is already gone.
    if (Game* g = listenedGame.Get()) g->OnFightStart.Remove(this);
    listenedGame.Reset();
    if (!on) return;
    VersusMatch* m = versus.Get();
    if (!m) return;
    m->OnRoundEnd.Add(this, [this](const VersusRound& r) { ShowRound(r); });
    m->OnMatchEnd.Add(this, [this](int seat) { ShowMatchEnd(seat); });
    m->OnPauseChanged.Add(this, [this](bool p) { ShowPause(p); });
    if (Game* g = m->GetComponent<Game>()) {
        listenedGame = g;
        g->OnFightStart.Add(this, [this] {
            HideBoard();
            RefreshStrip();
        });
    }
}

void VersusHud::Attach(VersusMatch& match) {
    Listen(false);
    versus = &match;
    Listen(true);
    match.touchLeft = TouchControls{leftStick, leftJump, leftAttack, leftPowerUp, leftPause};
    match.touchRight = TouchControls{rightStick, rightJump, rightAttack, rightPowerUp, rightPause};
    bool left = false, right = false;
    for (int i = 0; i < static_cast<int>(match.seats.size()); ++i) {
        const SeatKind k = match.seats[i];
        Text* hint = k == SeatKind::TouchLeft ? leftHint.Get() : k == SeatKind::TouchRight ? rightHint.Get() : nullptr;
        left = left || k == SeatKind::TouchLeft;
        right = right || k == SeatKind::TouchRight;
        if (!hint) continue;
        hint->text = "\u25c0  " + SeatName(k, i) + " move  \u25b6";
        hint->color = SeatColor(i);
    }
    Show();
    SetShown(touchLeftRoot, left);
    SetShown(touchRightRoot, right);
    // The match shown before may have ended with its board up or its pause panel open, so both
    // start closed.
    HideBoard();
    SetShown(pausePanel, false);
    RefreshStrip();
}

void VersusHud::Hide() {
    GameUI::Hide();
    HideBoard();
    SetShown(pausePanel, false);
}

void VersusHud::Update() {
    VersusMatch* m = versus.Get();
    if (!Panel || !Panel->activeInHierarchy()) return;
    // The match left by another way than these panels (its own Leave, a new quick-play match).
    if (!m || !m->Playing()) {
        Hide();
        return;
    }
    // Rounds up, so 2.3 seconds left reads as 3 and 0.2 as 1. A negative value blanks the line.
    if (Text* t = boardNext.Get(); t && t->gameObject().activeInHierarchy()) {
        const float in = m->NextRoundIn();
        t->text = in >= 0 ? "NEXT ROUND IN " + std::to_string(static_cast<int>(std::ceil(in))) : "";
    }
    if (GameObject* p = pausePanel.Get(); p && p->activeSelf()) {
        // A negative seat means no pad is awaited. While one is, Resume is hidden and only the
        // quit button remains on offer.
        const int waiting = m->WaitingSeat();
        if (Text* t = pauseWaiting.Get())
            t->text = waiting >= 0 ? "Waiting for " + SeatName(m->KindOf(waiting), waiting) +
                                         "'s pad \u2014 plug in a pad"
                                   : "";
        if (Button* b = resumeButton.Get()) b->gameObject().SetActive(waiting < 0);
    }
}

// Falls back to white when there is no match, no Game beside it or no colour for the seat.
Color VersusHud::SeatColor(int seat) const {
    const VersusMatch* m = versus.Get();
    const Game* g = m ? m->GetComponent<Game>() : nullptr;
    if (!g || seat < 0 || seat >= static_cast<int>(g->playerColors.size())) return Color::White();
    return g->playerColors[seat];
}

void VersusHud::RefreshStrip() {
    const VersusMatch* m = versus.Get();
    int shown = 0;
    // The taken seats are counted first, because centring needs the total before the first entry
    // is placed.
    for (int i = 0; i < kMaxSeats; ++i) shown += m && m->KindOf(i) != SeatKind::Off;
    int slot = 0;
    for (int i = 0; i < kMaxSeats; ++i) {
        const SeatKind kind = m ? m->KindOf(i) : SeatKind::Off;
        GameObject* e = At(stripEntries, i);
        if (e) e->SetActive(kind != SeatKind::Off);
        if (kind == SeatKind::Off) continue;
        // slot counts taken seats only, so an empty seat leaves no gap. At a spacing of 230, three
        // entries land at -230, 0 and 230, and two at -115 and 115.
        if (e) e->transform.SetLocalPosition(Vec3{(slot - (shown - 1) * 0.5f) * stripSpacing, 0, 0});
        ++slot;
        if (Text* t = At(stripNames, i)) {
            t->text = SeatName(kind, i);
            t->color = SeatColor(i);
        }
        if (Text* t = At(stripWins, i)) t->text = std::to_string(WinsOf(*m, i));
    }
}

void VersusHud::FillRows() {
    const VersusMatch* m = versus.Get();
    if (!m) return;
    // Keeps the divisor of the wins bar at 1 or more; the texts still print roundsToWin as it is.
    const int goal = m->roundsToWin > 0 ? m->roundsToWin : 1;
    if (Text* t = boardGoal.Get()) t->text = "FIRST TO " + std::to_string(m->roundsToWin);
    for (int i = 0; i < kMaxSeats; ++i) {
        const SeatKind kind = m->KindOf(i);
        if (GameObject* r = At(boardRows, i)) r->SetActive(kind != SeatKind::Off);
        if (kind == SeatKind::Off) continue;
        const Color c = SeatColor(i);
        if (Image* s = At(boardSwatches, i)) s->color = c;
        if (Text* t = At(boardNames, i)) {
            t->text = SeatName(kind, i);
            t->color = c;
        }
        const int w = WinsOf(*m, i);
        if (Image* b = At(boardBars, i)) {
            b->color = c;
            // Three wins towards a goal of 5 fill 0.6 of the bar, and wins beyond the goal stop at
            // full.
            b->fillAmount = std::min(1.0f, static_cast<float>(w) / static_cast<float>(goal));
        }
        if (Text* t = At(boardWins, i)) t->text = std::to_string(w) + " / " + std::to_string(m->roundsToWin);
    }
}

void VersusHud::ShowRound(const VersusRound& round) {
    const VersusMatch* m = versus.Get();
    if (!m) return;
    RefreshStrip();
    FillRows();
    if (Text* t = boardTitle.Get()) {
        if (round.winner >= 0) {
            t->text = SeatName(m->KindOf(round.winner), round.winner) + " WINS THE ROUND";
            t->color = SeatColor(round.winner);
        } else {
            t->text = "DRAW";
            t->color = Color::White();
        }
    }
    SetShown(matchButtons, false);
    if (Text* t = boardNext.Get()) t->gameObject().SetActive(true);
    SetShown(board, true);
    // Writes the countdown now, so the board doesn't open with the text of an earlier round.
    Update();
}

// Uses the same board as a round, with the buttons in place of the countdown. There is no draw
// case here, so seat has to be a real seat.
void VersusHud::ShowMatchEnd(int seat) {
    const VersusMatch* m = versus.Get();
    if (!m) return;
    RefreshStrip();
    FillRows();
    if (Text* t = boardTitle.Get()) {
        t->text = SeatName(m->KindOf(seat), seat) + " WINS THE MATCH!";
        t->color = SeatColor(seat);
    }
    SetShown(matchButtons, true);
    if (Text* t = boardNext.Get()) t->gameObject().SetActive(false);
    SetShown(board, true);
}

void VersusHud::ShowPause(bool paused) {
    SetShown(pausePanel, paused);
    // A scoreboard under the pause panel would show around its edges; it comes back with the match.
    if (GameObject* b = board.Get()) {
        // Only ever set here, not cleared: on a repeated pause event the board is already hidden,
        // and storing its state again would lose the fact that it was up.
        if (paused && b->activeSelf()) boardUnderPause = true;
        if (boardUnderPause) b->SetActive(!paused);
        if (!paused) boardUnderPause = false;
    }
    // The texts follow the match frame by frame while it shows.
    if (paused) Update();
}

// Forgets the board held under a pause too, or the end of that pause would bring back one closed
// in the meantime.
void VersusHud::HideBoard() {
    boardUnderPause = false;
    SetShown(board, false);
    SetShown(matchButtons, false);
}

void VersusHud::Rematch() {
    VersusMatch* m = versus.Get();
    if (!m) return;
    HideBoard();
    // The board is already down when Begin refuses, so the hud leaves the match instead of staying
    // over a fight that won't start.
    if (!m->Begin()) {
        Quit();
        return;
    }
    RefreshStrip();
}

// Hiding works without a match; only Leave needs one.
void VersusHud::Quit() {
    VersusMatch* m = versus.Get();
    Hide();
    if (m) m->Leave();
}

}  // namespace rf
