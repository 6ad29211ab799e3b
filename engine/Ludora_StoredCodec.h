#pragma once
// How the engine's stored classes write their fields and read them back (core/Core_StoredFields.h):
// scalars, strings, vectors, colours and references to objects. A stored object of another class
// than its field's reads as none (StoredCodec) or fails the stream (StrictStoredCodec). A class's
// own codec derives from one of them for its own field types.

#include "core/Core_StoredFields.h"
#include "math/Math_StoredFields.h"

namespace Ludora {

template <Core::OtherClass kOther>
struct EngineCodec : Math::MathCodec, Core::ObjectCodec<kOther> {
    using Math::MathCodec::Read;
    using Math::MathCodec::Write;
    using Core::ObjectCodec<kOther>::Read;
    using Core::ObjectCodec<kOther>::Write;
};
using StoredCodec = EngineCodec<Core::OtherClass::kReadsAsNone>;
using StrictStoredCodec = EngineCodec<Core::OtherClass::kFailsTheStream>;

}  // namespace Ludora
