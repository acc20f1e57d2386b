// docs/automation.md keeps up with the game: every command the driver runs has its row in the commands
// table and every row names a command the driver runs, and every object the screen files name is named
// in the page, so a script writer finds each control and label there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const fs::path kRoot = STICKGUARD_SOURCE_DIR;

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The words (letters, digits, `_`) of a text, in order.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    for (size_t at = 0; at < text.size();) {
        if (!IsWordChar(text[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && IsWordChar(text[end])) ++end;
        words.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// The texts between pairs of backticks, outside the page's fenced examples.
std::vector<std::string> Quoted(std::string_view text) {
    std::vector<std::string> quoted;
    bool fenced = false;
    size_t lineStart = 0;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (line.rfind("```", 0) == 0) {
            fenced = !fenced;
            continue;
        }
        if (fenced) continue;
        for (size_t open = line.find('`'); open != std::string_view::npos;) {
            const size_t close = line.find('`', open + 1);
            if (close == std::string_view::npos) break;
            quoted.emplace_back(line.substr(open + 1, close - open - 1));
            open = line.find('`', close + 1);
        }
    }
    return quoted;
}

// The commands the driver's dispatch compares the first word with (`command == "tick"`).
std::set<std::string> DriverCommands() {
    const std::string source = ReadFile(kRoot / "game/automation/Driver.cpp");
    const std::string compared = "command == \"";
    std::set<std::string> commands;
    for (size_t at = source.find(compared); at != std::string::npos; at = source.find(compared, at + 1)) {
        const size_t start = at + compared.size();
        commands.insert(source.substr(start, source.find('"', start) - start));
    }
    return commands;
}

// The commands the page's table gives: the first word of every `...` in the first cell of a row of the
// table under "## Commands".
std::set<std::string> DocumentedCommands(const std::string& page) {
    const size_t start = page.find("## Commands");
    const size_t end = page.find("\n## ", start + 1);
    std::istringstream table(page.substr(start, end - start));
    std::set<std::string> commands;
    for (std::string line; std::getline(table, line);) {
        if (line.rfind("| `", 0) != 0) continue;
        for (const std::string& quoted : Quoted(line.substr(1, line.find(" |", 1)))) {
            const std::vector<std::string> words = Words(quoted);
            if (!words.empty()) commands.insert(words.front());
        }
    }
    return commands;
}

// Every object name in a screen file: "name" of its nodes, their children, templates and rows. A
// template's names hold `{name}` (the name of the node made from it) or a row's `{index}`.
void CollectNames(const nlohmann::json& node, std::vector<std::string>& names) {
    if (node.is_object()) {
        if (const auto name = node.find("name"); name != node.end() && name->is_string())
            names.push_back(name->get<std::string>());
        for (const auto& [key, value] : node.items()) {
            if (value.is_structured()) CollectNames(value, names);
        }
    } else if (node.is_array()) {
        for (const auto& value : node) CollectNames(value, names);
    }
}

// Whether the page names the object, as the page writes names between backticks (outside its
// examples): the name itself; `NAMEBackdrop` for a suffix that every object of its kind carries after its
// own name; `WeaponBuyN`, or `WeaponBuy0` … `WeaponBuy16`, for a numbered run.
class Page {
  public:
    explicit Page(const std::string& text) {
        for (const std::string& quoted : Quoted(text)) {
            for (std::string& word : Words(quoted)) words_.insert(std::move(word));
        }
    }

    bool Names(const std::string& name) const {
        // `{name}` stands for the name of the node a template makes; a row's `{index}` for its number.
        std::string plain;
        for (size_t at = 0; at < name.size();) {
            const size_t close = name[at] == '{' ? name.find('}', at) : std::string::npos;
            if (close == std::string::npos) {
                plain += name[at++];
                continue;
            }
            plain += name.compare(at, close - at + 1, "{name}") == 0 ? "NAME" : "0";
            at = close + 1;
        }
        if (Has(plain)) return true;
        if (Numbered(plain)) return true;
        // A name the page gives, then a suffix the page gives for every name.
        for (size_t cut = 1; cut < plain.size(); ++cut) {
            if (std::isupper(static_cast<unsigned char>(plain[cut])) == 0) continue;
            if (Has("NAME" + plain.substr(cut)) && Numbered(plain.substr(0, cut))) return true;
        }
        return false;
    }

  private:
    bool Has(const std::string& word) const { return words_.count(word) > 0; }
    // The name, or another of its numbered run (the same stem, other digits), or the stem with N.
    bool Numbered(const std::string& name) const {
        if (Has(name)) return true;
        const size_t digits = name.find_last_not_of("0123456789") + 1;
        if (digits == name.size() || digits == 0) return false;
        const std::string stem = name.substr(0, digits);
        if (Has(stem + "N")) return true;
        for (auto at = words_.lower_bound(stem); at != words_.end() && at->rfind(stem, 0) == 0; ++at) {
            if (at->size() > stem.size() &&
                at->find_first_not_of("0123456789", stem.size()) == std::string::npos)
                return true;
        }
        return false;
    }

    std::set<std::string> words_;
};

TEST(AutomationDocs, EveryDriverCommandHasItsRowAndEveryRowACommand) {
    const std::set<std::string> driver = DriverCommands();
    const std::set<std::string> page = DocumentedCommands(ReadFile(kRoot / "docs/automation.md"));
    ASSERT_GT(driver.size(), 20u) << "the dispatch was not found in Driver.cpp";
    for (const std::string& command : driver)
        EXPECT_EQ(page.count(command), 1u)
            << "`" << command << "` has no row in docs/automation.md's commands";
    for (const std::string& command : page)
        EXPECT_EQ(driver.count(command), 1u)
            << "docs/automation.md lists `" << command << "`, which the driver does not run";
}

TEST(AutomationDocs, EveryObjectOfTheScreenFilesIsNamed) {
    const Page page(ReadFile(kRoot / "docs/automation.md"));
    size_t files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kRoot / "content/ui")) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        std::vector<std::string> names;
        CollectNames(nlohmann::json::parse(ReadFile(entry.path())), names);
        EXPECT_FALSE(names.empty()) << entry.path();
        for (const std::string& name : names) {
            EXPECT_TRUE(page.Names(name)) << entry.path().filename().string() << " names '" << name
                                          << "', which docs/automation.md does not";
        }
    }
    EXPECT_GE(files, 10u);
}

TEST(AutomationDocs, TheNameRulesAcceptWhatThePageWritesAndNothingElse) {
    const Page page(
        "`shopPanel`, `WeaponBuy0` … `WeaponBuy16`, `shopTabN`, `NAMEBackdrop` and `NAMECaption`; the shop's "
        "title\n```\npress cashPanel\n```\n");
    for (const char* named : {"shopPanel", "WeaponBuy3", "WeaponBuy{itemIndex}", "shopTab{index}", "shopTab2",
                              "shopPanelBackdrop", "{name}Caption", "shopTab4Caption"})
        EXPECT_TRUE(page.Names(named)) << named;
    // Words outside backticks and names only in an example do not count.
    for (const char* unnamed : {"shopTitle", "shopPanelTitle", "Backdrop", "WeaponBuy", "cashPanel",
                                "shopPanel2", "title", "WeaponBuyX"})
        EXPECT_FALSE(page.Names(unnamed)) << unnamed;
}

}  // namespace
