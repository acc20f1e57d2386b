#include "game/state/PlayerStats.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Saturate.h"
#include "engine/core/Scene.h"
#include "game/state/OtherUpgrades.h"
#include "game/state/RecordHost.h"
#include "game/state/SaveStore.h"
#include "platform/l10n/Localization.h"

namespace stickguard {

PlayerStatsInstance* PlayerStats::Instance = nullptr;
PlayerStats* PlayerStats::Instance2 = nullptr;

int32_t ExperienceForLevel(int32_t level) {
    const float scaled = static_cast<float>(level) * 1.5f + 10.0f;
    // A stored level far outside the game's range must not overflow the conversion back.
    return engine::SaturatingCast<int32_t>(scaled + static_cast<float>(level / 2));
}

void PlayerStats::Awake() {
    record_ = std::make_unique<PlayerStatsInstance>();
    Instance = record_.get();
    Instance2 = this;

    LoadPlayerStats();
    PlayerStatsInstance& record = *Instance;
    RecordHost* host = Host();
    if (host != nullptr) host->SetMusic(record.musicVolume);
    record.maxDay = engine::SaturatingAdd(record.maxDay, OtherUpgradeLevel(record, OtherUpgrade::IdleDays));
    record.priceMultipler =
        static_cast<float>(OtherUpgradeLevel(record, OtherUpgrade::PriceFactor)) * -0.02f + 1.0f;
    record.experienceForNextLevel = ExperienceForLevel(record.playerLevel);
    SetBoosts();
    ChangeLanguage();
    InvokeRepeating([this] { GeneratePerSecond(); }, 0.0f, 1.0f);

    // The clock check runs as soon as the record is there, before anything pays for time away.
    if (host != nullptr) host->CheckCheat();
    StartCoroutine(Autosave());
}

RecordHost* PlayerStats::Host() const {
    return scene().services().Find<RecordHost>();
}

void PlayerStats::OnDestroy() {
    if (Instance == record_.get()) Instance = nullptr;
    if (Instance2 == this) Instance2 = nullptr;
}

void PlayerStats::Update() {
    SetBoosts();
}

void PlayerStats::SetBoosts() {
    PlayerStatsInstance& r = *Instance;
    r.idleGain = (r.weaponGivedIdleGain + r.stickmanGivedIdleGain) * static_cast<double>(r.idleGainBoost);
    r.clickGain = (r.weaponGivedClickGain + r.stickmanGivedClickGain) * static_cast<double>(r.clickGainBoost);
    r.actualAttack = r.charWeaponGivedAttack + r.basicAttack;
    r.actualDefense = (r.shieldGivedDefense + r.helmetGivedDefense) + r.basicDefense;
    r.actualCritic = static_cast<double>(r.basicCritic + r.charWeaponGivedCrict);
    r.actualBlock = static_cast<double>(r.basicBlock + r.shieldGivedBlock);
}

void PlayerStats::GeneratePerSecond() {
    Instance->playerCash = Instance->playerCash + Instance->idleGain;
}

void PlayerStats::LoadPlayerStats() {
    // A store that cannot be read gives the defaults and switches saving off for the run (SaveStore).
    scene().services().Get<SaveStore>().Load(*Instance);
}

void PlayerStats::SavePlayerStats() {
    SaveStore& store = scene().services().Get<SaveStore>();
    if (!store.savingEnabled()) return;
    const RecordHost* host = Host();
    const int32_t now = host != nullptr ? host->GetActualTime() : 0;
    store.Save(*Instance, now);
    // The scores go out whenever the game saves (pause, quit, autosave), so the leaderboards follow the
    // stored progress.
    GooglePlayRank();
}

void PlayerStats::GooglePlayRank() {
    if (RecordHost* host = Host()) host->PostScores(*Instance);
}

int64_t CashScore(double cash) {
    // The fraction is dropped; money beyond what a 64-bit score holds posts the largest score, and a
    // value that is not a number posts 0, instead of an undefined conversion.
    if (!(cash == cash)) return 0;
    if (cash >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
    if (cash <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(cash);
}

void PlayerStats::ChangeLanguage() {
    platform::Localization& localization = scene().services().Get<platform::Localization>();
    const std::optional<std::string> device = localization.DeviceLanguageIfSupported();
    const bool stored = scene().services().Get<SaveStore>().HasKey("language");
    if (device && !stored) {
        localization.SetLanguage(*device);
    } else if (stored) {
        localization.SetLanguage(Instance->language);
    } else {
        localization.SetLanguage("en");
    }
}

void PlayerStats::OnApplicationPause(bool paused) {
    PlayerStatsInstance& record = *Instance;
    RecordHost* host = Host();
    if (paused) {
        if (host != nullptr) record.lastTime = host->GetActualTime();
        SavePlayerStats();
        return;
    }
    if (host != nullptr && host->IdleGainPanelShown()) return;
    if (pause != 0) {
        if (generateIdle) generateIdle();
        if (host != nullptr) record.lastTime = host->GetActualTime();
        pause += 1;
    } else {
        pause = 1;
    }
}

void PlayerStats::OnApplicationQuit() {
    SavePlayerStats();
}

engine::Routine PlayerStats::Autosave() {
    for (;;) {
        co_await engine::WaitRealtime{kAutosavePeriod};
        SavePlayerStats();
    }
}

}  // namespace stickguard
