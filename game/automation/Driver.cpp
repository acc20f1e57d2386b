/*
 * Plays a script of one-line text commands against a game session and writes the answers to a
 * stream. RunScript strips comments and blanks from each line and hands it to a Runner, which
 * picks a handler by the first word; the handler acts on the session, prints its answer or one
 * error line, and returns whether it succeeded. Failures are counted and do not stop the script.
 * The Runner also remembers that the game has quit, which ends the loop. Commands that act as a
 * player look for visible objects only, while those that inspect or set fields can reach hidden
 * ones.
 */
#include "game/automation/Driver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/CharConv.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/Registry.h"
#include "engine/core/Termination.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/main/Game.h"
#include "game/scene/GameComponents.h"
#include "game/scene/GameSession.h"
#include "game/state/PlayerStats.h"
#include "game/state/RecordJson.h"
#include "game/state/SaveStore.h"
#include "game/state/StoredKeys.h"
#include "platform/ads/StandInAds.h"
#include "platform/analytics/Analytics.h"
#include "platform/gameservices/GameServices.h"
#include "platform/links/Links.h"
#include "platform/prefs/PrefStore.h"
#include "platform/serial/FloatText.h"

namespace stickguard {
namespace {

// Also strips '\r', which std::getline leaves at the end of a line from a script with Windows line
// endings. The result is a view into the caller's text and lives no longer than that text.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Splits off the first word of `rest`.
std::string_view NextWord(std::string_view& rest) {
    // Both ends are trimmed, so handlers can test rest.empty() for a missing argument and compare
    // `rest` with a word directly. For "slide Panel/Volume  0.5" the first call gives "slide" and
    // leaves "Panel/Volume  0.5"; the second leaves "0.5".
    rest = Trim(rest);
    const size_t end = rest.find_first_of(" \t");
    // Without a separator `end` is npos, and substr then takes the whole text as the word.
    std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : Trim(rest.substr(end));
    return word;
}

bool ParseDouble(std::string_view text, double& out) {
    if (text.empty()) return false;
    // std::from_chars does not accept a leading plus sign, so one is removed first. A lone "+"
    // leaves nothing to parse and fails.
    if (text.front() == '+') text.remove_prefix(1);
    const auto result = engine::charconv::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be consumed, so "1.5x" is refused, and the value must be finite, so that
    // no infinity or NaN reaches a slider, the clock or the random draws.
    return result.ec == std::errc{} && result.ptr == text.data() + text.size() && std::isfinite(out);
}

engine::GameObject* FindObject(engine::Scene& scene, std::string_view path, bool visibleOnly) {
    return engine::FindPath(scene, path,
                            visibleOnly ? engine::PathMatch::VisibleOnly : engine::PathMatch::PreferVisible);
}

// "Component.field": the form of a component field in `set PATH Component.field JSON`.
bool IsComponentField(std::string_view word) {
    // Separates the two forms of `set`, so it must not accept a JSON value. "Text.fontSize"
    // passes; "1.5" fails because an identifier cannot start with a digit, and a quoted string
    // fails on its quote. A second dot fails as well, since it would fall into the field part.
    const size_t dot = word.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == word.size()) return false;
    auto identifier = [](std::string_view text) {
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
            if (!letter && (i == 0 || c < '0' || c > '9')) return false;
        }
        return !text.empty();
    };
    return identifier(word.substr(0, dot)) && identifier(word.substr(dot + 1));
}

std::string EntryValue(const platform::PrefEntry& entry) {
    // Kind() has to name the alternative that entry.value holds, because std::get throws on a
    // mismatch.
    switch (entry.Kind()) {
        case platform::PrefKind::Int:
            return std::to_string(std::get<int32_t>(entry.value));
        case platform::PrefKind::Float:
            return platform::ShortestText(std::get<float>(entry.value));
        case platform::PrefKind::String:
            return std::get<std::string>(entry.value);
    }
    return {};
}

// Carries out single commands. It keeps references to the session and the stream, so both must
// outlive it, and its only state of its own is whether the game has ended.
class Runner {
  public:
    Runner(GameSession& session, std::ostream& out) : session_(session), out_(out) {}

    bool finished() const { return finished_; }

