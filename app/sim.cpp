// stickguard-sim: plays the real game headless (the real scene, components and content) with a simple
// player model, and writes what happened as CSV plus an SVG chart drawn here. It is the tool the shop's
// content values are designed with; docs/balance.md shows its chart for the shipped content.
//
//   stickguard-sim [--days N] [--out DIR] [--sessions-per-day N] [--session-minutes M] [--seed N]
//                  [--content DIR]
//
// The player model:
// - plays N sessions a day of M minutes of play each, spread over the waking hours, and is away in
//   between (the game is quit, which saves, and started again, which loads: what the game pays for the
//   time away it pays here too);
// - collects the income for the time away from its panel at every start (it watches no videos) and
//   closes an interstitial as soon as it can;
// - between two series, spends money through the shop screen: the purchase with the best gain per
//   price first (below), until nothing it values is affordable;
// - closes the welcome panel and the fight announcement, makes the two specialization picks when the
//   chooser opens (paladin first; then the boost that raises the larger of idle and click income), and
//   keeps a training mission running: whenever none runs it
//   starts the open mission that gives the most experience per second until it can start the next
//   one (a mission longer than what is left of the session waits for the next session too);
// - fights (below): spends its skill points on what the next enemy of the ladder asks for, and fights
//   that enemy whenever its combat values give it a fair chance;
// - starts a series as soon as the menu is back, and raises the shield once per weapon, in time with
//   a chance that falls with the weapon's speed: p = 0.985 - 1.1 × (speed - 0.2), between 0.4 and 0.99,
//   a little higher with a bigger shield (other upgrade 0).
//
// Gain of a purchase, in money per second of play: a level of a throw weapon or stickman adds its
// per-level idle gain plus its per-level click gain times the blocks per second (the policy then
// makes the family's strongest item the active one); buying such an item adds its first level the
// same way. A boost entry adds its share of the items' gains; the cheaper upgrades entry 2 % and the
// double pay entry 10 % of the click income; a level of a shield, helmet or character weapon, or of an
// other upgrade without a money effect, is valued at 3 % and 1 % of the current income.
//
// Fights: the next enemy asks for an attack that deals its hit points in 4.5 blows and a defense that
// holds its blows to 175 each. Skill points go to the larger shortfall of the two, then to critic and
// block (to 10 each), then to attack. A fight is started when 400 fights played out by the rules with
// the current values are won at least half the time; it is played at speed 3.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widgets.h"
#include "game/fight/EnemyContent.h"
#include "game/fight/FightManagear.h"
#include "game/main/Game.h"
#include "game/progress/Training.h"
#include "game/rewards/IdleGain.h"
#include "game/scene/GameSession.h"
#include "game/shop/ItemBuyHandle.h"
#include "game/shop/ItemShops.h"
#include "game/shop/OtherShop.h"
#include "game/state/PlayerStats.h"

namespace {

using stickguard::Game;
using stickguard::PlayerStats;
using stickguard::PlayerStatsInstance;

struct Options {
    int days = 7;
    int sessionsPerDay = 3;
    double sessionMinutes = 10.0;
    uint64_t seed = 7;
    std::string out = "sim-out";
    std::string contentDir;
};

// One row of the time series, taken every `kSampleSeconds` of play.
struct Sample {
    double playSeconds = 0.0;
    int day = 0;
    double money = 0.0;
    double idleGain = 0.0;
    double clickGain = 0.0;
    int level = 0;
    int purchases = 0;
    int trainings = 0;  // training runs completed
};

struct Purchase {
    double playSeconds = 0.0;
    int day = 0;
    int family = 0;  // 0 to 4 items, 5 other upgrades
    int itemIndex = 0;
    int newLevel = 0;
    int maxLevel = 0;
    double price = 0.0;
};

// One fight of the ladder: when, which step, and "win", "lose" or "draw".
struct FightResult {
    double playSeconds = 0.0;
    int day = 0;
    int step = 0;
    std::string result;
    double attack = 0.0;  // the player's combat values at the fight
    double defense = 0.0;
};

constexpr double kSampleSeconds = 30.0;
constexpr double kTick = 1.0 / 60.0;
const char* const kFamilyNames[] = {"throw weapons", "stickmen",          "shields",
                                    "helmets",       "character weapons", "other upgrades"};
const char* const kItemPrefix[] = {"WeaponBuy", "StickmanBuy",   "ShieldBuy",
                                   "HelmetBuy", "CharWeaponBuy", "OtherShop"};

// One payment for the time away, collected at a start.
struct AwayPayment {
    double playSeconds = 0.0;
    int day = 1;
    int64_t awaySeconds = 0;  // the absence the game counted (after its cap)
    double amount = 0.0;
};

// What the policy knows of one shop entry: read from the live components on the shop screen.
struct Entry {
    int family = 0;
    int index = 0;
    int maxLevel = 1;
    double unlockCost = 0.0;
    double upgradeCost = 0.0;
    double idlePerLevel = 0.0;   // throw weapons and stickmen
    double clickPerLevel = 0.0;  // throw weapons and stickmen
    bool boost = false;          // other upgrades
    float boostPerLevel = 0.0f;
};

class Player {
  public:
    Player(const Options& options, std::filesystem::path data) : options_(options), data_(std::move(data)) {}

