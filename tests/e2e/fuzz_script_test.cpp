// scripts/fuzz.sh judged with stand-in fuzzers (small shell scripts in a build directory of the
// test's own): every target the fuzz folder lists runs, and a missing target, a fuzzer that fails or
// any one kind of finding fails the script with the file's name.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <set>
#include <string>

#include "e2e/run_game.h"

namespace {

constexpr std::chrono::milliseconds kDeadline{60000};

// The targets tests/fuzz/CMakeLists.txt lists (one an indented line), read here on the test's own terms.
std::set<std::string> ListedTargets() {
    // A list that cannot be opened gives an empty set, which the size check in the first test
    // catches.
    std::ifstream in(STICKGUARD_SOURCE_DIR "/tests/fuzz/CMakeLists.txt");
    std::set<std::string> names;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("    fuzz_")) continue;
        size_t end = 4;
        // Ends the name at the first character that cannot belong to it: "    fuzz_base64)" stops
        // at 15 and gives the 11 characters from 4. The cast is needed because isalnum is
        // undefined for negative char values.
        while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_'))
            ++end;
        names.insert(line.substr(4, end - 4));
    }
    return names;
}

// A stand-in fuzzer: notes its name in ran.txt, then behaves as `body` says.
void WriteFakeTarget(const std::filesystem::path& build, const std::string& name, const std::string& body) {
    const std::filesystem::path file = build / "tests" / "fuzz" / name;
    std::filesystem::create_directories(file.parent_path());
    // Appends to ran.txt, so the names of all targets in a run add up. The loop takes the artifact
    // prefix from the arguments into `out`, which the test bodies use to place their findings. The
    // body comes before "exit 0", so its own exit status wins.
    std::ofstream(file) << "#!/usr/bin/env bash\n"
                        << "echo " << name << " >> \"" << (build / "ran.txt").string() << "\"\n"
                        << "for a in \"$@\"; do case $a in -artifact_prefix=*) out=${a#-artifact_prefix=};; "
                           "esac; done\n"
                        << "echo 'stat::number_of_executed_units: 7'\n"
                        << body << "\nexit 0\n";
    // A file written by ofstream is not executable by itself.
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

struct ScriptRun {
    e2e::Run run;
    std::set<std::string> ran;
};

// With `targets` empty, FUZZ_TARGETS is not set here and the script chooses the targets itself.
ScriptRun RunFuzzScript(const e2e::TempDir& dir, const std::string& targets = "") {
    std::vector<std::string> environment = {"STICKGUARD_FUZZ_SKIP_BUILD=1",
                                            "STICKGUARD_FUZZ_BUILD_DIR=" + (dir.path / "build").string()};
    if (!targets.empty()) environment.push_back("FUZZ_TARGETS=" + targets);
    e2e::Process script({"/bin/bash", STICKGUARD_SOURCE_DIR "/scripts/fuzz.sh", "1"}, dir.path, environment);
    ScriptRun result{script.Wait(kDeadline), {}};
    std::ifstream ran(dir.path / "build" / "ran.txt");
    for (std::string name; std::getline(ran, name);) result.ran.insert(name);
    return result;
}

TEST(FuzzScript, RunsEveryListedTargetAndPassesWhenNoneFinds) {
    const std::set<std::string> listed = ListedTargets();
    ASSERT_GE(listed.size(), 8u);
    ASSERT_TRUE(listed.contains("fuzz_base64"));
    e2e::TempDir dir;
    for (const std::string& name : listed) WriteFakeTarget(dir.path / "build", name, "");
    const ScriptRun clean = RunFuzzScript(dir);
    EXPECT_EQ(clean.run.exitCode, 0) << clean.run.out << clean.run.err;
    // Equality works both ways: no listed target was left out and nothing else ran.
    EXPECT_EQ(clean.ran, listed) << clean.run.out;
}

TEST(FuzzScript, AnyFindingAMissingTargetOrAFailingFuzzerFailsTheRun) {
    struct Case {
        const char* what;
        std::string body;      // of fuzz_number_text
        std::string mustName;  // in the output
    };
    const Case cases[] = {
        {"a crash alone", "echo x > \"${out}crash-1234\"", "crash-1234"},
        {"a leak alone", "echo x > \"${out}leak-99\"", "leak-99"},
        {"a timeout alone", "echo x > \"${out}timeout-5\"", "timeout-5"},
        {"an out-of-memory alone", "echo x > \"${out}oom-7\"", "oom-7"},
        {"a fuzzer that fails", "exit 77", "status 77"},
    };
    for (const Case& c : cases) {
        e2e::TempDir dir;
        WriteFakeTarget(dir.path / "build", "fuzz_number_text", c.body);
        WriteFakeTarget(dir.path / "build", "fuzz_base64", "");
        // The target with the finding is named first, and fuzz_base64 must still run.
        const ScriptRun run = RunFuzzScript(dir, "fuzz_number_text fuzz_base64");
        EXPECT_EQ(run.run.exitCode, 1) << c.what << "\n" << run.run.out;
        EXPECT_NE(run.run.out.find(c.mustName), std::string::npos) << c.what << "\n" << run.run.out;
        EXPECT_TRUE(run.ran.contains("fuzz_base64")) << "a finding must not stop the other targets";
    }
    e2e::TempDir dir;
    WriteFakeTarget(dir.path / "build", "fuzz_base64", "");
    const ScriptRun missing = RunFuzzScript(dir, "fuzz_base64 fuzz_not_built");
    EXPECT_EQ(missing.run.exitCode, 1) << missing.run.out;
    EXPECT_NE(missing.run.out.find("fuzz_not_built"), std::string::npos) << missing.run.out;
}

}  // namespace
