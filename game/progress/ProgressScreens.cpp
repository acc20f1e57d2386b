#include "game/progress/ProgressScreens.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widgets.h"
#include "game/main/Game.h"
#include "game/main/LocalizedText.h"
#include "game/progress/Specialization.h"
#include "game/progress/Statistic.h"
#include "game/progress/Training.h"
#include "game/services/ServiceScreens.h"
#include "game/services/Unlocks.h"
#include "game/state/PlayerStats.h"
#include "game/ui/ClickSound.h"

namespace stickguard {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;

const Color kInk = Color::Hex("#2b2b2e");
const Color kMuted = Color::Hex("#6b6b73");
const Color kGold = Color::Hex("#f5b700");
const Color kPanel = Color::Hex("#fbf7ef");
const Color kBlue = Color::Hex("#2f80ed");
const Color kRed = Color::Hex("#e5484d");
const Color kDim = Color{0.0f, 0.0f, 0.0f, 0.45f};

// Shows its backdrop (the dimmed world behind a panel, which also takes the clicks meant for what lies
// under it) exactly while its panel is shown. The backdrop is a sibling drawn before the panel, so that
// the panel's own images stay the ones under it.
class Backdrop final : public engine::Component {
  public:
    engine::Ref<GameObject> backdrop;
    void OnEnable() override { Set(true); }
    void OnDisable() override { Set(false); }

