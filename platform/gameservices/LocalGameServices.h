#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gameservices/GameServices.h"
#include "platform/gameservices/SavedGamesFolder.h"

namespace engine {
class WallClock;
}

namespace platform {

// The achievements and leaderboards the service knows; reports of any other identifier fail.
struct ServiceCatalog {
    std::vector<std::string> achievements;
    std::vector<std::string> leaderboards;
};

// A game service that runs on this machine: the local player signs in on the tick after asking (or,
// offline, fails to), and the reached achievements and each leaderboard's best score live in one SQLite
// file in the player's data directory (gameservices.sqlite). Every change is one statement with bound
// parameters, so one transaction; a report that changes nothing (an achievement already reached, a
// score not above the best) touches neither the file nor the heap, which matters because the game
// reports every reached medal on every frame.
//
// A file that cannot be opened leaves the service unavailable for the run (sign-in fails, with one log
// line) and the file as it is; the game plays on without medals.
//
// Saved games live in a SavedGamesFolder the host hands over (none: every saved-game request fails).
// A request is carried out when its answer is delivered, on a later tick, after a pending sign-in has
// been answered, as a service on the network would see it.
class LocalGameServices final : public GameServicesClient {
  public:
    static constexpr std::string_view fileName = "gameservices.sqlite";

    static std::unique_ptr<LocalGameServices> OpenInDataDir(const std::filesystem::path& dataDir,
                                                            ServiceCatalog catalog, bool offline);
    static std::unique_ptr<LocalGameServices> Open(const std::filesystem::path& file, ServiceCatalog catalog,
                                                   bool offline);
    static std::unique_ptr<LocalGameServices> OpenInMemory(ServiceCatalog catalog, bool offline);

    ~LocalGameServices() override;
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    // The clock that stamps reached achievements and posted scores; none: the stamps are 0.
    void SetClock(const engine::WallClock* clock) { clock_ = clock; }
    // Where the saved games are kept.
    void SetSavedGames(std::unique_ptr<SavedGamesFolder> folder) { savedGames_ = std::move(folder); }
    const SavedGamesFolder* savedGames() const { return savedGames_.get(); }

    void Activate(const GameServicesConfig& config) override;
    void Authenticate(Completion done) override;
    SignInState State() const override { return state_; }
    void ReportProgress(std::string_view achievementId, double percent, Completion done) override;
    void ReportScore(int64_t score, std::string_view leaderboardId, Completion done) override;
    void OpenWithAutomaticConflictResolution(std::string_view name, DataSource source,
                                             ConflictResolutionStrategy strategy, OpenDone done) override;
    void ReadBinaryData(const SavedGameMetadata& game, ReadDone done) override;
    void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                      std::vector<uint8_t> data, OpenDone done) override;
    void DeliverCompletions() override;
    std::vector<std::string> UnlockedAchievements() const override;
    std::vector<LeaderboardBest> BestScores() const override;

    // Whether the data file is open (false: the service is unavailable this run).
    bool available() const;
    // Changes written to the file so far, for benchmarks that show a repeated report writes nothing.
    uint64_t writes() const { return writes_; }

    struct Impl;

  private:
    LocalGameServices(std::unique_ptr<Impl> impl, ServiceCatalog catalog, bool offline);
    void Answer(Completion& done, bool success);
    int64_t Now() const;
    // Why a saved-game request cannot be served now (Success: it can).
    SavedGameRequestStatus SavedGamesReady() const;

    std::unique_ptr<Impl> impl_;
    ServiceCatalog catalog_;
    bool offline_ = false;
    SignInState state_ = SignInState::SignedOut;
    const engine::WallClock* clock_ = nullptr;

    // Reached achievements, in the order reached; a handful of entries, searched linearly.
    std::vector<std::string> unlocked_;
    // Best score per leaderboard of the catalog, by its position there.
    std::vector<LeaderboardBest> best_;
    std::vector<bool> hasBest_;

    bool signInPending_ = false;
    Completion signInDone_;
    std::vector<std::pair<Completion, bool>> pending_;
    std::vector<std::pair<Completion, bool>> delivering_;
    uint64_t writes_ = 0;
    bool writeFailureLogged_ = false;

    bool savedGamesEnabled_ = false;
    std::unique_ptr<SavedGamesFolder> savedGames_;
    // The saved games opened and not yet committed, by the mark of their open.
    std::map<uint64_t, SavedGameCopy> openGames_;
    uint64_t nextOpen_ = 1;
    std::vector<std::function<void()>> requests_;
    std::vector<std::function<void()>> serving_;
};

}  // namespace platform
