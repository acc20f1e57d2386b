#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace engine {
class GameObject;
}

namespace stickguard {

// The settings panel of the main screen: the effect and music volumes, lower graphics, graphic effects,
// the fading of panels and the language, all kept in the player record at once (the language is also
// stored at once); the text export and import of the whole record; the game service's medal and
// leaderboard screens; links to the maker's pages, another of the maker's apps and a feedback mail.
// Every time the panel is shown its controls are set from the record and a fresh export text is made.
class Settings final : public engine::Component {
  public:
    engine::Ref<engine::Slider> sfx;
    engine::Ref<engine::Slider> music;
    engine::Ref<engine::Toggle> graphicEffects;
    engine::Ref<engine::Toggle> fade;
    engine::Ref<engine::Toggle> lowerSettings;
    engine::Ref<engine::GameObject> textSavePanel;
    engine::Ref<engine::GameObject> textLoadPanel;
    std::string playerSave;
    // The line under the import that says "Game loaded." after an import (a refused text changes
    // nothing and shows nothing).
    engine::Ref<engine::Text> loadStatus;

    // The addresses the links open (scene settings: the project's own pages).
    std::string twitterLink;
    std::string facebookLink;
    std::string feedbackAddress;
    std::string otherAppPackage;

    void ChangeSfx();
    void ChangeMusic();
    void LowerSettingsToggle();
    void GraphicEffectsToggle();
    void FadeToggle();
    void ChangeLanguage(std::string languageCode);
    void ShowAchivments();
    void ShowScore();
    void SaveLoadPanelInformation(std::string textKey);
    void OpenTwitter();
    void OpenFacebook();
    void EmailOwner();
    void GoToMobileStore();
    // The text of `text`'s UTF-8 bytes escaped for a link: a space as "%20", the bytes below 0x20 or
    // above 0x7E and the marks !"#$%&'+,/:;<=>?@[\]^`{|} as "%" and two lower-case hexadecimal digits,
    // everything else as it is.
    static std::string MyEscapeURL(std::string_view text);

    // The export: the record's text into playerSave and the field inside textSavePanel, and its event.
    void SaveText();
    // The import of the text in the field inside textLoadPanel (see ReadImportText): applied whole, or
    // not at all with one log line saying why.
    void LoadText();
    // The export text to the system clipboard, and the clipboard's text into the import field.
    void CopyText();
    void PasteText();
    static std::string Base64Encode(std::string_view plainText);
    // The text that the Base64 text's bytes spell; none when it is not Base64.
    static std::optional<std::string> Base64Decode(std::string_view base64EncodedData);

    // The mail link EmailOwner opens, and the store link GoToMobileStore opens.
    std::string FeedbackMailLink() const;
    std::string OtherGameLink() const;

    void OnEnable() override;

  private:
    void ShowLoadStatus(std::string_view textKey);
    engine::InputField* FieldIn(const engine::Ref<engine::GameObject>& panel) const;
    void OpenLink(const std::string& link);
};

// Marks the language button of the language in use: its image takes `selectedColor`, the others keep
// `color`, so the row tells which language is chosen however it came to be (a button, the device, a
// stored choice).
class LanguageChoice final : public engine::Component {
  public:
    std::string code;
    engine::Color color = engine::Color::Hex("#d9d4c7");
    engine::Color selectedColor = engine::Color::Hex("#f5b700");

    void Update() override;
};

// The store page of an app: "amzn://apps/android?p=" in the alternative-store build, else
// "market://details?id=", followed by the package identifier.
std::string StoreLink(bool alternativeStore, std::string_view package);

// Sends a custom event with one integer parameter to the scene's analytics service, if it has one.
void SendAnalyticsEvent(const engine::Scene& scene, std::string_view name, std::string_view parameter,
                        int32_t value);

}  // namespace stickguard
