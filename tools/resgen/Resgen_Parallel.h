#pragma once
// Runs independent jobs of the generator on the machine's cores: the generator runs in every build.

#include <cstddef>
#include <functional>

namespace Resgen
{

// Calls job(i) once for every i below count, on up to one thread per core; true when every call
// returned true. Jobs are taken in index order, so put the longest first.
bool ParallelFor(size_t count, const std::function<bool(size_t)>& job);

} // namespace Resgen