    // Returns false when the command failed (its error line is printed).
    bool Run(std::string_view line) {
        // `command` and `rest` are views into `line`, so the caller's string must stay unchanged
        // until the handler returns.
        std::string_view rest = line;
        const std::string_view command = NextWord(rest);
        if (command == "tick") return Tick(rest);
        if (command == "press") return Press(rest);
        if (command == "slide") return Slide(rest);
        if (command == "toggle") return ToggleCommand(rest);
        if (command == "type") return Type(rest);
        if (command == "key") return Key(rest);
        if (command == "clock") return Clock(rest);
        if (command == "pause") return NoArguments(rest, [&] { session_.Pause(); });
        if (command == "resume") return NoArguments(rest, [&] { session_.Resume(); });
        if (command == "quit") {
            // Setting finished_ along with Quit keeps RunScript from reading further commands into
            // a session that has ended.
            return NoArguments(rest, [&] {
                session_.Quit();
                finished_ = true;
            });
        }
        if (command == "draws") return Draws(rest);
        if (command == "set") return Set(rest);
        // Dereferences PlayerStats::Instance without a test, as `set` does, so the player's record
        // must exist before the script starts.
        if (command == "record")
            return NoArguments(rest, [&] { out_ << RecordToJson(*PlayerStats::Instance) << '\n'; });
        if (command == "prefs") {
            if (rest == "keys") {
                PrefsKeys();
                return true;
            }
            // `rest` is known to be non-empty here, so NoArguments cannot run the empty action; it
            // is called just for its usual error line.
            if (!rest.empty()) return NoArguments(rest, [] {});
            return Prefs();
        }
        if (command == "fields") return Fields(rest);
        if (command == "services") return Services(rest);
        if (command == "ads") return Ads(rest);
        if (command == "links") {
            return NoArguments(rest, [&] {
                for (const std::string& link : session_.links().opened()) out_ << link << '\n';
            });
        }
        if (command == "analytics") {
            return NoArguments(rest, [&] {
                for (const platform::AnalyticsEvent& event : session_.analytics().sent())
                    out_ << platform::LocalAnalytics::EventLine(event) << '\n';
            });
        }
        if (command == "mixer") return NoArguments(rest, [&] { Mixer(); });
        if (command == "clipboard") {
            // Without an argument the command reads the clipboard, so a script cannot use it to
            // store an empty text.
            if (rest.empty()) {
                out_ << session_.clipboard().GetText() << '\n';
            } else {
                session_.clipboard().SetText(rest);
            }
            return true;
        }
        if (command == "quality")
            return NoArguments(rest, [&] { out_ << session_.scene().qualityLevel << '\n'; });
        // Both commands share one handler: `text` prints the first label found, `texts` prints all
        // of them.
        if (command == "text" || command == "texts") return Texts(rest, command == "texts");
        if (command == "active" || command == "interactable") return Flag(rest, command == "active");
        if (command == "box") return Box(rest);
        return Error("unknown command '" + std::string(command) + "'");
    }

  private:
    // Returns false so that a handler can report and fail in one statement, `return Error(...)`.
    // Failed commands print their line through here, which gives every one the same "error: "
    // prefix.
    bool Error(const std::string& message) {
        out_ << "error: " << message << '\n';
        return false;
    }

    template <class Action>
    bool NoArguments(std::string_view rest, Action action) {
        // The check comes before the action, so "quit now" prints an error and leaves the game
        // running.
        if (!rest.empty()) return Error("unexpected argument '" + std::string(rest) + "'");
        action();
        return true;
    }

    bool Tick(std::string_view rest) {
        long count = 1;
        if (!rest.empty()) {
            const auto result = std::from_chars(rest.data(), rest.data() + rest.size(), count);
            // The whole argument must be a number within the limits; "5x" fails before a single
            // tick has run. Zero is allowed and runs no tick, but a pending quit request is still
            // handled below.
            if (result.ec != std::errc{} || result.ptr != rest.data() + rest.size() || count < 0 ||
                count > 10'000'000) {
                return Error("tick needs a count from 0 to 10000000, not '" + std::string(rest) + "'");
            }
        }
        // Both conditions are tested before each tick, so a long count stops soon after the game
        // asks to quit or a termination signal arrives.
        for (long i = 0; i < count && !session_.scene().quitRequested() && !engine::TerminationRequested();
             ++i)
            session_.Tick();
        // Only the game's own quit request finishes the Runner here. After a termination signal
        // the command still succeeds, and RunScript's loop makes its own test.
        if (session_.scene().quitRequested()) {
            session_.Quit();
            finished_ = true;
        }
        return true;
    }

