#include "game/scene/MainScene.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/ContentFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/ScreenLoader.h"
#include "engine/ui/UiSystem.h"
#include "game/fight/FightScene.h"
#include "game/main/ContentFields.h"
#include "game/main/Effects.h"
#include "game/main/Game.h"
#include "game/main/GameText.h"
#include "game/main/Tags.h"
#include "game/main/Weapon.h"
#include "game/progress/MissionContent.h"
#include "game/progress/ProgressScreens.h"
#include "game/scene/CaptionCheck.h"
#include "game/scene/GameComponents.h"
#include "game/scene/WorldLook.h"
#include "game/shop/ShopContent.h"
#include "game/shop/ShopScreen.h"
#include "game/state/PlayerStats.h"
#include "game/state/PlayerStatsInstance.h"

namespace stickguard {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

// --- content ------------------------------------------------------------------------------------

struct SceneContent {
    std::vector<std::string> backgrounds;
    std::vector<BackdropLook> looks;
    std::vector<std::string> stickmen;
    std::vector<std::string> throwWeapons;
    std::string shieldSprite;
    float shieldRaiseSeconds = 0.6f;
    float stickmanGravityScale = 3.0f;
};

std::vector<std::string> SpriteList(const nlohmann::json& root, const std::string& file, const char* field,
                                    size_t expected) {
    const auto found = root.find(field);
    if (found == root.end() || !found->is_array()) ContentFault(file, field, "missing or not a list");
    if (expected != 0 && found->size() != expected) {
        ContentFault(file, field,
                     "needs " + std::to_string(expected) + " entries, has " + std::to_string(found->size()));
    }
    std::vector<std::string> sprites;
    for (size_t i = 0; i < found->size(); ++i) {
        const nlohmann::json& entry = (*found)[i];
        const nlohmann::json* sprite =
            entry.is_string() ? &entry
                              : (entry.is_object() && entry.contains("sprite") ? &entry["sprite"] : nullptr);
        if (sprite == nullptr || !sprite->is_string() || sprite->get<std::string>().empty()) {
            ContentFault(file, std::string(field) + "[" + std::to_string(i) + "]", "needs a sprite name");
        }
        sprites.push_back(sprite->get<std::string>());
    }
    return sprites;
}

SceneContent LoadContent(const std::string& contentDir) {
    const std::string file = contentDir + "/scene.json";
    const std::optional<std::string> bytes = engine::ReadContentFile(file);
    if (!bytes) ContentFault(file, "(file)", "cannot be read");
    nlohmann::json root = nlohmann::json::parse(*bytes, nullptr, false);
    if (root.is_discarded() || !root.is_object()) ContentFault(file, "(file)", "is not a JSON object");

    SceneContent content;
    content.backgrounds = SpriteList(root, file, "backgrounds", 4);
    // Each background may name the ground under it and the colours of the sky above it and of the
    // earth below the ground.
    for (size_t i = 0; i < content.backgrounds.size(); ++i) {
        const nlohmann::json& entry = root["backgrounds"][i];
        BackdropLook look{content.backgrounds[i], "ground", Color::Hex("#8ec5ff"), Color::Hex("#5b4d43")};
        if (entry.is_object()) {
            const std::string where = "backgrounds[" + std::to_string(i) + "]";
            auto text = [&](const char* key, std::string fallback) {
                const auto found = entry.find(key);
                if (found == entry.end()) return fallback;
                if (!found->is_string() || found->get<std::string>().empty())
                    ContentFault(file, where + "." + key, "must be a non-empty text");
                return found->get<std::string>();
            };
            auto colour = [&](const char* key, Color fallback) {
                const auto found = entry.find(key);
                if (found == entry.end()) return fallback;
                const std::string hex = found->is_string() ? found->get<std::string>() : std::string();
                if (hex.size() != 7 || hex[0] != '#' ||
                    hex.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
                    ContentFault(file, where + "." + key, "must be a colour like \"#8ec5ff\"");
                }
                return Color::Hex(hex.c_str());
            };
            look.ground = text("ground", look.ground);
            look.sky = colour("sky", look.sky);
            look.earth = colour("earth", look.earth);
        }
        content.looks.push_back(look);
    }
    // A number field of the wrong kind is named like any other bad field, not left to the JSON
    // library's own exception.
    auto number = [&](const nlohmann::json& object, const char* key, float fallback,
                      const std::string& field) {
        const auto found = object.find(key);
        if (found == object.end()) return fallback;
        if (!found->is_number()) ContentFault(file, field, "must be a number");
        return found->get<float>();
    };
    const auto shield = root.find("shield");
    if (shield == root.end() || !shield->is_object() || !shield->contains("sprite") ||
        !(*shield)["sprite"].is_string()) {
        ContentFault(file, "shield", "needs a sprite");
    }
    content.shieldSprite = (*shield)["sprite"].get<std::string>();
    content.shieldRaiseSeconds = number(*shield, "raiseSeconds", 0.6f, "shield.raiseSeconds");
    if (!(content.shieldRaiseSeconds > 0.05f && content.shieldRaiseSeconds < 5.0f)) {
        ContentFault(file, "shield.raiseSeconds", "must lie between 0.05 and 5 seconds");
    }
    content.stickmanGravityScale = number(root, "stickmanGravityScale", 3.0f, "stickmanGravityScale");
    if (!(content.stickmanGravityScale > 0.0f)) ContentFault(file, "stickmanGravityScale", "must be above 0");
    return content;
}

// --- small scene behaviours ---------------------------------------------------------------------

// --- templates ----------------------------------------------------------------------------------

void RegisterStickman(Scene& scene, const std::string& name, const std::string& sprite, float gravityScale) {
    scene.RegisterTemplate(name, [sprite, gravityScale](Scene& s) {
        GameObject* root = s.CreateObject("stickman");
        root->tag = tags::stickman;
        auto* body = root->AddComponent<engine::Rigidbody2D>();
        body->gravityScale = gravityScale;
        root->AddComponent<engine::BoxCollider2D>(Vec2{0.6f, 1.6f});
        auto* stickman = root->AddComponent<Stickman>();
        stickman->groundLand = {"groundLand"};

        GameObject* look = s.CreateObject("stickmanBody", root);
        auto* renderer = look->AddComponent<engine::SpriteRenderer>(sprite + "_fall", Vec2{1.0f, 1.6f}, 5);
        auto* animator = look->AddComponent<engine::Animator>();
        auto setSprite = [renderer](const std::string& picture) {
            return [renderer, picture](GameObject& object, float) {
                renderer->sprite = picture;
                object.transform.scale = {1.0f, 1.0f};
            };
        };
        animator->states.push_back({"fall", 1.0f, true, "", "", setSprite(sprite + "_fall")});
        // A short squash on landing, then the standing pose.
        animator->states.push_back({"land", 0.22f, false, "stand", "onGround",
                                    [renderer, picture = sprite + "_land"](GameObject& object, float t) {
                                        renderer->sprite = picture;
                                        const float squash = 1.0f - 0.12f * std::sin(t / 0.22f * 3.14159f);
                                        object.transform.scale = {2.0f - squash, squash};
                                        object.transform.position.y = -(1.0f - squash) * 0.8f;
                                    }});
        animator->states.push_back({"stand", 1.0f, true, "", "onGround",
                                    [renderer, picture = sprite + "_stand"](GameObject& object, float) {
                                        renderer->sprite = picture;
                                        object.transform.scale = {1.0f, 1.0f};
                                        object.transform.position.y = 0.0f;
                                    }});
        // While a jump takes the camera away, a marker at the screen's edge shows where he stands, so
        // that the shield can still be timed: a chip with his figure and an arrow towards him.
        GameObject* marker = s.CreateObject("stickmanMarker", root);
        auto* chip = marker->AddComponent<engine::SpriteRenderer>("marker_chip", Vec2{1.1f, 1.1f}, 30);
        chip->edgeMarker = true;
        chip->edgeInset = 0.85f;
        GameObject* arrow = s.CreateObject("stickmanMarkerArrow", marker);
        auto* pointer = arrow->AddComponent<engine::SpriteRenderer>("marker_arrow", Vec2{0.5f, 0.5f}, 31);
        pointer->edgeMarker = true;
        pointer->edgeInset = 0.2f;
        pointer->edgePointing = true;
        return root;
    });
}

void RegisterWeapon(Scene& scene, const std::string& name, const std::string& sprite) {
    scene.RegisterTemplate(name, [sprite](Scene& s) {
        GameObject* root = s.CreateObject("weapon");
        auto* body = root->AddComponent<engine::Rigidbody2D>();
        body->gravityScale = 0.0f;
        root->AddComponent<engine::BoxCollider2D>(Vec2{0.9f, 0.4f}, Vec2{}, true);
        auto* weapon = root->AddComponent<Weapon>();
        weapon->shieldParticle = {"fx_ring"};
        weapon->shieldParticle2 = {"fx_spark"};
        weapon->stickmenHitParticle = {"fx_splash"};
        weapon->stickmenHitParticle2 = {"fx_spark"};
        weapon->teleportParticle = {"fx_swirl"};
        weapon->teleportParticle2 = {"fx_swirlSmall"};
        weapon->upgradeParticle = {"fx_upgrade"};
        weapon->shieldHit = {"shieldHit"};
        weapon->stickmenHit = {"stickmenHit"};
        GameObject* look = s.CreateObject("weaponBody", root);
        look->AddComponent<engine::SpriteRenderer>(sprite, Vec2{1.0f, 0.5f}, 10);
        return root;
    });
    // A weapon is thrown after every block: copies are reused, with what a flight changes put back.
    scene.KeepForReuse(name, [](GameObject& root) {
        if (auto* weapon = root.GetComponent<Weapon>()) {
            weapon->teleport = 0;
            weapon->hitStickman = false;
            weapon->followCamera = false;
            weapon->skyThrow = false;
            weapon->stickmenXPosition = 0.0f;
            weapon->weaponXPosition = 0.0f;
        }
        if (auto* look = root.GetComponentInChildren<engine::SpriteRenderer>(true)) look->flipX = false;
    });
}

void RegisterShield(Scene& scene, const std::string& sprite, float raiseSeconds) {
    scene.RegisterTemplate("shield", [sprite, raiseSeconds](Scene& s) {
        GameObject* root = s.CreateObject("shield");
        root->tag = tags::shield;
        // The shield stands 0.37 in front of the stickman; its box reaches back over his centre and up
        // over his head, so that a weapon from behind or from the sky meets it too.
        root->AddComponent<engine::BoxCollider2D>(Vec2{1.25f, 1.75f}, Vec2{-0.1f, 0.2f}, true);
        GameObject* look = s.CreateObject("shieldBody", root);
        look->AddComponent<engine::SpriteRenderer>(sprite, Vec2{1.3f, 1.6f}, 8);
        auto* animator = look->AddComponent<engine::Animator>();
        animator->states.push_back(
            {"raise", raiseSeconds, false, "", "", [raiseSeconds](GameObject& object, float t) {
                 // Scales in from 60 % with a quick overshoot, holds, then
                 // fades in its last tenth.
                 const float grow = std::min(1.0f, t / 0.12f);
                 const float overshoot = grow < 1.0f
                                             ? 0.6f + 0.5f * grow
                                             : 1.0f + 0.1f * std::max(0.0f, 1.0f - (t - 0.12f) / 0.1f);
                 object.transform.scale = {overshoot, overshoot};
                 if (auto* r = object.GetComponent<engine::SpriteRenderer>()) {
                     const float fadeFrom = raiseSeconds * 0.85f;
                     r->color.a = t < fadeFrom
                                      ? 1.0f
                                      : std::max(0.2f, 1.0f - (t - fadeFrom) / (raiseSeconds - fadeFrom));
                 }
             }});
        return root;
    });
    // Raised for every weapon: copies are reused; the raise animation poses it afresh.
    scene.KeepForReuse("shield", [](GameObject& root) {
        if (auto* look = root.GetComponentInChildren<engine::SpriteRenderer>(true)) look->color = Color{};
    });
}

void RegisterWindPuff(Scene& scene) {
    scene.RegisterTemplate("windPuff", [](Scene& s) {
        GameObject* root = s.CreateObject("windPuff");
        auto* renderer = root->AddComponent<engine::SpriteRenderer>("wind", Vec2{1.6f, 0.6f}, -50);
        renderer->color.a = 0.0f;
        auto* animator = root->AddComponent<engine::Animator>();
        animator->states.push_back(
            {"drift", 1.1f, false, "", "", [renderer](GameObject& object, float t) {
                 // The puff changes in steps of 1/12 s: a faint decoration
                 // does not need every frame, and an idle screen whose only
                 // motion is wind then redraws a fifth as often.
                 const float phase = std::floor(t * 12.0f) / 12.0f / 1.1f;
                 // A puff that drew its place behind the money, the level
                 // or the multiplier at the top stays unseen.
                 const Vec3 at = object.transform.position;
                 const bool behindHud =
                     at.y > 2.5f && (at.x < -3.6f || at.x > 3.4f || (std::abs(at.x) < 2.4f && at.y > 3.4f));
                 renderer->color.a = behindHud ? 0.0f : 0.55f * std::sin(std::min(1.0f, phase) * 3.14159f);
                 object.transform.scale = {0.8f + 0.3f * phase, 0.8f + 0.3f * phase};
             }});
        return root;
    });
    // A puff every 1.2 s: copies are reused, starting invisible again.
    scene.KeepForReuse("windPuff", [](GameObject& root) {
        if (auto* renderer = root.GetComponent<engine::SpriteRenderer>()) {
            renderer->color = Color{};
            renderer->color.a = 0.0f;
        }
    });
}

}  // namespace

