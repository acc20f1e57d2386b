/*
 * Binds text names to members of the fight's component types, so that data naming a component,
 * field or method can reach the C++ member behind it. Add opens the entry of one type, and the
 * chained Field and Method calls attach to that entry. Name and member pointer are separate
 * arguments, so a C++ member can be renamed while its text name stays and existing data still
 * matches. The private working state of FightManagear and FightFeedback is left out and starts
 * from its in-class defaults.
 */
#include "game/fight/FightComponents.h"

#include "engine/core/Registry.h"
#include "game/fight/Enemy.h"
#include "game/fight/FightFeedback.h"
#include "game/fight/FightManagear.h"

namespace stickguard {

void RegisterFightComponents(engine::ComponentRegistry& registry) {
    // References and running state stand side by side here. A value given for turn, playerHealth,
    // passedTurns or the four flags lasts until StartBattle sets them anew, as it does player,
    // enemy and their animators.
    registry.Add<FightManagear>("FightManagear")
        .Field("playerCharacters", &FightManagear::playerCharacters)
        .Field("enemyCharacters", &FightManagear::enemyCharacters)
        .Field("speechImage", &FightManagear::speechImage)
        .Field("playerParticle", &FightManagear::playerParticle)
        .Field("playerHit", &FightManagear::playerHit)
        .Field("gameMusics", &FightManagear::gameMusics)
        .Field("actualMusic", &FightManagear::actualMusic)
        .Field("winLosePanel", &FightManagear::winLosePanel)
        .Field("player", &FightManagear::player)
        .Field("enemy", &FightManagear::enemy)
        .Field("enemyAnimations", &FightManagear::enemyAnimations)
        .Field("playerAnimations", &FightManagear::playerAnimations)
        .Field("playerPosition", &FightManagear::playerPosition)
        .Field("enemyPosition", &FightManagear::enemyPosition)
        .Field("speech", &FightManagear::speech)
        .Field("blood", &FightManagear::blood)
        .Field("playerSound", &FightManagear::playerSound)
        .Field("healthPlayer", &FightManagear::healthPlayer)
        .Field("healthEnemy", &FightManagear::healthEnemy)
        .Field("Canvas2", &FightManagear::Canvas2)
        .Field("playerHealth", &FightManagear::playerHealth)
        .Field("turn", &FightManagear::turn)
        .Field("speechshow", &FightManagear::speechshow)
        .Field("attackInProgress", &FightManagear::attackInProgress)
        .Field("positionGet", &FightManagear::positionGet)
        .Field("loseWin", &FightManagear::loseWin)
        .Field("passedTurns", &FightManagear::passedTurns)
        .Method("StartBattle", &FightManagear::StartBattle)
        .Method("ChangeTimeScale", &FightManagear::ChangeTimeScale)
        .Method("LoseWin", &FightManagear::LoseWin)
        .Method("DisableEnableGUI", &FightManagear::DisableEnableGUI);
    // PlayerBlow reads defense and lowers healthPoints; EnemyBlow uses the attack values,
    // attackParticle and attackSound; Wait spawns the two hit particles.
    registry.Add<Enemy>("Enemy")
        .Field("attack", &Enemy::attack)
        .Field("defense", &Enemy::defense)
        .Field("criticalAttackChance", &Enemy::criticalAttackChance)
        .Field("healthPoints", &Enemy::healthPoints)
        .Field("attackParticle", &Enemy::attackParticle)
        .Field("hitParticle", &Enemy::hitParticle)
        .Field("hitParticle2", &Enemy::hitParticle2)
        .Field("attackSound", &Enemy::attackSound);
    // seconds must be above zero, because Update divides a popup's age by it. The order of
    // speedButtons counts: the first stands for factor 1.
    registry.Add<FightFeedback>("FightFeedback")
        .Field("fight", &FightFeedback::fight)
        .Field("playerBar", &FightFeedback::playerBar)
        .Field("enemyBar", &FightFeedback::enemyBar)
        .Field("stepText", &FightFeedback::stepText)
        .Field("speedButtons", &FightFeedback::speedButtons)
        .Field("playerAt", &FightFeedback::playerAt)
        .Field("enemyAt", &FightFeedback::enemyAt)
        .Field("riseDistance", &FightFeedback::riseDistance)
        .Field("seconds", &FightFeedback::seconds);
    // Without fight the panel keeps its former look; badge, band and hint may each be missing on
    // their own.
    registry.Add<FightResultPanel>("FightResultPanel")
        .Field("fight", &FightResultPanel::fight)
        .Field("badge", &FightResultPanel::badge)
        .Field("band", &FightResultPanel::band)
        .Field("hint", &FightResultPanel::hint);
    registry.Add<EnemyNamePlate>("EnemyNamePlate").Field("nameText", &EnemyNamePlate::nameText);
}

}  // namespace stickguard