    bool Run(std::string& error) {
        const int sessions = options_.days * options_.sessionsPerDay;
        double clock = 1'800'000'000.0;  // a Friday in 2027, 00:00 UTC: day 1 begins
        rng_ = options_.seed * 2654435761u + 1;
        for (int s = 0; s < sessions; ++s) {
            day_ = s / options_.sessionsPerDay + 1;
            // Sessions at about 8:00, 13:00 and 20:00 (more sessions fill the hours between).
            const int slot = s % options_.sessionsPerDay;
            const double hour = 8.0 + 12.0 * slot / std::max(1, options_.sessionsPerDay - 1);
            const double start = 1'800'000'000.0 + (day_ - 1) * 86400.0 + hour * 3600.0;
            clock = std::max(clock, start);
            if (!Boot(clock, error)) return false;
            CollectAwayIncome();
            sessionEnd_ = play_ + options_.sessionMinutes * 60.0;
            awaySeconds_ = 86400.0 / options_.sessionsPerDay;
            while (play_ < sessionEnd_) Step();
            Chores();  // the last look before quitting: a long mission runs while away
            clock = session_->manualClock()->NowUtc();
            if (s == sessions - 1) TakeSample(true);
            session_->Quit();
            session_.reset();
        }
        return true;
    }

    const std::vector<Sample>& samples() const { return samples_; }
    const std::vector<Purchase>& purchases() const { return purchases_; }
    const std::vector<FightResult>& fights() const { return fights_; }
    const std::vector<AwayPayment>& awayPayments() const { return awayPayments_; }
    int interstitials() const { return interstitials_; }

  private:
    bool Boot(double clock, std::string& error) {
        stickguard::SessionOptions options;
        options.dataDir = data_.string();
        options.contentDir = options_.contentDir;
        options.clockUtc = clock;
        options.seed = rng_;
        session_ = std::make_unique<stickguard::GameSession>(options);
        if (!session_->Start(error)) return false;
        ReadEntries();
        if (ladder_.empty()) ladder_ = stickguard::LoadEnemies(session_->contentDir());
        return true;
    }

    engine::Scene& scene() { return session_->scene(); }
    PlayerStatsInstance& record() { return *PlayerStats::Instance; }

    double Uniform() {
        rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(rng_ >> 11) / static_cast<double>(1ull << 53);
    }

    void Tick() {
        session_->Tick();
        play_ += kTick;
        if (play_ >= nextSample_) TakeSample(false);
    }

    void TakeSample(bool last) {
        if (!last) nextSample_ += kSampleSeconds;
        const PlayerStatsInstance& r = record();
        int trainings = 0;
        for (int32_t runs : r.trainingDone) trainings += runs;
        samples_.push_back({play_, day_, r.playerCash, r.idleGain, r.clickGain, r.playerLevel,
                            static_cast<int>(purchases_.size()), trainings});
    }

    engine::GameObject* Find(const std::string& name) { return scene().Find(name); }
    bool Press(engine::GameObject* object) {
        if (object == nullptr || !object->activeInHierarchy()) return false;
        auto* button = object->GetComponent<engine::Button>();
        return button != nullptr && button->interactable && button->Click();
    }
    bool Press(const std::string& name) { return Press(Find(name)); }

    // One step of the player: shop and start between series, the shield during one.
    void Step() {
        Game& game = *Game::Instance;
        engine::GameObject* start = Find("startButton");
        if (start != nullptr && start->activeInHierarchy()) {
            Chores();
            Shop();
            CloseInterstitial();
            Press("startButton");
            Tick();
            return;
        }
        engine::GameObject* stickman = game.spawnedStickmen.Get();
        engine::GameObject* weapon = FlyingWeapon();
        if (stickman != nullptr && weapon != nullptr && game.defenseShield == nullptr &&
            game.stickmenOnGround) {
            const engine::Vec3 a = weapon->transform.position;
            const engine::Vec3 b = stickman->transform.position;
            if (std::hypot(a.x - b.x, a.y - b.y) < 2.0f && decided_.Get() != weapon) {
                decided_ = weapon;
                const float bigger = 0.005f * static_cast<float>(record().otherUpgradesUnlock[0]);
                const double p = std::clamp(0.985 - 1.1 * (game.throwSpeed - 0.2) + bigger, 0.4, 0.99);
                if (Uniform() < p) Press("shieldButton");
            }
        }
        Tick();
    }

    bool PressUnder(const std::string& parent, const std::string& name) {
        engine::GameObject* root = Find(parent);
        return root != nullptr && root->activeInHierarchy() && Press(root->FindChild(name));
    }

