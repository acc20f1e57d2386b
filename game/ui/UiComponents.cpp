/*
 * Binds the members of the interface components to the text names under which a component registry
 * knows them. One function makes one Add call per component type and chains onto it the fields,
 * methods and events to be reached by name. The names are plain string literals, so the compiler
 * checks the member pointers but not the spelling of the text beside them. The function keeps no
 * state of its own and writes only to the registry passed in.
 */
#include "game/ui/UiComponents.h"

#include "engine/core/Registry.h"
#include "game/ui/ClickSound.h"
#include "game/ui/InterfaceHelpers.h"
#include "game/ui/PanelSwitch.h"
#include "game/ui/Settings.h"
#include "game/ui/TabHandle.h"
#include "game/ui/TabMark.h"

namespace stickguard {

// A member that is to be reached by name needs its own link in the chain here; declaring it in the
// class is not enough. Renaming a C++ member forces a change to the pointer, while the quoted name
// is separate: changing that one alters what a lookup by name has to ask for.
void RegisterGameUiComponents(engine::ComponentRegistry& registry) {
    registry.Add<ClickSound>("ClickSound").Field("clip", &ClickSound::clip).Method("Play", &ClickSound::Play);
    registry.Add<TabHandle>("TabHandle")
        .Field("panelShow", &TabHandle::panelShow)
        .Field("panels", &TabHandle::panels)
        .Method("ChangePanel", &TabHandle::ChangePanel);
    // Both the object references and the four colours are given, although the colours already have
    // defaults in the class. The private shown_ is left out because it is drawing state, starting
    // at -1 in a new object.
    registry.Add<TabMark>("TabMark")
        .Field("page", &TabMark::page)
        .Field("mark", &TabMark::mark)
        .Field("caption", &TabMark::caption)
        .Field("selectedColor", &TabMark::selectedColor)
        .Field("selectedTextColor", &TabMark::selectedTextColor)
        .Field("idleColor", &TabMark::idleColor)
        .Field("idleTextColor", &TabMark::idleTextColor);
    registry.Add<PanelSwitch>("PanelSwitch")
        .Field("target", &PanelSwitch::target)
        .Method("Show", &PanelSwitch::Show)
        .Method("Hide", &PanelSwitch::Hide);
    registry.Add<Backdrop>("Backdrop").Field("backdrop", &Backdrop::backdrop);
    registry.Add<DisabledLook>("DisabledLook")
        .Field("fill", &DisabledLook::fill)
        .Field("text", &DisabledLook::text);
    registry.Add<HideUnderPanels>("HideUnderPanels").Field("plate", &HideUnderPanels::plate);
    // The quoted name repeats the member's spelling letter for letter, and a lookup has to use
    // exactly that spelling.
    registry.Add<PanelAppear>("PanelAppear").Method("DisbaleOrEnable", &PanelAppear::DisbaleOrEnable);
    registry.Add<Fade>("Fade").Field("nameFade", &Fade::nameFade);
    registry.Add<SetSFX>("SetSFX").Field("PlayOnStart", &SetSFX::PlayOnStart);
    // Registered by type name alone, with no member attached. PlatformDisable,
    // SpecificWebGlShowOnly and csAnimationPlay below are entered the same way.
    registry.Add<ShowMobileOnly>("ShowMobileOnly");
    registry.Add<RateOpenAndroid>("RateOpenAndroid")
        .Field("androidPanel", &RateOpenAndroid::androidPanel)
        .Field("android", &RateOpenAndroid::android)
        .Field("appPackage", &RateOpenAndroid::appPackage)
        .Method("MarketOpen", &RateOpenAndroid::MarketOpen)
        .Method("DisableEnablePanel", &RateOpenAndroid::DisableEnablePanel);
    registry.Add<PlatformDisable>("PlatformDisable");
    registry.Add<SpecificWebGlShowOnly>("SpecificWebGlShowOnly");
    registry.Add<csAnimationPlay>("csAnimationPlay");
    // OnPress is the one member in this function that goes in through Event rather than Field or
    // Method.
    registry.Add<PressHandler>("PressHandler").Event("OnPress", &PressHandler::OnPress);
    // m_DialogType is the one field here that takes a list of names along with its pointer, so a
    // change to the values that member can hold must be checked against that list.
    registry.Add<WebGLNativeInputField>("WebGLNativeInputField")
        .Field("m_DialogTitle", &WebGLNativeInputField::m_DialogTitle)
        .Field("m_DialogOkBtn", &WebGLNativeInputField::m_DialogOkBtn)
        .Field("m_DialogCancelBtn", &WebGLNativeInputField::m_DialogCancelBtn)
        .Field("m_DialogType", &WebGLNativeInputField::m_DialogType, {"PromptPopup", "OverlayHtml"});
    registry.Add<LanguageChoice>("LanguageChoice")
        .Field("code", &LanguageChoice::code)
        .Field("color", &LanguageChoice::color)
        .Field("selectedColor", &LanguageChoice::selectedColor);
    registry.Add<Settings>("Settings")
        .Field("sfx", &Settings::sfx)
        .Field("music", &Settings::music)
        .Field("graphicEffects", &Settings::graphicEffects)
        .Field("fade", &Settings::fade)
        .Field("lowerSettings", &Settings::lowerSettings)
        .Field("textSavePanel", &Settings::textSavePanel)
        .Field("textLoadPanel", &Settings::textLoadPanel)
        .Field("playerSave", &Settings::playerSave)
        .Field("loadStatus", &Settings::loadStatus)
        .Field("twitterLink", &Settings::twitterLink)
        .Field("facebookLink", &Settings::facebookLink)
        .Field("feedbackAddress", &Settings::feedbackAddress)
        .Field("otherAppPackage", &Settings::otherAppPackage)
        .Method("ChangeSfx", &Settings::ChangeSfx)
        .Method("ChangeMusic", &Settings::ChangeMusic)
        .Method("LowerSettingsToggle", &Settings::LowerSettingsToggle)
        .Method("GraphicEffectsToggle", &Settings::GraphicEffectsToggle)
        .Method("FadeToggle", &Settings::FadeToggle)
        .Method("ChangeLanguage", &Settings::ChangeLanguage)
        .Method("ShowAchivments", &Settings::ShowAchivments)
        .Method("ShowScore", &Settings::ShowScore)
        .Method("SaveLoadPanelInformation", &Settings::SaveLoadPanelInformation)
        .Method("OpenTwitter", &Settings::OpenTwitter)
        .Method("OpenFacebook", &Settings::OpenFacebook)
        .Method("EmailOwner", &Settings::EmailOwner)
        .Method("GoToMobileStore", &Settings::GoToMobileStore)
        .Method("SaveText", &Settings::SaveText)
        .Method("LoadText", &Settings::LoadText)
        .Method("CopyText", &Settings::CopyText)
        .Method("PasteText", &Settings::PasteText);
}

}  // namespace stickguard
