#include "game/scene/GameSession.h"

#include <csignal>
#include <cstdlib>
#include <random>
#include <stdexcept>

#include "engine/core/Log.h"
#include "game/main/Game.h"
#include "game/rewards/RewardedAds.h"
#include "game/scene/MainScene.h"
#include "game/services/GPGSIds.h"
#include "game/services/GameServicesHost.h"
#include "game/state/SaveStore.h"
#include "platform/ads/StandInAds.h"
#include "platform/analytics/Analytics.h"
#include "platform/device/DataDir.h"
#include "platform/device/DataDirLock.h"
#include "platform/gameservices/LocalGameServices.h"
#include "platform/links/Links.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace stickguard {
namespace {

// Collects the link opener's ended children about once a second, so that none is left a zombie and the
// game never waits for one.
class LinkReaper final : public engine::SceneSystem {
  public:
    LinkReaper(engine::Scene&, platform::XdgLinkOpener* opener) : opener_(opener) {}
    void BeginTick() override {
        if (++ticks_ < 60) return;
        ticks_ = 0;
        if (opener_->running() > 0) opener_->Reap();
    }

  private:
    platform::XdgLinkOpener* opener_;
    int ticks_ = 0;
};

}  // namespace

std::string DefaultContentDir() {
    if (const char* overridden = std::getenv("STICKGUARD_CONTENT");
        overridden != nullptr && *overridden != '\0') {
        return overridden;
    }
    return STICKGUARD_CONTENT_DIR;
}

GameSession::GameSession(SessionOptions options) : options_(std::move(options)) {
    if (options_.contentDir.empty()) options_.contentDir = DefaultContentDir();
    random_.Seed(options_.seed ? *options_.seed : std::random_device{}());
}

GameSession::~GameSession() {
    scene_.reset();
}

