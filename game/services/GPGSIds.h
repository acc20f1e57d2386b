#pragma once

#include <string_view>

#include "platform/gameservices/LocalGameServices.h"

namespace stickguard {

// The identifiers of the game service's medals and leaderboards. Their values are the service's
// configuration and must stay as they are: note that the money is posted to `leaderboard_level` and the
// level to `leaderboard_money`, which a service configuration relies on.
struct GPGSIds {
    static constexpr std::string_view achievement_rich_i = "achievement_rich_i";
    static constexpr std::string_view achievement_rich_ii = "achievement_rich_ii";
    static constexpr std::string_view achievement_rich_iii = "achievement_rich_iii";
    static constexpr std::string_view achievement_rich_iv = "achievement_rich_iv";
    static constexpr std::string_view achievement_king_i = "achievement_king_i";
    static constexpr std::string_view achievement_king_ii = "achievement_king_ii";
    static constexpr std::string_view achievement_king_iii = "achievement_king_iii";
    static constexpr std::string_view achievement_king_iv = "achievement_king_iv";
    static constexpr std::string_view achievement_strong = "achievement_strong";
    static constexpr std::string_view leaderboard_level = "leaderboard_level";
    static constexpr std::string_view leaderboard_money = "leaderboard_money";
};

// Every medal and leaderboard above, in this order: what the local service is configured with.
platform::ServiceCatalog GameServiceCatalog();

}  // namespace stickguard
