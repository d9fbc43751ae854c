#pragma once
// Versus rules on top of the match controller beside it: every seat a stickman of its own (stickman i is
// seat i), the quick-play maps, drops, crates and hazards, no coins, adverts, missions or saved progress.
// The last stickman standing wins the round; deaths within the draw window of each other at the end make
// it a draw, as does a round still open at the round limit. First to roundsToWin rounds wins the match.
// Between rounds the next map slides in as between waves, and every seat moves on to the next start point,
// so no seat keeps a better one. A person's seat plays through a controller of its own reading only that
// seat's device (SeatInput); a computer seat through the computer opponent. Any person's pause control
// pauses for all, and a pad unplugged mid-match pauses until a pad takes its seat again.
#include <vector>

#include "control/SeatInput.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "match/MatchTuning.h"
#include "match/VersusSeats.h"

namespace rf {

class CharacterInformation;
class Controller;
class Game;

/// What one round came to.
struct VersusRound {
    int round = 0;   ///< from 1, counted over every match this component played
    int winner = -1; ///< seat index, or -1 for a draw
    float seconds = 0;  ///< game seconds from "Fight!" to the round's end
    /// Kills made in the round, per seat (kMaxSeats entries, off seats 0).
    std::vector<int> kills;
    bool timedOut = false;
};

class VersusMatch : public Component {
  public:
    std::vector<SeatKind> seats;
    /// 3, 5 or 10.
    int roundsToWin = 5;
    /// The pad each pad seat plays with (a GamePads id), by seat; a missing or -1 entry takes the first pad
    /// no other seat holds.
    std::vector<int> seatPads;
    /// The outfit each seat wears (a catalogue id), by seat; for a missing or -1 entry a person's seat wears
    /// the catalogue's first and a computer seat the computer opponent's own.
    std::vector<int> seatOutfits;
    /// The on-screen controls of the left and right touch halves, for touch seats (set by the screens).
    TouchControls touchLeft, touchRight;
    /// Game seconds the scoreboard shows after a round before the next map slides in.
    float scoreboardSeconds = tune::match::kVersusScoreboardTime;

    /// Rounds won per seat in the match in play (kMaxSeats entries).
    std::vector<int> wins;
    Event<const VersusRound&> OnRoundEnd;
    /// The seat that won the match.
    Event<int> OnMatchEnd;
    /// The match paused (true) or went on (false).
    Event<bool> OnPauseChanged;

    /// The versus rules beside `game`, added on first use: the screens and the command line share one.
    static VersusMatch& On(Game& game);

    /// Starts a match on the Game of this object: false, saying why, when the seats cannot play.
    bool Begin();
    bool InRound() const { return inRound; }
    /// A match is set up and not yet left (between rounds and after its last one too).
    bool Playing() const { return playing; }

    /// Time stops and every seat's controls go quiet until Resume.
    void Pause();
    /// Goes on after a pause; refused (false) while a pad seat waits for its pad.
    bool Resume();
    bool Paused() const { return paused; }
    /// Game seconds until the next round's map slides in, or -1 while none waits (in a round, after the
    /// match's last one).
    float NextRoundIn() const;
    /// The seat whose pad was unplugged and is waited for, or -1.
    int WaitingSeat() const;
    /// Ends the match and shows the main menu.
    void Leave();
    /// Who sits in `seat`; off past the list's end.
    SeatKind KindOf(int seat) const;
    /// The input of a human seat, or null (an off or computer seat, or no match set up).
    SeatInput* InputOf(int seat) const;
    /// The controller of a human seat's stickman, or null.
    Controller* ControllerOf(int seat) const;
    /// Seat seat's stickman, or null once it is destroyed.
    CharacterInformation* StickmanOf(int seat) const;

    void Update() override;
    void OnDestroy() override;

  private:
    Game* Match() const;
    void OnFightStart();
    void OnDeath(CharacterInformation* victim, CharacterInformation* killer);
    int SeatOf(const CharacterInformation* c) const;
    /// The round is over: winner -1 for a draw.
    void CloseRound(int winner, bool timedOut);
    void Listen();
    /// One controller and input per human seat, bound to that seat's stickman; its computer control off.
    void SeatPeople(Game& game);
    /// The player's controls off and hidden.
    static void QuietPlayerControls(Game& game);
    void DropSeats();
    void DressSeats(Game& game);
    /// Every human seat's controls on or off.
    void SetSeatsActive(bool on);
    void SeatPowerUp(int seat);
    void PadLost(int seat);
    void PadBack(int seat);

    bool listening = false;
    bool inRound = false;
    /// Alive count fell to one or none; the winner is read once the draw window has passed.
    bool closing = false;
    float closingSince = 0;
    float roundStart = 0;
    int roundsPlayed = 0;
    /// Rounds ended in the match in play: the start points turn by one seat each round.
    int matchRounds = 0;
    /// Each seat's stickman (empty for an off seat); the match's own list is in start-point order.
    std::vector<Ref<CharacterInformation>> seatStickman;
    std::vector<int> roundKills;
    /// Per seat: its input and controller objects (empty for off and computer seats).
    std::vector<Ref<SeatInput>> seatInputs;
    std::vector<Ref<Controller>> seatControllers;
    /// Per seat: the round's power-up is spent.
    std::vector<bool> powerUpSpent;
    bool playing = false;
    /// Counts Begin calls, so a round's end can tell its match was replaced under it.
    int matchesBegun = 0;
    bool paused = false;
    /// The pause is the one an unplugged pad made: it ends by itself once every pad seat has a pad.
    bool pausedForPad = false;
    /// Game time the next round's map slides in; negative while none waits.
    float nextRoundAt = -1;
};

}  // namespace rf