void BuildMainScene(Scene& scene, const std::string& contentDir) {
    SceneContent content = LoadContent(contentDir);
    // The stickmen and throw weapons the series spawns are the shop's items.
    const ShopContent shopContent = LoadShopContent(contentDir);
    for (const ItemContent& item : shopContent.Of(ItemFamily::ThrowWeapons))
        content.throwWeapons.push_back(item.sprite);
    for (const ItemContent& item : shopContent.Of(ItemFamily::Stickmen))
        content.stickmen.push_back(item.sprite);
    if (scene.GetSystem<engine::PhysicsWorld>() == nullptr) scene.AddSystem<engine::PhysicsWorld>();
    if (scene.GetSystem<engine::UiSystem>() == nullptr) scene.AddSystem<engine::UiSystem>();

    // The controller comes first and the record second: the record's start-up calls the controller.
    GameObject* gameObject = scene.CreateObject("game");
    Game* game = gameObject->AddComponent<Game>();
    GameObject* statsObject = scene.CreateObject("playerStats");
    statsObject->AddComponent<PlayerStats>();

    // Music: the main loop through the mixer whose "volume" the settings move.
    game->music = std::make_shared<engine::AudioMixer>();
    game->music->Expose("volume", 1.0f);
    GameObject* musicObject = scene.CreateObject("music");
    auto* source = musicObject->AddComponent<engine::AudioSource>();
    source->clip = {"music_main"};
    source->volume = 0.6f;
    source->outputAudioMixerGroup = game->music;
    game->levelRaise = {"levelRaise"};

    // The world: background, ground, wall, wind.
    //
    // The background is a distant layer, placed with each frame's camera: it keeps its place across
    // the screen, so a camera that follows a weapon that jumped far behind the stickman shows the same
    // sky while the ground runs past, and it sinks by half of the camera's rise, so that a weapon that
    // falls from the sky is followed down through the sky to the horizon. Above the picture the
    // camera's background colour continues its sky; no strip of the view is ever bare.
    GameObject* background = scene.CreateObject("background");
    background->transform.position.z = 10.0f;
    auto* backgroundRenderer =
        background->AddComponent<engine::SpriteRenderer>(content.backgrounds[0], Vec2{17.78f, 10.0f}, -100);
    backgroundRenderer->parallax = {1.0f, 0.5f};
    game->actualBackground = {backgroundRenderer};
    game->backgrounds = content.backgrounds;

    // The ground's top is the walking surface at y -4.2; it reaches far to the left because the camera
    // follows a weapon that jumped behind the stickman, and deep down in the earth's colour because
    // it follows a weapon that falls from the sky down to the stickman.
    GameObject* ground = scene.CreateObject("ground");
    ground->tag = tags::ground;
    ground->transform.position = {0.0f, -4.8f, 0.0f};
    ground->AddComponent<engine::BoxCollider2D>(Vec2{120.0f, 1.2f});
    auto* backdrop = ground->AddComponent<WorldBackdrop>();
    backdrop->background = backgroundRenderer;
    backdrop->looks = content.looks;
    for (int i = -3; i <= 2; ++i) {
        GameObject* tile = scene.CreateObject("groundTile", ground);
        tile->transform.position = {static_cast<float>(i) * 20.0f + 10.0f, 0.0f, 0.0f};
        backdrop->groundTiles.push_back(
            tile->AddComponent<engine::SpriteRenderer>(content.looks[0].ground, Vec2{20.0f, 1.2f}, -10));
    }
    GameObject* earth = scene.CreateObject("groundEarth", ground);
    earth->transform.position = {0.0f, -0.6f - 15.0f + 0.02f, 0.0f};
    backdrop->earth =
        earth->AddComponent<engine::RectRenderer>(Vec2{120.0f, 30.0f}, content.looks[0].earth, -10);
    // Every series starts on the next background: each one's picture and ground, hidden, placed as
    // they are drawn, so that the window gets them ready at the menu and a series never waits for a
    // background to be rasterised.
    for (const BackdropLook& look : content.looks) {
        GameObject* comingSky = scene.CreateObject("upcomingBackground", background);
        auto* sky = comingSky->AddComponent<engine::SpriteRenderer>(look.sprite, Vec2{17.78f, 10.0f}, -100);
        sky->parallax = backgroundRenderer->parallax;
        sky->visible = false;
        sky->upcoming = true;
        GameObject* comingGround = scene.CreateObject("upcomingGround", ground);
        comingGround->transform.position = {10.0f, 0.0f, 0.0f};
        auto* tile = comingGround->AddComponent<engine::SpriteRenderer>(look.ground, Vec2{20.0f, 1.2f}, -10);
        tile->visible = false;
        tile->upcoming = true;
    }

    // The wall: a raised block under the stickman, switched on in some series. Its picture is a
    // child drawn behind the ground, so that it can sink into it when the series ends.
    GameObject* wallObject = scene.CreateObject("wall");
    wallObject->tag = tags::ground;
    wallObject->transform.position = {-8.3f, -2.2f, 0.0f};
    auto* wallCollider = wallObject->AddComponent<engine::BoxCollider2D>(Vec2{1.8f, 4.0f});
    wallCollider->SetEnabled(false);
    GameObject* wallLook = scene.CreateObject("wallBody", wallObject);
    auto* wallRenderer = wallLook->AddComponent<engine::SpriteRenderer>("wall", Vec2{1.8f, 4.0f}, -12);
    wallRenderer->visible = false;
    wallLook->AddComponent<WallVisual>()->collider = wallCollider;
    game->wall = wallCollider;

    GameObject* windObject = scene.CreateObject("wind");
    windObject->AddComponent<Wind>()->wind = {"windPuff"};

    // Templates.
    for (size_t i = 0; i < content.stickmen.size(); ++i) {
        const std::string name = "stickman_" + std::to_string(i);
        RegisterStickman(scene, name, content.stickmen[i], content.stickmanGravityScale);
        game->stickmens.push_back({name});
    }
    for (size_t i = 0; i < content.throwWeapons.size(); ++i) {
        const std::string name = "throwItem_" + std::to_string(i);
        RegisterWeapon(scene, name, content.throwWeapons[i]);
        game->throwItem.push_back({name});
    }
    RegisterShield(scene, content.shieldSprite, content.shieldRaiseSeconds);
    game->shield = {"shield"};
    RegisterEffect(scene, "fx_ring", "fx_ring", 1.6f, 0.35f, 0.5f, 1.5f, 0.0f);
    RegisterEffect(scene, "fx_spark", "fx_spark", 1.2f, 0.3f, 0.6f, 1.3f, 240.0f);
    // The ink splash of a hit stays where the stickman stood until the summary has been read.
    RegisterEffect(scene, "fx_splash", "fx_splash", 2.0f, 0.3f, 0.5f, 1.4f, 0.0f, "", false, {}, 3.5f);
    RegisterEffect(scene, "fx_swirl", "fx_swirl", 1.6f, 0.5f, 0.4f, 1.4f, 540.0f, "teleport");
    RegisterEffect(scene, "fx_swirlSmall", "fx_swirl", 0.9f, 0.6f, 1.2f, 0.2f, -720.0f);
    RegisterEffect(scene, "fx_upgrade", "fx_spark", 0.8f, 0.8f, 0.9f, 1.1f, 180.0f, "", true);
    RegisterWindPuff(scene);
    // The fights: a fighter per stickman and an enemy per step of the ladder.
    RegisterFightTemplates(scene, contentDir, content.stickmen, content.stickmanGravityScale);

    // The interface: content/ui/*.json, one file per screen or panel, wired to the controllers by
    // the files' own `set` sections. Every template a field names must exist by now.
    // The missions are checked before the screens are built from them, so a value out of range is
    // reported by the file and field it comes from.
    LoadMissions(contentDir);
    engine::ScreenLoader loader(scene, GameComponents(), contentDir);
    loader.AddFolder(contentDir + "/ui");
    loader.Build();

    // The statistics panel shows the shop's items.
    ItemPictures pictures;
    for (const ItemContent& item : shopContent.Of(ItemFamily::Stickmen))
        pictures.stickman.push_back(item.picture);
    for (const ItemContent& item : shopContent.Of(ItemFamily::ThrowWeapons))
        pictures.throwWeapon.push_back(item.picture);
    for (const ItemContent& item : shopContent.Of(ItemFamily::Shields))
        pictures.shield.push_back(item.picture);
    for (const ItemContent& item : shopContent.Of(ItemFamily::Helmets))
        pictures.helmet.push_back(item.picture);
    for (const ItemContent& item : shopContent.Of(ItemFamily::CharWeapons))
        pictures.weapon.push_back(item.picture);
    WireProgressScreens(scene, contentDir, pictures);
    WireFightScreen(scene, contentDir);
    loader.CheckTemplateFields();
    // A caption too long for its box in some language is reported, not fatal: the game stays playable.
    for (const std::string& problem : CaptionsThatDoNotFit(scene, LocalizationOf(scene))) {
        engine::LogWarning("caption does not fit: " + problem);
    }
}

}  // namespace stickguard