    bool Press(std::string_view rest) {
        if (rest.empty()) return Error("press needs an object name");
        // The whole rest of the line is the name, so a button's name may contain spaces, unlike
        // the paths of `slide`, `toggle` and `type`, which end at the first blank.
        engine::GameObject* object = FindObject(session_.scene(), rest, true);
        if (object == nullptr) return Error("no visible object named '" + std::string(rest) + "'");
        auto* button = object->GetComponent<engine::Button>();
        if (button == nullptr) return Error("'" + std::string(rest) + "' has no button");
        // Click would refuse such a button silently, so it is tested first to give the script an
        // error it can see.
        if (!button->interactable) return Error("'" + std::string(rest) + "' is not interactable");
        button->Click();
        return true;
    }

    // The widget of a control the player could work: on a visible object, switched on.
    template <class Widget>
    Widget* Control(std::string_view path, const char* command, const char* kind) {
        // Each failure prints its own error line before null is returned, so a caller must simply
        // return false; calling Error again would answer one command twice.
        if (path.empty()) {
            Error(std::string(command) + " needs an object path");
            return nullptr;
        }
        engine::GameObject* object = FindObject(session_.scene(), path, true);
        if (object == nullptr) {
            Error("no visible object named '" + std::string(path) + "'");
            return nullptr;
        }
        auto* widget = object->GetComponent<Widget>();
        if (widget == nullptr) {
            Error("'" + std::string(path) + "' has no " + kind);
            return nullptr;
        }
        // The widget could be changed through its setter even while switched off; this test holds
        // the script to what a player can do.
        if (!widget->interactable) {
            Error("'" + std::string(path) + "' is not interactable");
            return nullptr;
        }
        return widget;
    }

    bool Slide(std::string_view rest) {
        const std::string_view path = NextWord(rest);
        double value = 0.0;
        // An empty path skips the number check, so that Control can report the missing path
        // instead of a complaint about the number.
        if (!path.empty() && !ParseDouble(rest, value))
            return Error("slide needs a path and a number, not '" + std::string(rest) + "'");
        auto* slider = Control<engine::Slider>(path, "slide", "slider");
        if (slider == nullptr) return false;
        // Sorted the same way as in Slider::SetValue, so swapped limits give the same range here.
        const float low = std::min(slider->minValue, slider->maxValue);
        const float high = std::max(slider->minValue, slider->maxValue);
        // SetValue would clamp silently. Refusing instead shows the mistake: with limits 0 and 1,
        // "slide PATH 2" is an error and leaves the slider where it was.
        if (value < low || value > high) {
            return Error("slide needs a value from " + platform::ShortestText(low) + " to " +
                         platform::ShortestText(high) + ", not '" + std::string(rest) + "'");
        }
        slider->SetValue(static_cast<float>(value));
        return true;
    }

    bool ToggleCommand(std::string_view rest) {
        const std::string_view path = NextWord(rest);
        if (!path.empty() && rest != "true" && rest != "false")
            return Error("toggle needs a path and true or false, not '" + std::string(rest) + "'");
        auto* toggle = Control<engine::Toggle>(path, "toggle", "toggle");
        if (toggle == nullptr) return false;
        // Sets the named state instead of flipping it, so repeating the command changes nothing
        // and calls no listener.
        toggle->SetIsOn(rest == "true");
        return true;
    }

    // Focuses the field as a pointer-down on it does, replaces its text, and presses Enter.
    bool Type(std::string_view rest) {
        // After this call `rest` is the text to type, blanks inside it included. It may be empty,
        // which clears the field.
        const std::string_view path = NextWord(rest);
        auto* field = Control<engine::InputField>(path, "type", "input field");
        if (field == nullptr) return false;
        // A player cannot type into a field that only shows a text to copy.
        if (field->readOnly) return Error("'" + std::string(path) + "' is read-only");
        auto* ui = session_.scene().GetSystem<engine::UiSystem>();
        if (ui == nullptr) return Error("the scene has no interface to type into");
        // Focus comes first, so that listeners of the text change already find the field focused,
        // as they would while a player types.
        ui->SetFocus(field);
        field->SetText(std::string(rest));
        // A listener called by SetText may have moved the focus or ended the edit. The test keeps
        // Enter from being sent to another field or to none.
        if (ui->focusedField() == field) ui->EndEdit(engine::UiSystem::EditEnd::Submit);
        return true;
    }

