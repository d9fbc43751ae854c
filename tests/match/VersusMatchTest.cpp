// The versus rules on the real gameplay scene: off seats have no stickman, every seat starts unarmed and
// level, the last one standing wins the round with its kill counted, deaths together are a draw, and the
// first seat to the rounds it needs wins the match, with nothing written to the save on the way.
#include <vector>

#include "character/CharacterFighting.h"
#include "match/MatchTuning.h"
#include "match/VersusMatch.h"
#include "progress/PersistenData.h"
#include "progress/PrefKeys.h"
#include "progress/Storage.h"
#include "MatchFixture.h"

namespace rf::test {
namespace {

class VersusMatchTest : public MatchTest {
  protected:
    Game* game = nullptr;
    VersusMatch* versus = nullptr;
    std::vector<VersusRound> rounds;
    std::vector<int> matchWinners;
    int keysBefore = 0;
    std::vector<int> saved;

    std::vector<int> Saved() const {
        return {prefs.GetInt(prefkey::UserCoin, -7), prefs.GetInt(prefkey::QuickPlayLevel, -7),
                prefs.GetInt(prefkey::LastPlayedGroup, -7)};
    }

    void Start(std::vector<SeatKind> seats, int roundsToWin) {
        game = LoadGameplayScene();
        ASSERT_NE(game, nullptr);
        // What the menu saved; the match adds and changes nothing of it.
        keysBefore = prefs.Count();
        saved = Saved();
        versus = game->gameObject().AddComponent<VersusMatch>();
        versus->seats = std::move(seats);
        versus->roundsToWin = roundsToWin;
        versus->OnRoundEnd.Add(this, [this](const VersusRound& r) { rounds.push_back(r); });
        versus->OnMatchEnd.Add(this, [this](int seat) { matchWinners.push_back(seat); });
        ASSERT_TRUE(versus->Begin());
    }
    void TearDown() override {
        if (versus) {
            versus->OnRoundEnd.Remove(this);
            versus->OnMatchEnd.Remove(this);
        }
        MatchTest::TearDown();
    }
    /// Frames until a round is being fought; false after 20 game seconds without one.
    bool UntilFight() {
        for (int i = 0; i < 1200; ++i) {
            if (versus->InRound()) return true;
            Frames(1);
        }
        return false;
    }
    /// Frames until `count` rounds have ended; false after 5 game seconds.
    bool UntilRounds(size_t count) {
        for (int i = 0; i < 300 && rounds.size() < count; ++i) Frames(1);
        return rounds.size() >= count;
    }
    /// Seat i's stickman: the one on start point (i + rounds ended) % 4.
    CharacterInformation* Seat(int i) { return game->players[(i + rounds.size()) % 4].Get(); }
};

TEST_F(VersusMatchTest, LastStandingWinsDeathsTogetherDrawAndFirstToThreeTakesTheMatch) {
    Start({SeatKind::Cpu, SeatKind::Off, SeatKind::Off, SeatKind::Cpu}, 3);
    EXPECT_EQ(Seat(1), nullptr);
    EXPECT_EQ(Seat(2), nullptr);
    ASSERT_NE(Seat(0), nullptr);
    ASSERT_NE(Seat(3), nullptr);
    EXPECT_FALSE(Seat(0)->isPlayer) << "no seat's runs and hits count for the player's missions";

    // Round 1: seat 0 knocks seat 3 out.
    ASSERT_TRUE(UntilFight());
    for (int s : {0, 3}) {
        SCOPED_TRACE(s);
        EXPECT_FLOAT_EQ(Health(Seat(s))->maxHealth, tune::match::kVersusHealth);
        EXPECT_FLOAT_EQ(Health(Seat(s))->damageReduceMultiplier, 1);
        EXPECT_FALSE(Seat(s)->GetComponent<CharacterFighting>()->weapon) << "every seat starts unarmed";
    }
    Health(Seat(3))->TakeDamage(100000, Seat(0), false);
    ASSERT_TRUE(UntilRounds(1));
    EXPECT_EQ(rounds[0].round, 1);
    EXPECT_EQ(rounds[0].winner, 0);
    EXPECT_EQ(rounds[0].kills, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_GT(rounds[0].seconds, 0);
    EXPECT_FALSE(rounds[0].timedOut);

    // Round 2: the next map slides in, both stand again; both die in one frame: a draw, nobody scores.
    ASSERT_TRUE(UntilFight());
    ASSERT_TRUE(Seat(0)->isAlive);
    ASSERT_TRUE(Seat(3)->isAlive);
    Health(Seat(0))->TakeDamage(100000, nullptr, false);
    Health(Seat(3))->TakeDamage(100000, nullptr, false);
    ASSERT_TRUE(UntilRounds(2));
    EXPECT_EQ(rounds[1].winner, -1);
    EXPECT_EQ(rounds[1].kills, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(versus->wins[0], 1);
    EXPECT_EQ(versus->wins[3], 0);

    // Rounds 3 and 4: seat 3 wins one, seat 0 another; rounds 5 and 6 seat 0 twice more: first to three.
    const int winners[] = {3, 0, 3, 0};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(UntilFight());
        const int w = winners[k], l = 3 - w;
        Health(Seat(l))->TakeDamage(100000, Seat(w), false);
        ASSERT_TRUE(UntilRounds(3 + k));
        EXPECT_EQ(rounds.back().winner, w);
        EXPECT_TRUE(matchWinners.empty() || k == 3);
    }
    ASSERT_EQ(matchWinners, (std::vector<int>{0}));
    EXPECT_EQ(versus->wins[0], 3);
    EXPECT_EQ(versus->wins[3], 2);
    // Nothing to the save: no coins, level, missions or map rotation.
    EXPECT_EQ(prefs.Count(), keysBefore) << "versus wrote to the save";
    EXPECT_EQ(Saved(), saved) << "coins, level and map rotation as the menu left them";
}

TEST_F(VersusMatchTest, EverySeatWearsTheOutfitItChoseAndAPersonsSeatNeverThePlayersOwn) {
    PersistenData::SetUsingOutfit(6);  // the player's own, faster outfit
    game = LoadGameplayScene();
    ASSERT_NE(game, nullptr);
    versus = &VersusMatch::On(*game);
    versus->seats = {SeatKind::KeysLeft, SeatKind::Cpu, SeatKind::Cpu};
    versus->seatOutfits = {-1, 3, 5};
    ASSERT_TRUE(versus->Begin());
    const Storage* catalog = Storage::instance();
    ASSERT_TRUE(catalog && catalog->outfits.size() > 3);
    const int want[] = {catalog->outfits.front().id, 3, 5};
    for (int s = 0; s < 3; ++s) {
        const CharacterInformation* c = versus->StickmanOf(s);
        ASSERT_TRUE(c && c->activeOutfit) << "seat " << s + 1;
        EXPECT_EQ(c->activeOutfit->id, want[s]) << "seat " << s + 1;
    }
}

TEST_F(VersusMatchTest, ARoundsListenerThatLeavesTheMatchGetsTheMenuNotTheNextMap) {
    Start({SeatKind::Cpu, SeatKind::Cpu}, 3);
    versus->OnRoundEnd.Add(versus, [this](const VersusRound&) { versus->Leave(); });
    ASSERT_TRUE(UntilFight());
    Health(Seat(1))->TakeDamage(100000, Seat(0), false);
    ASSERT_TRUE(UntilRounds(1));
    Frames(600);
    versus->OnRoundEnd.Remove(versus);
    EXPECT_FALSE(versus->Playing());
    EXPECT_FALSE(game->InGameplay());
    EXPECT_EQ(Count<CharacterInformation>(), 0) << "the menu has no match's stickmen";
    EXPECT_LT(versus->NextRoundIn(), 0);
    EXPECT_FALSE(game->playingMap) << "no next map slid in under the menu";
}

}  // namespace
}  // namespace rf::test
