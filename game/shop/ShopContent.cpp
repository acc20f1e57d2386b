/*
 * Turns items.json and upgrades.json into one checked ShopContent. LoadShopContent walks the five
 * families and then the other upgrades, and takes each value through a Reader, whose getters test
 * presence, type and range before they hand anything back. The first fault throws out of the whole
 * load, so a caller gets either complete content or an exception. Three lists run in step by
 * family number: ShopFamilyKeys, kFamilySizes and the families array of the result; a new order
 * must be applied to all of them.
 */
#include "game/shop/ShopContent.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/ContentFile.h"

#include "game/state/PlayerStatsInstance.h"
#include "platform/l10n/Localization.h"

namespace stickguard {

// The place where the language code matches is also the place of the text, so texts must keep the
// order of knownLanguages. The reference points into this object and lasts only as long as it
// does.
const std::string& LocalizedNames::In(std::string_view language) const {
    const auto& known = platform::Localization::knownLanguages;
    for (size_t i = 0; i < known.size(); ++i) {
        if (known[i] == language) return texts[i];
    }
    return texts[0];
}

const std::array<FamilyKeys, 5>& ShopFamilyKeys() {
    static const std::array<FamilyKeys, 5> keys = {{
        {"throwWeapons", "weaponIdleGain", "weaponClickGain", "WeaponBuy"},
        {"stickmen", "weaponIdleGain", "weaponClickGain", "StickmanBuy"},
        {"shields", "givedDefense", "givedBlockChance", "ShieldBuy"},
        {"helmets", "givedDefense", "enemyCriticLowerChance", "HelmetBuy"},
        {"charWeapons", "givedAttack", "givedCriticChance", "CharWeaponBuy"},
    }};
    return keys;
}

namespace {

using nlohmann::json;

// Reads one content file and names every fault by file, entry and field.
class Reader {
  public:
    Reader(std::string contentDir, std::string file) : dir_(std::move(contentDir)), file_(std::move(file)) {}

    // Parses without exceptions: with the last argument false the library returns a discarded
    // value for bad JSON, which then ends in the same kind of message as the other faults. The
    // root must be an object because List looks up its key with find.
    json Parse() const {
        const std::optional<std::string> text = engine::ReadContentFile(dir_ + "/" + file_);
        if (!text) Fail("(file)", "cannot be read");
        json root = json::parse(*text, nullptr, false);
        if (root.is_discarded() || !root.is_object()) Fail("(file)", "is not a JSON object");
        return root;
    }

    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw std::runtime_error(file_ + ": " + field + ": " + what);
    }

    // The count must match exactly, since entries stand for slots of a record array: 14 upgrades
    // where 15 are needed fail, and so do 16. The returned reference points into root, so root
    // must outlive it.
    const json& List(const json& root, const char* key, size_t expected) const {
        const auto found = root.find(key);
        if (found == root.end() || !found->is_array()) Fail(key, "missing or not a list");
        if (found->size() != expected) {
            Fail(key, "needs " + std::to_string(expected) + " entries, has " + std::to_string(found->size()));
        }
        return *found;
    }

    const json& Field(const json& entry, const std::string& at, const char* key) const {
        if (!entry.is_object()) Fail(at, "is not an object");
        const auto found = entry.find(key);
        if (found == entry.end()) Fail(at + "." + key, "missing");
        return *found;
    }