  private:
    void Set(bool shown) {
        if (GameObject* object = backdrop.Get(); object != nullptr && object->activeSelf() != shown)
            object->SetActive(shown);
    }
};

GameObject* Node(Scene& scene, GameObject* parent, const std::string& name, Vec2 at, Vec2 size) {
    GameObject* object = scene.CreateObject(name, parent);
    object->transform.position = {at.x, at.y, 0.0f};
    object->AddComponent<engine::RectSize>(size.x, size.y);
    return object;
}

engine::Text* Label(Scene& scene, GameObject* parent, const std::string& name, Vec2 at, Vec2 size,
                    float fontSize, Color color = kInk, bool bold = false,
                    engine::TextAlign align = engine::TextAlign::Center) {
    GameObject* object = Node(scene, parent, name, at, size);
    auto* text = object->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->color = color;
    text->bold = bold;
    text->align = align;
    return text;
}

engine::Text* Caption(Scene& scene, GameObject* parent, const std::string& name, const std::string& key,
                      Vec2 at, Vec2 size, float fontSize, Color color = kInk, bool bold = false,
                      engine::TextAlign align = engine::TextAlign::Center) {
    engine::Text* text = Label(scene, parent, name, at, size, fontSize, color, bold, align);
    text->gameObject().AddComponent<LocalizedText>()->key = key;
    return text;
}

engine::Image* Fill(GameObject* object, Color color, float radius, bool shadow = false) {
    auto* image = object->AddComponent<engine::Image>();
    image->color = color;
    image->cornerRadius = radius;
    image->shadow = shadow;
    return image;
}

engine::Button* MakeButton(GameObject* object) {
    auto* button = object->AddComponent<engine::Button>();
    auto* sound = object->AddComponent<ClickSound>();
    button->AddListener([sound] { sound->Play(); });
    return button;
}

// A pill button with a caption key.
GameObject* PillButton(Scene& scene, GameObject* parent, const std::string& name, const std::string& key,
                       Vec2 at, Vec2 size, Color fill) {
    GameObject* object = Node(scene, parent, name, at, size);
    Fill(object, fill, size.y * 0.5f, true);
    MakeButton(object);
    Caption(scene, object, name + "Caption", key, {0.0f, 0.0f}, {size.x - 24.0f, size.y - 12.0f}, 40.0f,
            fill == kGold ? kInk : kPanel, true);
    return object;
}

// A round icon button with a caption under it, for the menu row.
GameObject* MenuEntry(Scene& scene, GameObject* parent, const std::string& name, Vec2 at,
                      const std::string& icon, const std::string& key) {
    constexpr float diameter = 140.0f;
    GameObject* object = Node(scene, parent, name, at, {diameter, diameter});
    Fill(object, kBlue, diameter * 0.5f, true);
    MakeButton(object);
    GameObject* iconObject =
        Node(scene, object, name + "Icon", {0.0f, 0.0f}, {diameter * 0.62f, diameter * 0.62f});
    auto* image = iconObject->AddComponent<engine::Image>();
    image->sprite = icon;
    image->raycastTarget = false;
    engine::Text* caption = Caption(scene, object, name + "Caption", key, {0.0f, -diameter * 0.5f - 26.0f},
                                    {diameter + 100.0f, 44.0f}, 30.0f, kPanel, true);
    caption->shadow = true;
    return object;
}

// A modal panel centred on the canvas over a dimmed world: the card itself is the panel object.
GameObject* Panel(Scene& scene, GameObject& canvas, const std::string& name, Vec2 size) {
    GameObject* dim = Node(scene, &canvas, name + "Backdrop", {0.0f, 0.0f}, {1920.0f, 1080.0f});
    Fill(dim, kDim, 0.0f);
    dim->SetActive(false);
    GameObject* panel = Node(scene, &canvas, name, {0.0f, 0.0f}, size);
    Fill(panel, kPanel, 16.0f, true);
    panel->AddComponent<GuiHandle>();
    panel->AddComponent<Backdrop>()->backdrop = dim;
    panel->SetActive(false);
    return panel;
}

// The close control at the card's top right; it hides `panel`.
GameObject* CloseButton(Scene& scene, GameObject* panel, Vec2 cardSize,
                        const std::string& name = "closeButton") {
    constexpr float diameter = 88.0f;
    GameObject* object = Node(scene, panel, name, {cardSize.x * 0.5f - 64.0f, cardSize.y * 0.5f - 64.0f},
                              {diameter, diameter});
    Fill(object, kRed, diameter * 0.5f, true);
    engine::Button* button = MakeButton(object);
    Label(scene, object, name + "Caption", {0.0f, 0.0f}, {diameter, diameter}, 44.0f, kPanel, true)->text =
        "X";
    engine::Ref<GameObject> target(panel);
    button->AddListener([target] {
        if (GameObject* shown = target.Get()) shown->SetActive(false);
    });
    return object;
}

void OpenOnClick(GameObject* control, GameObject* panel) {
    engine::Ref<GameObject> target(panel);
    control->GetComponent<engine::Button>()->AddListener([target] {
        if (GameObject* shown = target.Get()) shown->SetActive(true);
    });
}

// --- statistics -----------------------------------------------------------------------------------

void BuildStatistics(Scene& scene, GameObject& canvas, GameObject& menuRow, const ItemPictures& pictures) {
    GameObject* entry =
        MenuEntry(scene, &menuRow, "statisticButton", {-466.0f, 10.0f}, "icon_stats", "stats");
    const Vec2 card{1500.0f, 960.0f};
    GameObject* panel = Panel(scene, canvas, "statisticPanel", card);
    OpenOnClick(entry, panel);

    auto* statistic = panel->AddComponent<Statistic>();
    statistic->stickman = pictures.stickman;
    statistic->throwWeapon = pictures.throwWeapon;
    statistic->shield = pictures.shield;
    statistic->helmet = pictures.helmet;
    statistic->weapon = pictures.weapon;

    Caption(scene, panel, "statisticTitle", "statisticTitle", {0.0f, 410.0f}, {900.0f, 80.0f}, 56.0f, kInk,
            true);
    CloseButton(scene, panel, card);

    // The five active items: stickman, throw weapon, shield, helmet, character weapon.
    for (int i = 0; i < 5; ++i) {
        GameObject* slot = Node(scene, panel, "actualSprite" + std::to_string(i),
                                {-480.0f + 240.0f * static_cast<float>(i), 260.0f}, {160.0f, 160.0f});
        auto* image = slot->AddComponent<engine::Image>();
        image->raycastTarget = false;
        statistic->actualSprite.push_back(slot);
    }

    // Level, points and the four combat values on the left; gains, boost and experience on the right.
    struct Row {
        float x;
        float y;
    };
    const Row rows[10] = {{-260.0f, 110.0f},  {-260.0f, 25.0f},   {-260.0f, -60.0f}, {-260.0f, -145.0f},
                          {-260.0f, -230.0f}, {-260.0f, -315.0f}, {540.0f, 110.0f},  {540.0f, 25.0f},
                          {540.0f, -60.0f},   {540.0f, -145.0f}};
    for (int i = 0; i < 10; ++i) {
        engine::Text* value = Label(scene, panel, "stats" + std::to_string(i), {rows[i].x, rows[i].y},
                                    {300.0f, 64.0f}, 40.0f, kInk, true, engine::TextAlign::Right);
        statistic->stats.push_back(value);
    }
    const char* raiseNames[4] = {"attack", "defense", "critic", "block"};
    for (int i = 0; i < 4; ++i) {
        GameObject* raise = Node(scene, panel, "raiseStatButtons" + std::to_string(i),
                                 {-50.0f, rows[2 + i].y}, {72.0f, 72.0f});
        Fill(raise, kGold, 36.0f, true);
        engine::Button* button = MakeButton(raise);
        Label(scene, raise, "raiseStatButtons" + std::to_string(i) + "Caption", {0.0f, 0.0f}, {72.0f, 72.0f},
              48.0f, kInk, true)
            ->text = "+";
        engine::Ref<Statistic> owner(statistic);
        button->AddListener([owner, stat = std::string(raiseNames[i])] {
            if (Statistic* s = owner.Get()) s->RaiseStat(stat);
        });
        statistic->raiseStatButtons.push_back(raise);
    }
    const char* captions[10] = {"statsLevel",     "statsSkillPoints", "statsAttack",   "statsDefense",
                                "statsCritic",    "statsBlock",       "statsIdleGain", "statsClickGain",
                                "statsIdleBoost", "statsExperience"};
    for (int i = 0; i < 10; ++i) {
        const float x = rows[i].x < 0.0f ? -540.0f : 250.0f;
        Caption(scene, panel, "statsCaption" + std::to_string(i), captions[i], {x, rows[i].y},
                {360.0f, 64.0f}, 36.0f, kMuted, false, engine::TextAlign::Left);
    }
}

// --- specialization -------------------------------------------------------------------------------

GameObject* BuildSpecialization(Scene& scene, GameObject& canvas) {
    const Vec2 card{1500.0f, 900.0f};
    GameObject* panel = Panel(scene, canvas, "specializationPanel", card);
    auto* chooser = panel->AddComponent<Specialization>();
    chooser->optionPictures = SpecializationPictureNames();
    // Label 0 is the title and image 0 the card; then each class button is its picture (images 1 to
    // 3) with its name under it (labels 1 to 3).
    Label(scene, panel, "specializationTitle", {0.0f, 370.0f}, {1300.0f, 90.0f}, 52.0f, kInk, true);
    const char* classes[3] = {"mage", "warrior", "paladin"};
    for (int i = 0; i < 3; ++i) {
        const std::string name = std::string(classes[i]) + "Button";
        GameObject* button =
            Node(scene, panel, name, {-460.0f + 460.0f * static_cast<float>(i), 40.0f}, {340.0f, 340.0f});
        auto* picture = button->AddComponent<engine::Image>();
        picture->sprite = std::to_string(i + 1) + "choseoption1";
        engine::Button* control = MakeButton(button);
        Label(scene, button, name + "Caption", {0.0f, -230.0f}, {420.0f, 70.0f}, 44.0f, kInk, true);
        engine::Ref<Specialization> owner(chooser);
        control->AddListener([owner, pick = std::string(classes[i])] {
            if (Specialization* s = owner.Get()) s->OpenChosePanel(pick);
        });
    }

    const Vec2 confirmCard{1100.0f, 560.0f};
    GameObject* confirm = Node(scene, panel, "chosePanel", {0.0f, 0.0f}, confirmCard);
    Fill(confirm, Color::Hex("#fffdf8"), 16.0f, true);
    Label(scene, confirm, "choseSpecialization", {0.0f, 90.0f}, {960.0f, 260.0f}, 42.0f, kInk, false);
    GameObject* choose =
        PillButton(scene, confirm, "choseButton", "confirm", {220.0f, -180.0f}, {380.0f, 110.0f}, kGold);
    GameObject* back =
        PillButton(scene, confirm, "backButton", "back", {-220.0f, -180.0f}, {380.0f, 110.0f}, kBlue);
    engine::Ref<Specialization> owner(chooser);
    choose->GetComponent<engine::Button>()->AddListener([owner] {
        if (Specialization* s = owner.Get()) s->ChoseClass();
    });
    engine::Ref<GameObject> confirmRef(confirm);
    back->GetComponent<engine::Button>()->AddListener([confirmRef] {
        if (GameObject* shown = confirmRef.Get()) shown->SetActive(false);
    });
    confirm->SetActive(false);
    chooser->chosePanel = confirm;
    return panel;
}

// --- training -------------------------------------------------------------------------------------

std::vector<engine::Ref<Training>> BuildTraining(Scene& scene, GameObject& canvas, GameObject& menuRow,
                                                 Game& game, const std::vector<MissionContent>& missions) {
    GameObject* entry =
        MenuEntry(scene, &menuRow, "trainingButton", {-233.0f, 10.0f}, "icon_training", "training");
    const Vec2 card{1300.0f, 840.0f};
    GameObject* list = Panel(scene, canvas, "trainingListPanel", card);
    OpenOnClick(entry, list);
    Caption(scene, list, "trainingTitle", "trainingTitle", {0.0f, 340.0f}, {900.0f, 80.0f}, 56.0f, kInk,
            true);
    CloseButton(scene, list, card);

    std::vector<engine::Ref<Training>> trainings;
    for (const MissionContent& content : missions) {
        const std::string name = "Training" + std::to_string(content.missionID);
        GameObject* row =
            Node(scene, list, name, {0.0f, 190.0f - 140.0f * static_cast<float>(content.missionID)},
                 {1100.0f, 120.0f});
        Fill(row, kBlue, 24.0f, true);
        engine::Button* button = MakeButton(row);
        button->interactable = false;  // each mission opens itself once its level and turn have come
        // The first label is the one the mission writes: Train, the level it needs, MAX or the countdown.
        Label(scene, row, name + "State", {330.0f, 0.0f}, {380.0f, 90.0f}, 44.0f, kPanel, true);
        Caption(scene, row, name + "Name", "mission" + std::to_string(content.missionID), {-200.0f, 0.0f},
                {640.0f, 90.0f}, 40.0f, kPanel, false, engine::TextAlign::Left);
        auto* mission = row->AddComponent<Training>();
        ApplyMission(content, *mission);
        engine::Ref<Training> owner(mission);
        button->AddListener([owner] {
            if (Training* t = owner.Get()) t->ShowTrainingPanel();
        });
        trainings.push_back(mission);
    }

    // The shared panel of the chosen mission: its two labels first, then the start and close controls.
    const Vec2 detailCard{1000.0f, 560.0f};
    GameObject* detail = Panel(scene, canvas, "trainingPanel", detailCard);
    Label(scene, detail, "trainingTimeLabel", {0.0f, 130.0f}, {860.0f, 80.0f}, 44.0f, kInk, true);
    Label(scene, detail, "trainingRewardLabel", {0.0f, 10.0f}, {900.0f, 130.0f}, 38.0f, kInk, false);
    GameObject* start = PillButton(scene, detail, "startTrainingButton", "startTraining", {0.0f, -170.0f},
                                   {460.0f, 110.0f}, kGold);
    if (!trainings.empty()) {
        // Starting reads only the shared selection, so any mission's component can start it.
        engine::Ref<Training> owner = trainings.front();
        start->GetComponent<engine::Button>()->AddListener([owner] {
            if (Training* t = owner.Get()) t->StartTraining();
        });
    }
    CloseButton(scene, detail, detailCard);
    game.trainingPanel = detail;
    return trainings;
}

// --- unlocks --------------------------------------------------------------------------------------

GameObject* InformationPanel(Scene& scene, GameObject& canvas, const std::string& name, Vec2 card,
                             const std::vector<std::string>& keys) {
    GameObject* panel = Panel(scene, canvas, name, card);
    const float top = card.y * 0.5f - 110.0f;
    for (size_t i = 0; i < keys.size(); ++i) {
        const bool title = i == 0 && keys.size() > 1;
        Caption(scene, panel, name + "Text" + std::to_string(i), keys[i],
                {0.0f, top - (title ? 0.0f : 30.0f) - 110.0f * static_cast<float>(i)},
                {card.x - 160.0f, 110.0f}, title ? 52.0f : 36.0f, kInk, title);
    }
    GameObject* close = PillButton(scene, panel, "closeButton", "ok", {0.0f, -card.y * 0.5f + 100.0f},
                                   {320.0f, 110.0f}, kGold);
    engine::Ref<GameObject> target(panel);
    close->GetComponent<engine::Button>()->AddListener([target] {
        if (GameObject* shown = target.Get()) shown->SetActive(false);
    });
    return panel;
}

// --- the service's screens ------------------------------------------------------------------------

GameObject* ServiceScreen(Scene& scene, GameObject& canvas, const std::string& name, size_t rows) {
    const Vec2 card{1300.0f, 260.0f + 90.0f * static_cast<float>(rows) + 40.0f};
    GameObject* panel = Panel(scene, canvas, name, card);
    const float top = card.y * 0.5f - 80.0f;
    Label(scene, panel, name + "Title", {0.0f, top}, {900.0f, 80.0f}, 52.0f, kInk, true);
    for (size_t i = 0; i < rows; ++i) {
        Label(scene, panel, name + "Row" + std::to_string(i),
              {0.0f, top - 120.0f - 90.0f * static_cast<float>(i)}, {1100.0f, 80.0f}, 36.0f, kInk, false,
              engine::TextAlign::Left);
    }
    CloseButton(scene, panel, card);
    // The rows use white and yellow for what is reached: the card of the service's screens is dark.
    panel->GetComponent<engine::Image>()->color = Color::Hex("#2b2b2e");
    std::vector<engine::Text*> labels;
    panel->GetComponentsInChildren(labels, true);
    for (engine::Text* label : labels) label->color = kPanel;
    return panel;
}

}  // namespace

