#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Listeners.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace engine {
class GameObject;
}

namespace stickguard {

// Small components of the interface that work on their own object and the player record. TabHandle
// (game/ui/TabHandle.h) and the settings panel (game/ui/Settings.h) live beside them.

// Shows its own object while no modal panel is open and hides it while one is, each time an interface
// event calls DisbaleOrEnable.
class PanelAppear final : public engine::Component {
  public:
    void DisbaleOrEnable();
};

// Fades its object in each time it is shown, while the fade setting (menuFade) is on: the object's
// CanvasGroup goes to 0.1 and, when `nameFade` names an element the object has ("image" or "text"),
// cross-fades to 1 over 1.2 s of real time, whatever the time scale. With the setting off the object
// shows at full opacity at once.
class Fade final : public engine::Component {
  public:
    std::string nameFade;

    static constexpr float kStartOpacity = 0.1f;
    static constexpr float kSeconds = 1.2f;

    void OnEnable() override;
};

// Keeps the volume of its object's effect source (an AudioSource that does not loop) at the player's
// effects volume from its start and every physics step, so a change of the setting reaches every such
// source at once; with PlayOnStart it plays the source from the start each time the object is shown.
class SetSFX final : public engine::Component {
  public:
    bool PlayOnStart = false;

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;

  private:
    void ApplyVolume();
};

// Shows its own object when it is created: the object belongs to the phone and desktop builds.
class ShowMobileOnly final : public engine::Component {
  public:
    void Awake() override;
};

// The one-time prompt that asks for a rating in the store: shown at a scene start when the idle gain is
// at least 2.0 a second, the level at least 5 and the prompt was never shown (rateGame), which it then
// becomes. MarketOpen opens the store page of this game (and sends the "Android" event, except in the
// alternative-store build); both it and the prompt's close control call DisableEnablePanel.
class RateOpenAndroid final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> androidPanel;
    engine::Ref<engine::Text> android;
    std::string appPackage;  // the package identifier of this game in the stores (a scene setting)

    void Start() override;
    void MarketOpen();
    void DisableEnablePanel();
};

// Components with no behaviour on this platform: kept so that screens built for other platforms load.
class PlatformDisable final : public engine::Component {};
class SpecificWebGlShowOnly final : public engine::Component {};
class csAnimationPlay final : public engine::Component {};

// Raises OnPress on a pointer-down in web builds; on this platform its pointer-down handler is empty,
// so OnPress is never raised.
class PressHandler final : public engine::Component {
  public:
    engine::Listeners<> OnPress;
};

enum class EDialogType : int32_t { PromptPopup = 0, OverlayHtml = 1 };

// The web build's native text dialog for an input field. On this platform the field beside it behaves
// as a plain input field and these settings are unused.
class WebGLNativeInputField final : public engine::Component {
  public:
    std::string m_DialogTitle = "Input Text";
    std::string m_DialogOkBtn = "OK";
    std::string m_DialogCancelBtn = "Cancel";
    EDialogType m_DialogType = EDialogType::OverlayHtml;
};

// The web build's dialog bridge, as it answers on this platform: no dialog ever opens.
namespace WebNativeDialog {
inline std::string OpenNativeStringDialog(std::string_view /*title*/, std::string_view defaultValue) {
    return std::string(defaultValue);
}
inline void SetUpOverlayDialog(std::string_view, std::string_view, std::string_view, std::string_view) {}
inline bool IsOverlayDialogActive() {
    return false;
}
inline bool IsOverlayDialogCanceled() {
    return false;
}
inline std::string GetOverlayDialogValue() {
    return {};
}
}  // namespace WebNativeDialog

}  // namespace stickguard