bool GameSession::Start(std::string& error) {
    if (started_) return true;
    std::filesystem::path dataDir;
    try {
        if (options_.inMemoryStore) {
            store_ = platform::SqlitePrefStore::OpenInMemory();
        } else {
            std::filesystem::path dir = options_.dataDir;
            if (dir.empty()) {
                auto found = platform::PlayerDataDir();
                if (!found) {
                    error = "no data directory: set XDG_DATA_HOME or HOME, or pass --data-dir";
                    return false;
                }
                dir = *found;
            }
            // A write past the file size limit (ulimit -f) must fail and be reported, not end the game.
            std::signal(SIGXFSZ, SIG_IGN);
            std::error_code ignored;
            std::filesystem::create_directories(dir, ignored);
            // One copy of the game per data directory: a second one would save over the first's progress.
            platform::DataDirLock::Outcome outcome = platform::DataDirLock::Outcome::Unavailable;
            std::string detail;
            dataDirLock_ = platform::DataDirLock::Acquire(dir, outcome, detail);
            if (outcome == platform::DataDirLock::Outcome::HeldElsewhere ||
                outcome == platform::DataDirLock::Outcome::Unusable) {
                // A lock file that cannot be locked keeps the game out as another copy would.
                if (outcome == platform::DataDirLock::Outcome::Unusable)
                    engine::LogError("The data directory's lock file cannot be used (" + detail + ")");
                error = "the game is already running in " + dir.string();
                return false;
            }
            platform::StoreOpening opening = platform::SqlitePrefStore::OpenForGame(dir);
            if (opening.persistent || opening.store->WaitingForFile()) fileStore_ = opening.store.get();
            store_ = std::move(opening.store);
            // Where the store cannot be written either, its own line says all there is to say.
            if (outcome == platform::DataDirLock::Outcome::Unavailable && opening.persistent) {
                engine::LogWarning("The data directory cannot be locked (" + detail +
                                   "); another copy of the game could save over this one's progress");
            }
            dataDir = dir;
        }
    } catch (const std::exception& failure) {
        error = std::string("the preference store cannot be opened: ") + failure.what();
        return false;
    }
    saveStore_ = std::make_unique<SaveStore>(*store_, culture_);

    if (!localization_.Load(options_.contentDir + "/locales")) {
        error = "the localization tables in " + options_.contentDir + "/locales cannot be read";
        return false;
    }

    scene_ = std::make_unique<engine::Scene>();
    engine::Services& provided = scene_->services();
    provided.Provide<platform::PrefStore>(store_.get());
    provided.Provide<SaveStore>(saveStore_.get());
    provided.Provide<platform::Culture>(&culture_);
    provided.Provide<platform::Localization>(&localization_);
    provided.Provide<engine::AudioOutput>(&silentAudio_);
    provided.Provide<engine::Clipboard>(&memoryClipboard_);
    if (options_.clockUtc) {
        manualClock_ = std::make_unique<engine::ManualClock>(*options_.clockUtc);
        scene_->SetClock(manualClock_.get());
    }
    scene_->SetRandom(&random_);

    // The local game service keeps its medals and scores beside the preference store; it opens or not
    // on its own, since the game plays on without it.
    std::unique_ptr<platform::LocalGameServices> services =
        options_.inMemoryStore
            ? platform::LocalGameServices::OpenInMemory(GameServiceCatalog(), options_.offline)
            : platform::LocalGameServices::OpenInDataDir(dataDir, GameServiceCatalog(), options_.offline);
    services->SetClock(&scene_->clock());
    // The saved games sit in a folder of their own, which a synchronisation tool can carry between
    // machines.
    std::filesystem::path cloudDir = options_.cloudDir;
    if (cloudDir.empty() && !options_.inMemoryStore) cloudDir = dataDir / "cloud";
    services->SetSavedGames(std::make_unique<platform::SavedGamesFolder>(cloudDir));
    gameServices_ = std::move(services);
    scene_->AddSystem<GameServicesHost>(gameServices_.get());
    provided.Provide<platform::GameServicesClient>(gameServices_.get());
    // The two stand-in advertising services show their advertisements on one stage, which the game's ad
    // screens draw; real services would replace both here.
    adStage_ = std::make_unique<platform::StandInAdStage>();
    adServiceA_ = std::make_unique<platform::StandInAdServiceA>(*adStage_, !options_.noAds);
    adServiceB_ = std::make_unique<platform::StandInAdServiceB>(*adStage_, !options_.noAds);
    provided.Provide<platform::StandInAdStage>(adStage_.get());
    provided.Provide<platform::AdServiceA>(adServiceA_.get());
    provided.Provide<platform::AdServiceB>(adServiceB_.get());
    scene_->AddSystem<AdsHost>(adServiceA_.get(), adServiceB_.get());

    analytics_ = options_.inMemoryStore ? platform::LocalAnalytics::InMemory()
                                        : platform::LocalAnalytics::InDataDir(dataDir);
    analytics_->SetClock(&scene_->clock());
    provided.Provide<platform::Analytics>(analytics_.get());
    if (options_.openLinks) {
        systemLinks_ = std::make_unique<platform::XdgLinkOpener>();
        scene_->AddSystem<LinkReaper>(systemLinks_.get());
        provided.Provide<platform::LinkOpener>(systemLinks_.get());
    } else {
        listedLinks_ = std::make_unique<platform::RecordingLinkOpener>();
        provided.Provide<platform::LinkOpener>(listedLinks_.get());
    }
    // A session is one run of the game, one process in the field (tests run many in one): its
    // client has not been set up yet, whatever an earlier run did.
    Game::googleLogin = false;
    try {
        BuildMainScene(*scene_, options_.contentDir);
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
    // Roots wake in creation order: the controller first, then the record, then the rest.
    for (size_t i = 0; i < scene_->roots().size(); ++i) scene_->Awaken(scene_->roots()[i].get());
    started_ = true;
    // Phones send one resume right after start-up; the game counts it and pays nothing for it.
    Resume();
    Tick();
    return true;
}

bool GameSession::persistentStore() const {
    return fileStore_ != nullptr && !fileStore_->File().empty();
}

void GameSession::Tick(int count) {
    for (int i = 0; i < count; ++i) {
        if (manualClock_) manualClock_->AdvanceTicks(1, 1.0 / engine::Time::tickSeconds);
        scene_->Tick();
    }
}

void GameSession::UseAudioOutput(engine::AudioOutput* output) {
    if (scene_) scene_->services().Provide<engine::AudioOutput>(output != nullptr ? output : &silentAudio_);
}

platform::Analytics& GameSession::analytics() {
    return *analytics_;
}

platform::LinkOpener& GameSession::links() {
    if (systemLinks_) return *systemLinks_;
    return *listedLinks_;
}

void GameSession::UseClipboard(engine::Clipboard* clipboard) {
    if (scene_)
        scene_->services().Provide<engine::Clipboard>(clipboard != nullptr ? clipboard : &memoryClipboard_);
}

void GameSession::Pause() {
    scene_->SendApplicationPause(true);
}
void GameSession::Resume() {
    scene_->SendApplicationPause(false);
}

void GameSession::Quit() {
    if (quitSent_ || !started_) return;
    quitSent_ = true;
    scene_->SendApplicationQuit();
}

}  // namespace stickguard
