/*
 * Connects the settings controls to the player record and carries the record out and in as text.
 * OnEnable pushes record values into the controls; the control handlers carry changes the other
 * way, and some also notify Game. SaveText and LoadText pass the record through the text export
 * functions, with playerSave holding the latest text of either direction. Links are built as
 * strings first and then go through OpenLink.
 */
#include "game/ui/Settings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Clipboard.h"
#include "game/main/Game.h"
#include "game/main/GameText.h"
#include "game/services/GameServicesHost.h"
#include "game/state/PlayerStats.h"
#include "game/state/SaveStore.h"
#include "game/state/TextExport.h"
#include "platform/analytics/Analytics.h"
#include "platform/links/Links.h"
#include "platform/serial/Base64.h"

namespace stickguard {
namespace {

// Precondition: the record exists. OnEnable, SaveText and LoadText check PlayerStats::Instance
// before calling this; the control handlers and ChangeLanguage count on it being there.
PlayerStatsInstance& Record() {
    return *PlayerStats::Instance;
}

// The marks that MyEscapeURL writes as "%xx", besides the bytes outside 0x20..0x7E.
constexpr std::string_view kEscaped = "!\"#$%&'+,/:;<=>?@[\\]^`{|}";

constexpr std::string_view kMailSubject = "My Subject";
constexpr std::string_view kMailBody =
    "\r Found any bug? Got idea what I can add/change in-game, got any business  question? Write it here.";

}  // namespace

// Without an analytics service the event is dropped silently, so callers need no check of their
// own.
void SendAnalyticsEvent(const engine::Scene& scene, std::string_view name, std::string_view parameter,
                        int32_t value) {
    if (auto* analytics = scene.services().Find<platform::Analytics>())
        analytics->CustomEvent(name, {{std::string(parameter), value}});
}

// The package is appended as it is, without escaping.
std::string StoreLink(bool alternativeStore, std::string_view package) {
    return std::string(alternativeStore ? "amzn://apps/android?p=" : "market://details?id=") +
           std::string(package);
}

// Polled every tick, so a language change from anywhere shows up without a notification.
void LanguageChoice::Update() {
    auto* image = gameObject().GetComponent<engine::Image>();
    if (image == nullptr) return;
    const bool selected = LocalizationOf(scene()).CurrentLanguage() == code;
    image->color = selected ? selectedColor : color;
}

void Settings::OnEnable() {
    if (PlayerStats::Instance == nullptr) return;
    const PlayerStatsInstance& record = Record();
    // Setting a control to another value runs its handler, which writes back the value the record holds.
    if (auto* slider = sfx.Get()) slider->SetValue(record.sfxVolume);
    if (auto* slider = music.Get()) slider->SetValue(record.musicVolume);
    if (auto* toggle = fade.Get()) toggle->SetIsOn(record.menuFade);
    if (auto* toggle = lowerSettings.Get()) toggle->SetIsOn(record.lowerSettings);
    if (auto* toggle = graphicEffects.Get()) toggle->SetIsOn(record.particlesEnabled);
    if (auto* status = loadStatus.Get()) status->SetText("");
    // Comes last so the text is made after the control handlers have run. SaveText also sends its
    // event, so each showing of the panel with a record counts as one "textSave".
    SaveText();
}

void Settings::ShowLoadStatus(std::string_view textKey) {
    if (auto* status = loadStatus.Get(); status != nullptr && Game::Instance != nullptr)
        status->SetText(Game::Instance->TranslateText(textKey));
}

// Writing the record is enough here: SetSFX reads sfxVolume back every physics step. Music differs
// and is handed to Game explicitly.
void Settings::ChangeSfx() {
    if (auto* slider = sfx.Get()) Record().sfxVolume = slider->value();
}

void Settings::ChangeMusic() {
    auto* slider = music.Get();
    if (slider == nullptr) return;
    Record().musicVolume = slider->value();
    if (Game::Instance != nullptr) Game::Instance->SetMusic(slider->value());
}

void Settings::LowerSettingsToggle() {
    auto* toggle = lowerSettings.Get();
    if (toggle == nullptr) return;
    Record().lowerSettings = toggle->isOn();
    // QuatilitySet receives no argument, so the new value is put into the record before the call.
    if (Game::Instance != nullptr) Game::Instance->QuatilitySet();
}

void Settings::GraphicEffectsToggle() {
    if (auto* toggle = graphicEffects.Get()) Record().particlesEnabled = toggle->isOn();
}

void Settings::FadeToggle() {
    if (auto* toggle = fade.Get()) Record().menuFade = toggle->isOn();
}

void Settings::ChangeLanguage(std::string languageCode) {
    Record().language = languageCode;
    // A failed store is only logged. The record already has the new code and the change below
    // still goes ahead, so the choice holds for the running game.
    if (const StoreResult stored = scene().services().Get<SaveStore>().SetString("language", languageCode);
        !stored) {
        engine::LogError("the language could not be stored: " + stored.error);
    }
    if (PlayerStats::Instance2 != nullptr) PlayerStats::Instance2->ChangeLanguage();
}

void Settings::ShowAchivments() {
    if (platform::GameServicesClient* client = GameServicesOf(scene())) client->ShowAchievementsUI();
}

void Settings::ShowScore() {
    if (platform::GameServicesClient* client = GameServicesOf(scene())) client->ShowLeaderboardUI();
}

void Settings::SaveLoadPanelInformation(std::string textKey) {
    if (Game::Instance == nullptr) return;
    engine::GameObject* panel = Game::Instance->loadSaveInformationPanel.Get();
    if (panel == nullptr) return;
    panel->SetActive(true);
    if (auto* label = panel->GetComponentInChildren<engine::Text>(true))
        label->SetText(Game::Instance->TranslateText(textKey));
}

// Does nothing when the scene has no link service.
void Settings::OpenLink(const std::string& link) {
    if (auto* links = scene().services().Find<platform::LinkOpener>()) links->Open(link);
}

void Settings::OpenTwitter() {
    OpenLink(twitterLink);
}

void Settings::OpenFacebook() {
    OpenLink(facebookLink);
}

// Subject and body are escaped separately, so the literal "?subject=" and "&body=" stay the only
// separators. "My Subject" becomes "My%20Subject", and the body's leading carriage return becomes
// "%0d".
std::string Settings::FeedbackMailLink() const {
    return "mailto:" + feedbackAddress + "?subject=" + MyEscapeURL(kMailSubject) +
           "&body=" + MyEscapeURL(kMailBody);
}

void Settings::EmailOwner() {
    OpenLink(FeedbackMailLink());
}

std::string Settings::OtherGameLink() const {
    const bool alternativeStore = Game::Instance != nullptr && Game::Instance->amazon;
    return StoreLink(alternativeStore, otherAppPackage);
}

void Settings::GoToMobileStore() {
    OpenLink(OtherGameLink());
}

std::string Settings::MyEscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string escaped;
    // Three characters per byte is the worst case, so the string does not grow again in the loop.
    escaped.reserve(text.size() * 3);
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes above 0x7F are negative; the cast keeps the range
        // tests and the kHex index right. The byte 0xC3 gives index 12 and 3, written "%c3".
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            // "%" is itself among the escaped marks, so text that is already escaped is escaped
            // again: "%20" becomes "%2520". Pass raw text only.
            escaped += "%20";
        } else if (byte < 0x20 || byte > 0x7E || kEscaped.find(c) != std::string_view::npos) {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0F];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// A missing panel and a panel without an input field both give null, so callers need one check.
