// Calls per second of the collision narrow phase's hottest test: segment against segment, both the
// output-free SegmentsIntersect and the member classification with its outputs.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/Core_Random.h"
#include "math/Math_Shapes2D.h"

namespace {

using Math::LineSegment2D;
using Math::Point2D;

// A fixed mix of pairs: random crossings and misses, plus parallel and collinear pairs, so every
// branch of the test is taken.
std::vector<std::pair<LineSegment2D, LineSegment2D>> MakePairs()
{
    auto coordinate = [] { return static_cast<float>(Core::Rand15() % 2000) * 0.1f - 100.0f; };
    // x first, one statement each: the order of a call's arguments is the compiler's own.
    auto point = [&] {
        const float x = coordinate();
        const float y = coordinate();
        return Point2D(x, y);
    };
    std::vector<std::pair<LineSegment2D, LineSegment2D>> pairs;
    for (int i = 0; i < 4096; ++i) {
        const Point2D a = point();
        const Point2D b = point();
        switch (i % 8) {
        case 6: // parallel, offset
            pairs.push_back({LineSegment2D(a, b), LineSegment2D(a + Point2D(0, 5), b + Point2D(0, 5))});
            break;
        case 7: // collinear, overlapping
            pairs.push_back({LineSegment2D(a, b), LineSegment2D(a + (b - a) * 0.5f, b + (b - a) * 0.5f)});
            break;
        default: {
            const Point2D c = point();
            const Point2D d = point();
            pairs.push_back({LineSegment2D(a, b), LineSegment2D(c, d)});
        }
        }
    }
    return pairs;
}

void BM_SegmentsIntersect(benchmark::State& state)
{
    const auto pairs = MakePairs();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& p = pairs[i++ & 4095];
        benchmark::DoNotOptimize(Math::SegmentsIntersect(p.first, p.second));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_SegmentsIntersect);

void BM_ClassifyToLineSegment(benchmark::State& state)
{
    const auto pairs = MakePairs();
    Point2D point;
    LineSegment2D overlap;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& p = pairs[i++ & 4095];
        benchmark::DoNotOptimize(p.first.ClassifyToLineSegment(p.second, point, overlap));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ClassifyToLineSegment);

} // namespace

BENCHMARK_MAIN();
