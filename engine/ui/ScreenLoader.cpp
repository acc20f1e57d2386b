/*
 * Turns JSON screen descriptions into scene objects. Adding a source parses it and puts its
 * templates into one table shared by all sources; Build then creates each source's nodes once the
 * parents it names exist. Each node goes through template expansion before its object is made. Set
 * sections, object references and event bindings come after all nodes, since they may point at
 * objects of another source. Add the sources before Build, as a node may use a template from a
 * source added later. Errors are thrown as runtime_error naming source, node and field, and leave
 * the objects made so far in the scene.
 */
#include "engine/ui/ScreenLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/core/ContentFile.h"
#include "engine/core/FieldJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widgets.h"

namespace engine {

using Json = nlohmann::ordered_json;

namespace {

// A template may use another; deeper than this is a loop.
constexpr int kMaxTemplateDepth = 16;

// Gives all data errors one shape, such as "menu.json: Menu/Play: size: needs ...". It never
// returns, so callers use a pointer or iterator right after the check that guards it.
[[noreturn]] void Fail(const std::string& file, const std::string& node, const std::string& field,
                       const std::string& what) {
    throw std::runtime_error(file + ": " + node + ": " + field + ": " + what);
}

// A digit cannot come first: "{row2}" is a placeholder, "{0}" is plain text.
bool IsIdentifierChar(char c, bool first) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (!first && c >= '0' && c <= '9');
}

// The placeholder "{name}" that starts at text[at], or empty.
std::string_view PlaceholderAt(std::string_view text, size_t at) {
    if (text[at] != '{') return {};
    size_t end = at + 1;
    while (end < text.size() && IsIdentifierChar(text[end], end == at + 1)) ++end;
    // Empty braces, a name cut off by the end of the text and a name followed by another character
    // all count as plain text, so "{a b}" survives unchanged.
    if (end == at + 1 || end >= text.size() || text[end] != '}') return {};
    // Leaves out the braces: for "x{id}" at 1, end is 4 and the two characters from 2 are "id".
    // The result is a view into the caller's text and must not outlive it.
    return text.substr(at + 1, end - at - 1);
}

// The first placeholder left in a text, or empty.
std::string_view FirstPlaceholder(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (std::string_view name = PlaceholderAt(text, i); !name.empty()) return name;
    }
    return {};
}

std::string ParamText(const Json& value) {
    // Strings go in without quotes; other values use their JSON form, so 7 becomes "7" and true
    // becomes "true".
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Fills "{name}" placeholders from `params`: a string that is one placeholder takes the parameter's
// JSON value as it is (a number stays a number); a placeholder inside a longer text takes its text.
// Placeholders without a parameter stay (a later expansion may fill them). The specification of a
// nested `repeat` is left alone: its own entries fill it.
void Substitute(Json& value, const Json& params) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // The two added characters are the braces: "{index}" has a name of 5 and a length of 7, so
        // it is a placeholder and nothing else. "Row{index}" does not start with one and goes
        // through the loop below.
        if (const std::string_view whole = PlaceholderAt(text, 0);
            !whole.empty() && whole.size() + 2 == text.size() && params.contains(whole)) {
            value = params[std::string(whole)];
            return;
        }
        std::string filled;
        bool changed = false;
        for (size_t i = 0; i < text.size(); ++i) {
            const std::string_view name = PlaceholderAt(text, i);
            if (!name.empty() && params.contains(name)) {
                filled += ParamText(params[std::string(name)]);
                // Moves to the closing brace, and the loop's own step passes it. The text just
                // inserted is not scanned, so braces inside a parameter's value are not filled in
                // this pass.
                i += name.size() + 1;
                changed = true;
            } else {
                filled += text[i];
            }
        }
        if (changed) value = filled;
    } else if (value.is_array()) {
        for (Json& element : value) Substitute(element, params);
    } else if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            // Filling it here would put the outer {index} into the inner name pattern, and all the
            // inner nodes would get the same name.
            if (it.key() == "repeat") continue;
            Substitute(it.value(), params);
        }
    }
}

// Names a point of a box as fractions of its width and height, with 0, 0 at the bottom left
// because y points up. An unknown name clears `ok` and returns the centre.
Vec2 AnchorPoint(const std::string& name, bool& ok) {
    static const std::map<std::string, Vec2, std::less<>> kAnchors = {
        {"center", {0.5f, 0.5f}},   {"top", {0.5f, 1.0f}},        {"bottom", {0.5f, 0.0f}},
        {"left", {0.0f, 0.5f}},     {"right", {1.0f, 0.5f}},      {"topLeft", {0.0f, 1.0f}},
        {"topRight", {1.0f, 1.0f}}, {"bottomLeft", {0.0f, 0.0f}}, {"bottomRight", {1.0f, 0.0f}},
    };
    const auto found = kAnchors.find(name);
    ok = found != kAnchors.end();
    return ok ? found->second : Vec2{0.5f, 0.5f};
}

// Accepts exactly two numbers. On failure `out` is untouched, so a caller's default survives;
// callers use this by testing for the key first and failing only when it is there but malformed.
bool ReadVec2(const Json& value, Vec2& out) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return false;
    out = {value[0].get<float>(), value[1].get<float>()};
    return true;
}

