/*
 * Publishes the current enemy through one static pointer and keeps a text label matching it. The
 * plate polls on each update, comparing the enemy's object id and the localization revision with
 * the pair it last handled, and rewrites the label when either differs.
 */
#include "game/fight/Enemy.h"

#include "engine/core/GameObject.h"
#include "game/main/GameText.h"
#include "platform/l10n/Localization.h"

namespace stickguard {

Enemy* Enemy::Instance = nullptr;

void Enemy::Awake() {
    Instance = this;
}

void Enemy::OnDestroy() {
    // A newer enemy may have awoken before this one is destroyed; its registration must survive.
    if (Instance == this) Instance = nullptr;
}

const std::string& EnemyName::Current() const {
    const std::string_view language = LocalizationOf(scene()).CurrentLanguage();
    for (size_t i = 0; i < platform::Localization::knownLanguages.size() && i < names.size(); ++i) {
        if (platform::Localization::knownLanguages[i] == language) return names[i];
    }
    // A language without a match gets the first name.
    return names[0];
}

void EnemyNamePlate::Update() {
    const Enemy* shown = Enemy::Instance;
    const engine::ObjectId id = shown != nullptr ? shown->gameObject().Id() : engine::ObjectId{};
    const uint64_t revision = LocalizationOf(scene()).Revision();
    if (id == shownFor_ && revision == revision_) return;
    shownFor_ = id;
    revision_ = revision;
    engine::Text* label = nameText.Get();
    const EnemyName* name = shown != nullptr ? shown->gameObject().GetComponent<EnemyName>() : nullptr;
    if (label != nullptr) label->SetText(name != nullptr ? name->Current() : std::string_view());
}

}  // namespace stickguard
