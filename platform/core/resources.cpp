/*
 * Keeps a table of compiled-in resource bytes keyed by type and name, both upper-cased so that
 * lookups ignore ASCII case.
 */
#include "platform/core/resources.h"
#include <map>
#include <string>
#include <utility>

namespace {
std::string Upper(std::string_view S) {
    std::string R(S);
    for (char& C : R)
        if (C >= 'a' && C <= 'z') C = char(C - 'a' + 'A');
    return R;
}

std::map<std::pair<std::string, std::string>, std::span<const uint8_t>>& Table() {
    // A function-local static is built on first use, so a registration from another static
    // initialiser never meets an unbuilt map.
    static std::map<std::pair<std::string, std::string>, std::span<const uint8_t>> Entries;
    return Entries;
}
}

void RegisterResource(std::string_view Type, std::string_view Name, std::span<const uint8_t> Bytes) {
    Table()[{Upper(Type), Upper(Name)}] = Bytes;
}

std::span<const uint8_t> FindResource(std::string_view Type, std::string_view Name) {
    auto It = Table().find({Upper(Type), Upper(Name)});
    if (It == Table().end()) return {};
    return It->second;
}
