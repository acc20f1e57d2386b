/*
 * Gives sign-in states and saved-game outcomes fixed words, and passes a request for a service
 * screen to the host's callback or logs it when no callback is set.
 */
#include "platform/gameservices/GameServices.h"

#include "engine/core/Log.h"

namespace platform {

std::string_view SignInStateName(SignInState state) {
    switch (state) {
        case SignInState::SignedOut:
            return "signed-out";
        case SignInState::SigningIn:
            return "signing-in";
        case SignInState::SignedIn:
            return "signed-in";
        case SignInState::Failed:
            return "failed";
    }
    // Reached only by a value outside the enum, such as a cast integer; the switch has no default,
    // so compilers can warn when a new state lacks a case.
    return "signed-out";
}

std::string_view SavedGameStatusName(SavedGameRequestStatus status) {
    switch (status) {
        case SavedGameRequestStatus::Success:
            return "success";
        case SavedGameRequestStatus::AuthenticationError:
            return "not signed in";
        case SavedGameRequestStatus::BadInputError:
            return "bad request";
        case SavedGameRequestStatus::InternalError:
            return "failed";
    }
    return "failed";
}

void GameServicesClient::ShowScreen(ServiceScreen screen) {
    if (onShowScreen) {
        onShowScreen(screen);
    } else {
        engine::LogInfo("the game service has no screen to show here");
    }
}

}  // namespace platform
