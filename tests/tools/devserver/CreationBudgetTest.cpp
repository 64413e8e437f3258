// What one source may create: a budget that refills, and totals per source
// that never refuse another source.

#include "CreationBudget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using devserver::CreationBudget;
using Kind = devserver::CreationBudget::Kind;

/// How many of `kind` `source` may take at `now`, up to `most`.
int takeAll(CreationBudget& budget, const std::string& source, Kind kind, CreationBudget::Clock::time_point now,
            int most) {
    // The count is tested before take(), so reaching `most` does not spend one creation more.
    int taken = 0;
    while (taken < most && budget.take(source, kind, now)) ++taken;
    return taken;
}

TEST(CreationBudget, ASpentSourceWaitsForItsRefillAndNoOtherSourceWaitsWithIt) {
    CreationBudget budget;
    // take() is given the time, so the test moves the clock by adding to `start` and never sleeps.
    const auto start = CreationBudget::Clock::now();
    const int burst = static_cast<int>(CreationBudget::kBurst);
    // Asking for 50 more than the burst shows that the budget ended the taking, not the cap.
    EXPECT_EQ(burst, takeAll(budget, "uid:1001", Kind::GameAccount, start, burst + 50));
    EXPECT_FALSE(budget.take("uid:1001", Kind::SdkGuest, start)) << "one budget over every kind";
    EXPECT_TRUE(budget.take("uid:1002", Kind::SdkGuest, start)) << "another user is not held up";

    const auto refill = std::chrono::duration_cast<CreationBudget::Clock::duration>(
            std::chrono::duration<double>(CreationBudget::kRefillSeconds * 10));
    EXPECT_EQ(10, takeAll(budget, "uid:1001", Kind::SdkAccount, start + refill, burst)) << "ten refills";
}

TEST(CreationBudget, OneSourcesTotalOfAKindRefusesOnlyThatSource) {
    CreationBudget budget;
    auto now = CreationBudget::Clock::now();
    // This is long enough to refill a spent budget completely.
    const auto whole = std::chrono::duration_cast<CreationBudget::Clock::duration>(
            std::chrono::duration<double>(CreationBudget::kRefillSeconds * CreationBudget::kBurst));
    size_t made = 0;
    // Every round empties the budget and then waits a full refill, so only the total can hold the
    // source back for good. The target is one past that total and stays out of reach, so the loop
    // runs all 1000 rounds; they must be enough to reach kMaxPerSource.
    for (int rounds = 0; made < CreationBudget::kMaxPerSource + 1 && rounds < 1000; ++rounds) {
        made += static_cast<size_t>(takeAll(budget, "uid:1001", Kind::SdkGuest, now, 1000));
        now += whole;
    }
    EXPECT_EQ(CreationBudget::kMaxPerSource, made) << "the source's total, then no more";
    // The clock moved on after the last round, so the refilled budget cannot be what refuses
    // these.
    EXPECT_TRUE(budget.take("uid:1001", Kind::SdkAccount, now)) << "its total of another kind is its own";
    EXPECT_TRUE(budget.take("uid:1002", Kind::SdkGuest, now)) << "a new player from elsewhere is served";
}

}  // namespace
