/*
 * Gives the statistics, specialization and training components the names that screen files use for
 * them. Each chain ties strings to public fields and to the methods that buttons may call; the
 * registry is the only thing changed.
 */
#include "game/progress/ProgressComponents.h"

#include "engine/core/Registry.h"
#include "engine/ui/Widgets.h"
#include "game/progress/Specialization.h"
#include "game/progress/Statistic.h"
#include "game/progress/Training.h"

namespace stickguard {

void RegisterProgressComponents(engine::ComponentRegistry& registry) {
    // The names stickman, throwWeapon, shield, helmet and weapon match the families of
    // ItemPictures, from which the panel's pictures are wired after the screens are built.
    registry.Add<Statistic>("Statistic")
        .Field("stickman", &Statistic::stickman)
        .Field("throwWeapon", &Statistic::throwWeapon)
        .Field("shield", &Statistic::shield)
        .Field("helmet", &Statistic::helmet)
        .Field("weapon", &Statistic::weapon)
        .Field("actualSprite", &Statistic::actualSprite)
        .Field("raiseStatButtons", &Statistic::raiseStatButtons)
        .Field("stats", &Statistic::stats)
        .Method("RaiseStat", &Statistic::RaiseStat);
    // A choseSpecialization set by name is replaced in OnEnable by the first text inside
    // chosePanel, if that panel is set.
    registry.Add<Specialization>("Specialization")
        .Field("chosePanel", &Specialization::chosePanel)
        .Field("choseSpecialization", &Specialization::choseSpecialization)
        .Field("optionPictures", &Specialization::optionPictures)
        .Field("choseClassName", &Specialization::choseClassName)
        .Method("OpenChosePanel", &Specialization::OpenChosePanel)
        .Method("ChoseClass", &Specialization::ChoseClass);
    // The seven number fields share their names with the members of MissionContent, so a rename in
    // one place has to be matched in the other.
    registry.Add<Training>("Training")
        .Field("unlockLevel", &Training::unlockLevel)
        .Field("missionID", &Training::missionID)
        .Field("trainingTimeInSeconds", &Training::trainingTimeInSeconds)
        .Field("maxLevel", &Training::maxLevel)
        .Field("givedAttack", &Training::givedAttack)
        .Field("givedDefense", &Training::givedDefense)
        .Field("givedEXP", &Training::givedEXP)
        .Field("buttonText", &Training::buttonText)
        .Field("timePass", &Training::timePass)
        .Field("timeLeft", &Training::timeLeft)
        .Field("missionButton", &Training::missionButton)
        .Method("ShowTrainingPanel", &Training::ShowTrainingPanel)
        .Method("StartTraining", &Training::StartTraining);
    // Fields only: no operation of the board can be bound to a button by name.
    registry.Add<TrainingBoard>("TrainingBoard")
        .Field("missions", &TrainingBoard::missions)
        .Field("runningText", &TrainingBoard::runningText)
        .Field("finishedNotice", &TrainingBoard::finishedNotice)
        .Field("finishedText", &TrainingBoard::finishedText);
}

}  // namespace stickguard
