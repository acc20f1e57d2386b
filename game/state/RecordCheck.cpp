/*
 * Checks the shape of a player record by walking its fields in declared order. A fresh record is
 * walked once to learn the array lengths, then the given record is compared with them and its
 * floating-point values are tested. The index check comes last, and only for a record that passed
 * the walk.
 */
#include "game/state/RecordCheck.h"

#include <cmath>
#include <type_traits>
#include <vector>

#include "game/state/RecordFields.h"
#include "game/state/TextExport.h"

namespace stickguard {

std::optional<std::string> RecordContentProblem(const PlayerStatsInstance& record) {
    // The lengths the game indexes are those a fresh record allocates, in field order.
    static const std::vector<size_t> lengths = [] {
        std::vector<size_t> found;
        const PlayerStatsInstance fresh;
        ForEachField(fresh, [&](const char*, const auto& field) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, std::vector<int32_t>>)
                found.push_back(field.size());
        });
        return found;
    }();
    std::optional<std::string> problem;
    size_t array = 0;
    ForEachField(record, [&](const char* name, const auto& field) {
        using Field = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, std::vector<int32_t>>) {
            // The counter advances for every array, even after a problem is found, to stay in step
            // with the order that filled lengths. A throwItemUnlock of 16 entries gives
            // "throwItemUnlock has 16 values, not 17".
            const size_t wanted = lengths[array++];
            if (!problem && field.size() != wanted) {
                problem = std::string(name) + " has " + std::to_string(field.size()) + " values, not " +
                          std::to_string(wanted);
            }
        } else if constexpr (std::is_floating_point_v<Field>) {
            if (!problem && !std::isfinite(field)) problem = std::string(name) + " is not a finite number";
        }
    });
    if (problem) return problem;
    if (std::string fault = IndexFault(record); !fault.empty()) return fault;
    return std::nullopt;
}

}  // namespace stickguard
