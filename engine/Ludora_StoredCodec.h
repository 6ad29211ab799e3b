#pragma once
// How the engine's stored classes write their fields and read them back (core/Core_StoredFields.h):
// scalars, strings, vectors, colours, matrices and references to objects. A stored object of another
// class than its field's reads as none (StoredCodec) or fails the stream (StrictStoredCodec). A
// class's own codec derives from one of them for its own field types.

#include "core/Core_StoredFields.h"
#include "math/Math_StoredFields.h"

namespace Ludora {

using StoredCodec = Math::ObjectMathCodec<Core::OtherClass::kReadsAsNone>;
using StrictStoredCodec = Math::ObjectMathCodec<Core::OtherClass::kFailsTheStream>;

}  // namespace Ludora
