#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/device/Culture.h"
#include "platform/gameservices/GameServices.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace stickguard {

// The cloud saved game: saves the live record to the game service's saved game "MySaveGame" and loads it
// back, from the buttons of the cloud panel `panell`. Nothing happens while the game above has not set up
// the game service (RecordHost::GameServicesSetUp).
//
// A save opens the saved game, commits the record to the handle that open returned (one minute more of
// played time, the description "Saved at: " and the local date and time), and only once the commit is
// confirmed closes the panel and shows "gamesaved"; a failed open or commit shows why instead. A load
// opens the saved game, reads it, and takes it over only when it deserialises, is not behind the device
// in level and fits the content: then the cloud values go into the preference store under the local
// save's keys and the live record is reloaded from there. Anything else changes nothing (one log line).
//
// Every answer of the service arrives on a later tick; an answer that arrives after the component is gone
// is dropped.
class CloudSaver final : public engine::Component {
  public:
    static constexpr std::string_view saveName = "MySaveGame";

    engine::Ref<engine::GameObject> panell;
    engine::Ref<engine::Text> cloudStatus;
    // Shown while the player is not signed in to the game service.
    engine::Ref<engine::GameObject> signInButton;
    bool userSignedIn = false;
    int32_t firstTime = 0;
    // The handle of the most recent successful open.
    std::optional<platform::SavedGameMetadata> currentGame;

    void SaveGame();
    void LoadGame();
    void SignInUser();
    void ShowHidePanell();

    using OpenDone = platform::GameServicesClient::OpenDone;
    void ReadSaveGame(std::string_view filename, OpenDone callback);
    void WriteSaveGame(const platform::SavedGameMetadata& game, std::vector<uint8_t> savedData,
                       OpenDone callback);

    void OnEnable() override;
    void Update() override;

    // The description of a commit made at `when` in `culture`: "Saved at: " and the local date and time.
    static std::string SaveDescription(const platform::Culture& culture, const platform::DateTimeParts& when);

  private:
    // The scene's game-services client, and the same only once the game above has set it up.
    platform::GameServicesClient* Client() const;
    platform::GameServicesClient* SetUpClient() const;
    void ShowStatus(std::string_view textKey);
    void HidePanel();
    void ApplyCloudData(const std::vector<uint8_t>& bytes);

    // The service's answers hold a weak handle on this, so that one arriving after the component is gone
    // finds nothing.
    std::shared_ptr<CloudSaver*> self_ = std::make_shared<CloudSaver*>(this);
};

}  // namespace stickguard