    // What the menu asks of the player besides the shop: the one-time panels, the notice of a finished
    // training run, the specialization picks and the training missions.
    void Chores() {
        for (const char* panel : {"welcomePanel", "unlockFightInformation", "trainingFinished"}) {
            if (PressUnder(panel, "closeButton")) Tick();
        }
        for (int guard = 0; guard < 2 && Find("specializationPanel")->activeInHierarchy(); ++guard) {
            const PlayerStatsInstance& r = record();
            const double idle = r.weaponGivedIdleGain + r.stickmanGivedIdleGain;
            const double click = (r.weaponGivedClickGain + r.stickmanGivedClickGain) * kBlocksPerSecond;
            const std::string pick = r.actualSpecializationChose == 1 ? "paladin"
                                     : click > idle                   ? "mage"
                                                                      : "warrior";
            Press(pick + "Button");
            Tick();
            Press("choseButton");
            Tick();
            Tick();  // the second pick opens on the next idle frame when it is due too
        }
        Train();
        SpendSkillPoints();
        Fight();
    }

    // --- fights -------------------------------------------------------------------------------------

    // What the next enemy asks for: the attack and the defense of a fair fight (see the header).
    struct Needs {
        double attack = 0.0;
        double defense = 0.0;
    };
    std::optional<Needs> NextEnemyNeeds() {
        const int32_t step = record().actualEnemy;
        if (step < 0 || step >= static_cast<int32_t>(ladder_.size())) return std::nullopt;
        const stickguard::EnemyContent& e = ladder_[static_cast<size_t>(step)];
        return Needs{e.defense + e.healthPoints / 4.5, e.attack - 175.0};
    }

    // Spends every skill point through the statistics panel on what the next enemy asks for.
    void SpendSkillPoints() {
        if (record().skillPoints <= 0 || !Press("statisticButton")) return;
        Tick();
        for (int guard = 0; guard < 200 && record().skillPoints > 0; ++guard) {
            const PlayerStatsInstance& r = record();
            const std::optional<Needs> needs = NextEnemyNeeds();
            const double attackShort = needs ? needs->attack - r.actualAttack : 0.0;
            const double defenseShort = needs ? needs->defense - r.actualDefense : 0.0;
            int stat = 0;  // attack, defense, critic, block: the raise buttons' order
            if (attackShort > 0.0 && attackShort >= defenseShort) {
                stat = 0;
            } else if (defenseShort > 0.0) {
                stat = 1;
            } else if (r.basicCritic < 10.0f) {
                stat = 2;
            } else if (r.basicBlock < 10.0f) {
                stat = 3;
            }
            if (!Press("raiseStatButtons" + std::to_string(stat))) break;
            Tick();
        }
        if (PressUnder("statisticPanel", "closeButton")) Tick();
    }

    // The chance to win against the next enemy with the current values, from fights played out by the
    // rules' arithmetic (the enemy strikes first; five blows of the player without a decision draw).
    double WinChance() {
        const int32_t step = record().actualEnemy;
        if (step < 0 || step >= static_cast<int32_t>(ladder_.size())) return 0.0;
        const stickguard::EnemyContent& e = ladder_[static_cast<size_t>(step)];
        const PlayerStatsInstance& r = record();
        const auto attack = static_cast<int64_t>(r.actualAttack);
        const auto defense = static_cast<int64_t>(r.actualDefense);
        const double threshold =
            static_cast<double>(static_cast<float>(e.criticalAttackChance) - r.helmetLowerEnemyCrit);
        auto draw = [&] { return static_cast<int>(Uniform() * 100.0); };
        int wins = 0;
        constexpr int kTrials = 400;
        for (int t = 0; t < kTrials; ++t) {
            int64_t player = 1000, enemy = e.healthPoints;
            for (int blows = 0; blows < 5 && player > 0 && enemy > 0;) {
                if (!(draw() < r.actualBlock)) {
                    const int64_t damage = (draw() < threshold ? 2 : 1) * (e.attack - defense);
                    if (damage >= 1) player -= damage;
                }
                if (player <= 0) break;
                const int64_t damage = (draw() < r.actualCritic ? 2 : 1) * (attack - e.defense);
                if (damage >= 1) enemy -= damage;
                ++blows;
            }
            if (player > 0 && enemy <= 0) ++wins;
        }
        return static_cast<double>(wins) / kTrials;
    }

    // Fights the next enemy through the fight screen while the chance is fair; one fight per look.
    void Fight() {
        if (WinChance() < 0.5 || !Press("fightButton")) return;
        const int step = record().actualEnemy;
        Tick();
        Press("speedButton3");
        engine::GameObject* panel = Find("winLosePanel");
        for (int guard = 0; guard < 20000 && !panel->activeInHierarchy(); ++guard) Tick();
        const auto& fight = *Find("fightManagear")->GetComponent<stickguard::FightManagear>();
        const char* result = record().actualEnemy > step ? "win" : fight.playerHealth <= 0 ? "lose" : "draw";
        fights_.push_back({play_, day_, step, result, record().actualAttack, record().actualDefense});
        if (PressUnder("winLosePanel", "closeButton")) Tick();
    }