// A content path given in data: relative, inside the content folder, no way up or out.
bool SafeRelativePath(const std::string& path) {
    // A backslash is refused outright because it separates folders on Windows but is an ordinary
    // character elsewhere, where the loop below would not split on it.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    // Compares whole path parts, so "a/../b.json" is refused while a file named "a..b.json"
    // passes.
    for (const auto& part : std::filesystem::path(path)) {
        if (part == ".." || part == ".") return false;
    }
    return true;
}

// What BuildNode accepts after expansion. `parent` and `repeat` are not listed: BuildSource erases
// the first from top-level nodes and ExpandChildren turns the second into nodes, so either of them
// reaching BuildNode stands in the wrong place.
const std::vector<std::string> kNodeKeys = {"name",     "active",   "tag",   "anchor",
                                            "position", "size",     "scale", "components",
                                            "children", "template", "with",  "comment"};

}  // namespace

// All that the loader keeps between calls: the sources and templates gathered by Add, the writes
// put off during Build, and the source of each object built. Scene and registry are borrowed and
// must outlive it.
struct ScreenLoader::Impl {
    // The parsed document stays for the loader's whole life, because Build reads it several times:
    // for its parents, its nodes and its set section.
    struct Source {
        std::string label;
        Json root;
        bool built = false;
    };
    // `node` is a copy of the template's JSON that expansions copy again and never change;
    // `source` names the defining file when a second definition turns up.
    struct Template {
        const Source* source = nullptr;
        Json node;
    };
    // A field whose value is an object path, written once the whole tree exists.
    struct PendingField {
        // Kept together with nodePath for the error message, since by the time the field is
        // written the walk through the nodes is over.
        const Source* source = nullptr;
        std::string nodePath;
        // Also the place where the search for the path starts.
        GameObject* object = nullptr;
        Component* component = nullptr;
        const ComponentType* type = nullptr;
        const FieldInfo* field = nullptr;
        Json value;
    };
    // The list of calls given for one event, put off like a reference because a call may name an
    // object or a component that a later node creates.
    struct PendingBinding {
        const Source* source = nullptr;
        std::string nodePath;
        GameObject* object = nullptr;
        Component* component = nullptr;
        const ComponentType* type = nullptr;
        const EventInfo* event = nullptr;
        Json value;
    };

    Impl(Scene& s, const ComponentRegistry& r, std::string dir)
        : scene(s), registry(r), contentDir(std::move(dir)) {}

    Scene& scene;
    const ComponentRegistry& registry;
    std::string contentDir;
    // Held by pointer so that a Source keeps its address while the vector grows: templates,
    // pending writes and `built` all store raw pointers to it.
    std::vector<std::unique_ptr<Source>> sources;
    std::map<std::string, Template, std::less<>> templates;
    // Also holds the lists made for `count`, under keys such as "#count3". Map entries keep their
    // address, so a reference given out by RepeatEntries stays valid when another list is added.
    std::map<std::string, Json, std::less<>> lists;  // content files read by `repeat`, by path
    std::vector<PendingField> pendingFields;
    std::vector<PendingBinding> pendingBindings;
    // Answers SourceOf. The object's address is a key for comparison and is not followed.
    std::unordered_map<const GameObject*, const Source*> built;

    // Checks the top level and records the templates. The contents of `nodes` and `set` are not
    // looked at before Build, so mistakes in them surface there.
    void Add(std::string label, std::string_view text) {
        // With exceptions switched off, malformed text gives a discarded value, which is then
        // reported under the source's label.
        Json root = Json::parse(text.begin(), text.end(), nullptr, false);
        if (root.is_discarded()) Fail(label, "(file)", "(file)", "is not valid JSON");
        if (!root.is_object()) Fail(label, "(file)", "(file)", "is not a JSON object");
        for (auto it = root.begin(); it != root.end(); ++it) {
            static const std::vector<std::string> kFileKeys = {"parent", "templates", "nodes", "set",
                                                               "comment"};
            if (std::find(kFileKeys.begin(), kFileKeys.end(), it.key()) == kFileKeys.end()) {
                Fail(label, "(file)", it.key(), "unknown key (parent, templates, nodes, set)");
            }
        }
        auto source = std::make_unique<Source>();
        source->label = std::move(label);
        source->root = std::move(root);
        // The label has been moved away and the pointer is about to be, so the rest of the method
        // goes through raw.
        const Source* raw = source.get();
        sources.push_back(std::move(source));
        if (const auto found = raw->root.find("templates"); found != raw->root.end()) {
            if (!found->is_object())
                Fail(raw->label, "(file)", "templates", "needs an object of named nodes");
            for (auto it = found->begin(); it != found->end(); ++it) {
                if (!it.value().is_object())
                    Fail(raw->label, "(file)", "templates." + it.key(), "needs a node");
                // Template names are shared by all sources. Without this check emplace would keep
                // the first definition and silently drop the second.
                if (const auto other = templates.find(it.key()); other != templates.end()) {
                    Fail(raw->label, "(file)", "templates." + it.key(),
                         "template defined twice (also in " + other->second.source->label + ")");
                }
                templates.emplace(it.key(), Template{raw, it.value()});
            }
        }
    }

    // --- expansion ------------------------------------------------------------------------------

