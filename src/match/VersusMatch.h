#pragma once
// Versus rules on top of the match controller beside it: every seat a stickman of its own (stickman i is
// seat i), the quick-play maps, drops, crates and hazards, no coins, adverts, missions or saved progress.
// The last stickman standing wins the round; deaths within the draw window of each other at the end make
// it a draw, as does a round still open at the round limit. First to roundsToWin rounds wins the match.
// Between rounds the next map slides in as between waves, and every seat moves on to the next start point,
// so no seat keeps a better one.
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "match/VersusSeats.h"

namespace rf {

class CharacterInformation;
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

    /// Rounds won per seat in the match in play (kMaxSeats entries).
    std::vector<int> wins;
    Event<const VersusRound&> OnRoundEnd;
    /// The seat that won the match.
    Event<int> OnMatchEnd;

    /// Starts a match on the Game of this object: false, saying why, when the seats cannot play.
    bool Begin();
    bool InRound() const { return inRound; }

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
};

}  // namespace rf