    void Train() {
        if (record().trainingInProgress || !Press("trainingButton")) return;
        Tick();
        const double left = std::max(0.0, sessionEnd_ - play_);
        const stickguard::Training* best = nullptr;
        double bestRate = 0.0;
        for (int id = 0; id < 4; ++id) {
            engine::GameObject* object = Find("Training" + std::to_string(id));
            auto* mission = object != nullptr ? object->GetComponent<stickguard::Training>() : nullptr;
            auto* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
            if (mission == nullptr || button == nullptr || !button->interactable) continue;
            // Until the next start: the run itself when it ends within the session, else the time to
            // the next session as well.
            const double run = mission->trainingTimeInSeconds;
            const double until = run <= left ? run : std::max(run, left + awaySeconds_);
            const double rate = mission->givedEXP / until;
            if (rate > bestRate) {
                bestRate = rate;
                best = mission;
            }
        }
        if (best != nullptr && Press(&best->gameObject())) {
            Tick();
            if (Press("startTrainingButton")) ++trainingStarts_;
            Tick();
        }
        if (PressUnder("trainingListPanel", "closeButton")) Tick();
    }

    // An interstitial may come when the shop opens; the player closes it as soon as its close control
    // appears (it is modal: no series starts behind it).
    void CloseInterstitial() {
        engine::GameObject* shown = Find("adInterstitial");
        for (int guard = 0; guard < 600 && shown != nullptr && shown->activeInHierarchy(); ++guard) {
            if (PressUnder("adInterstitial", "closeButton")) ++interstitials_;
            Tick();
        }
    }

    // Every start after the first shows what the game paid for the time away; the player collects it
    // at once (the panel is modal: no series starts behind it).
    void CollectAwayIncome() {
        engine::GameObject* panel = Find("idleGainPanel");
        if (panel == nullptr || !panel->activeInHierarchy()) return;
        const double before = record().playerCash;
        const int64_t seconds =
            stickguard::IdleGain::Instance != nullptr ? stickguard::IdleGain::Instance->timePass : 0;
        if (!PressUnder("idleGainPanel", "closeButton")) return;
        awayPayments_.push_back({play_, day_, seconds, record().playerCash - before});
        Tick();
    }

    engine::GameObject* FlyingWeapon() {
        for (const auto& root : scene().roots()) {
            if (root->name == "weapon" && !root->IsDestroyed()) return root.get();
        }
        return nullptr;
    }

    void ReadEntries() {
        entries_.clear();
        for (int f = 0; f < 6; ++f) {
            for (int i = 0; i < static_cast<int>(stickguard::FamilyLevels(record(), f).size()); ++i) {
                engine::GameObject* object = Find(kItemPrefix[f] + std::to_string(i));
                if (object == nullptr) continue;
                Entry e;
                e.family = f;
                e.index = i;
                auto read = [&e](auto* item) {
                    if (item == nullptr) return;
                    e.maxLevel = item->maxItemLevel;
                    e.upgradeCost = item->upgradeCost;
                };
                if (f == 0) {
                    auto* item = object->GetComponent<stickguard::WeaponBuy>();
                    read(item);
                    e.unlockCost = item->itemUnlockCost;
                    e.idlePerLevel = item->weaponIdleGain;
                    e.clickPerLevel = item->weaponClickGain;
                } else if (f == 1) {
                    auto* item = object->GetComponent<stickguard::StickmanBuy>();
                    read(item);
                    e.unlockCost = item->itemUnlockCost;
                    e.idlePerLevel = item->weaponIdleGain;
                    e.clickPerLevel = item->weaponClickGain;
                } else if (f == 2) {
                    auto* item = object->GetComponent<stickguard::ShieldBuy>();
                    read(item);
                    e.unlockCost = item->itemUnlockCost;
                } else if (f == 3) {
                    auto* item = object->GetComponent<stickguard::HelmetBuy>();
                    read(item);
                    e.unlockCost = item->itemUnlockCost;
                } else if (f == 4) {
                    auto* item = object->GetComponent<stickguard::CharWeaponBuy>();
                    read(item);
                    e.unlockCost = item->itemUnlockCost;
                } else {
                    auto* entry = object->GetComponent<stickguard::OtherShop>();
                    read(entry);
                    e.boost = entry->idleGainBoost;
                    e.boostPerLevel = entry->givedIdleGain;
                }
                entries_.push_back(e);
            }
        }
    }

    // Blocks per second while a series runs: about one weapon every 0.8 s.
    static constexpr double kBlocksPerSecond = 1.2;

    double Income() {
        const PlayerStatsInstance& r = record();
        return r.idleGain + r.clickGain * kBlocksPerSecond;
    }

    // The price of the next step of an entry, or none when there is none (at the maximum, gated).
    std::optional<double> NextPrice(const Entry& e) {
        PlayerStatsInstance& r = record();
        const int32_t level = stickguard::LevelAt(stickguard::FamilyLevels(r, e.family), e.index);
        if (e.family == 5) {
            if (level >= e.maxLevel) return std::nullopt;
            return stickguard::OtherUpgradePrice(e.upgradeCost, level);
        }
        if (level == 0) {
            if (stickguard::LevelAt(r.actualItemLevel, e.family) < e.index) return std::nullopt;
            return e.unlockCost;
        }
        if (level >= e.maxLevel) return std::nullopt;
        const float factor =
            stickguard::UpgradePriceFactor(static_cast<stickguard::ItemFamily>(e.family), level, e.maxLevel);
        return e.upgradeCost * static_cast<double>(factor) * static_cast<double>(r.priceMultipler);
    }

