// Container aliases of the collision engine: standard containers drawing from the small-object pool.
#pragma once

#include <memory>
#include <vector>

#include "core/Core_Memory.h"

namespace Collision2D {

template <class T>
using Vector = std::vector<T, Core::Allocator<T>>;

template <class T>
using OwnedVector = Vector<std::unique_ptr<T>>;

}  // namespace Collision2D
