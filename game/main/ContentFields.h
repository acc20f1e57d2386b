#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace stickguard {

// Reading the lists of content/ (missions, enemies) with the one-line faults of every content check,
// "FILE: WHERE: what", thrown as std::runtime_error. For the game's .cpp files: nlohmann json stays
// inside the game library.

[[noreturn]] void ContentFault(const std::string& file, const std::string& where, const std::string& what);

// The file's top-level list `list`, of exactly `count` entries.
nlohmann::json ReadContentList(const std::string& file, const char* list, size_t count);

// The member `name` of the entry at `where`: a whole number from `low` to `high`.
int32_t ContentWholeNumber(const nlohmann::json& entry, const std::string& file, const std::string& where,
                           const char* name, int64_t low, int64_t high);

}  // namespace stickguard
