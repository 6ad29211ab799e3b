#pragma once
// The text form of a layer's static collision: a header word and a count, that many line-segment
// records "x1 s y1 s x2 s y2 s z s id", then a header word, a count and that many circle records
// "x s y s r s z s id", where each s is one non-blank separator character. Reading stops at the first
// item that cannot be read; every record read whole before it is kept.

#include <cstdint>
#include <string_view>

#include "core/Core_String.h"
#include "math/Math_Vector2D.h"

namespace Ludora {

// Receives the records in file order.
class StaticCollisionSink {
public:
    virtual ~StaticCollisionSink() = default;
    virtual void AddSegment(const Math::Point2D& a, const Math::Point2D& b, uint8_t z, uint32_t userId) = 0;
    virtual void AddCircle(const Math::Point2D& center, float radius, uint8_t z, uint32_t userId) = 0;
};

// Files above this size are not read (a level's file is a few kilobytes).
constexpr int64_t kMaximumStaticCollisionFileBytes = 16 << 20;

// The z-collision byte of a stored z: truncated toward zero after clamping to the int32 range, then
// its low 8 bits (257 gives 1, 300 gives 44, -1 gives 255).
uint8_t StaticCollisionZByte(double z);

void ParseStaticCollision(std::string_view text, StaticCollisionSink& sink);
// False when the file cannot be opened or is too large; nothing is then added.
bool ReadStaticCollisionFile(const Core::String& path, StaticCollisionSink& sink);

}  // namespace Ludora
