// Trainings with stored values at the ends of their range: an end second at either 64-bit limit and
// experience at the 32-bit limit. The countdown and the rewards hold at the limits instead of wrapping.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "ProgressFixture.h"
#include "game/progress/Training.h"

namespace stickguard::testing {
namespace {

using TrainingBounds = ProgressFixture;

TEST_F(TrainingBounds, AnEndSecondFarInThePastCompletesTheRunAndTheExperienceHoldsAtTheLimit) {
    record().playerLevel = 5;
    record().trainingInProgress = true;
    record().trainingIndexInProgress = 0;
    record().leftTrainingTime = std::numeric_limits<int64_t>::min();
    record().actualExperience = std::numeric_limits<int32_t>::max() - 1;
    Restart();
    // The first frame completed the run: its end lies before now, however far.
    EXPECT_FALSE(record().trainingInProgress);
    EXPECT_EQ(record().trainingDone[0], 1);
    EXPECT_EQ(record().playerLevel, 6) << "the experience reached the level, without wrapping";
    EXPECT_EQ(record().actualExperience, std::numeric_limits<int32_t>::max() - ExperienceForLevel(5));
}

TEST_F(TrainingBounds, AnEndSecondFarInTheFutureKeepsTheRunGoing) {
    record().playerLevel = 5;
    record().trainingInProgress = true;
    record().trainingIndexInProgress = 0;
    record().leftTrainingTime = std::numeric_limits<int64_t>::max();
    Restart();
    session->Tick(3);
    EXPECT_TRUE(record().trainingInProgress);
    EXPECT_EQ(record().trainingDone[0], 0);
}

}  // namespace
}  // namespace stickguard::testing
