/*
 * Binds component classes to the text names under which a screen description can create them, set
 * their fields and call their operations. Each Add chain gives a class name, then pairs a string
 * with a member pointer for each exposed member. Nothing runs here beyond filling the registry
 * passed in; the components' own Start, Update and contact methods do the work later. Only Game,
 * PlayerStats and SeriesSummary expose methods; the others offer fields or just their name.
 */
#include "game/main/MainComponents.h"

#include "engine/core/Registry.h"
#include "game/main/Effects.h"
#include "game/main/Game.h"
#include "game/main/HudFeedback.h"
#include "game/main/LevelDisplay.h"
#include "game/main/LocalizedText.h"
#include "game/main/UpdateText.h"
#include "game/main/Weapon.h"
#include "game/state/PlayerStats.h"

namespace stickguard {

// The string and the member pointer are separate: renaming a C++ member leaves its registered name
// as it was, while editing the string changes the name that content has to use. Keep the unusual
// spellings, such as "gainMultipler", in step with whatever refers to them.
void RegisterMainComponents(engine::ComponentRegistry& registry) {
    // Settings and running state are registered side by side. Weapon reads throwSpeed,
    // weaponGainMultipler, spawnedStickmen and defenseShield from the Game instance while it
    // flies, and Stickman sets stickmenOnGround and enemyLand on landing, so a value given to
    // these fields is a starting value.
    registry.Add<Game>("Game")
        .Field("levelRaise", &Game::levelRaise)
        .Field("dailyReward", &Game::dailyReward)
        .Field("gainMultiplerText", &Game::gainMultiplerText)
        .Field("loadSaveInformationPanel", &Game::loadSaveInformationPanel)
        .Field("actualBackground", &Game::actualBackground)
        .Field("backgrounds", &Game::backgrounds)
        .Field("stickmens", &Game::stickmens)
        .Field("throwItem", &Game::throwItem)
        .Field("buyAndUpgradePanel", &Game::buyAndUpgradePanel)
        .Field("specializationPanel", &Game::specializationPanel)
        .Field("trainingPanel", &Game::trainingPanel)
        .Field("idleGainPanel", &Game::idleGainPanel)
        .Field("buttonsPanel", &Game::buttonsPanel)
        .Field("startButton", &Game::startButton)
        .Field("shieldButton", &Game::shieldButton)
        .Field("shield", &Game::shield)
        .Field("spawnedStickmen", &Game::spawnedStickmen)
        .Field("defenseShield", &Game::defenseShield)
        .Field("levelText", &Game::levelText)
        .Field("wall", &Game::wall)
        .Field("throwSpeed", &Game::throwSpeed)
        .Field("weaponGainMultipler", &Game::weaponGainMultipler)
        .Field("backgroundIndex", &Game::backgroundIndex)
        .Field("gainMultipler", &Game::gainMultipler)
        .Field("wallPlace", &Game::wallPlace)
        .Field("stickmenOnGround", &Game::stickmenOnGround)
        .Field("enemyLand", &Game::enemyLand)
        .Field("exitPush", &Game::exitPush)
        .Field("spawnedWeapon", &Game::spawnedWeapon)
        .Field("amazon", &Game::amazon)
        .Method("StartGame", &Game::StartGame)
        .Method("SpawnShield", &Game::SpawnShield)
        .Method("SetMusic", &Game::SetMusic);
    // Just two switches and two operations are named here. Record values such as playerCash and
    // clickGain are reached in code through PlayerStats::Instance and have no name in this chain.
    registry.Add<PlayerStats>("PlayerStats")
        .Field("disabledAnalitycs", &PlayerStats::disabledAnalitycs)
        .Field("pause", &PlayerStats::pause)
        .Method("SavePlayerStats", &PlayerStats::SavePlayerStats)
        .Method("ChangeLanguage", &PlayerStats::ChangeLanguage);
    registry.Add<GuiHandle>("GuiHandle").Field("closeButton", &GuiHandle::closeButton);
    // The list needs at least three entries, ordered idle gain, click gain, money; with fewer,
    // UpdateText::Update returns before writing to any label.
    registry.Add<UpdateText>("UpdateText").Field("cash", &UpdateText::cash);
    registry.Add<LevelDisplay>("LevelDisplay")
        .Field("levelLabel", &LevelDisplay::levelLabel)
        .Field("experienceLabel", &LevelDisplay::experienceLabel)
        .Field("experienceFill", &LevelDisplay::experienceFill)
        .Field("fullWidth", &LevelDisplay::fullWidth);
    registry.Add<LevelUpSweep>("LevelUpSweep").Field("fullWidth", &LevelUpSweep::fullWidth);
    // The revision the text was taken at is private and stays unregistered, so the key is the one
    // thing to set.
    registry.Add<LocalizedText>("LocalizedText").Field("key", &LocalizedText::key);
    registry.Add<Stickman>("Stickman")
        .Field("groundLand", &Stickman::groundLand)
        .Field("enemy", &Stickman::enemy);
    // teleport, hitStickman, followCamera and skyThrow are flight state as well as fields. Start
    // overwrites teleport only when one of its draws hits, so a registered value of 1 or 2
    // otherwise stays and causes a jump; hitStickman set to true would make the weapon ignore
    // contacts.
    registry.Add<Weapon>("Weapon")
        .Field("shieldParticle", &Weapon::shieldParticle)
        .Field("shieldParticle2", &Weapon::shieldParticle2)
        .Field("stickmenHitParticle", &Weapon::stickmenHitParticle)
        .Field("stickmenHitParticle2", &Weapon::stickmenHitParticle2)
        .Field("teleportParticle", &Weapon::teleportParticle)
        .Field("teleportParticle2", &Weapon::teleportParticle2)
        .Field("upgradeParticle", &Weapon::upgradeParticle)
        .Field("shieldHit", &Weapon::shieldHit)
        .Field("stickmenHit", &Weapon::stickmenHit)
        .Field("teleport", &Weapon::teleport)
        .Field("hitStickman", &Weapon::hitStickman)
        .Field("followCamera", &Weapon::followCamera)
        .Field("skyThrow", &Weapon::skyThrow)
        .Field("stickmenXPosition", &Weapon::stickmenXPosition)
        .Field("weaponXPosition", &Weapon::weaponXPosition);
    // restAfterSeconds is not registered, so a Wind built by name keeps the 10 seconds of its
    // default.
    registry.Add<Wind>("Wind").Field("wind", &Wind::wind);
    registry.Add<HudBacking>("HudBacking")
        .Field("labels", &HudBacking::labels)
        .Field("padding", &HudBacking::padding)
        .Field("swelling", &HudBacking::swelling);
    registry.Add<PayFeedback>("PayFeedback")
        .Field("cashLabel", &PayFeedback::cashLabel)
        .Field("riseDistance", &PayFeedback::riseDistance)
        .Field("seconds", &PayFeedback::seconds)
        .Field("fontSize", &PayFeedback::fontSize);
    registry.Add<SeriesSummary>("SeriesSummary")
        .Field("panel", &SeriesSummary::panel)
        .Field("blocksLabel", &SeriesSummary::blocksLabel)
        .Field("moneyLabel", &SeriesSummary::moneyLabel)
        .Field("experienceLabel", &SeriesSummary::experienceLabel)
        .Field("multiplierLabel", &SeriesSummary::multiplierLabel)
        .Field("seconds", &SeriesSummary::seconds)
        .Method("Dismiss", &SeriesSummary::Dismiss);
    registry.Add<ExitToast>("ExitToast").Field("toast", &ExitToast::toast);
    // Registered by name alone: it has no field to set and no operation to bind.
    registry.Add<KeysHint>("KeysHint");
    registry.Add<FadeNearWeapons>("FadeNearWeapons")
        .Field("fadedAlpha", &FadeNearWeapons::fadedAlpha)
        .Field("margin", &FadeNearWeapons::margin);
    registry.Add<Burst>("Burst")
        .Field("seconds", &Burst::seconds)
        .Field("startScale", &Burst::startScale)
        .Field("endScale", &Burst::endScale)
        .Field("spin", &Burst::spin)
        .Field("loop", &Burst::loop)
        .Field("holdSeconds", &Burst::holdSeconds)
        .Field("sound", &Burst::sound);
}

}  // namespace stickguard