    // Applies a template use: the template's node with its parameters filled ({name} and `with`),
    // then the use's own keys on top (components merge field by field, children are appended).
    Json Expand(const Source& source, const std::string& parentPath, Json node, int depth) {
        // A node that uses no template comes back as it is, which also ends the recursion through
        // nested templates.
        const auto use = node.find("template");
        if (use == node.end()) return node;
        // The name is not checked yet, as BuildNode does that after expansion; until then a
        // missing one shows as "?" in messages.
        const auto named = node.find("name");
        const std::string where =
            parentPath + "/" + (named != node.end() && named->is_string() ? named->get<std::string>() : "?");
        // The first use has depth 0, so 17 uses inside one another pass and the eighteenth fails.
        // Without the limit a template using itself would recurse until the stack ran out.
        if (depth > kMaxTemplateDepth)
            Fail(source.label, where, "template", "templates use each other in a loop");
        if (!use->is_string()) Fail(source.label, where, "template", "needs a template name");
        const std::string name = use->get<std::string>();
        const auto found = templates.find(name);
        if (found == templates.end())
            Fail(source.label, where, "template", "no template named '" + name + "'");
        Json params = Json::object();
        if (const auto with = node.find("with"); with != node.end()) {
            if (!with->is_object()) Fail(source.label, where, "with", "needs an object of parameters");
            params = *with;
        }
        // Comes after `with`, so {name} inside a template is the node's own name even when `with`
        // brings another.
        if (const auto own = node.find("name"); own != node.end()) params["name"] = *own;
        // A copy, so that the stored template keeps its placeholders for the next use.
        Json expanded = found->second.node;
        Substitute(expanded, params);
        // A template that uses another keeps the use's name, so that messages name the node.
        if (params.contains("name") && expanded.is_object() && expanded.contains("template")) {
            expanded["name"] = params["name"];
        }
        // The inner template is resolved before this use's keys go on top, so with several levels
        // the outermost use has the last word.
        expanded = Expand(source, parentPath, std::move(expanded), depth + 1);
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& key = it.key();
            if (key == "template" || key == "with") continue;
            if (key == "components" && it.value().is_object() && expanded.contains("components") &&
                expanded["components"].is_object()) {
                Json& into = expanded["components"];
                for (auto component = it.value().begin(); component != it.value().end(); ++component) {
                    if (component.value().is_object() && into.contains(component.key()) &&
                        into[component.key()].is_object()) {
                        // Replaces the fields the use gives and keeps the others: a template's
                        // size 10 and color red with a use's size 20 give size 20 and color red.
                        // This goes one level deep; a field whose value is itself an object is
                        // replaced as a whole.
                        into[component.key()].update(component.value());
                    } else {
                        // Adds a component the template lacks. A value that is not an object also
                        // lands here unchanged, and ApplyFields then rejects it with a message.
                        into[component.key()] = component.value();
                    }
                }
            } else if (key == "children" && it.value().is_array() && expanded.contains("children") &&
                       expanded["children"].is_array()) {
                // The template's own children stay in front and are therefore built first.
                for (const Json& child : it.value()) expanded["children"].push_back(child);
            } else {
                // Other keys, such as position or anchor, replace the template's value.
                expanded[key] = it.value();
            }
        }
        return expanded;
    }

    // Finds the list a repeat runs over. `entries` wins over `count`, and `count` over a content
    // file. The result refers into the caller's JSON or into `lists`, so it is not copied and must
    // not be changed.
    const Json& RepeatEntries(const Source& source, const std::string& where, const Json& repeat) {
        if (const auto entries = repeat.find("entries"); entries != repeat.end()) {
            if (!entries->is_array()) Fail(source.label, where, "repeat.entries", "needs a list");
            return *entries;
        }
        if (const auto count = repeat.find("count"); count != repeat.end()) {
            // Negative and fractional numbers fail the unsigned test. A count of 0 is allowed and
            // yields no nodes.
            if (!count->is_number_unsigned() || count->get<uint64_t>() > 1000) {
                Fail(source.label, where, "repeat.count", "needs a count from 0 to 1000");
            }
            // A count becomes a list of that many empty objects, so the caller handles it like any
            // other list: 3 gives [{}, {}, {}], and the entries differ by the index added later.
            // Each count is made once and reused.
            std::string key = "#count" + count->dump();
            auto [it, inserted] = lists.try_emplace(key, Json::array());
            if (inserted) {
                for (uint64_t i = 0; i < count->get<uint64_t>(); ++i) it->second.push_back(Json::object());
            }
            return it->second;
        }
        const auto file = repeat.find("source");
        const auto list = repeat.find("list");
        if (file == repeat.end() || list == repeat.end() || !file->is_string() || !list->is_string()) {
            Fail(source.label, where, "repeat", "needs `entries`, `count`, or `source` and `list`");
        }
        const std::string path = file->get<std::string>();
        // Checked as written and again with every link resolved: a link inside the folder may lead out.
        if (!SafeRelativePath(path) || !InsideFolder(contentDir, contentDir + "/" + path)) {
            Fail(source.label, where, "repeat.source",
                 "needs a path inside the content folder, not '" + path + "'");
        }
        // One read serves all repeats that name the same path, whichever list they take from it. A
        // change on disk after that is not seen by this loader.
        auto cached = lists.find(path);
        if (cached == lists.end()) {
            const std::optional<std::string> text = ReadContentFile(contentDir + "/" + path);
            if (!text) Fail(source.label, where, "repeat.source", "cannot read '" + path + "'");
            Json root = Json::parse(*text, nullptr, false);
            if (root.is_discarded())
                Fail(source.label, where, "repeat.source", "'" + path + "' is not valid JSON");
            cached = lists.emplace(path, std::move(root)).first;
        }
        const std::string key = list->get<std::string>();
        // Looking up a key in JSON that is not an object gives the end iterator instead of
        // throwing, so the test below also covers a file holding a bare list.
        const auto found = cached->second.find(key);
        if (!cached->second.is_object() || found == cached->second.end() || !found->is_array()) {
            Fail(source.label, where, "repeat.list", "'" + path + "' has no list '" + key + "'");
        }
        return *found;
    }

    // The nodes a list of children stands for: a `repeat` entry becomes one node per entry of its
    // content list.
    std::vector<Json> ExpandChildren(const Source& source, const std::string& parentPath,
                                     const Json& children, const std::string& field, size_t firstIndex = 0) {
        std::vector<Json> out;
        if (!children.is_array()) Fail(source.label, parentPath, field, "needs a list of nodes");
        for (size_t i = 0; i < children.size(); ++i) {
            const Json& child = children[i];
            // BuildSource passes top-level nodes one at a time, so i is 0 there and firstIndex
            // carries the place in the file: the fifth node is reported as "nodes[4]".
            const std::string label = field + "[" + std::to_string(firstIndex + i) + "]";
            if (!child.is_object()) Fail(source.label, parentPath, label, "needs a node (a JSON object)");
            const auto repeat = child.find("repeat");
            if (repeat == child.end()) {
                // Its template, if it uses one, is expanded later by BuildNode.
                out.push_back(child);
                continue;
            }
            const std::string where = parentPath + "/" + label;
            if (!repeat->is_object()) Fail(source.label, where, "repeat", "needs an object");
            const auto templateName = repeat->find("template");
            const auto namePattern = repeat->find("name");
            if (templateName == repeat->end() || !templateName->is_string()) {
                Fail(source.label, where, "repeat.template", "needs a template name");
            }
            // The pattern has to tell the siblings apart. One without a placeholder gives each
            // entry the same name, and CheckSiblingName stops the build at the second.
            if (namePattern == repeat->end() || !namePattern->is_string()) {
                Fail(source.label, where, "repeat.name", "needs a name pattern such as \"Row{index}\"");
            }
            // Without a step the nodes share the start position, which does for children that a
            // layout group places.
            Vec2 step{};
            if (const auto s = repeat->find("step"); s != repeat->end() && !ReadVec2(*s, step)) {
                Fail(source.label, where, "repeat.step", "needs [x, y]");
            }
            Vec2 start{};
            if (const auto p = child.find("position"); p != child.end() && !ReadVec2(*p, start)) {
                Fail(source.label, where, "position", "needs [x, y]");
            }
            const Json& entries = RepeatEntries(source, where, *repeat);
            for (size_t index = 0; index < entries.size(); ++index) {
                // A plain value such as a string has no named parameters, so the template reaches
                // it through {value}.
                Json params = entries[index].is_object() ? entries[index] : Json::object();
                // Set after the entry's fields are copied, so these two names win over fields
                // called the same. For entries ["a", "b"] the second node gets index 1 and value
                // "b".
                params["index"] = index;
                params["value"] = entries[index];
                Json name = *namePattern;
                Substitute(name, params);
                Json node = Json::object();
                node["template"] = *templateName;
                // Expand makes this name the {name} parameter. An entry's own `name` field can
                // therefore be used in the pattern, as in "Item{name}", but inside the template
                // {name} is the finished node name.
                node["name"] = name;
                Json with = params;
                // The repeat's own `with` can build on the entry, for example a title of "Buy
                // {value}", and replaces entry fields of the same name.
                if (const auto extra = child.find("with"); extra != child.end() && extra->is_object()) {
                    Json filled = *extra;
                    Substitute(filled, params);
                    with.update(filled);
                }
                node["with"] = with;
                // Counts steps from the node's position: a start of 10, -20 and a step of 0, -50
                // put the entry with index 2 at 10, -120. Negative y goes down.
                node["position"] = Json::array({start.x + step.x * static_cast<float>(index),
                                                start.y + step.y * static_cast<float>(index)});
                for (auto it = child.begin(); it != child.end(); ++it) {
                    // These three are used up above. The remaining keys are filled from the entry
                    // and become keys of the template use, so Expand lays them over the template.
                    if (it.key() == "repeat" || it.key() == "position" || it.key() == "with") continue;
                    Json value = it.value();
                    Substitute(value, params);
                    node[it.key()] = value;
                }
                out.push_back(std::move(node));
            }
        }
        return out;
    }

    // --- building -------------------------------------------------------------------------------

    void CheckSiblingName(const Source& source, GameObject* parent, const std::string& name,
                          const std::string& where) {
        // Object paths find their way by name, so two living siblings with one name would make a
        // path ambiguous. Destroyed ones still in the list do not count.
        const auto& siblings = parent != nullptr ? parent->children() : scene.roots();
        for (const auto& sibling : siblings) {
            if (sibling->name == name && !sibling->IsDestroyed()) {
                Fail(source.label, where, "name",
                     "another object named '" + name + "' is already under " +
                         (parent != nullptr ? "'" + ObjectPath(*parent) + "'"
                                            : std::string("the scene's roots")));
            }
        }
    }

    // Creates one object and then, recursively, its children. The object's box and components are
    // set up before its children because their anchors read the box. Names and keys are checked
    // before CreateObject, so a node that fails those checks leaves no object of its own.
    void BuildNode(const Source& source, const Json& raw, GameObject* parent, const std::string& parentPath) {
        const Json node = Expand(source, parentPath, raw, 0);
        const auto nameField = node.find("name");
        if (nameField == node.end() || !nameField->is_string() || nameField->get<std::string>().empty()) {
            Fail(source.label, parentPath + "/?", "name", "every node needs a name");
        }
        const std::string name = nameField->get<std::string>();
        const std::string where = parentPath.empty() ? name : parentPath + "/" + name;
        // The slash separates names in object paths.
        if (name.find('/') != std::string::npos) Fail(source.label, where, "name", "a name cannot hold '/'");
        // Catches a placeholder nobody filled, such as "Row{index}" used outside a repeat.
        if (const std::string_view left = FirstPlaceholder(name); !left.empty()) {
            Fail(source.label, where, "name", "no value for {" + std::string(left) + "}");
        }
        // Runs on the expanded node, so a misspelled key in a template is reported at the node
        // that uses it.
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (std::find(kNodeKeys.begin(), kNodeKeys.end(), it.key()) == kNodeKeys.end()) {
                Fail(source.label, where, it.key(),
                     it.key() == "repeat" ? "a repeat belongs in a list of children"
                                          : "unknown key (name, active, tag, anchor, position, size, scale, "
                                            "components, children, template, with)");
            }
        }
        CheckSiblingName(source, parent, name, where);

        GameObject* object = scene.CreateObject(name, parent);
        // Children that come from a template are recorded under the source using the template, not
        // the one defining it.
        built[object] = &source;

        Vec2 position{};
        if (const auto p = node.find("position"); p != node.end() && !ReadVec2(*p, position)) {
            Fail(source.label, where, "position", "needs [x, y]");
        }
        Vec2 anchor{0.5f, 0.5f};
        // A name or a pair of fractions; a value of another kind leaves `ok` false and fails.
        if (const auto a = node.find("anchor"); a != node.end()) {
            bool ok = false;
            if (a->is_string()) anchor = AnchorPoint(a->get<std::string>(), ok);
            if (a->is_array()) ok = ReadVec2(*a, anchor);
            if (!ok) {
                Fail(source.label, where, "anchor",
                     "needs center, top, bottom, left, right, topLeft, topRight, bottomLeft, bottomRight or "
                     "[x, y] from 0 to 1");
            }
        }
        // The anchor is a point of the parent's box; the position moves the node's centre from there.
        Vec2 parentSize{};
        // Without a parent, or under one without a RectSize, the size stays zero and the anchor
        // has no effect.
        if (parent != nullptr) {
            if (auto* rect = parent->GetComponent<RectSize>()) parentSize = {rect->width, rect->height};
        }
        // Under a parent of 400 by 200, topRight with a position of -20, -10 gives 0.5 * 400 - 20
        // = 180 and 0.5 * 200 - 10 = 90, measured from the parent's centre.
        object->transform.position = {(anchor.x - 0.5f) * parentSize.x + position.x,
                                      (anchor.y - 0.5f) * parentSize.y + position.y, 0.0f};
        if (const auto s = node.find("scale"); s != node.end()) {
            Vec2 scale{};
            if (!ReadVec2(*s, scale)) Fail(source.label, where, "scale", "needs [x, y]");
            object->transform.scale = scale;
        }
        if (const auto s = node.find("size"); s != node.end()) {
            Vec2 size{};
            if (!ReadVec2(*s, size) || size.x < 0.0f || size.y < 0.0f) {
                Fail(source.label, where, "size", "needs [width, height], neither below 0");
            }
            object->AddComponent<RectSize>(size.x, size.y);
        }
        if (const auto t = node.find("tag"); t != node.end()) {
            if (!t->is_string()) Fail(source.label, where, "tag", "needs a string");
            object->tag = t->get<std::string>();
        }
        if (const auto c = node.find("components"); c != node.end()) {
            if (!c->is_object())
                Fail(source.label, where, "components", "needs an object of component types");
            for (auto it = c->begin(); it != c->end(); ++it) {
                const ComponentType* type = registry.Find(it.key());
                if (type == nullptr) Fail(source.label, where, "components." + it.key(), "unknown component");
                // A component the object already has is reused and gets the fields, so naming its
                // type here does not add a second one.
                Component* component = type->FindOn(*object);
                if (component == nullptr) component = type->Create(*object);
                ApplyFields(source, where, *object, *component, *type, it.value(), "components." + it.key());
            }
        }
        if (const auto children = node.find("children"); children != node.end()) {
            // Expanded here, after this node's template has been applied, so a repeat inside a
            // template sees the parameters filled into the keys around it.
            for (const Json& child : ExpandChildren(source, where, *children, "children")) {
                BuildNode(source, child, object, where);
            }
        }
        // Applied once the components and children are in place. Without the key the object keeps
        // the state it was created in.
        if (const auto active = node.find("active"); active != node.end()) {
            if (!active->is_boolean()) Fail(source.label, where, "active", "needs true or false");
            object->SetActive(active->get<bool>());
        }
    }

    // Writes plain values at once; references and bindings wait until the whole tree exists.
    void ApplyFields(const Source& source, const std::string& where, GameObject& object, Component& component,
                     const ComponentType& type, const Json& fields, const std::string& label) {
        // Shared by nodes and set sections. `label` serves this one message; the messages below
        // name the field as Type.field instead.
        if (!fields.is_object()) Fail(source.label, where, label, "needs an object of field values");
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const std::string fieldLabel = type.name() + "." + it.key();
            // Events share the field list in the data and are looked up first, so an event would
            // win over a field of the same name.
            if (const EventInfo* event = type.FindEvent(it.key())) {
                // Stores a copy of the value, because the expanded node it belongs to is a local
                // of BuildNode and is gone when the bindings are resolved.
                pendingBindings.push_back({&source, where, &object, &component, &type, event, it.value()});
                continue;
            }
            const FieldInfo* field = type.FindField(it.key());
            if (field == nullptr) Fail(source.label, where, fieldLabel, "unknown field");
            if (IsReferenceKind(field->kind)) {
                pendingFields.push_back({&source, where, &object, &component, &type, field, it.value()});
                continue;
            }
            // Comes before the write, since a text field would otherwise take an unfilled
            // "{title}" as its literal text.
            CheckNoPlaceholder(source, where, fieldLabel, it.value());
            std::string error;
            // Reference kinds have left the loop by now, so no path resolver is passed.
            if (!FieldFromJson(component, *field, it.value(), nullptr, error)) {
                Fail(source.label, where, fieldLabel, error);
            }
        }
    }

    void CheckNoPlaceholder(const Source& source, const std::string& where, const std::string& label,
                            const Json& value) {
        if (value.is_string()) {
            // The view points into the value's own text, which outlives the message built from it.
            if (const std::string_view left = FirstPlaceholder(value.get_ref<const std::string&>());
                !left.empty()) {
                Fail(source.label, where, label, "no value for {" + std::string(left) + "}");
            }
        } else if (value.is_array()) {
            // Lists are searched at any depth, so one unfilled string in a list of strings is
            // enough to fail.
            for (const Json& element : value) CheckNoPlaceholder(source, where, label, element);
        }
    }

    // The object a top-level node attaches under: its own `parent`, else the file's. False while that
    // object does not exist yet.
    bool NodeParent(const Source& source, const Json& node, GameObject* fileParent, GameObject*& parent) {
        // Set before anything is checked, so `parent` is also valid for a node that is not an
        // object. Such a node passes here and is reported by ExpandChildren.
        parent = fileParent;
        const auto own = node.is_object() ? node.find("parent") : node.end();
        if (!node.is_object() || own == node.end()) return true;
        if (!own->is_string()) Fail(source.label, "(file)", "nodes.parent", "needs an object path");
        parent = FindPath(scene, own->get<std::string>());
        return parent != nullptr;
    }

    // True when the file's parent and the parents its top-level nodes name all exist.
    bool Ready(const Source& source, GameObject*& fileParent, std::string& missing) {
        // Looks without building, so it can be asked again on each pass. All parents are tested up
        // front: a source is started only when none of its top-level nodes has to wait.
        fileParent = nullptr;
        if (const auto p = source.root.find("parent"); p != source.root.end()) {
            if (!p->is_string()) Fail(source.label, "(file)", "parent", "needs an object path");
            fileParent = FindPath(scene, p->get<std::string>());
            if (fileParent == nullptr) {
                missing = p->get<std::string>();
                return false;
            }
        }
        // A `nodes` value that is not a list counts as ready, and BuildSource then reports it.
        if (const auto nodes = source.root.find("nodes"); nodes != source.root.end() && nodes->is_array()) {
            for (const Json& node : *nodes) {
                GameObject* parent = nullptr;
                if (!NodeParent(source, node, fileParent, parent)) {
                    // NodeParent returns false only after finding a string here, so reading it as
                    // one cannot fail.
                    missing = node["parent"].get<std::string>();
                    return false;
                }
            }
        }
        return true;
    }

    void BuildSource(Source& source, GameObject* fileParent) {
        // Marked before the first node is built, so the passes in Build take each source once.
        source.built = true;
        const auto nodes = source.root.find("nodes");
        if (nodes == source.root.end()) return;
        if (!nodes->is_array()) Fail(source.label, "(file)", "nodes", "needs a list of nodes");
        for (size_t i = 0; i < nodes->size(); ++i) {
            // A copy, because `parent` is erased from it below while the source's JSON stays as
            // written.
            Json node = (*nodes)[i];
            GameObject* parent = nullptr;
            // The result is not tested, as Ready has already found this parent.
            NodeParent(source, node, fileParent, parent);
            if (node.is_object()) node.erase("parent");
            const std::string parentPath = parent != nullptr ? ObjectPath(*parent) : std::string();
            // A list of one lets a top-level node be a repeat like any child. Nodes go singly
            // because each may hang under a different parent.
            const Json list = Json::array({node});
            for (const Json& built :
                 ExpandChildren(source, parentPath.empty() ? "(file)" : parentPath, list, "nodes", i)) {
                BuildNode(source, built, parent, parentPath);
            }
        }
    }

    void ResolveFields() {
        // Runs when all objects exist, so it makes no difference whether a path's target was built
        // before or after the object that refers to it.
        for (const PendingField& pending : pendingFields) {
            const std::string label = pending.type->name() + "." + pending.field->name;
            std::string error;
            const GameObject* origin = pending.object;
            auto resolve = [&](std::string_view path) { return FindPathFrom(scene, origin, path); };
            if (!FieldFromJson(*pending.component, *pending.field, pending.value, resolve, error)) {
                // Recognises the case by the wording of FieldFromJson's message, so a change to
                // that text must be made here too. The addition tells the reader which component
                // type the target has to carry.
                if (error.find("no component") != std::string::npos) {
                    error += " (needs a " + registry.TargetName(*pending.field) + ")";
                }
                Fail(pending.source->label, pending.nodePath, label, error);
            }
        }
    }

    void ResolveBindings() {
        // Checks each call completely while loading, so a misspelled target or method stops the
        // build instead of failing when the event fires.
        for (const PendingBinding& pending : pendingBindings) {
            const std::string label = pending.type->name() + "." + pending.event->name;
            if (!pending.value.is_array())
                Fail(pending.source->label, pending.nodePath, label, "needs a list of calls");
            for (size_t i = 0; i < pending.value.size(); ++i) {
                const Json& call = pending.value[i];
                const std::string at = label + "[" + std::to_string(i) + "]";
                // Ends in Fail and therefore always throws, which is why target, type and method
                // are used below without another check. An empty key names the call itself, as in
                // Type.event[0]; otherwise the key follows, as in Type.event[0].method.
                auto fail = [&](const std::string& key, const std::string& what) {
                    Fail(pending.source->label, pending.nodePath, at + (key.empty() ? "" : "." + key), what);
                };
                if (!call.is_object())
                    fail("", "needs {\"target\": path, \"component\": type, \"method\": name}");
                for (auto it = call.begin(); it != call.end(); ++it) {
                    if (it.key() != "target" && it.key() != "component" && it.key() != "method" &&
                        it.key() != "argument") {
                        fail(it.key(), "unknown key (target, component, method, argument)");
                    }
                }
                const auto targetField = call.find("target");
                if (targetField != call.end() && !targetField->is_string())
                    fail("target", "needs an object path");
                // Without a target the path is ".", looked up from the object that has the event.
                const std::string targetPath =
                    targetField != call.end() ? targetField->get<std::string>() : ".";
                GameObject* target = FindPathFrom(scene, pending.object, targetPath);
                if (target == nullptr) fail("target", "no object at path '" + targetPath + "'");
                if (!call.contains("component") || !call["component"].is_string())
                    fail("component", "needs a component type");
                const std::string typeName = call["component"].get<std::string>();
                const ComponentType* type = registry.Find(typeName);
                if (type == nullptr) fail("component", "unknown component '" + typeName + "'");
                // Tests the object as it is once all nodes are built; the handler looks the
                // component up again when it runs.
                if (type->FindOn(*target) == nullptr) {
                    fail("component", "'" + ObjectPath(*target) + "' has no " + typeName);
                }
                if (!call.contains("method") || !call["method"].is_string())
                    fail("method", "needs a method name");
                const std::string methodName = call["method"].get<std::string>();
                const MethodInfo* method = type->FindMethod(methodName);
                if (method == nullptr) fail("method", typeName + " has no method '" + methodName + "'");
                // A method with an argument takes the one the binding gives, or else the event's
                // value, which must then be of the argument's kind.
                FieldValue argument;
                bool passValue = false;
                const auto given = call.find("argument");
                if (method->argument) {
                    if (given != call.end()) {
                        std::string error;
                        if (!ValueFromJson(*method->argument, *given, argument, error))
                            fail("argument", error);
                    } else if (!pending.event->value) {
                        fail("argument", methodName + " needs an argument");
                    } else if (*pending.event->value != *method->argument) {
                        fail("method", methodName + " takes " + FieldKindName(*method->argument) + ", but " +
                                           label + " passes " + FieldKindName(*pending.event->value) +
                                           " (give an argument, or bind a method that takes that)");
                    } else {
                        passValue = true;
                    }
                } else if (given != call.end()) {
                    // Refused rather than ignored, so data cannot suggest that the value has an
                    // effect.
                    fail("argument", methodName + " takes no argument");
                }
                // The event can outlive its target, so the handler holds a Ref instead of a
                // pointer and does nothing once the object is gone.
                Ref<GameObject> targetRef(target);
                // The handler keeps the registry's type and method pointers, so the registry has
                // to live as long as the event can fire, not merely until loading ends. The fixed
                // argument is copied into the handler.
                pending.event->add(*pending.component,
                                   [targetRef, type, method, argument, passValue](const FieldValue& value) {
                                       GameObject* object = targetRef.Get();
                                       if (object == nullptr) return;
                                       if (Component* component = type->FindOn(*object))
                                           method->call(*component, passValue ? value : argument);
                                   });
            }
        }
    }

    // Field values for objects built elsewhere (a controller built in code, a panel of another file).
    void ApplySetSections() {
        // Goes through the sources in the order they were added, so when two set the same plain
        // field the later one stands.
        for (const auto& source : sources) {
            const auto sets = source->root.find("set");
            if (sets == source->root.end()) continue;
            if (!sets->is_object()) Fail(source->label, "(file)", "set", "needs an object of paths");
            for (auto it = sets->begin(); it != sets->end(); ++it) {
                GameObject* object = FindPath(scene, it.key());
                if (object == nullptr) Fail(source->label, it.key(), "set", "no object at this path");
                if (!it.value().is_object())
                    Fail(source->label, it.key(), "set", "needs an object of components");
                for (auto c = it.value().begin(); c != it.value().end(); ++c) {
                    const ComponentType* type = registry.Find(c.key());
                    if (type == nullptr) Fail(source->label, it.key(), c.key(), "unknown component");
                    Component* component = type->FindOn(*object);
                    // Unlike a node's components, a set section does not create what is missing;
                    // it changes components that are already there.
                    if (component == nullptr)
                        Fail(source->label, it.key(), c.key(), "the object has no " + c.key());
                    ApplyFields(*source, it.key(), *object, *component, *type, c.value(), c.key());
                }
            }
        }
    }

    void Build() {
        // Files go in order; a file whose parent is not there yet waits for the file that builds it.
        bool progress = true;
        // Repeats until a pass builds nothing. If the first source needs an object of the second,
        // pass one builds the second, pass two the first, and pass three finds no work and ends
        // the loop.
        while (progress) {
            progress = false;
            for (auto& source : sources) {
                if (source->built) continue;
                GameObject* parent = nullptr;
                std::string missing;
                if (!Ready(*source, parent, missing)) continue;
                BuildSource(*source, parent);
                progress = true;
            }
        }
        // What is left waits for an object that no source builds, or for a source that waits in
        // turn. Ready runs once more to learn the missing path, and the first such source is
        // reported.
        for (const auto& source : sources) {
            if (source->built) continue;
            GameObject* parent = nullptr;
            std::string missing;
            Ready(*source, parent, missing);
            Fail(source->label, "(file)", "parent", "no object at path '" + missing + "'");
        }
        // Must precede the two resolvers, because set sections can add references and bindings to
        // the same pending lists.
        ApplySetSections();
        ResolveFields();
        ResolveBindings();
        // The entries hold raw object and component pointers, which are of no use after this build
        // and would go stale.
        pendingFields.clear();
        pendingBindings.clear();
    }
};

