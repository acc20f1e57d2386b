/*
 * Checks the bytes of the cloud record from three sides: against a .NET program that reads and
 * writes the same format, against the record they are made from, and against copies that have to
 * be refused. Dump turns a record into text with exact values, so the C++ and .NET sides can be
 * compared line by line. The .NET test writes our bytes to a file, has the program dump and copy
 * them, and reads the copy back. Where Mono is absent that test is skipped, while the plain tests
 * need nothing but the library code.
 */
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "e2e/run_game.h"
#include "game/state/SaveData.h"
#include "platform/serial/Nrbf.h"
#include "support/TempDir.h"

namespace {

using stickguard::DeserializeSaveData;
using stickguard::SaveData;
using stickguard::SerializeSaveData;

// Every member as "name=value" lines, values exact: the form the .NET program prints.
std::string Dump(const SaveData& data) {
    std::string text;
    stickguard::ForEachSaveDataField(data, [&](const char* name, const auto& value) {
        using Value = std::remove_cvref_t<decltype(value)>;
        // The longest text written here is the 16 hex digits of a double and the closing zero.
        char buffer[32];
        text += name;
        text += '=';
        if constexpr (std::is_same_v<Value, std::string>) {
            // The byte is taken as unsigned because a negative char would be widened with its
            // sign: 0xC5 would print as ffffffc5 and not as c5.
            for (unsigned char c : value) {
                std::snprintf(buffer, sizeof buffer, "%02x", c);
                text += buffer;
            }
        } else if constexpr (std::is_same_v<Value, float>) {
            // The bit pattern is printed, not a decimal, so no rounding or number style can differ
            // between the two programs. 0.1f gives 3dcccccd, and -0.0f gives 80000000 where 0.0f
            // gives 00000000.
            std::snprintf(buffer, sizeof buffer, "%08x", std::bit_cast<uint32_t>(value));
            text += buffer;
        } else if constexpr (std::is_same_v<Value, double>) {
            std::snprintf(buffer, sizeof buffer, "%016llx",
                          static_cast<unsigned long long>(std::bit_cast<uint64_t>(value)));
            text += buffer;
        } else if constexpr (std::is_same_v<Value, bool>) {
            // Booleans need their own branch, since std::to_string would turn them into 1 and 0.
            text += value ? "true" : "false";
        } else if constexpr (std::is_same_v<Value, std::vector<int32_t>>) {
            // The comma goes before each value but the first, so {2, 3} gives "2,3" and an empty
            // array gives nothing after the equals sign.
            for (size_t i = 0; i < value.size(); ++i) text += (i > 0 ? "," : "") + std::to_string(value[i]);
        } else {
            text += std::to_string(value);
        }
        text += '\n';
    });
    return text;
}

// A cloud record with every member away from its default: extremes, negative values, a language code
// outside ASCII.
SaveData Extremes() {
    SaveData d;
    d.language = "pl-\xC5\xBB\xC3\x93\xC5\x81\xC4\x86";  // pl-ŻÓŁĆ
    d.sfxVolume = std::numeric_limits<float>::denorm_min();
    d.actualStickmen = std::numeric_limits<int32_t>::max();
    d.actualThrowItem = std::numeric_limits<int32_t>::min();
    d.actualShield = -1;
    d.actualCharWeapon = -2;
    d.actualHelmet = 7;
    d.guiActivated = 3;
    d.playerAbuse = 1;
    d.savedCheatTime = std::numeric_limits<int64_t>::min();
    d.lastTime = std::numeric_limits<int64_t>::max();
    d.maxDay = 16;
    d.actualExperience = -17;
    d.experienceForNextLevel = 209;
    d.playerLevel = 100;
    d.dailyRewardDay = 31;
    d.skillPoints = 99;
    d.leftTrainingTime = 4'294'967'301;  // 2^32 + 5
    d.trainingIndexInProgress = 3;
    d.actualSpecializationChose = 2;
    d.actualEnemy = 17;
    d.showedInformations = 1;
    d.trainingInProgress = true;
    // Each element is 37 more than the one before, across all nine arrays: -963, -926, -889 and so
    // on. No value repeats, so swapped arrays or shifted elements show up in the dump.
    int32_t next = -1000;
    for (std::vector<int32_t>* array :
         {&d.throwItemUnlock, &d.stikcmanUnlock, &d.shieldUnlock, &d.charHelmetUnlock, &d.charWeaponUnlock,
          &d.otherUpgradesUnlock, &d.trainingDone, &d.chosedClass, &d.actualItemLevel}) {
        for (int32_t& value : *array) value = next += 37;
    }
    // The ends of one array are replaced after the loop, so the limits of the integer type are
    // also tested inside an array.
    d.throwItemUnlock.front() = std::numeric_limits<int32_t>::min();
    d.throwItemUnlock.back() = std::numeric_limits<int32_t>::max();
    // Negative zero equals zero under ==, so only the bit patterns in Dump can show whether the
    // sign survived.
    d.musicVolume = -0.0f;
    d.idleGainBoost = std::numeric_limits<float>::max();
    d.clickGainBoost = -3.25f;
    d.shieldGivedBlock = 0.1f;
    d.charWeaponGivedCrict = 1e-30f;
    d.helmetLowerEnemyCrit = -std::numeric_limits<float>::infinity();
    d.priceMultipler = 0.9f;
    d.playerCash = 1.2345678901234567e300;
    d.weaponGivedIdleGain = std::numeric_limits<double>::denorm_min();
    d.weaponGivedClickGain = -1.5;
    d.stickmanGivedIdleGain = std::numeric_limits<double>::max();
    d.stickmanGivedClickGain = 0.1;
    d.shieldGivedDefense = -0.0;
    d.charWeaponGivedAttack = 1e-300;
    d.helmetGivedDefense = 123456789.125;
    d.basicAttack = -98765.5;
    d.basicDefense = std::numeric_limits<double>::infinity();
    d.basicCritic = 2.5f;
    d.basicBlock = -1.25f;
    d.idleGain = 3.0e15;
    d.clickGain = -7.0;
    d.actualAttack = 0.3;
    d.actualDefense = 1e100;
    d.actualCritic = 3.75;
    d.actualBlock = -0.5;
    d.lowerSettings = true;
    d.menuFade = false;
    d.particlesEnabled = false;
    d.rateGame = true;
    return d;
}

// Walks the folders of PATH in order and returns the first executable match, or nullopt when there
// is none.
std::optional<std::filesystem::path> FindProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        // A missing colon gives npos, which min cuts to the length, so the last folder needs no
        // case of its own. In "/usr/bin:/bin" the first end is 8 and the second 13; start then
        // becomes 14, which is past the length, and the loop stops.
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
    const std::string text = e2e::ReadFile(file);
    // The conversion from char to uint8_t wraps modulo 256, so bytes above 127 keep their value
    // even where char is signed.
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The .NET reference implementation of the format: the class compiled with Mono's C# compiler and run on
// the Mono runtime (Debian's mono-mcs and mono-runtime, which the test installer adds).
class DotNetReference : public ::testing::Test {
  protected:
    testsupport::TempDir dir{"stickguard-dotnet"};
    std::filesystem::path mono;
    std::filesystem::path program;

