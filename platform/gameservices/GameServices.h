#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The game service as the game sees it: sign-in of the local player, achievements (the game calls them
// medals), leaderboards and the service's own screens for both. The game passes identifiers and values
// and relies on nothing it gets back; a real online service can replace the local one behind this
// interface without touching the game.
//
// Everything runs on the main thread. Completions never run inside the call that asked for them: they
// arrive from DeliverCompletions(), which the host calls once per tick, so the game sees the answer on
// a later tick, as it would from a service on the network.

enum class SignInState { SignedOut, SigningIn, SignedIn, Failed };

// The sign-in state as one word: signed-out, signing-in, signed-in, failed.
std::string_view SignInStateName(SignInState state);

// What the game asks of the client when it sets it up.
struct GameServicesConfig {
    bool savedGames = false;  // the saved-games feature of the cloud save
};

struct LeaderboardBest {
    std::string leaderboard;
    int64_t score = 0;
};

// The client's own screens.
enum class ServiceScreen { Achievements, Leaderboards };

// The outcome of a saved-game request.
enum class SavedGameRequestStatus { Success, AuthenticationError, BadInputError, InternalError };

// "success", "not signed in", "bad request" or "failed".
std::string_view SavedGameStatusName(SavedGameRequestStatus status);

// Where an open may read from, and how it chooses between copies that disagree.
enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };
enum class ConflictResolutionStrategy { UseLongestPlaytime };

// A handle on a saved game, as an open hands it out: its name, its metadata, and which open it came from.
// A commit closes it; a closed handle reads and commits nothing.
struct SavedGameMetadata {
    std::string name;
    std::string description;
    std::chrono::milliseconds totalTimePlayed{0};
    bool isOpen = false;
    uint64_t openId = 0;  // the client's own mark of the open
};

// What a commit changes in the metadata; a field left empty keeps its value.
struct SavedGameMetadataUpdate {
    std::optional<std::string> description;
    std::optional<std::chrono::milliseconds> playedTime;
};

class GameServicesClient {
  public:
    using Completion = std::function<void(bool success)>;

    virtual ~GameServicesClient() = default;

    // Initialises the client with `config` and makes it the active game service.
    virtual void Activate(const GameServicesConfig& config) = 0;
    bool active() const { return active_; }

    // Starts the sign-in of the local player; `done` (may be empty) gets the outcome on a later tick.
    virtual void Authenticate(Completion done) = 0;
    virtual SignInState State() const = 0;
    bool IsAuthenticated() const { return State() == SignInState::SignedIn; }

    // Reports progress (percent, 100 = fully reached) of an achievement. A report of an achievement
    // that is already reached changes nothing.
    virtual void ReportProgress(std::string_view achievementId, double percent, Completion done) = 0;
    // Posts a score; the leaderboard keeps the player's best.
    virtual void ReportScore(int64_t score, std::string_view leaderboardId, Completion done) = 0;

    // Opens the client's screens; the host shows them (see onShowScreen).
    void ShowAchievementsUI() { ShowScreen(ServiceScreen::Achievements); }
    void ShowLeaderboardUI() { ShowScreen(ServiceScreen::Leaderboards); }

    // Saved games (with saved games enabled in the configuration and the player signed in). Each request
    // answers once, on a later tick.
    using OpenDone = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
    using ReadDone = std::function<void(SavedGameRequestStatus, const std::vector<uint8_t>&)>;
    // Opens the saved game `name` (a new, empty one when there is none), choosing among its copies by
    // `strategy`.
    virtual void OpenWithAutomaticConflictResolution(std::string_view name, DataSource source,
                                                     ConflictResolutionStrategy strategy, OpenDone done) = 0;
    // The bytes of an open saved game.
    virtual void ReadBinaryData(const SavedGameMetadata& game, ReadDone done) = 0;
    // Writes `data` and the metadata update to an open saved game and closes the handle; `done` gets the
    // metadata as stored.
    virtual void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                              std::vector<uint8_t> data, OpenDone done) = 0;

    // Runs the completions whose answer has come. Called once per tick by the host, on the main thread.
    virtual void DeliverCompletions() = 0;

    // What the service holds for this player: the reached achievements in the order they were reached
    // and each leaderboard's best score, in the order of the service's configuration.
    virtual std::vector<std::string> UnlockedAchievements() const = 0;
    virtual std::vector<LeaderboardBest> BestScores() const = 0;

    // The host that draws the client's screens sets this; without it a screen request is only logged.
    std::function<void(ServiceScreen)> onShowScreen;

  protected:
    bool active_ = false;

  private:
    void ShowScreen(ServiceScreen screen);
};

}  // namespace platform
