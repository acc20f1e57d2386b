/*
 * Checks saved games at two levels: first SavedGamesFolder directly on files, then the same folder
 * behind the local game service. The folder tests commit copies, place other files beside them and
 * look at which copy an open returns. The service tests go through a fixture whose helpers make a
 * request, deliver, and hand back the answer. A handle from an open is what a commit or a read
 * needs, and a commit uses it up.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/gameservices/LocalGameServices.h"
#include "platform/gameservices/SavedGamesFolder.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::SavedGameCopy;
using platform::SavedGameMetadata;
using platform::SavedGameRequestStatus;
using platform::SavedGamesFolder;

// Builds the description from the played time, so Copy(120'000, ...) carries "Saved at: 120000"
// and a test can tell from either field which copy it read.
SavedGameCopy Copy(int64_t playedMs, std::vector<uint8_t> data, std::string name = "MySaveGame") {
    return {std::move(name), "Saved at: " + std::to_string(playedMs), playedMs, std::move(data)};
}

// Binary mode keeps the text byte for byte, and the temporary stream is closed when the statement
// ends, so the file can be read at once.
void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A directory iterator gives entries in no fixed order, so the names are sorted to make them
// comparable with a list.
std::vector<std::string> FileNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SavedGamesFolder, ACommitReplacesTheFileWholeAndAnOpenReadsItBack) {
    testsupport::TempDir dir;
    SavedGamesFolder folder(dir.path / "cloud");
    std::string error;
    // Opening a name that has no file is a success with zero time and no data, not an error.
    const std::optional<SavedGameCopy> fresh = folder.Open("MySaveGame", error);
    ASSERT_TRUE(fresh) << error;
    EXPECT_EQ(fresh->playedTimeMs, 0);
    EXPECT_TRUE(fresh->data.empty());
    EXPECT_FALSE(fs::exists(dir.path / "cloud"));  // an open writes nothing

    ASSERT_TRUE(folder.Commit(Copy(60'000, {0, 1, 255}), error)) << error;
    // The second data is shorter than the first, two bytes against three, so a file overwritten in
    // place without being cut would show.
    ASSERT_TRUE(folder.Commit(Copy(120'000, {7, 8}), error)) << error;
    EXPECT_EQ(FileNames(dir.path / "cloud"),
              std::vector<std::string>{"MySaveGame.save"});  // no temporary left
    // A new SavedGamesFolder object does the reading, so the values come from disk and not from
    // anything the first one remembered.
    const std::optional<SavedGameCopy> read = SavedGamesFolder(dir.path / "cloud").Open("MySaveGame", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->playedTimeMs, 120'000);
    EXPECT_EQ(read->description, "Saved at: 120000");
    EXPECT_EQ(read->data, (std::vector<uint8_t>{7, 8}));
}

TEST(SavedGamesFolder, ConflictCopiesAreResolvedByTheLongestPlayedTime) {
    testsupport::TempDir dir;
    SavedGamesFolder folder(dir.path);
    std::string error;
    // The own file has the shortest time of the three real candidates: 300,000 ms against 540,000
    // and 420,000 in the copies below.
    ASSERT_TRUE(folder.Commit(Copy(5 * 60'000, {5}), error));
    // What synchronisation tools leave beside it, and files that only look like it.
    WriteFile(dir.path / "MySaveGame (conflicted copy 2027-01-02).save",
              platform::SavedGameFileText(Copy(9 * 60'000, {9})));
    WriteFile(dir.path / "MySaveGame.sync-conflict-20270102-101010-ABCDEFG.save",
              platform::SavedGameFileText(Copy(7 * 60'000, {7})));
    // Has the longest time of all, 99 minutes, but belongs to another saved game whose name merely
    // begins the same way. Matching by prefix alone would pick it.
    WriteFile(dir.path / "MySaveGameOther.save",
              platform::SavedGameFileText(Copy(99 * 60'000, {99}, "MySaveGameOther")));
    // JSON that breaks off in the middle: such a copy is passed over and does not make the open
    // fail.
    WriteFile(dir.path / "MySaveGame (damaged).save", "{\"name\":\"MySaveGame\",\"playedTimeMs\":");
    // A complete text with 50 minutes under a temporary name. It would beat the 9 minutes if files
    // without the .save ending were considered.
    WriteFile(dir.path / "MySaveGame.tmp-ABCDEF", platform::SavedGameFileText(Copy(50 * 60'000, {50})));

    const std::optional<SavedGameCopy> chosen = folder.Open("MySaveGame", error);
    ASSERT_TRUE(chosen) << error;
    EXPECT_EQ(chosen->data, std::vector<uint8_t>{9});
    // The own file and the five written beside it.
    EXPECT_EQ(FileNames(dir.path).size(), 6u);  // nothing moved or deleted

    // The next commit writes the saved game's own file past every copy, so it wins from then on; on a
    // tie the own file is taken.
    ASSERT_TRUE(folder.Commit(Copy(9 * 60'000, {10}), error));
    // Both files now say 540,000 ms; the byte 10 instead of 9 shows which one was taken.
    EXPECT_EQ(folder.Open("MySaveGame", error)->data, std::vector<uint8_t>{10});
}

TEST(SavedGamesFolder, NamesThatAreNoPlainNamesAndFoldersThatCannotBeWrittenAreRefused) {
    testsupport::TempDir dir;
    SavedGamesFolder folder(dir.path);
    std::string error;
    // The name becomes part of a file name, so these are refused by open and commit alike: empty,
    // a step to the parent, a separator, a space, and 65 characters.
    const std::vector<std::string> names = {"", "../MySaveGame", "a/b", "My Save", std::string(65, 'x')};
    for (const std::string& name : names) {
        EXPECT_FALSE(folder.Open(name, error)) << name;
        EXPECT_FALSE(folder.Commit(Copy(1, {}, name), error)) << name;
    }

    // A folder where a file is: the commit says why, and the file there is left as it was.
    WriteFile(dir.path / "taken", "not a folder");
    SavedGamesFolder blocked(dir.path / "taken");
    // Cleared because the refusals above used the same string; the text found below must come from
    // this commit.
    error.clear();
    EXPECT_FALSE(blocked.Commit(Copy(60'000, {1}), error));
    EXPECT_NE(error.find("taken"), std::string::npos) << error;
    std::ifstream in(dir.path / "taken");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a folder");
}

// The local game service's saved games: every answer on the delivery after the request, after the
// sign-in has been answered.
class LocalSavedGames : public ::testing::Test {
  protected:
    testsupport::TempDir dir;
    std::unique_ptr<platform::LocalGameServices> client;

    // The medals and scores live in memory while saved games use the real directory. A second call
    // replaces the client but keeps the directory. No delivery is made here, so the sign-in is
    // still pending on return and the first helper call after it delivers both answers.
    void Start(bool offline, bool savedGames = true) {
        client = platform::LocalGameServices::OpenInMemory({}, offline);
        client->SetSavedGames(std::make_unique<SavedGamesFolder>(dir.path));
        platform::GameServicesConfig config;
        config.savedGames = savedGames;
        client->Activate(config);
        client->Authenticate(nullptr);
    }

    // Opens the saved game and returns the status and handle the answer brought.
    std::pair<SavedGameRequestStatus, SavedGameMetadata> Open() {
        // Empty means that the callback has not run, which a plain status could not express. The
        // lambda may refer to this local because the delivery happens before the function returns.
        std::optional<std::pair<SavedGameRequestStatus, SavedGameMetadata>> answer;
        client->OpenWithAutomaticConflictResolution(
            "MySaveGame", platform::DataSource::ReadCacheOrNetwork,
            platform::ConflictResolutionStrategy::UseLongestPlaytime,
            [&](SavedGameRequestStatus status, const SavedGameMetadata& game) {
                answer.emplace(status, game);
            });
        EXPECT_FALSE(answer);  // never inside the call
        client->DeliverCompletions();
        EXPECT_TRUE(answer);
        // If no answer came, the caller gets InternalError, which none of the tests expects, so it
        // fails there without reading an empty optional.
        return answer.value_or(std::make_pair(SavedGameRequestStatus::InternalError, SavedGameMetadata{}));
    }

    // Works like Open: the request must stay unanswered until the delivery, and a missing answer
    // turns into InternalError.
    SavedGameRequestStatus Commit(const SavedGameMetadata& game, std::chrono::milliseconds played,
                                  std::vector<uint8_t> data) {
        std::optional<SavedGameRequestStatus> answer;
        platform::SavedGameMetadataUpdate update;
        update.playedTime = played;
        update.description = "Saved at: then";
        client->CommitUpdate(
            game, update, std::move(data),
            [&](SavedGameRequestStatus status, const SavedGameMetadata&) { answer = status; });
        EXPECT_FALSE(answer);
        client->DeliverCompletions();
        return answer.value_or(SavedGameRequestStatus::InternalError);
    }
};

TEST_F(LocalSavedGames, OpenCommitAndReadGoThroughTheFolder) {
    Start(false);
    auto [status, game] = Open();
    ASSERT_EQ(status, SavedGameRequestStatus::Success);
    EXPECT_TRUE(game.isOpen);
    EXPECT_EQ(game.totalTimePlayed, 0ms);
    EXPECT_EQ(Commit(game, game.totalTimePlayed + 1min, {1, 2, 3}), SavedGameRequestStatus::Success);
    // A commit closes the handle.
    EXPECT_EQ(Commit(game, 5min, {9}), SavedGameRequestStatus::BadInputError);

    auto [again, reopened] = Open();
    ASSERT_EQ(again, SavedGameRequestStatus::Success);
    EXPECT_EQ(reopened.totalTimePlayed, 1min);
    EXPECT_EQ(reopened.description, "Saved at: then");
    // Stays empty if the callback never runs, so the comparison after the delivery catches that
    // too; the expectation inside the callback could not.
    std::vector<uint8_t> read;
    client->ReadBinaryData(reopened, [&](SavedGameRequestStatus s, const std::vector<uint8_t>& bytes) {
        EXPECT_EQ(s, SavedGameRequestStatus::Success);
        read = bytes;
    });
    client->DeliverCompletions();
    EXPECT_EQ(read, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(fs::exists(dir.path / "MySaveGame.save"));
}

TEST_F(LocalSavedGames, NothingIsServedWithoutSignInOrWithoutSavedGamesEnabled) {
    // Offline, the sign-in fails, and the open requested while it was pending is answered with
    // AuthenticationError.
    Start(true);
    EXPECT_EQ(Open().first, SavedGameRequestStatus::AuthenticationError);
    // Here the sign-in succeeds but the configuration has saved games switched off, which gives a
    // different status.
    Start(false, false);
    EXPECT_EQ(Open().first, SavedGameRequestStatus::BadInputError);
    EXPECT_TRUE(FileNames(dir.path).empty());
}

}  // namespace