    // Only presses the key; no tick is run here.
    bool Key(std::string_view rest) {
        if (rest == "escape")
            session_.scene().input().PressKey(engine::Key::Escape);
        else if (rest == "space")
            session_.scene().input().PressKey(engine::Key::Space);
        else if (rest == "enter")
            session_.scene().input().PressKey(engine::Key::Enter);
        else
            return Error("unknown key '" + std::string(rest) + "' (escape, space or enter)");
        return true;
    }

    bool Clock(std::string_view rest) {
        engine::ManualClock* clock = session_.manualClock();
        // Only a session with a manual clock can have its time moved; otherwise the pointer is
        // null.
        if (clock == nullptr) return Error("the wall clock is the system's; start with --clock to move it");
        double value = 0.0;
        if (rest.empty()) return Error("clock needs T, +S or -S");
        // The sign chooses between moving and setting: "+30" goes forward 30 seconds, "-30" goes
        // back 30, and "30" sets the clock to 30. A negative absolute time therefore cannot be
        // written. front() needs the test for empty text above.
        const char sign = rest.front();
        const std::string_view number = sign == '+' || sign == '-' ? rest.substr(1) : rest;
        if (!ParseDouble(number, value))
            return Error("clock needs a number, not '" + std::string(rest) + "'");
        if (sign == '+')
            clock->Advance(value);
        else if (sign == '-')
            clock->Advance(-value);
        else
            clock->Set(value);
        return true;
    }

    bool Draws(std::string_view rest) {
        if (rest.empty()) return Error("draws needs at least one value");
        // The values are collected before the first is pushed, so a bad word leaves the random
        // source as it was: "draws 0.5 x" pushes nothing. The pushes then keep the order of the
        // line.
        std::vector<double> values;
        while (!rest.empty()) {
            const std::string_view word = NextWord(rest);
            double value = 0.0;
            if (!ParseDouble(word, value))
                return Error("draws needs numbers, not '" + std::string(word) + "'");
            values.push_back(value);
        }
        for (double value : values) session_.random().Push(value);
        return true;
    }

    bool Set(std::string_view rest) {
        const std::string_view field = NextWord(rest);
        if (field.empty() || rest.empty()) return Error("set needs a field and a JSON value");
        {
            // Looks ahead on a copy, because `rest` must stay whole as the JSON value of the
            // record form. For "set Panel/Title Text.fontSize 40" the second word is
            // "Text.fontSize" and the copy is left with "40". For "set NAME 1.5" the second word
            // is no component field, and all of `rest` goes to the record.
            std::string_view afterTarget = rest;
            const std::string_view second = NextWord(afterTarget);
            if (IsComponentField(second)) return SetComponentField(field, second, afterTarget);
        }
        std::string error;
        if (!SetRecordField(*PlayerStats::Instance, field, rest, error)) return Error(error);
        return true;
    }

    // The key table: what the load reads and the save writes.
    void PrefsKeys() {
        // One line per key with tab-separated columns: key, encoding, field, default value, load
        // step and save step. Scripts may split on the tabs, so a new column belongs at the end.
        for (const StoredKey& row : StoredKeys()) {
            out_ << row.key << '\t' << StoredEncodingName(row.encoding) << '\t' << row.field << '\t';
            if (row.encoding == StoredEncoding::NumberText || row.encoding == StoredEncoding::String) {
                out_ << '"' << row.defaultText << '"';
            } else if (row.encoding == StoredEncoding::IntArray) {
                // An array prints as its length and the default of its elements: length 3 with
                // default 0 gives "3x0".
                out_ << row.arraySize << "x" << row.defaultNumber;
            } else if (row.encoding == StoredEncoding::Bool) {
                out_ << (row.defaultNumber == 1.0 ? "true" : "false");
            } else {
                out_ << row.defaultNumber;
            }
            out_ << '\t' << row.loadStep << '\t';
            // A key without a positive save step gets a dash, which keeps the number of columns
            // the same on every line.
            if (row.saveStep > 0) {
                out_ << row.saveStep;
            } else {
                out_ << '-';
            }
            out_ << '\n';
        }
    }

