// The battle's tuning, played on the real scene: steady tapping at a given rate from the
// strengths a preparation can leave. The measured outcomes are written beside the tuning in
// scenes/Tuning.h.
#include <gtest/gtest.h>

#include "battle_fixture.h"

namespace turf {
namespace {

using testing::BattleFixture;
using testing::BattleResult;

struct RateCase {
  int strength;
  double tapsPerSecond;
  bool wins;
};

class BattleTuningTest : public BattleFixture, public ::testing::WithParamInterface<RateCase> {};

TEST_P(BattleTuningTest, SteadyTappingDecidesTheBattle) {
  const RateCase rate = GetParam();
  EnterBattle(rate.strength);
  const BattleResult result = TapUntilTheEnd(rate.tapsPerSecond);
  SCOPED_TRACE(::testing::Message()
               << "from " << rate.strength << " at " << rate.tapsPerSecond << " taps/s: meter "
               << result.meter << " after " << result.frames << " frames");
  EXPECT_EQ(result.won, rate.wins);
  EXPECT_EQ(result.lost, !rate.wins);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, BattleTuningTest,
    ::testing::Values(RateCase{5, 8.0, true}, RateCase{5, 7.0, true}, RateCase{5, 6.5, true},
                      RateCase{5, 6.0, false}, RateCase{5, 5.0, false}, RateCase{5, 3.0, false},
                      RateCase{5, 0.0, false}, RateCase{48, 3.0, true}, RateCase{48, 2.5, false},
                      RateCase{48, 2.0, false}, RateCase{48, 0.0, false}, RateCase{52, 3.0, true},
                      RateCase{52, 2.5, true}, RateCase{52, 2.0, false}, RateCase{52, 0.0, false}));

}  // namespace
}  // namespace turf