    int32_t Int(const json& entry, const std::string& at, const char* key, int32_t low, int32_t high) const {
        const json& value = Field(entry, at, key);
        // The range is tested in 64 bits before the value is narrowed: 3000000000 is refused here,
        // where a direct read as int32_t would not have kept its value. A number written as 3.0
        // counts as floating point and is refused too.
        if (!value.is_number_integer() || value.get<int64_t>() < low || value.get<int64_t>() > high) {
            Fail(at + "." + key,
                 "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        }
        return value.get<int32_t>();
    }

    double Number(const json& entry, const std::string& at, const char* key, bool aboveZero) const {
        const json& value = Field(entry, at, key);
        // A value of the wrong type becomes NaN, so the finite test below rejects it along with
        // real non-finite numbers. The upper limit of 1e30 also fits a float, which the cast of
        // givedIdleGain relies on.
        const double number = value.is_number() ? value.get<double>() : std::nan("");
        if (!std::isfinite(number) || number < 0.0 || (aboveZero && number == 0.0) || number > 1e30) {
            Fail(at + "." + key, aboveZero ? "must be a number above 0" : "must be a number of 0 or more");
        }
        return number;
    }

    bool Bool(const json& entry, const std::string& at, const char* key) const {
        const json& value = Field(entry, at, key);
        if (!value.is_boolean()) Fail(at + "." + key, "must be true or false");
        return value.get<bool>();
    }

    // The suffix serves only the existence test and is not part of the result: for the name
    // "runner" with "_stand" the file sprites/runner_stand.svg must exist, and "runner" is
    // returned.
    std::string Picture(const json& entry, const std::string& at, const char* key, const char* suffix) const {
        const json& value = Field(entry, at, key);
        if (!value.is_string() || value.get<std::string>().empty())
            Fail(at + "." + key, "must name a picture");
        const std::string name = value.get<std::string>();
        // A picture name is a plain file name under content/sprites, never a path.
        if (name.find_first_of("/\\.") != std::string::npos)
            Fail(at + "." + key, "must be a plain picture name");
        const std::filesystem::path svg = std::filesystem::path(dir_) / "sprites" / (name + suffix + ".svg");
        if (!std::filesystem::exists(svg))
            Fail(at + "." + key, "no picture sprites/" + name + suffix + ".svg");
        return name;
    }

    // A text in each language, as a list in the order of Localization::knownLanguages (en, de, pl).
    LocalizedNames Names(const json& entry, const std::string& at, const char* key) const {
        const json& value = Field(entry, at, key);
        const auto& known = platform::Localization::knownLanguages;
        if (!value.is_array() || value.size() != known.size()) {
            Fail(at + "." + key, "must list a text for each of en, de and pl, in that order");
        }
        LocalizedNames names;
        for (size_t i = 0; i < known.size(); ++i) {
            if (!value[i].is_string() || value[i].get<std::string>().empty()) {
                Fail(at + "." + key + "[" + std::to_string(i) + "]",
                     std::string(known[i]) + " text missing or empty");
            }
            names.texts[i] = value[i].get<std::string>();
        }
        return names;
    }

  private:
    std::string dir_;
    std::string file_;
};

constexpr std::array<size_t, 5> kFamilySizes = {RecordSizes::throwItems, RecordSizes::stickmen,
                                                RecordSizes::shields, RecordSizes::helmets,
                                                RecordSizes::charWeapons};

// Levels beyond this would make the price labels and the record's counts meaningless.
constexpr int32_t kHighestMaxLevel = 1000;

}  // namespace

ShopContent LoadShopContent(const std::string& contentDir) {
    ShopContent content;

    const Reader items(contentDir, "items.json");
    const json itemsRoot = items.Parse();
    for (size_t f = 0; f < kFamilySizes.size(); ++f) {
        const FamilyKeys& keys = ShopFamilyKeys()[f];
        const json& list = items.List(itemsRoot, keys.list, kFamilySizes[f]);
        for (size_t i = 0; i < list.size(); ++i) {
            const json& entry = list[i];
            const std::string at = std::string(keys.list) + "[" + std::to_string(i) + "]";
            ItemContent item;
            item.itemIndex = items.Int(entry, at, "itemIndex", 0, static_cast<int32_t>(kFamilySizes[f]) - 1);
            // The third entry must say 2. Levels are looked up by itemIndex, so an entry moved
            // without renumbering stops the load here instead of taking over another item's level.
            if (item.itemIndex != static_cast<int32_t>(i)) {
                items.Fail(at + ".itemIndex", "must be " + std::to_string(i) + ", its place in the list");
            }
            item.maxItemLevel = items.Int(entry, at, "maxItemLevel", 1, kHighestMaxLevel);
            item.itemUnlockCost = items.Number(entry, at, "itemUnlockCost", true);
            item.upgradeCost = items.Number(entry, at, "upgradeCost", true);
            item.first = items.Number(entry, at, keys.first, false);
            item.second = items.Number(entry, at, keys.second, false);
            const bool stickman = f == 1;
            const bool thrown = f == 0;
            // Only the first two families have a sprite; for the other three the field is not read
            // and sprite stays empty. A stickman's name is a base, so its _stand picture is the
            // one looked up.
            if (thrown || stickman)
                item.sprite = items.Picture(entry, at, "sprite", stickman ? "_stand" : "");
            item.picture = items.Picture(entry, at, "picture", "");
            item.name = items.Names(entry, at, "names");
            content.families[f].push_back(std::move(item));
        }
    }

    const Reader upgrades(contentDir, "upgrades.json");
    const json upgradesRoot = upgrades.Parse();
    const json& list = upgrades.List(upgradesRoot, "upgrades", RecordSizes::otherUpgrades);
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const std::string at = "upgrades[" + std::to_string(i) + "]";
        UpgradeContent upgrade;
        upgrade.itemIndex =
            upgrades.Int(entry, at, "itemIndex", 0, static_cast<int32_t>(RecordSizes::otherUpgrades) - 1);
        if (upgrade.itemIndex != static_cast<int32_t>(i)) {
            upgrades.Fail(at + ".itemIndex", "must be " + std::to_string(i) + ", its place in the list");
        }
        // With 49 levels the price factor 1 - 0.02 × level ends at 0.02; a fiftieth level would
        // bring it to 0.
        const int32_t highest = upgrade.itemIndex == kCheaperUpgradesSlot ? 49 : kHighestMaxLevel;
        upgrade.maxItemLevel = upgrades.Int(entry, at, "maxItemLevel", 1, highest);
        upgrade.upgradeCost = upgrades.Number(entry, at, "upgradeCost", true);
        upgrade.idleGainBoost = upgrades.Bool(entry, at, "idleGainBoost");
        upgrade.givedIdleGain = static_cast<float>(upgrades.Number(entry, at, "givedIdleGain", false));
        // Tested after the cast to float, so a tiny double that rounds to 0.0f is refused as well.
        // An entry without idleGainBoost may have a gain of 0, but the field must still be
        // present.
        if (upgrade.idleGainBoost && upgrade.givedIdleGain <= 0.0f) {
            upgrades.Fail(at + ".givedIdleGain", "must be above 0 for an entry that raises the boost");
        }
        upgrade.picture = upgrades.Picture(entry, at, "picture", "");
        upgrade.description = upgrades.Names(entry, at, "description");
        content.upgrades.push_back(std::move(upgrade));
    }
    return content;
}

}  // namespace stickguard
