// The local game service stamps what it keeps with the wall clock; a clock far outside any calendar
// (a script may set one) is held at the limit instead of overflowing the conversion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "platform/TestSupport.h"
#include "platform/gameservices/LocalGameServices.h"

namespace {

TEST(LocalGameServicesClock, MedalsAndScoresAreKeptWhateverTheClockSays) {
    for (double seconds : {3e300, -3e300, 9.3e18, 0.0}) {
        SCOPED_TRACE(seconds);
        testsupport::TempDir dir;
        engine::ManualClock clock(seconds);
        auto client =
            platform::LocalGameServices::OpenInDataDir(dir.path, {{"medal_a"}, {"board_money"}}, false);
        client->SetClock(&clock);
        client->Activate({});
        client->Authenticate(nullptr);
        client->DeliverCompletions();
        std::vector<bool> answers;
        client->ReportProgress("medal_a", 100.0, [&](bool ok) { answers.push_back(ok); });
        client->ReportScore(42, "board_money", [&](bool ok) { answers.push_back(ok); });
        client->DeliverCompletions();
        EXPECT_EQ(answers, (std::vector<bool>{true, true}));
        EXPECT_EQ(client->UnlockedAchievements(), std::vector<std::string>{"medal_a"});
    }
}

}  // namespace