ScreenLoader::ScreenLoader(Scene& scene, const ComponentRegistry& registry, std::string contentDir)
    : impl_(std::make_unique<Impl>(scene, registry, std::move(contentDir))) {}

// Defined here because destroying the unique_ptr needs the full definition of Impl, which this
// file alone has.
ScreenLoader::~ScreenLoader() = default;

// Takes the .json files directly in the folder and does not go into subfolders.
void ScreenLoader::AddFolder(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // A folder that cannot be opened yields an empty loop above and sets the code, so the failure
    // is reported here.
    if (error) throw std::runtime_error(folder + ": cannot be read: " + error.message());
    // The file system lists entries in no fixed order; sorting makes build order, and with it
    // sibling order, the same on each run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) AddFile(file.string());
}

void ScreenLoader::AddFile(const std::string& path) {
    const std::optional<std::string> text = ReadContentFile(path);
    if (!text) throw std::runtime_error(path + ": cannot be read");
    // The path becomes the label that error messages and SourceOf show.
    AddSource(path, *text);
}

// Takes JSON from memory under a label of the caller's choice. The text is parsed at once and need
// not stay alive.
void ScreenLoader::AddSource(std::string label, std::string_view json) {
    impl_->Add(std::move(label), json);
}

void ScreenLoader::Build() {
    impl_->Build();
}

