// The driver's `ads` commands: what the stand-in services have, how the video on screen ends, the log of
// the game's calls, and the option that plays without advertisements.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/automation/CommandLine.h"
#include "game/automation/Driver.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

class DriverAds : public GameFixture {
  protected:
    using GameFixture::Run;
    // Runs the script, which must run without a failed command.
    std::string Run(const std::string& script) {
        int failures = 0;
        std::string printed = Run(script, failures);
        EXPECT_EQ(failures, 0) << script << printed;
        return printed;
    }
};

TEST_F(DriverAds, AVideoEndsAsTheScriptSaysAndTheLogListsTheCalls) {
    const std::string offer = "set weaponGivedIdleGain 2\ntick\npress adWatch0\n";
    EXPECT_EQ(Run(offer + "press askPanel0/watchAdButton\nactive adVideo\nads finish\nactive adVideo\ntick\n"
                          "active askPanel0\nads log\n"),
              "true\nfalse\nfalse\na subscribe\nb is-ready rewardedVideo\nb show rewardedVideo\n");

    // Service B off and service A without videos: the press asks for a cache.
    EXPECT_EQ(Run("ads b ready off\nads a video off\n" + offer +
                  "press askPanel0/watchAdButton\n"
                  "active adVideo\ntick 200\nactive adVideo\n"),
              "false\nfalse\n");
    // With a video cached, service A shows it; skipped, it pays nothing and the panel stays.
    EXPECT_EQ(Run("ads a video on\npress askPanel0/watchAdButton\nactive adVideo\nads skip\ntick\n"
                  "active askPanel0\n"),
              "true\ntrue\n");
    // Failed on service B falls back to service A, which has none left: it asks for one.
    const std::string log = Run("ads b ready on\npress askPanel0/watchAdButton\nads fail\ntick\nads log\n");
    EXPECT_NE(log.find("b show rewardedVideo\na has-video\na cache-video\n"), std::string::npos) << log;
}

TEST_F(DriverAds, BadAdsCommandsPrintOneErrorLine) {
    for (const char* script : {"ads\n", "ads a video maybe\n", "ads c ready on\n", "ads finish now\n"}) {
        int failures = 0;
        const std::string printed = Run(script, failures);
        EXPECT_EQ(failures, 1) << script;
        EXPECT_EQ(
            printed.rfind("error: ads takes 'a video on|off', 'a interstitial on|off', 'b ready on|off', "
                          "'finish', 'skip', 'fail' or 'log', not '",
                          0),
            0u)
            << printed;
    }
    int failures = 0;
    EXPECT_EQ(Run("ads finish\n", failures), "error: no video is on screen\n");
    EXPECT_EQ(failures, 1);
}

TEST(CommandLineAds, NoAdsIsAnOption) {
    CommandLine parsed;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--headless", "--no-ads"}, parsed, error)) << error;
    EXPECT_TRUE(parsed.noAds);
    CommandLine plain;
    ASSERT_TRUE(ParseCommandLine({"--headless"}, plain, error));
    EXPECT_FALSE(plain.noAds);
    EXPECT_NE(UsageText().find("--no-ads"), std::string::npos);
}

}  // namespace
}  // namespace stickguard::testing
