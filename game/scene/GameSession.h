#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Clipboard.h"
#include "platform/device/Culture.h"
#include "platform/l10n/Localization.h"

namespace platform {
class Analytics;
class DataDirLock;
class LinkOpener;
class LocalAnalytics;
class RecordingLinkOpener;
class XdgLinkOpener;
class PrefStore;
class SqlitePrefStore;
class GameServicesClient;
class StandInAdStage;
class StandInAdServiceA;
class StandInAdServiceB;
}  // namespace platform

namespace stickguard {

struct SessionOptions {
    std::string dataDir;             // empty: the player's data directory
    std::string contentDir;          // empty: the content folder of this build
    std::optional<double> clockUtc;  // a clock that only moves with the ticks, starting here
    std::optional<uint64_t> seed;    // none: a fresh seed
    bool inMemoryStore = false;      // tests that need no file (the game service keeps none either)
    bool offline = false;            // the game service's sign-in fails: the game plays without medals
    bool openLinks = false;          // links go to xdg-open (the window); otherwise they are only listed
    std::string cloudDir;  // the game service's saved games; empty: "cloud" in the data directory (in
                           // memory with inMemoryStore)
    bool noAds = false;    // both advertising services are never ready: no offer shows anything
};

class SaveStore;

// One run of the game, without a window: opens the preference store, loads the localization tables,
// builds the main scene and makes it live (Game first, PlayerStats second), sends the start-up resume
// notification and runs the first tick, so that every component has started. The windowed game, the
// automation driver, tests and benchmarks all go through here.
//
// The session owns the scene's outside services and provides them to its service set before anything
// wakes: the preference store and the game's face on it (SaveStore), the culture of the environment,
// the localization tables, an audio output (silent until the host gives the window's mixer), the game
// service, the analytics service, the link opener and the two stand-in advertising services with the
// stage they show their advertisements on.
class GameSession {
  public:
    explicit GameSession(SessionOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Returns false with a message when the content cannot be used, or when another copy of the game
    // runs in the same data directory ("the game is already running in DIR"). A store file that cannot
    // be used is no reason to stop: the session plays on a store in memory (see persistentStore()).
    bool Start(std::string& error);
    // False when the session plays on a store in memory because the store file could not be used (or a
    // test asked for one): nothing of the run reaches the disk. A file that was held busy at start-up
    // turns this true at the first save that finds it free.
    bool persistentStore() const;

    // Runs ticks of 1/60 s; a manual clock moves with them.
    void Tick(int count = 1);
    // The application notifications of a phone or a desktop window.
    void Pause();
    void Resume();
    // Sends the quit notification once (the game saves); later calls do nothing.
    void Quit();
    bool quitSent() const { return quitSent_; }

    engine::Scene& scene() { return *scene_; }
    engine::ManualClock* manualClock() { return manualClock_.get(); }
    engine::ScriptedRandom& random() { return random_; }
    platform::PrefStore& store() { return *store_; }
    SaveStore& saveStore() { return *saveStore_; }
    engine::Services& services() { return scene_->services(); }
    // Plays the scene's sounds on `output` (the window's mixer); none goes back to the silent output.
    // The host hands its output back (none) before the output ends.
    void UseAudioOutput(engine::AudioOutput* output);
    // Copies and pastes go to `clipboard` (the window's); none goes back to the session's own, kept in
    // memory, which is what a headless run and the tests use.
    void UseClipboard(engine::Clipboard* clipboard);
    engine::Clipboard& clipboard() { return *scene_->services().Find<engine::Clipboard>(); }
    platform::GameServicesClient& gameServices() { return *gameServices_; }
    platform::StandInAdStage& adStage() { return *adStage_; }
    platform::StandInAdServiceA& adServiceA() { return *adServiceA_; }
    platform::StandInAdServiceB& adServiceB() { return *adServiceB_; }
    const std::string& contentDir() const { return options_.contentDir; }
    platform::Analytics& analytics();
    platform::LinkOpener& links();

  private:
    SessionOptions options_;
    std::unique_ptr<platform::DataDirLock> dataDirLock_;  // released last, after the store has closed
    std::unique_ptr<platform::PrefStore> store_;
    platform::SqlitePrefStore* fileStore_ = nullptr;  // store_ when it is (or waits for) the file
    std::unique_ptr<SaveStore> saveStore_;
    platform::Culture culture_ = platform::Culture::FromEnvironment();
    platform::Localization localization_;
    engine::SilentAudioOutput silentAudio_;
    engine::MemoryClipboard memoryClipboard_;
    std::unique_ptr<engine::ManualClock> manualClock_;
    std::unique_ptr<platform::GameServicesClient> gameServices_;
    std::unique_ptr<platform::StandInAdStage> adStage_;
    std::unique_ptr<platform::StandInAdServiceA> adServiceA_;
    std::unique_ptr<platform::StandInAdServiceB> adServiceB_;
    std::unique_ptr<platform::LocalAnalytics> analytics_;
    std::unique_ptr<platform::RecordingLinkOpener> listedLinks_;
    std::unique_ptr<platform::XdgLinkOpener> systemLinks_;
    engine::ScriptedRandom random_;
    std::unique_ptr<engine::Scene> scene_;
    bool started_ = false;
    bool quitSent_ = false;
};

// The content folder of this build, unless STICKGUARD_CONTENT names another.
std::string DefaultContentDir();

}  // namespace stickguard