// Searches the whole scene, objects built in code included, for prefab fields naming a template
// the scene does not have. Problems are collected and thrown together, one per line, so the
// templates must be in the scene before this is called.
void ScreenLoader::CheckTemplateFields() const {
    std::string problems;
    std::vector<GameObject*> stack;
    // Pushed in reverse, so that the stack hands the roots out first to last and problems appear
    // in hierarchy order.
    for (auto it = impl_->scene.roots().rbegin(); it != impl_->scene.roots().rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        for (const auto& component : object->components()) {
            const ComponentType* type = impl_->registry.TypeOf(*component);
            // A component whose type is not registered has no field list to check.
            if (type == nullptr) continue;
            for (const FieldInfo& field : type->fields()) {
                if (field.kind != FieldKind::Prefab) continue;
                // Treats single and list fields alike; for a list the message adds the index of
                // the entry.
                const size_t count = field.access->Count(*component);
                for (size_t i = 0; i < count; ++i) {
                    const std::string name = std::get<std::string>(field.access->Read(*component, i));
                    // An empty name counts as no template chosen.
                    if (name.empty() || impl_->scene.HasTemplate(name)) continue;
                    const std::string file = SourceOf(*object);
                    if (!problems.empty()) problems += '\n';
                    problems += (file.empty() ? std::string("(built in code)") : file) + ": " +
                                ObjectPath(*object) + ": " + type->name() + "." + field.name +
                                (field.list ? "[" + std::to_string(i) + "]" : std::string()) +
                                ": no template named '" + name + "'";
                }
            }
        }
        // Reversed like the roots: the first child is popped next, and its whole subtree comes
        // before its siblings.
        for (auto child = object->children().rbegin(); child != object->children().rend(); ++child) {
            stack.push_back(child->get());
        }
    }
    if (!problems.empty()) throw std::runtime_error(problems);
}

// Gives the label of the source that built the object, or an empty string for an object this
// loader did not build.
std::string ScreenLoader::SourceOf(const GameObject& object) const {
    const auto found = impl_->built.find(&object);
    return found != impl_->built.end() ? found->second->label : std::string();
}

}  // namespace engine
