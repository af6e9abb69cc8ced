/*
 * Feeds touching pairs to the tracker round by round and checks which are reported as begun: those
 * that did not touch in the round before.
 */
#include "platform/physics/contact_tracker.h"

#include <gtest/gtest.h>

namespace engine::physics {
namespace {

std::vector<PairKey> Round(ContactTracker& t, std::vector<PairKey> touching) {
  t.BeginRound();
  for (PairKey p : touching) t.Touch(p);
  std::vector<PairKey> begun;
  t.EndRound(begun);
  return begun;
}

TEST(ContactTrackerTest, PairBeginsOnceWhileTouchingAndAgainAfterSeparation) {
  ContactTracker t;
  PairKey p = MakePair(7, 3);
  EXPECT_EQ(p, (PairKey{3, 7}));
  // Many points in one round still make one begin.
  EXPECT_EQ(Round(t, {p, p, MakePair(3, 7)}), std::vector<PairKey>{p});
  EXPECT_TRUE(Round(t, {p}).empty());
  EXPECT_TRUE(Round(t, {}).empty());
  EXPECT_EQ(Round(t, {p}), std::vector<PairKey>{p});
}

TEST(ContactTrackerTest, ForgottenIdBeginsAgain) {
  ContactTracker t;
  PairKey p = MakePair(1, 2), q = MakePair(2, 5);
  Round(t, {p, q});
  // Drops p, which holds id 1, but leaves q alone, so only p begins anew though both touch in both
  // rounds.
  t.Forget(1);
  EXPECT_EQ(Round(t, {p, q}), std::vector<PairKey>{p});
}

}  // namespace
}  // namespace engine::physics
