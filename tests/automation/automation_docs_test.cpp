// docs/automation.md keeps up with the game: every command the driver runs has its row in the commands
// table and every row names a command the driver runs, and every object the screen files name is named
// in the page, so a script writer finds each control and label there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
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

// The commands the driver's dispatch compares the first word with.
std::set<std::string> DriverCommands() {
    const std::string source = ReadFile(kRoot / "game/automation/Driver.cpp");
    std::set<std::string> commands;
    const std::regex compared(R"re(command == "([a-z]+)")re");
    for (std::sregex_iterator at(source.begin(), source.end(), compared), end; at != end; ++at)
        commands.insert((*at)[1]);
    return commands;
}

// The commands the page's table gives: the first word of every `...` in the first cell of a row of the
// table under "## Commands".
std::set<std::string> DocumentedCommands(const std::string& page) {
    const size_t start = page.find("## Commands");
    const size_t end = page.find("\n## ", start + 1);
    std::istringstream table(page.substr(start, end - start));
    std::set<std::string> commands;
    const std::regex quoted("`([a-z]+)[^`]*`");
    for (std::string line; std::getline(table, line);) {
        if (line.rfind("| `", 0) != 0) continue;
        const std::string cell = line.substr(1, line.find(" |", 1));
        for (std::sregex_iterator at(cell.begin(), cell.end(), quoted), stop; at != stop; ++at)
            commands.insert((*at)[1]);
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
        const std::string prose = std::regex_replace(text, std::regex("```[^`]*```"), "");
        const std::regex quoted("`([^`]*)`");
        const std::regex word("[A-Za-z0-9_]+");
        for (std::sregex_iterator at(prose.begin(), prose.end(), quoted), end; at != end; ++at) {
            const std::string inside = (*at)[1];
            for (std::sregex_iterator w(inside.begin(), inside.end(), word); w != end; ++w)
                words_.insert(w->str());
        }
    }

    bool Names(const std::string& name) const {
        std::string plain = std::regex_replace(name, std::regex(R"(\{name\})"), "NAME");
        if (Has(plain)) return true;
        plain = std::regex_replace(plain, std::regex(R"(\{[A-Za-z]+\})"), "0");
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