    // set PATH Component.field JSON
    bool SetComponentField(std::string_view path, std::string_view componentField, std::string_view json) {
        if (json.empty()) return Error("set needs a JSON value after '" + std::string(componentField) + "'");
        engine::GameObject* object = FindObject(session_.scene(), path, false);
        if (object == nullptr) return Error("no object at path '" + std::string(path) + "'");
        // The caller has already checked the word with IsComponentField, so the dot exists and
        // neither side of it is empty.
        const size_t dot = componentField.find('.');
        const std::string_view typeName = componentField.substr(0, dot);
        const std::string_view fieldName = componentField.substr(dot + 1);
        const engine::ComponentRegistry& registry = GameComponents();
        const engine::ComponentType* type = registry.Find(typeName);
        if (type == nullptr) return Error("unknown component '" + std::string(typeName) + "'");
        // Three lookups can fail in turn, each with its own message: the type may be unknown to
        // the registry, missing from this object, or without the named field.
        engine::Component* component = type->FindOn(*object);
        if (component == nullptr) return Error("'" + std::string(path) + "' has no " + std::string(typeName));
        const engine::FieldInfo* field = type->FindField(fieldName);
        if (field == nullptr)
            return Error(std::string(typeName) + " has no field '" + std::string(fieldName) + "'");
        std::string error;
        // Lets a JSON value name another object by path. The search is given the object being
        // changed as its starting point. The lambda captures locals by reference, so it must not
        // be kept beyond this call.
        auto resolve = [&](std::string_view target) {
            return engine::FindPathFrom(session_.scene(), object, target);
        };
        if (!engine::ComponentRegistry::SetFieldFromJson(*component, *field, json, resolve, error)) {
            return Error(std::string(componentField) + ": " + error);
        }
        return true;
    }

    // fields PATH [COMPONENT]
    bool Fields(std::string_view rest) {
        const std::string_view path = NextWord(rest);
        // The component name is optional; an empty `only` means that no filter applies.
        const std::string_view only = NextWord(rest);
        if (path.empty()) return Error("fields needs an object path");
        if (!rest.empty()) return Error("unexpected argument '" + std::string(rest) + "'");
        engine::GameObject* object = FindObject(session_.scene(), path, false);
        if (object == nullptr) return Error("no object at path '" + std::string(path) + "'");
        const engine::ComponentRegistry& registry = GameComponents();
        // Tested before the loop to tell a name the registry does not know from a known component
        // that this object lacks, which is reported after it.
        if (!only.empty() && registry.Find(only) == nullptr)
            return Error("unknown component '" + std::string(only) + "'");
        bool printed = false;
        for (const auto& component : object->components()) {
            const engine::ComponentType* type = registry.TypeOf(*component);
            // Components without a registered type have no field table to print and are skipped,
            // even when no filter is given.
            if (type == nullptr || (!only.empty() && type->name() != only)) continue;
            out_ << registry.FieldsJson(*component) << '\n';
            printed = true;
        }
        // Printing nothing is an error only when a component was asked for; an object with no
        // registered components gives an empty answer and succeeds.
        if (!printed && !only.empty())
            return Error("'" + std::string(path) + "' has no " + std::string(only));
        return true;
    }

    bool Prefs() {
        std::string error;
        const std::optional<std::vector<platform::PrefEntry>> entries = session_.saveStore().Entries(error);
        // A missing list means that the store could not be read. An empty list is a valid answer
        // and prints nothing.
        if (!entries) return Error("the store cannot be listed: " + error);
        for (const platform::PrefEntry& entry : *entries) {
            out_ << entry.key << '\t' << platform::PrefKindName(entry.Kind()) << '\t' << EntryValue(entry)
                 << '\n';
        }
        return true;
    }