    double Gain(const Entry& e) {
        const PlayerStatsInstance& r = record();
        const double income = std::max(Income(), 0.1);
        if (e.family <= 1) {
            return e.idlePerLevel * static_cast<double>(r.idleGainBoost) +
                   e.clickPerLevel * static_cast<double>(r.clickGainBoost) * kBlocksPerSecond;
        }
        if (e.family <= 4) return 0.03 * income;
        if (e.boost) {
            const double base = (r.weaponGivedIdleGain + r.stickmanGivedIdleGain) +
                                (r.weaponGivedClickGain + r.stickmanGivedClickGain) * kBlocksPerSecond;
            return static_cast<double>(e.boostPerLevel) * base;
        }
        if (e.index == 3) return 0.02 * income;
        if (e.index == 7) return 0.1 * r.clickGain * kBlocksPerSecond;
        return 0.01 * income;
    }

    // Spends money through the shop screen, the best gain per price first.
    void Shop() {
        bool open = false;
        for (int guard = 0; guard < 200; ++guard) {
            const Entry* best = nullptr;
            double bestRatio = 0.0;
            double bestPrice = 0.0;
            for (const Entry& e : entries_) {
                const std::optional<double> price = NextPrice(e);
                if (!price || *price > record().playerCash) continue;
                const double ratio = Gain(e) / *price;
                if (ratio > bestRatio) {
                    bestRatio = ratio;
                    best = &e;
                    bestPrice = *price;
                }
            }
            if (best == nullptr) break;
            if (!open) {
                Press("shopButton");
                Tick();
                open = true;
            }
            if (!Buy(*best, bestPrice)) break;
        }
        if (open) {
            Press("shopCloseButton");
            Tick();
        }
    }

    bool Buy(const Entry& e, double price) {
        PlayerStatsInstance& r = record();
        Press("shopTab" + std::to_string(e.family));
        Tick();
        const std::string name = kItemPrefix[e.family] + std::to_string(e.index);
        const int32_t before = stickguard::LevelAt(stickguard::FamilyLevels(r, e.family), e.index);
        if (!Press(name)) return false;
        Tick();
        engine::GameObject* panel = Find("buyAndUpgradePanel" + std::to_string(e.family));
        if (before >= 1 || e.family == 5) {
            Press(panel->FindChild("upgradeButton"));
            Tick();
        }
        const int32_t after = stickguard::LevelAt(stickguard::FamilyLevels(r, e.family), e.index);
        if (after == before) {
            if (panel->activeInHierarchy()) Press(panel->FindChild("closeButton"));
            return false;
        }
        purchases_.push_back({play_, day_, e.family, e.index, after, e.maxLevel, price});
        if (e.family <= 4) ChooseStrongest(e, after, panel);
        if (panel->activeInHierarchy()) {
            Press(panel->FindChild("closeButton"));
            Tick();
        }
        return true;
    }

    // Makes the bought item the family's active one when it now gives more than the active one (or
    // when it is the active one and was just bought, so that its bonus is written).
    void ChooseStrongest(const Entry& e, int32_t level, engine::GameObject* panel) {
        PlayerStatsInstance& r = record();
        const int32_t active = stickguard::FamilyActive(r, e.family);
        auto strength = [&](int index, int32_t lvl) {
            for (const Entry& other : entries_) {
                if (other.family != e.family || other.index != index) continue;
                if (e.family <= 1) return (other.idlePerLevel + other.clickPerLevel * kBlocksPerSecond) * lvl;
                return static_cast<double>(lvl) * (1.0 + other.index);  // a later item is stronger
            }
            return 0.0;
        };
        const bool choose =
            active == e.index
                ? level == 1
                : active < 0 || strength(e.index, level) >
                                    strength(active, stickguard::LevelAt(
                                                         stickguard::FamilyLevels(r, e.family), active));
        if (!choose) return;
        if (!panel->activeInHierarchy()) {
            Press(kItemPrefix[e.family] + std::to_string(e.index));
            Tick();
        }
        Press(panel->FindChild("choseButton"));
        Tick();
    }