std::vector<std::string> SpecializationPictureNames() {
    std::vector<std::string> names;
    for (int pick = 1; pick <= 2; ++pick) {
        for (int option = 1; option <= 3; ++option)
            names.push_back(std::to_string(option) + "choseoption" + std::to_string(pick));
    }
    return names;
}

void CheckProgressPictures(const std::string& contentDir) {
    for (const std::string& name : SpecializationPictureNames()) {
        const std::filesystem::path file = std::filesystem::path(contentDir) / "sprites" / (name + ".svg");
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(file, ignored)) {
            throw std::runtime_error(file.string() + ": (file): the specialization picture is missing");
        }
    }
}

void BuildProgressScreens(Scene& scene, GameObject& canvas, GameObject& menuRow, Game& game,
                          const std::vector<MissionContent>& missions, const ItemPictures& pictures) {
    BuildStatistics(scene, canvas, menuRow, pictures);

    // The fight entry; the fights bind its button. Hidden until fights open.
    GameObject* fightPanel = Node(scene, &menuRow, "fightPanel", {0.0f, 10.0f}, {240.0f, 220.0f});
    MenuEntry(scene, fightPanel, "fightButton", {0.0f, 0.0f}, "icon_fight", "fight");
    fightPanel->SetActive(false);

    std::vector<engine::Ref<Training>> trainings = BuildTraining(scene, canvas, menuRow, game, missions);
    game.specializationPanel = BuildSpecialization(scene, canvas);

    GameObject* announcement =
        InformationPanel(scene, canvas, "unlockFightInformation", {1000.0f, 480.0f}, {"fightUnlocked"});
    GameObject* welcome = InformationPanel(scene, canvas, "welcomePanel", {1300.0f, 760.0f},
                                           {"welcomeTitle", "welcomeText", "welcomeText2", "welcomeText3"});

    GameObject* achievements = ServiceScreen(scene, canvas, "achievementsScreen", 9);
    GameObject* leaderboards = ServiceScreen(scene, canvas, "leaderboardsScreen", 2);

    GameObject* unlocksObject = scene.CreateObject("unlocks");
    auto* unlocks = unlocksObject->AddComponent<Unlocks>();
    unlocks->fightPanel = fightPanel;
    unlocks->unlockFightInformation = announcement;
    unlocks->welcomePanel = welcome;

    GameObject* board = scene.CreateObject("trainingBoard");
    board->AddComponent<TrainingBoard>()->missions = trainings;

    GameObject* screens = scene.CreateObject("serviceScreens");
    auto* service = screens->AddComponent<ServiceScreens>();
    service->achievementsScreen = achievements;
    service->leaderboardsScreen = leaderboards;
}

}  // namespace stickguard