    // The game service: its sign-in state, each reached medal and each leaderboard's best; or it opens
    // the service's own medal or leaderboard screen.
    bool Services(std::string_view rest) {
        platform::GameServicesClient& client = session_.gameServices();
        // The two screen commands print nothing. The listing below starts each line with "signin",
        // "medal" or "score", so a script can tell the kinds apart.
        if (rest == "achievements") {
            client.ShowAchievementsUI();
            return true;
        }
        if (rest == "leaderboards") {
            client.ShowLeaderboardUI();
            return true;
        }
        if (!rest.empty())
            return Error("services takes nothing, 'achievements' or 'leaderboards', not '" +
                         std::string(rest) + "'");
        out_ << "signin " << platform::SignInStateName(client.State()) << '\n';
        for (const std::string& medal : client.UnlockedAchievements()) out_ << "medal " << medal << '\n';
        for (const platform::LeaderboardBest& best : client.BestScores())
            out_ << "score " << best.leaderboard << ' ' << best.score << '\n';
        return true;
    }

    // What the stand-in advertising services have, how the video on screen ends, and every call the game
    // made on them.
    bool Ads(std::string_view rest) {
        // Reading through a stream splits on runs of blanks of any length, so the conditions below
        // can compare whole words by position.
        std::istringstream words{std::string(rest)};
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        // Returns whether the word was "on" or "off" and writes `on` only in that case. The
        // conditions below call it last, after the size test has made sure that w[2] exists.
        auto onOff = [&](const std::string& word, bool& on) {
            if (word != "on" && word != "off") return false;
            on = word == "on";
            return true;
        };
        bool on = false;
        if (w.size() == 3 && w[0] == "a" && w[1] == "video" && onOff(w[2], on)) {
            session_.adServiceA().SetVideoFill(on);
            return true;
        }
        if (w.size() == 3 && w[0] == "a" && w[1] == "interstitial" && onOff(w[2], on)) {
            session_.adServiceA().SetInterstitialFill(on);
            return true;
        }
        if (w.size() == 3 && w[0] == "b" && w[1] == "ready" && onOff(w[2], on)) {
            session_.adServiceB().SetReady(on);
            return true;
        }
        if (w.size() == 1 && (w[0] == "finish" || w[0] == "skip" || w[0] == "fail")) {
            // The outer condition admits just these three words, so the last branch can only be
            // "fail".
            const platform::AdShowResult outcome = w[0] == "finish" ? platform::AdShowResult::Finished
                                                   : w[0] == "skip" ? platform::AdShowResult::Skipped
                                                                    : platform::AdShowResult::Failed;
            // EndVideo returning false means there was no video to end, which the script gets as
            // an error.
            if (!session_.adStage().EndVideo(outcome)) return Error("no video is on screen");
            return true;
        }
        if (w.size() == 1 && w[0] == "log") {
            for (const std::string& call : session_.adStage().calls()) out_ << call << '\n';
            return true;
        }
        return Error(
            "ads takes 'a video on|off', 'a interstitial on|off', 'b ready on|off', 'finish', "
            "'skip', 'fail' or 'log', not '" +
            std::string(rest) + "'");
    }

    // The music mixer's exposed "volume", as the settings handed it on.
    void Mixer() {
        float volume = 0.0f;
        // The order of the tests matters, because each pointer is checked before the next step
        // uses it. A missing game, mixer or parameter prints "none" and still counts as an answer,
        // not as a failure.
        if (Game::Instance == nullptr || !Game::Instance->music ||
            !Game::Instance->music->GetFloat("volume", volume)) {
            out_ << "none\n";
            return;
        }
        out_ << platform::ShortestText(volume) << '\n';
    }

    bool Texts(std::string_view rest, bool all) {
        if (rest.empty()) return Error("text needs an object name");
        engine::GameObject* object = FindObject(session_.scene(), rest, false);
        if (object == nullptr) return Error("no object named '" + std::string(rest) + "'");
        std::vector<engine::Text*> labels;
        object->GetComponentsInChildren(labels, true);
        if (labels.empty()) return Error("'" + std::string(rest) + "' has no label");
        for (engine::Text* label : labels) {
            // Prints the raw text with its rich-text tags, not the parsed runs. An empty label
            // gives an empty line.
            out_ << label->text << '\n';
            if (!all) break;
        }
        return true;
    }