engine::InputField* Settings::FieldIn(const engine::Ref<engine::GameObject>& panel) const {
    engine::GameObject* object = panel.Get();
    return object != nullptr ? object->GetComponentInChildren<engine::InputField>(true) : nullptr;
}

void Settings::SaveText() {
    if (PlayerStats::Instance == nullptr) return;
    // playerSave is filled even when there is no field to show it in.
    playerSave = ExportText(Record());
    if (auto* field = FieldIn(textSavePanel)) field->SetText(playerSave, engine::Notify::No);
    SendAnalyticsEvent(scene(), "GameStatistic", "textSave", 1);
}

void Settings::LoadText() {
    if (PlayerStats::Instance == nullptr) return;
    engine::InputField* field = FieldIn(textLoadPanel);
    // A missing field reads as empty text, which ReadImportText answers with Ignored, so the
    // method ends without a log line.
    playerSave = field != nullptr ? field->text : std::string();
    // The result is built apart from the live record, which stays untouched until the outcome is
    // known to be Imported.
    TextImport read = ReadImportText(playerSave, Record());
    if (read.outcome == TextImport::Outcome::Ignored) return;
    // Runs before the refusal check, so a text that decoded but was refused leaves its JSON in
    // playerSave; one that did not decode leaves the pasted text.
    if (!read.json.empty()) playerSave = read.json;
    if (read.outcome == TextImport::Outcome::Refused) {
        // The rules show the player nothing for a text that is refused; the log says why.
        engine::LogWarning("the pasted text was not imported: " + read.reason);
        return;
    }
    // The new record takes the live one's place as a whole; it is copied into the same object, so
    // whoever holds the record's address this tick reads the new values.
    Record() = std::move(read.record);
    // Emptying the field makes a second press harmless: the empty text is ignored instead of
    // setting the record back to the imported state.
    if (field != nullptr) field->SetText(std::string(), engine::Notify::No);
    SendAnalyticsEvent(scene(), "GameStatistic", "textLoad", 1);
    ShowLoadStatus("gameloaded");
}

// Copies from the field rather than from playerSave, because LoadText overwrites playerSave with
// pasted or decoded text.
void Settings::CopyText() {
    engine::Clipboard* clipboard = engine::ClipboardOf(scene());
    engine::InputField* field = FieldIn(textSavePanel);
    if (clipboard != nullptr && field != nullptr) clipboard->SetText(field->text);
}

// Only fills the field; nothing is imported until LoadText runs.
void Settings::PasteText() {
    engine::Clipboard* clipboard = engine::ClipboardOf(scene());
    engine::InputField* field = FieldIn(textLoadPanel);
    if (clipboard != nullptr && field != nullptr) field->SetText(clipboard->GetText());
}

std::string Settings::Base64Encode(std::string_view plainText) {
    return platform::Base64EncodeText(plainText);
}

std::optional<std::string> Settings::Base64Decode(std::string_view base64EncodedData) {
    return platform::Base64DecodeText(base64EncodedData);
}

}  // namespace stickguard
