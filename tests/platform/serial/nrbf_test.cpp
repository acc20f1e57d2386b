/*
 * Checks the reader and writer of .NET binary formatter data against bytes that formatter
 * produced. SmallObject is the same object built by hand, so comparing it with kDotNetBytes pins
 * writing and reading separately, where a plain round trip would miss a mistake made the same way
 * in both directions. The failure tests cut or damage the data and look for a phrase in the error
 * text. Fixed offsets and edits fit kDotNetBytes only, so a change to that constant means working
 * them out again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/serial/Nrbf.h"

namespace {

using platform::NrbfNull;
using platform::NrbfObject;
using platform::ReadNrbf;
using platform::WriteNrbf;

// Turns each pair of hex digits into one byte, so "3f" becomes 63. A lone digit at the end is
// dropped, as the loop needs two characters to go on.
std::vector<uint8_t> FromHex(std::string_view hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// What the .NET binary formatter (Mono 6.8) wrote for this class in an assembly named "t":
//   [Serializable] class SaveData { string language = "pl"; float sfxVolume = 1f;
//     int[] arr = {1, 2, 3}; long big = -5; bool flag = true; double d = 2.5; }
constexpr std::string_view kDotNetBytes =
    "0001000000ffffffff01000000000000000c0200000038742c2056657273696f6e3d302e302e302e302c2043756c7475"
    "72653d6e65757472616c2c205075626c69634b6579546f6b656e3d6e756c6c0501000000085361766544617461060000"
    "00086c616e677561676509736678566f6c756d65036172720362696704666c616701640100070000000b080901060200"
    "0000060300000002706c0000803f0904000000fbffffffffffffff0100000000000004400f0400000003000000080100"
    "000002000000030000000b";

// The C++ type of each value selects the kind that is written, so 1.0f, 2.5 and int64_t{-5} must
// keep their exact types, and the members their order, for the bytes to match.
NrbfObject SmallObject() {
    NrbfObject object;
    object.className = "SaveData";
    object.libraryName = "t, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    object.members = {{"language", std::string("pl")},
                      {"sfxVolume", 1.0f},
                      {"arr", std::vector<int32_t>{1, 2, 3}},
                      {"big", int64_t{-5}},
                      {"flag", true},
                      {"d", 2.5}};
    return object;
}

// Expects the read to fail and hands back the reason. Data that is wrongly accepted is reported
// here, before the caller looks at the text.
std::string Error(const std::vector<uint8_t>& bytes) {
    std::string error;
    EXPECT_FALSE(ReadNrbf(bytes, error).has_value());
    return error;
}

// Overwrites four bytes in place, low byte first. Going through uint32_t shifts a negative number
// as its bit pattern: -1 gives ff ff ff ff, and 2 gives 02 00 00 00. The caller must make sure
// that at + 4 does not pass the end.
void PutInt(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

TEST(Nrbf, WritesWhatTheDotNetFormatterWrites) {
    EXPECT_EQ(WriteNrbf(SmallObject()), FromHex(kDotNetBytes));
}

TEST(Nrbf, ReadsWhatTheDotNetFormatterWrites) {
    std::string error;
    const std::optional<NrbfObject> read = ReadNrbf(FromHex(kDotNetBytes), error);
    ASSERT_TRUE(read) << error;
    const NrbfObject expected = SmallObject();
    EXPECT_EQ(read->className, expected.className);
    EXPECT_EQ(read->libraryName, expected.libraryName);
    // Stops the test on a different count, since the loop indexes both lists together.
    ASSERT_EQ(read->members.size(), expected.members.size());
    for (size_t i = 0; i < expected.members.size(); ++i) {
        EXPECT_EQ(read->members[i].name, expected.members[i].name);
        EXPECT_EQ(read->members[i].value, expected.members[i].value) << expected.members[i].name;
    }
}

TEST(Nrbf, EveryKindOfMemberComesBackUnchanged) {
    NrbfObject object;
    object.className = "SaveData";
    object.libraryName = "Stickguard";
    object.members = {
        {"text", std::string("za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE6\xBC\xA2")},
        {"empty", std::string()},
        {"none", NrbfNull{}},
        {"yes", true},
        {"no", false},
        {"low", std::numeric_limits<int32_t>::min()},
        {"high", std::numeric_limits<int32_t>::max()},
        {"longLow", std::numeric_limits<int64_t>::min()},
        {"longHigh", std::numeric_limits<int64_t>::max()},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"negativeZero", -0.0f},
        {"huge", std::numeric_limits<double>::max()},
        {"minusInfinity", -std::numeric_limits<double>::infinity()},
        {"values", std::vector<int32_t>{std::numeric_limits<int32_t>::min(), -1, 0, 1,
                                        std::numeric_limits<int32_t>::max()}},
        {"noValues", std::vector<int32_t>{}},
        {"long" + std::string(200, 'x'),
         std::vector<int32_t>(300, 7)},  // names and arrays past one length byte
    };
    std::string error;
    const std::optional<NrbfObject> read = ReadNrbf(WriteNrbf(object), error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->members.size(), object.members.size());
    for (size_t i = 0; i < object.members.size(); ++i) {
        EXPECT_EQ(read->members[i].name, object.members[i].name);
        EXPECT_EQ(read->members[i].value, object.members[i].value) << object.members[i].name;
    }
    // Negative zero equals zero under ==, so the loop above would not notice a lost sign; the sign
    // bit shows it.
    EXPECT_TRUE(std::signbit(std::get<float>(*read->Find("negativeZero"))));
    EXPECT_EQ(read->Find("missing"), nullptr);
}

TEST(Nrbf, EveryTruncationIsAnErrorThatSaysWhere) {
    const std::vector<uint8_t> whole = WriteNrbf(SmallObject());
    // Starts with no data at all and stops one byte short of the whole, which is the only length
    // that may be read.
    for (size_t length = 0; length < whole.size(); ++length) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        const std::string error = Error(cut);
        // Either the data ends inside a record, or a length or count in it claims more than is left.
        const bool says = error.find("ends inside") != std::string::npos ||
                          error.find("bytes left") != std::string::npos ||
                          error.find("does not fit") != std::string::npos;
        EXPECT_TRUE(says) << length << ": " << error;
    }
}

TEST(Nrbf, DamagedDataIsRefusedWithTheReason) {
    const std::vector<uint8_t> whole = FromHex(kDotNetBytes);
    // Offsets in the .NET bytes above.
    const size_t classRecord = 0x4f;
    // 0x4f + 1 + 4 + 9 = 0x5d: the count comes after the record byte, a four-byte id and the class
    // name, stored as one length byte and the eight letters of SaveData.
    const size_t memberCount = classRecord + 1 + 4 + 9;
    const size_t binaryTypes = 0x83;
    const size_t classLibrary = 0x8e;
    const size_t boolValue = 0xab;
    const size_t arrayReference = 0x9e;
    const size_t arrayLength = 0xb9;

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"no header", [](auto& b) { b[0] = 5; }, "serialization header"},
        {"another version", [](auto& b) { PutInt(b, 9, 2); }, "version 2.0"},
        {"a huge member count", [&](auto& b) { PutInt(b, memberCount, 0x7fffffff); }, "does not fit"},
        {"a negative member count", [&](auto& b) { PutInt(b, memberCount, -1); }, "does not fit"},
        {"a member of class type", [&](auto& b) { b[binaryTypes] = 4; }, "binary type 4"},
        {"an unknown library", [&](auto& b) { PutInt(b, classLibrary, 9); }, "library id 9"},
        {"a boolean of 2", [&](auto& b) { b[boolValue] = 2; }, "not a boolean"},
        {"a reference to nothing", [&](auto& b) { PutInt(b, arrayReference + 1, 40); }, "does not hold"},
        {"a huge array", [&](auto& b) { PutInt(b, arrayLength, 0x7fffffff); }, "longer than"},
        {"a second object",
         [&](auto& b) {
             // Inserted before the last byte, so the message end stays last and the extra object
             // is the only thing wrong.
             b.insert(b.end() - 1, {1, 9, 0, 0, 0, 1, 0, 0, 0});
         },
         "more than one object"},
        {"bytes after the end", [](auto& b) { b.push_back(0); }, "follow the message end"},
        {"an unknown record",
         [&](auto& b) {
             // 0x21 is the 33 named in the reason. It takes the place of the message end, which is
             // added again behind it.
             b[b.size() - 1] = 0x21;
             b.push_back(0x0b);
         },
         "record type 33"},
        {"a string longer than the data",
         [](auto& b) {
             // String lengths are stored seven bits to a byte, low bits first, with the top bit
             // saying that more follow. These two bytes read as 127 + 127 * 128 = 16383, far more
             // than the data holds.
             b[0x16] = 0xff;
             b[0x17] = 0x7f;
         },
         "longer than"},
    };
    for (const Case& c : cases) {
        // Each case damages its own copy, so the offsets stay valid and no damage carries over.
        std::vector<uint8_t> bytes = whole;
        c.damage(bytes);
        const std::string error = Error(bytes);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(Nrbf, StringsByReferenceAndNullMembersAreRead) {
    // The same object with the string written after the object and referred to, and the array null.
    std::vector<uint8_t> bytes = FromHex(kDotNetBytes);
    const size_t stringRecord = 0x92;  // 06 03000000 02 'p' 'l'
    // Copied out before the erase, because the record goes back in near the end of the data.
    const std::vector<uint8_t> string(bytes.begin() + stringRecord, bytes.begin() + stringRecord + 8);
    bytes.erase(bytes.begin() + stringRecord, bytes.begin() + stringRecord + 8);
    bytes.insert(bytes.begin() + stringRecord, {9, 3, 0, 0, 0});
    // The string record of eight bytes is now a reference of five, followed by the four bytes of
    // the float, so the array reference has moved from 0x9e to 0x92 + 5 + 4 = 0x9b.
    const size_t arrayReference = stringRecord + 5 + 4;
    bytes.erase(bytes.begin() + arrayReference, bytes.begin() + arrayReference + 5);
    // One byte replaces the five of the reference. The array's own record stays in the data with
    // nothing pointing to it, and the reader has to accept that.
    bytes.insert(bytes.begin() + arrayReference, 10);
    // Goes in just before the message end, so the reader meets the reference to id 3 before the
    // string it names.
    bytes.insert(bytes.end() - 1, string.begin(), string.end());
    std::string error;
    const std::optional<NrbfObject> read = ReadNrbf(bytes, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read->Find("language"), platform::NrbfValue(std::string("pl")));
    EXPECT_EQ(*read->Find("arr"), platform::NrbfValue(NrbfNull{}));
    EXPECT_EQ(*read->Find("big"), platform::NrbfValue(int64_t{-5}));
}

}  // namespace