    // Where the object is drawn on the canvas, as the pointer reaches it: "X Y WIDTH HEIGHT", the
    // centre and the size in canvas reference pixels (origin at the centre, y up).
    bool Box(std::string_view rest) {
        if (rest.empty()) return Error("box needs an object name");
        engine::GameObject* object = FindObject(session_.scene(), rest, true);
        if (object == nullptr) return Error("no visible object named '" + std::string(rest) + "'");
        std::vector<engine::GameObject*> canvases;
        // The position on screen depends on the parents, so the object is looked up in a layout
        // walk over the scene's canvases instead of being read from its own transform.
        engine::CollectCanvases(session_.scene(), canvases);
        bool found = false;
        engine::CanvasNode box;
        for (engine::GameObject* canvas : canvases) {
            engine::WalkCanvas(*canvas, [&](const engine::CanvasNode& node, engine::Vec2&, engine::Vec2&) {
                // The walk is not stopped after a match, so `found` keeps the first hit. The node
                // is copied to be used after the walk, and the two vectors it offers are left
                // unchanged.
                if (!found && node.object == object) {
                    box = node;
                    found = true;
                }
            });
        }
        // A zero or negative width or height counts as not drawn, because there is no area for the
        // pointer to reach.
        if (!found || box.size.x <= 0.0f || box.size.y <= 0.0f)
            return Error("'" + std::string(rest) + "' is not drawn on a canvas");
        out_ << platform::ShortestText(box.center.x) << ' ' << platform::ShortestText(box.center.y) << ' '
             << platform::ShortestText(box.size.x) << ' ' << platform::ShortestText(box.size.y) << '\n';
        return true;
    }

    bool Flag(std::string_view rest, bool active) {
        if (rest.empty()) return Error("needs an object name");
        engine::GameObject* object = FindObject(session_.scene(), rest, false);
        if (object == nullptr && active) {
            // An object that is gone (a destroyed weapon, a closed panel) is not shown; probing
            // scripts rely on the answer rather than an error.
            out_ << "false\n";
            return true;
        }
        if (object == nullptr) return Error("no object named '" + std::string(rest) + "'");
        if (active) {
            out_ << (object->activeInHierarchy() ? "true" : "false") << '\n';
            return true;
        }
        // `interactable` needs an existing object with a control on it. It reports the widget's
        // own property and does not require the object to be visible.
        bool interactable = false;
        // The control types are tried in this order and the first one present answers. A new kind
        // of control has to be added to this chain, or it is reported as having none.
        if (auto* button = object->GetComponent<engine::Button>())
            interactable = button->interactable;
        else if (auto* slider = object->GetComponent<engine::Slider>())
            interactable = slider->interactable;
        else if (auto* toggle = object->GetComponent<engine::Toggle>())
            interactable = toggle->interactable;
        else if (auto* field = object->GetComponent<engine::InputField>())
            interactable = field->interactable;
        else
            return Error("'" + std::string(rest) + "' has no control");
        out_ << (interactable ? "true" : "false") << '\n';
        return true;
    }

    GameSession& session_;
    std::ostream& out_;
    // Set by `quit` and by a tick that meets the game's quit request; it is never cleared again.
    bool finished_ = false;
};

}  // namespace

// Returns the number of failed commands, 0 when all succeeded. Running out of input or receiving a
// termination signal just ends the loop: session.Quit() is not called for either here, so that is
// left to the caller.
int RunScript(GameSession& session, std::istream& script, std::ostream& out) {
    Runner runner(session, out);
    int failures = 0;
    std::string line;
    // A termination signal ends the script between two commands (or within a long tick).
    while (!runner.finished() && !engine::TerminationRequested() && std::getline(script, line)) {
        // A view into `line`, valid until the next std::getline overwrites it.
        std::string_view command = line;
        // A '#' starts a comment wherever it stands, inside quotes too, so no argument can contain
        // one.
        if (const size_t hash = command.find('#'); hash != std::string_view::npos)
            command = command.substr(0, hash);
        command = Trim(command);
        // Lines left empty are passed over without an answer and do not count as failures.
        if (command.empty()) continue;
        if (!runner.Run(command)) ++failures;
        // Flushed after each command, so that a program driving the game through a pipe can wait
        // for the answer before it sends the next line. It also brings a failed write to light for
        // the test below.
        out.flush();
        if (!out) {
            // The reader of the output is gone (a closed pipe): nobody is left to answer, so the run
            // ends the way `quit` ends it, saving.
            session.Quit();
            engine::LogWarning("the output cannot be written any more; the game saved and ended");
            break;
        }
    }
    return failures;
}

}  // namespace stickguard
