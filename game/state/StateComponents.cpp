/*
 * Ties the text names used by screen files to CloudSaver and its members.
 */
#include "game/state/StateComponents.h"

#include "engine/core/Registry.h"
#include "engine/ui/Widgets.h"
#include "game/state/CloudSaver.h"

namespace stickguard {

void RegisterStateComponents(engine::ComponentRegistry& registry) {
    // The strings are matched as text, so they must keep their exact spelling, "panell" included,
    // even if the C++ member is renamed.
    registry.Add<CloudSaver>("CloudSaver")
        .Field("panell", &CloudSaver::panell)
        .Field("cloudStatus", &CloudSaver::cloudStatus)
        .Field("signInButton", &CloudSaver::signInButton)
        .Field("userSignedIn", &CloudSaver::userSignedIn)
        .Field("firstTime", &CloudSaver::firstTime)
        .Method("SaveGame", &CloudSaver::SaveGame)
        .Method("LoadGame", &CloudSaver::LoadGame)
        .Method("SignInUser", &CloudSaver::SignInUser)
        .Method("ShowHidePanell", &CloudSaver::ShowHidePanell);
}

}  // namespace stickguard