    Options options_;
    std::filesystem::path data_;
    std::unique_ptr<stickguard::GameSession> session_;
    std::vector<Entry> entries_;
    std::vector<Sample> samples_;
    std::vector<Purchase> purchases_;
    std::vector<stickguard::EnemyContent> ladder_;
    std::vector<FightResult> fights_;
    std::vector<AwayPayment> awayPayments_;
    int interstitials_ = 0;
    engine::Ref<engine::GameObject> decided_;
    double play_ = 0.0;
    double sessionEnd_ = 0.0;
    double awaySeconds_ = 0.0;
    int trainingStarts_ = 0;
    double nextSample_ = 0.0;
    int day_ = 1;
    uint64_t rng_ = 1;
};

// --- output -----------------------------------------------------------------------------------------

std::string Number(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

void WriteCsv(const std::filesystem::path& dir, const std::vector<Sample>& samples,
              const std::vector<Purchase>& purchases) {
    std::ofstream series(dir / "series.csv");
    series << "play_seconds,day,money,idle_gain,click_gain,level,purchases,trainings\n";
    for (const Sample& s : samples) {
        series << Number(s.playSeconds) << ',' << s.day << ',' << Number(s.money) << ',' << Number(s.idleGain)
               << ',' << Number(s.clickGain) << ',' << s.level << ',' << s.purchases << ',' << s.trainings
               << '\n';
    }
    std::ofstream bought(dir / "purchases.csv");
    bought << "play_seconds,day,family,item_index,new_level,max_level,price\n";
    for (const Purchase& p : purchases) {
        bought << Number(p.playSeconds) << ',' << p.day << ',' << kFamilyNames[p.family] << ',' << p.itemIndex
               << ',' << p.newLevel << ',' << p.maxLevel << ',' << Number(p.price) << '\n';
    }
}

// Every fight of the ladder, and the first win of each step in the report.
void WriteFights(const std::filesystem::path& dir, const std::vector<FightResult>& fights) {
    std::ofstream out(dir / "fights.csv");
    out << "play_seconds,day,step,result,attack,defense\n";
    for (const FightResult& f : fights) {
        out << Number(f.playSeconds) << ',' << f.day << ',' << f.step << ',' << f.result << ','
            << Number(f.attack) << ',' << Number(f.defense) << '\n';
    }
}

void ReportFights(std::ostream& out, const std::vector<FightResult>& fights) {
    int lost = 0, drawn = 0;
    for (const FightResult& f : fights) {
        lost += f.result == "lose";
        drawn += f.result == "draw";
    }
    out << "fights: " << fights.size() << " (" << lost << " lost, " << drawn << " drawn)\n";
    for (const FightResult& f : fights) {
        if (f.result != "win") continue;
        out << "fight step " << f.step << " won: after " << Number(f.playSeconds / 60.0)
            << " min of play, day " << f.day << ", attack " << Number(f.attack) << ", defense "
            << Number(f.defense) << '\n';
    }
}

// The chart: four bands over play time (money, idle and click gain on log scales, level, purchases per
// family as ticks), with the day boundaries as vertical lines.
void WriteSvg(const std::filesystem::path& file, const std::vector<Sample>& samples,
              const std::vector<Purchase>& purchases, int days) {
    const double width = 1200.0, left = 130.0, right = 30.0, bandHeight = 170.0, gap = 40.0, top = 50.0;
    const double plotW = width - left - right;
    const double end = samples.empty() ? 1.0 : std::max(1.0, samples.back().playSeconds);
    auto x = [&](double t) { return left + plotW * t / end; };
    const double height = top + 4 * (bandHeight + gap) + 20.0;
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#fbf7ef\"/>\n"
        << "<text x=\"" << left << "\" y=\"28\" font-size=\"18\" font-weight=\"bold\" fill=\"#2b2b2e\">"
        << "Stickguard balance: " << days << " days of play (x: hours of play)</text>\n";

    struct Band {
        const char* title;
        bool log;
    };
    const Band bands[] = {{"money ($, log)", true},
                          {"idle gain and click gain ($/s, $/block, log)", true},
                          {"player level", false},
                          {"purchases per family", false}};
    for (int b = 0; b < 4; ++b) {
        const double y0 = top + b * (bandHeight + gap);
        svg << "<rect x=\"" << left << "\" y=\"" << y0 << "\" width=\"" << plotW << "\" height=\""
            << bandHeight << "\" fill=\"#ffffff\" stroke=\"#d0cbc0\"/>\n"
            << "<text x=\"" << left << "\" y=\"" << y0 - 6 << "\" fill=\"#2b2b2e\" font-weight=\"bold\">"
            << bands[b].title << "</text>\n";
        // Day boundaries: where the play time of a new day starts.
        int lastDay = 1;
        for (const Sample& s : samples) {
            if (s.day != lastDay) {
                lastDay = s.day;
                svg << "<line x1=\"" << x(s.playSeconds) << "\" y1=\"" << y0 << "\" x2=\"" << x(s.playSeconds)
                    << "\" y2=\"" << y0 + bandHeight << "\" stroke=\"#e5e0d5\"/>\n";
                if (b == 0) {
                    svg << "<text x=\"" << x(s.playSeconds) + 3 << "\" y=\"" << y0 + 14
                        << "\" fill=\"#6b6b73\">day " << s.day << "</text>\n";
                }
            }
        }
        // Hours on the x axis.
        for (double h = 0; h * 3600.0 <= end; h += 0.5) {
            svg << "<text x=\"" << x(h * 3600.0) << "\" y=\"" << y0 + bandHeight + 14
                << "\" text-anchor=\"middle\" fill=\"#6b6b73\">" << Number(h) << "</text>\n";
        }
    }

    auto logLine = [&](int band, auto value, const char* colour, double lo, double hi) {
        const double y0 = top + band * (bandHeight + gap);
        std::ostringstream path;
        bool first = true;
        for (const Sample& s : samples) {
            const double v = std::max(value(s), lo);
            const double t = (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
            path << (first ? "M" : " L") << Number(x(s.playSeconds)) << ' '
                 << Number(y0 + bandHeight * (1.0 - t));
            first = false;
        }
        svg << "<path d=\"" << path.str() << "\" fill=\"none\" stroke=\"" << colour
            << "\" stroke-width=\"2\"/>\n";
    };
    auto range = [&](auto value) {
        double lo = 1e300, hi = 0.0;
        for (const Sample& s : samples) {
            const double v = value(s);
            if (v > 0.0) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
        if (hi <= 0.0) return std::pair{1.0, 10.0};
        lo = std::pow(10.0, std::floor(std::log10(lo)));
        hi = std::pow(10.0, std::ceil(std::log10(hi)));
        if (hi <= lo) hi = lo * 10.0;
        return std::pair{lo, hi};
    };
    auto decades = [&](int band, double lo, double hi) {
        const double y0 = top + band * (bandHeight + gap);
        for (double d = lo; d <= hi * 1.0001; d *= 10.0) {
            const double t = (std::log10(d) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
            svg << "<text x=\"" << left - 6 << "\" y=\"" << y0 + bandHeight * (1.0 - t) + 4
                << "\" text-anchor=\"end\" fill=\"#6b6b73\">1e" << static_cast<int>(std::round(std::log10(d)))
                << "</text>\n";
        }
    };
    const auto money = [](const Sample& s) { return s.money; };
    const auto idle = [](const Sample& s) { return s.idleGain; };
    const auto click = [](const Sample& s) { return s.clickGain; };
    auto [mlo, mhi] = range(money);
    decades(0, mlo, mhi);
    logLine(0, money, "#f5b700", mlo, mhi);
    auto [ilo, ihi] = range(idle);
    auto [clo, chi] = range(click);
    const double glo = std::min(ilo, clo), ghi = std::max(ihi, chi);
    decades(1, glo, ghi);
    logLine(1, idle, "#2f80ed", glo, ghi);
    logLine(1, click, "#e5484d", glo, ghi);
    const double legendY = top + (bandHeight + gap) + 16;
    svg << "<text x=\"" << left + 8 << "\" y=\"" << legendY << "\" fill=\"#2f80ed\">idle gain</text>"
        << "<text x=\"" << left + 90 << "\" y=\"" << legendY << "\" fill=\"#e5484d\">click gain</text>\n";

    // Level: a linear band from 0 to the highest level reached.
    {
        const double y0 = top + 2 * (bandHeight + gap);
        int maxLevel = 1;
        for (const Sample& s : samples) maxLevel = std::max(maxLevel, s.level);
        std::ostringstream path;
        bool first = true;
        for (const Sample& s : samples) {
            path << (first ? "M" : " L") << Number(x(s.playSeconds)) << ' '
                 << Number(y0 + bandHeight * (1.0 - static_cast<double>(s.level) / maxLevel));
            first = false;
        }
        svg << "<path d=\"" << path.str() << "\" fill=\"none\" stroke=\"#1d1d1f\" stroke-width=\"2\"/>\n"
            << "<text x=\"" << left - 6 << "\" y=\"" << y0 + 4 << "\" text-anchor=\"end\" fill=\"#6b6b73\">"
            << maxLevel << "</text><text x=\"" << left - 6 << "\" y=\"" << y0 + bandHeight + 4
            << "\" text-anchor=\"end\" fill=\"#6b6b73\">0</text>\n";
    }
    // Purchases: one row of ticks per family.
    {
        const double y0 = top + 3 * (bandHeight + gap);
        const char* colours[] = {"#f5b700", "#1d1d1f", "#2f80ed", "#6b6b73", "#e5484d", "#8b5cf6"};
        const double row = bandHeight / 6.0;
        for (int f = 0; f < 6; ++f) {
            svg << "<text x=\"" << left - 6 << "\" y=\"" << y0 + row * (f + 0.5) + 4
                << "\" text-anchor=\"end\" fill=\"#6b6b73\" font-size=\"10\">" << kFamilyNames[f]
                << "</text>\n";
        }
        for (const Purchase& p : purchases) {
            const double yy = y0 + row * p.family;
            svg << "<line x1=\"" << Number(x(p.playSeconds)) << "\" y1=\"" << Number(yy + 3) << "\" x2=\""
                << Number(x(p.playSeconds)) << "\" y2=\"" << Number(yy + row - 3) << "\" stroke=\""
                << colours[p.family] << "\" stroke-opacity=\"0.6\"/>\n";
        }
    }
    svg << "</svg>\n";
    std::ofstream(file) << svg.str();
}

// The pacing targets, read from the run.
void Report(std::ostream& out, const std::vector<Sample>& samples, const std::vector<Purchase>& purchases,
            int days) {
    auto minutes = [](double seconds) { return Number(seconds / 60.0) + " min"; };
    out << "purchases: " << purchases.size() << '\n';
    if (!purchases.empty())
        out << "first purchase: after " << Number(purchases.front().playSeconds) << " s of play\n";
    std::optional<double> firstMax, firstTen, levelTen;
    for (const Purchase& p : purchases) {
        if (!firstMax && p.family <= 4 && p.newLevel >= p.maxLevel) firstMax = p.playSeconds;
        if (!firstTen && p.family <= 4 && p.newLevel >= 10) firstTen = p.playSeconds;
    }
    for (const Sample& s : samples) {
        if (!levelTen && s.level >= 10) levelTen = s.playSeconds;
    }
    if (firstMax) out << "first item at its maximum: after " << minutes(*firstMax) << " of play\n";
    if (firstTen) out << "first item at level 10: after " << minutes(*firstTen) << " of play\n";
    if (levelTen) out << "player level 10: after " << minutes(*levelTen) << " of play\n";
    std::optional<double> firstTraining;
    for (const Sample& s : samples) {
        if (!firstTraining && s.trainings >= 1) firstTraining = s.playSeconds;
    }
    if (firstTraining) out << "first training run completed: by " << minutes(*firstTraining) << " of play\n";
    int lastDayCounts[6] = {0, 0, 0, 0, 0, 0};
    for (const Purchase& p : purchases) {
        if (p.day == days) ++lastDayCounts[p.family];
    }
    out << "purchases on day " << days << ":";
    for (int f = 0; f < 6; ++f) out << ' ' << kFamilyNames[f] << ' ' << lastDayCounts[f] << ';';
    out << '\n';
    if (!samples.empty()) {
        const Sample& s = samples.back();
        out << "at the end: money " << Number(s.money) << ", idle gain " << Number(s.idleGain)
            << "/s, click gain " << Number(s.clickGain) << ", level " << s.level << ", training runs "
            << s.trainings << '\n';
    }
}

// What the time away paid, beside what the play earned.
void ReportAway(std::ostream& out, const std::vector<AwayPayment>& payments,
                const std::vector<Purchase>& purchases) {
    double total = 0.0;
    int64_t seconds = 0;
    for (const AwayPayment& p : payments) {
        total += p.amount;
        seconds += p.awaySeconds;
    }
    double spent = 0.0;
    for (const Purchase& p : purchases) spent += p.price;
    out << "time away paid: " << payments.size() << " returns, "
        << Number(static_cast<double>(seconds) / 3600.0) << " h counted, money " << Number(total);
    if (spent > 0.0) out << " (" << Number(100.0 * total / spent) << " % of all money spent)";
    out << '\n';
}

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        try {
            if (arg == "--days") {
                if (!value(text)) return false;
                options.days = std::stoi(text);
            } else if (arg == "--sessions-per-day") {
                if (!value(text)) return false;
                options.sessionsPerDay = std::stoi(text);
            } else if (arg == "--session-minutes") {
                if (!value(text)) return false;
                options.sessionMinutes = std::stod(text);
            } else if (arg == "--seed") {
                if (!value(text)) return false;
                options.seed = std::stoull(text);
            } else if (arg == "--out") {
                if (!value(options.out)) return false;
            } else if (arg == "--content") {
                if (!value(options.contentDir)) return false;
            } else {
                error = "unknown option " + arg;
                return false;
            }
        } catch (const std::exception&) {
            error = arg + " needs a number, not " + text;
            return false;
        }
    }
    if (options.days < 1 || options.days > 365 || options.sessionsPerDay < 1 || options.sessionsPerDay > 24 ||
        !(options.sessionMinutes > 0.0 && options.sessionMinutes <= 600.0)) {
        error = "--days 1..365, --sessions-per-day 1..24 and --session-minutes up to 600";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::cerr << "stickguard-sim: " << error << '\n';
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    const std::filesystem::path out = options.out;
    std::error_code ignored;
    std::filesystem::create_directories(out, ignored);
    // A fresh save for every run, so that the run starts as a first start does.
    const std::filesystem::path data = out / "data";
    std::filesystem::remove_all(data, ignored);
    Player player(options, data);
    if (!player.Run(error)) {
        std::cerr << "stickguard-sim: " << error << '\n';
        return 2;
    }
    WriteCsv(out, player.samples(), player.purchases());
    WriteSvg(out / "balance.svg", player.samples(), player.purchases(), options.days);
    std::ostringstream report;
    Report(report, player.samples(), player.purchases(), options.days);
    ReportFights(report, player.fights());
    WriteFights(out, player.fights());
    ReportAway(report, player.awayPayments(), player.purchases());
    report << "interstitials closed: " << player.interstitials() << '\n';
    std::ofstream(out / "report.txt") << report.str();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << report.str() << "wrote " << (out / "series.csv").string()
              << ", purchases.csv, fights.csv, balance.svg in " << Number(seconds) << " s\n";
    return 0;
}
