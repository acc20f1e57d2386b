#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class ComponentRegistry;
class GameObject;
class Scene;

// Builds interface trees from data: content/ui/*.json, one file per screen or panel. Each file holds
// nodes (a name, a box on the 1920x1080 canvas, components with field values, children), templates
// (named node subtrees reused with parameters, or repeated over the entries of a content list), an
// optional parent path the file's nodes attach under, and field values for objects that already exist
// (the controllers built in code). Component types and their fields come from the ComponentRegistry.
// The format, with a full example, is in docs/architecture.md.
//
// Use: AddFolder or AddFile (or AddSource in tests), then Build, then, once every code-made template
// is registered, CheckTemplateFields. Any fault stops the load with one std::runtime_error whose
// message names the file, the node path and the field: "ui/main.json: canvas/startButton:
// Button.onClick[0].method: Game has no method 'StartGam'". The registry must outlive the scene
// (button bindings keep pointers into it).
class ScreenLoader {
  public:
    ScreenLoader(Scene& scene, const ComponentRegistry& registry, std::string contentDir);
    ~ScreenLoader();
    ScreenLoader(const ScreenLoader&) = delete;
    ScreenLoader& operator=(const ScreenLoader&) = delete;

    // Adds every *.json file of the folder, in file-name order.
    void AddFolder(const std::string& folder);
    void AddFile(const std::string& path);
    // Adds a file's text under a label that messages use as its name.
    void AddSource(std::string label, std::string_view json);

    // Builds every added file: a file whose parent is built by another file waits until that one is
    // built, otherwise files go in the order they were added. Then resolves every reference and
    // button binding and writes the `set` sections.
    void Build();

    // Checks that every template a component field in the scene names is registered. Throws one
    // message with one line per missing template.
    void CheckTemplateFields() const;

    // The file that built the object, or empty for objects built in code.
    std::string SourceOf(const GameObject& object) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
