#pragma once

#include "engine/core/Scene.h"
#include "platform/gameservices/GameServices.h"

namespace stickguard {

// Connects the session's game-services client to the scene: the game reaches the client through here,
// and at the start of every tick the client's completions are delivered on the main thread, so an answer
// always arrives on a tick after the call that asked for it.
class GameServicesHost final : public engine::SceneSystem {
  public:
    GameServicesHost(engine::Scene&, platform::GameServicesClient* client) : client_(client) {}
    void BeginTick() override {
        if (client_ != nullptr) client_->DeliverCompletions();
    }
    platform::GameServicesClient* client() const { return client_; }

  private:
    platform::GameServicesClient* client_;
};

// The scene's game-services client (one of the scene's services), or none when it has no service.
inline platform::GameServicesClient* GameServicesOf(const engine::Scene& scene) {
    return scene.services().Find<platform::GameServicesClient>();
}

}  // namespace stickguard