    void SetUp() override {
        const std::optional<std::filesystem::path> compiler = FindProgram("mcs");
        const std::optional<std::filesystem::path> runtime = FindProgram("mono");
        // Both the compiler and the runtime are needed. A skip in SetUp also keeps the test body
        // from running, so the body may rely on mono and program being set.
        if (!compiler || !runtime) {
            GTEST_SKIP() << "Mono is not installed (Debian packages mono-mcs and mono-runtime, which "
                            "scripts/install-deps.sh installs for the tests): the .NET check did not run";
        }
        mono = *runtime;
        program = dir.path / "Stickguard.exe";
        // The result type is written e2e::Run because inside this class plain Run names the
        // method.
        const e2e::Run built =
            Run({compiler->string(), "-nologo", "-out:" + program.string(),
                 std::string(STICKGUARD_SOURCE_DIR) + "/tests/state/dotnet/SaveDataCheck.cs"});
        // Without a built program the test body cannot work; a fatal failure in SetUp stops it
        // from starting.
        ASSERT_EQ(built.exitCode, 0) << built.out << built.err;
    }

    e2e::Run Run(const std::vector<std::string>& arguments) {
        e2e::Process process(arguments, dir.path);
        return process.Wait(std::chrono::seconds(60));
    }
};

TEST_F(DotNetReference, ReadsOurBytesMemberForMemberAndWeReadItsBytes) {
    const SaveData sent = Extremes();
    const std::vector<uint8_t> ours = SerializeSaveData(sent);
    WriteBytes(dir.path / "ours.bin", ours);

    // First direction: the .NET program reads our file and prints each member, and its text has to
    // equal our own dump.
    const e2e::Run dumped = Run({mono.string(), program.string(), "dump", (dir.path / "ours.bin").string()});
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    EXPECT_EQ(dumped.out, Dump(sent));

    // Second direction: the program reads our file and writes the object out with its own
    // serializer, which gives bytes we did not produce.
    const e2e::Run copied = Run({mono.string(), program.string(), "copy", (dir.path / "ours.bin").string(),
                                 (dir.path / "theirs.bin").string()});
    ASSERT_EQ(copied.exitCode, 0) << copied.err;
    const std::vector<uint8_t> theirs = ReadBytes(dir.path / "theirs.bin");
    std::string error;
    const std::optional<SaveData> back = DeserializeSaveData(theirs, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(Dump(*back), Dump(sent));

    // The two writers lay the object out byte for byte alike; only the library's name differs (.NET
    // writes the assembly's full name).
    std::optional<platform::NrbfObject> object = platform::ReadNrbf(theirs, error);
    ASSERT_TRUE(object) << error;
    EXPECT_EQ(object->libraryName, "Stickguard, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    // With the library name made equal, writing their object again has to give our bytes, so a
    // difference in the class name, the members, their order or their values would show here.
    object->libraryName = stickguard::kSaveDataLibrary;
    EXPECT_EQ(platform::WriteNrbf(*object), ours);
}

TEST(SaveData, CloudRecordCopiesTheRecordWithOneMoreDay) {
    stickguard::PlayerStatsInstance record;
    record.language = "de";
    record.sfxVolume = 0.25f;
    record.showedStartTip = true;
    record.maxDay = 4;
    record.playerCash = 1e9;
    record.chosedClass = {2, 3};
    record.rateGame = true;
    record.actualBlock = 0.75;
    const SaveData data = stickguard::SaveDataFromRecord(record);
    // The day goes from 4 to 5 on the way into the cloud record; the other values checked here are
    // copied unchanged.
    EXPECT_EQ(data.maxDay, 5);
    EXPECT_EQ(data.language, "de");
    EXPECT_EQ(data.sfxVolume, 0.25f);
    EXPECT_EQ(data.playerCash, 1e9);
    EXPECT_EQ(data.chosedClass, (std::vector<int32_t>{2, 3}));
    EXPECT_TRUE(data.rateGame);
    EXPECT_EQ(data.actualBlock, 0.75);

    // Counting the visits ties the field list to its constant, so a member added to one and not to
    // the other fails here.
    int members = 0;
    stickguard::ForEachSaveDataField(data, [&](const char*, const auto&) { ++members; });
    EXPECT_EQ(members, stickguard::kSaveDataFieldCount);
}

TEST(SaveData, BytesThatAreNoCloudRecordAreRefusedWithTheReason) {
    // Builds a valid default record, changes one thing in its parsed form and writes it again. The
    // bytes stay well formed, so a refusal comes from that change and not from a broken stream.
    auto bytesOf = [](auto change) {
        std::string error;
        std::optional<platform::NrbfObject> object = platform::ReadNrbf(SerializeSaveData(SaveData{}), error);
        change(*object);
        return platform::WriteNrbf(*object);
    };
    // Returns a reference so that an assignment changes the object in place, including the type of
    // the value it holds: 5.0f turns a Double into a Single. An unknown name throws, as there is
    // nothing to refer to.
    auto member = [](platform::NrbfObject& object, const char* name) -> platform::NrbfValue& {
        for (platform::NrbfMember& m : object.members) {
            if (m.name == name) return m.value;
        }
        throw std::runtime_error(name);
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // The first four cases parse as a stream and fail on the class or a member; the last one stops
    // in the header. Erasing at index 5 removes the sixth member, which the expected reason names
    // as actualCharWeapon.
    const Case cases[] = {
        {"another class", bytesOf([](platform::NrbfObject& o) { o.className = "Other"; }), "not a SaveData"},
        {"a missing member", bytesOf([](platform::NrbfObject& o) { o.members.erase(o.members.begin() + 5); }),
         "actualCharWeapon is missing"},
        {"a member of another type",
         bytesOf([&](platform::NrbfObject& o) { member(o, "playerCash") = 5.0f; }),
         "playerCash is not a Double"},
        {"a null array",
         bytesOf([&](platform::NrbfObject& o) { member(o, "chosedClass") = platform::NrbfNull{}; }),
         "chosedClass is not a Int32[] but null"},
        {"a damaged copy", {0, 1, 0, 0, 0}, "ends inside the header"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DeserializeSaveData(c.bytes, error)) << c.what;
        // The reason only has to occur in the message, so the text around it may change without
        // breaking the test.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }

    // A null text and members the record does not know are no reason to refuse the copy.
    std::string error;
    const std::optional<SaveData> read = DeserializeSaveData(bytesOf([&](platform::NrbfObject& o) {
                                                                 member(o, "language") = platform::NrbfNull{};
                                                                 o.members.push_back({"addedLater", true});
                                                             }),
                                                             error);
    ASSERT_TRUE(read) << error;
    // A null text is read as an empty string, unlike a null array, which is refused above.
    EXPECT_EQ(read->language, "");
}

}  // namespace
