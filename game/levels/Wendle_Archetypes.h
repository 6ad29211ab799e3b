#pragma once
// The archetypes, one per type id 0..110: the animations an object of that type is built with, in build
// order (an animation's place is its index, by which game classes select it). Each animation is cut
// from one picture under "\Resources\Animations\" as a grid of columns by rows cells, its frames the
// first cells row by row, each shown for the same delay.

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>

constexpr int32_t kArchetypeCount = 111;

struct ArchetypeAnimation {
    const char* name;
    const char* image;  // file name under "\Resources\Animations\"
    int32_t columns;
    int32_t rows;
    uint32_t frames;
    float delay;  // seconds per frame at animation speed 1
};

struct Archetype {
    const char* name;
    std::span<const ArchetypeAnimation> animations;
};

extern const std::array<Archetype, kArchetypeCount> kArchetypes;

// The archetype of a type id; std::out_of_range for one outside 0..110.
inline const Archetype& GetArchetype(int32_t typeId) {
    if (typeId < 0 || typeId >= kArchetypeCount) throw std::out_of_range("no archetype of that type id");
    return kArchetypes[static_cast<size_t>(typeId)];
}
