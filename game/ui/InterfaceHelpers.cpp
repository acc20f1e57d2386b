/*
 * Small interface components that act on their own object or on one referenced panel. Where a
 * component takes a setting from the player record, it skips that work while PlayerStats::Instance
 * is null. The rating prompt runs from Start, which may open the panel, to MarketOpen, which
 * closes it again through the same toggle.
 */
#include "game/ui/InterfaceHelpers.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/main/Game.h"
#include "game/state/PlayerStats.h"
#include "game/ui/Settings.h"
#include "platform/links/Links.h"

namespace stickguard {

void PanelAppear::DisbaleOrEnable() {
    if (PlayerStats::Instance == nullptr) return;
    gameObject().SetActive(PlayerStats::Instance->guiActivated == 0);
}

void Fade::OnEnable() {
    auto* group = gameObject().GetComponent<engine::CanvasGroup>();
    if (group == nullptr || PlayerStats::Instance == nullptr) return;
    if (!PlayerStats::Instance->menuFade) {
        group->CrossFadeAlpha(1.0f, 0.0f);
        return;
    }
    // The low opacity is set first because the cross-fade below gives only its end value and
    // duration, so it starts from here.
    group->CrossFadeAlpha(kStartOpacity, 0.0f);
    const bool fades = (nameFade == "image" && gameObject().GetComponent<engine::Image>() != nullptr) ||
                       (nameFade == "text" && gameObject().GetComponent<engine::Text>() != nullptr);
    if (fades) group->CrossFadeAlpha(1.0f, kSeconds);
}

void SetSFX::ApplyVolume() {
    if (PlayerStats::Instance == nullptr) return;
    if (auto* source = gameObject().GetComponent<engine::AudioSource>())
        source->volume = PlayerStats::Instance->sfxVolume;
}

void SetSFX::Start() {
    ApplyVolume();
}

// Polling the record here spares the settings panel from knowing the sources.
void SetSFX::FixedUpdate() {
    ApplyVolume();
}

void SetSFX::OnEnable() {
    if (!PlayOnStart) return;
    // Applied before Play so the sound starts at the current setting instead of waiting for the
    // next physics step.
    ApplyVolume();
    if (auto* source = gameObject().GetComponent<engine::AudioSource>()) source->Play();
}

void ShowMobileOnly::Awake() {
    gameObject().SetActive(true);
}

void RateOpenAndroid::Start() {
    if (engine::GameObject* panel = androidPanel.Get())
        android = panel->GetComponentInChildren<engine::Text>(true);
    if (PlayerStats::Instance == nullptr) return;
    PlayerStatsInstance& record = *PlayerStats::Instance;
    // An idle gain of 2.0 at level 5 passes; at level 4 nothing is marked, so a later scene start
    // checks again.
    if (record.idleGain >= 2.0 && record.playerLevel >= 5 && !record.rateGame) {
        DisableEnablePanel();
        if (engine::Text* label = android.Get(); label != nullptr && Game::Instance != nullptr)
            label->SetText(Game::Instance->TranslateText("rategame"));
        record.rateGame = true;
    }
}

void RateOpenAndroid::MarketOpen() {
    if (PlayerStats::Instance != nullptr) PlayerStats::Instance->rateGame = true;
    const bool alternativeStore = Game::Instance != nullptr && Game::Instance->amazon;
    if (!alternativeStore) SendAnalyticsEvent(scene(), "Android", "rateAndroid", 1);
    if (auto* links = scene().services().Find<platform::LinkOpener>())
        links->Open(StoreLink(alternativeStore, appPackage));
    DisableEnablePanel();
}

// A toggle, not a close: Start relies on the panel being hidden when it calls this, and MarketOpen
// on it being shown.
void RateOpenAndroid::DisableEnablePanel() {
    engine::GameObject* panel = androidPanel.Get();
    if (panel == nullptr) return;
    panel->SetActive(!panel->activeInHierarchy());
}

}  // namespace stickguard
