/*
 * Inspects database files on disk and picks names for setting them aside, working on paths and raw
 * bytes without opening a connection. WithSuffix builds each derived name, and FreeDatedName finds
 * one that is free for the file and its companions together. MoveOrphanLogAside uses both to move
 * leftovers whose database is gone.
 */
#include "platform/sqlite/StoreFiles.h"

#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

namespace platform::sqlite {
namespace {

std::string Timestamp(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    // += appends to the file name itself, where /= would start a new path component.
    result += std::string(suffix);
    return result;
}

CompanionsFound FindCompanions(const std::filesystem::path& file) {
    CompanionsFound found;
    std::error_code error;
    for (size_t i = 0; i < std::size(companions); ++i)
        found.present[i] = std::filesystem::exists(WithSuffix(file, companions[i]), error);
    return found;
}

std::filesystem::path FreeDatedName(const std::filesystem::path& file, std::string_view tag) {
    const std::string stamp = Timestamp(std::time(nullptr));
    for (int attempt = 1;; ++attempt) {
        // The first try has no counter, so a second file in the same second gets "-2" at the end.
        std::string suffix = "." + std::string(tag) + "-" + stamp;
        if (attempt > 1) suffix += "-" + std::to_string(attempt);
        const std::filesystem::path target = WithSuffix(file, suffix);
        std::error_code error;
        bool taken = std::filesystem::exists(target, error);
        for (std::string_view companion : companions)
            taken = taken || std::filesystem::exists(WithSuffix(target, companion), error);
        if (!taken) return target;
    }
}

std::optional<std::string> HeaderFault(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // An empty file counts as no fault, because SQLite opens it as a new database.
    if (error || size == 0) return std::nullopt;
    static constexpr char magic[] = "SQLite format 3";  // and its terminating zero
    char header[sizeof magic] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(header, sizeof header);
    // A SQLite file starts with a 100-byte header, of which only the first 16 bytes are compared.
    if (size < 100 || in.gcount() != static_cast<std::streamsize>(sizeof header) ||
        std::memcmp(header, magic, sizeof magic) != 0) {
        return std::string("the file is not a database");
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> MoveOrphanLogAside(const std::filesystem::path& file) {
    std::error_code error;
    if (std::filesystem::exists(file, error) || !std::filesystem::exists(WithSuffix(file, "-wal"), error))
        return std::nullopt;
    const std::filesystem::path target = FreeDatedName(file, "broken");
    for (std::string_view companion : companions) {
        // The companion's suffix goes after the date, as in "a.db.broken-20240131-235959-wal", so
        // the moved files still share one base name.
        const auto from = WithSuffix(file, companion);
        if (std::filesystem::exists(from, error))
            std::filesystem::rename(from, WithSuffix(target, companion), error);
    }
    return WithSuffix(target, "-wal");
}

}  // namespace platform::sqlite
