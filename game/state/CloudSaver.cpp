/*
 * Moves the player record to and from one saved game of the platform's game service, in chains of
 * asynchronous steps. Saving serialises the live record at once, opens the saved game and commits
 * from the open's answer. Loading opens, reads, and hands the bytes to ApplyCloudData, which
 * checks them, writes the result to the local store and has PlayerStats reload from there. Both
 * chains start only when SetUpClient gives a client, and their answers find the component again
 * through the weak handle on self_. Sign-in runs beside them and needs only a client.
 */
#include "game/state/CloudSaver.h"

#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widgets.h"
#include "game/state/PlayerStats.h"
#include "game/state/RecordCheck.h"
#include "game/state/RecordHost.h"
#include "game/state/SaveData.h"
#include "game/state/SaveStore.h"
#include "game/state/StoredKeys.h"
#include "platform/l10n/Localization.h"

namespace stickguard {
namespace {

using platform::SavedGameMetadata;
using platform::SavedGameRequestStatus;

}  // namespace

std::string CloudSaver::SaveDescription(const platform::Culture& culture,
                                        const platform::DateTimeParts& when) {
    return "Saved at: " + culture.FormatDateTime(when);
}

platform::GameServicesClient* CloudSaver::Client() const {
    return scene().services().Find<platform::GameServicesClient>();
}

platform::GameServicesClient* CloudSaver::SetUpClient() const {
    const RecordHost* host = scene().services().Find<RecordHost>();
    // Without a RecordHost the service counts as not set up, even when the scene holds a client.
    return host != nullptr && host->GameServicesSetUp() ? Client() : nullptr;
}

void CloudSaver::OnEnable() {
    // Later enables stop here. The mark is set before the answer comes, so a second enable while
    // the first open is still pending sends no second request.
    if (firstTime > 0) return;
    firstTime = 1;
    // The first enable opens the saved game and keeps its handle, and commits nothing: a commit at every
    // start would write a fresh installation's record over the progress another machine left in the
    // cloud before the player could load it.
    ReadSaveGame(saveName, [alive = std::weak_ptr<CloudSaver*>(self_)](SavedGameRequestStatus status,
                                                                       const SavedGameMetadata& game) {
        // The lock yields a pointer to the component, not ownership of it: self_ dies with the
        // component, and from then on the lock gives null.
        const auto self = alive.lock();
        if (self && status == SavedGameRequestStatus::Success) (*self)->currentGame = game;
    });
}

void CloudSaver::Update() {
    if (engine::GameObject* button = signInButton.Get()) {
        const platform::GameServicesClient* client = Client();
        // The button follows the client's own state on each frame rather than userSignedIn, so it
        // comes back if the sign-in lapses. With no client it stays shown.
        const bool signedIn = client != nullptr && client->IsAuthenticated();
        button->SetActive(!signedIn);
    }
}

void CloudSaver::ShowHidePanell() {
    if (engine::GameObject* panel = panell.Get()) panel->SetActive(!panel->activeSelf());
}

void CloudSaver::HidePanel() {
    // The toggle of the Part, once the answer has come: the panel the player pressed in closes, and one
    // the player has closed meanwhile stays closed.
    if (engine::GameObject* panel = panell.Get(); panel != nullptr && panel->activeSelf()) ShowHidePanell();
}

void CloudSaver::ShowStatus(std::string_view textKey) {
    if (engine::Text* label = cloudStatus.Get())
        label->SetText(scene().services().Get<platform::Localization>().Text(textKey));
}

void CloudSaver::SignInUser() {
    // Only a successful answer sets userSignedIn, so the player can press again after a failed
    // attempt.
    if (userSignedIn) return;
    platform::GameServicesClient* client = Client();
    if (client == nullptr) return;
    client->Authenticate([alive = std::weak_ptr<CloudSaver*>(self_)](bool success) {
        const auto self = alive.lock();
        if (!self) return;
        CloudSaver& saver = **self;
        if (success) saver.userSignedIn = true;
        saver.ShowStatus(success ? "cloudSignedIn" : "cloudSignInFailed");
    });
}

void CloudSaver::ReadSaveGame(std::string_view filename, OpenDone callback) {
    platform::GameServicesClient* client = SetUpClient();
    // The callback is dropped uncalled here, so code that waits for an answer must test
    // SetUpClient beforehand, as SaveGame and LoadGame do.
    if (client == nullptr) return;
    client->OpenWithAutomaticConflictResolution(filename, platform::DataSource::ReadCacheOrNetwork,
                                                platform::ConflictResolutionStrategy::UseLongestPlaytime,
                                                std::move(callback));
}

void CloudSaver::WriteSaveGame(const SavedGameMetadata& game, std::vector<uint8_t> savedData,
                               OpenDone callback) {
    platform::GameServicesClient* client = SetUpClient();
    if (client == nullptr) return;
    platform::SavedGameMetadataUpdate update;
    // Conflicts are resolved in favour of the longest played time, so each commit must claim more
    // than the copy it was opened from: a game opened at 10 minutes is committed at 11. The figure
    // counts commits, not time really played.
    update.playedTime = game.totalTimePlayed + std::chrono::minutes(1);
    const engine::LocalDateTime now = scene().clock().LocalNow();
    const platform::Culture* culture = scene().services().Find<platform::Culture>();
    // Stands in when the scene has no Culture, so the description can still be formatted.
    static const platform::Culture invariant;
    update.description =
        SaveDescription(culture != nullptr ? *culture : invariant,
                        {now.date.year, now.date.month, now.date.day, now.hour, now.minute, now.second});
    client->CommitUpdate(game, update, std::move(savedData), std::move(callback));
}

void CloudSaver::SaveGame() {
    if (SetUpClient() == nullptr || PlayerStats::Instance == nullptr) return;
    // The record as it is at the press; the open and the commit follow on later ticks.
    std::vector<uint8_t> bytes = SerializeSaveData(SaveDataFromRecord(*PlayerStats::Instance));
    const std::weak_ptr<CloudSaver*> alive = self_;
    // Takes the component as a parameter instead of capturing it, so both callbacks can carry a
    // copy and each passes the pointer it has just locked.
    auto failed = [](CloudSaver& saver, SavedGameRequestStatus status) {
        engine::LogWarning("The cloud save did not happen: " +
                           std::string(platform::SavedGameStatusName(status)));
        saver.ShowStatus(status == SavedGameRequestStatus::AuthenticationError ? "cloudNotSignedIn"
                                                                               : "cloudSaveFailed");
    };
    // The lambda is mutable because its answer moves the captured bytes on into the commit; they
    // are gone after one call.
    ReadSaveGame(saveName, [alive, failed, bytes = std::move(bytes)](SavedGameRequestStatus status,
                                                                     const SavedGameMetadata& game) mutable {
        const auto self = alive.lock();
        if (!self) return;
        CloudSaver& saver = **self;
        if (status != SavedGameRequestStatus::Success) {
            failed(saver, status);
            return;
        }
        saver.currentGame = game;
        saver.WriteSaveGame(game, std::move(bytes),
                            [alive, failed](SavedGameRequestStatus committed, const SavedGameMetadata&) {
                                const auto again = alive.lock();
                                if (!again) return;
                                CloudSaver& writer = **again;
                                if (committed != SavedGameRequestStatus::Success) {
                                    failed(writer, committed);
                                    return;
                                }
                                // The panel closes only here, after the confirmed commit, so after
                                // a failure it stays as the player left it and shows the reason.
                                writer.HidePanel();
                                writer.ShowStatus("gamesaved");
                            });
    });
}

void CloudSaver::LoadGame() {
    if (SetUpClient() == nullptr) return;
    const std::weak_ptr<CloudSaver*> alive = self_;
    ReadSaveGame(saveName, [alive](SavedGameRequestStatus status, const SavedGameMetadata& game) {
        const auto self = alive.lock();
        if (!self) return;
        CloudSaver& saver = **self;
        if (status != SavedGameRequestStatus::Success) {
            // A load that cannot reach the saved game ends here; only a missing sign-in is told, since
            // the player can mend that on this panel.
            if (status == SavedGameRequestStatus::AuthenticationError) saver.ShowStatus("cloudNotSignedIn");
            return;
        }
        saver.currentGame = game;
        // Looked up afresh, since this answer comes on a later tick than the check at the top of
        // LoadGame.
        platform::GameServicesClient* client = saver.Client();
        if (client == nullptr) return;
        client->ReadBinaryData(game, [alive](SavedGameRequestStatus read, const std::vector<uint8_t>& bytes) {
            const auto again = alive.lock();
            // Only a successful read passes its bytes on, so empty bytes in ApplyCloudData mean an
            // empty saved game and not a failed read.
            if (!again || read != SavedGameRequestStatus::Success) return;
            (*again)->ApplyCloudData(bytes);
        });
    });
}

void CloudSaver::ApplyCloudData(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) {
        // A saved game that has never been committed: nothing to read, which the player is told.
        ShowStatus("cloudNothingToLoad");
        return;
    }
    std::string error;
    const std::optional<SaveData> data = DeserializeSaveData(bytes, error);
    if (!data) {
        engine::LogError("Failed to read binary data: " + error);
        return;
    }
    PlayerStatsInstance& live = *PlayerStats::Instance;
    // Only the level is compared, and equal levels pass: at live level 5 a cloud level of 4 is
    // ignored, while another 5 is loaded even if it holds less money.
    if (data->playerLevel < live.playerLevel) return;  // behind the device: ignored
    const PlayerStatsInstance cloud = RecordWithSaveData(live, *data);
    // This must come before the store is written, because the reload below takes its values from
    // the store.
    if (const std::optional<std::string> problem = RecordContentProblem(cloud)) {
        engine::LogError("The cloud saved game does not fit this game and is not loaded: " + *problem);
        return;
    }
    const RecordHost* host = scene().services().Find<RecordHost>();
    const int32_t now = host != nullptr ? host->GetActualTime() : 0;
    // A failed write must end the load: reloading then would put older stored values over the live
    // record and lose the progress since the last save.
    if (StoreResult written = scene().services().Get<SaveStore>().Save(cloud, now, CloudLoadKeys());
        !written) {
        engine::LogError("The cloud saved game could not be written to this device: " + written.error);
        return;
    }
    // The reload refills the record from the store, where "showedStartTip" may still hold an older value
    // than the device's (it is saved on the next pause): the device's own value stays.
    const bool showedStartTip = live.showedStartTip;
    // The reload fills the existing record in place, so the reference taken above and
    // PlayerStats::Instance stay valid. Totals such as idleGain follow at the next
    // PlayerStats::Update.
    if (PlayerStats::Instance2 != nullptr) PlayerStats::Instance2->LoadPlayerStats();
    PlayerStats::Instance->showedStartTip = showedStartTip;
    HidePanel();
    ShowStatus("gameloaded");
}

}  // namespace stickguard
