#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// Resources compiled into the program, found by type and name (names compare
// without regard to ASCII case, as resource names do).
void RegisterResource(std::string_view Type, std::string_view Name, std::span<const uint8_t> Bytes);
// The bytes of a resource; empty when there is none.
std::span<const uint8_t> FindResource(std::string_view Type, std::string_view Name);

// Registers a resource from a static initialiser of the program that carries it.
struct TResourceRegistration {
    TResourceRegistration(std::string_view Type, std::string_view Name, std::span<const uint8_t> Bytes) {
        RegisterResource(Type, Name, Bytes);
    }
};
