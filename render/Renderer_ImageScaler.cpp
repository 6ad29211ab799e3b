#include "render/Renderer_ImageScaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "render/Renderer_WorkerPool.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define LUD_SCALER_SSE2 1
#else
#define LUD_SCALER_SSE2 0
#endif

namespace Renderer {

namespace {

struct Tap {
    int32_t index;
    float weight;
};

// The boxes of one axis, in GLU's single-precision steps so that each box has GLU's edges. Box i
// covers source pixels run[i].first to run[i].second - 1 whole (weight 1, consecutive) and the
// taps edges[edgeStart[i]] to edges[edgeStart[i + 1] - 1] in part (or wrapped round the edge); its
// weights sum to total[i].
struct Axis {
    std::vector<std::pair<int32_t, int32_t>> run;
    std::vector<Tap> edges;
    std::vector<int32_t> edgeStart;
    std::vector<double> total;
    std::vector<int32_t> first, last; // each box's first and last source cell, in cell order
    bool wraps = false;               // some box reaches past an edge and takes from the other side
};

Axis MakeAxis(int32_t in, int32_t out) {
    Axis axis;
    axis.run.reserve(static_cast<std::size_t>(out));
    axis.edgeStart.reserve(static_cast<std::size_t>(out) + 1);
    axis.total.reserve(static_cast<std::size_t>(out));
    axis.first.reserve(static_cast<std::size_t>(out));
    axis.last.reserve(static_cast<std::size_t>(out));
    const float conv = static_cast<float>(in) / static_cast<float>(out);
    const float half = conv / 2;
    for (int32_t i = 0; i < out; ++i) {
        axis.edgeStart.push_back(static_cast<int32_t>(axis.edges.size()));
        const float centre = static_cast<float>(conv * (i + 0.5));
        float low = 0.0f, high = 0.0f;
        if (in > out) {
            high = centre + half;
            low = centre - half;
        } else {
            high = static_cast<float>(centre + 0.5);
            low = static_cast<float>(centre - 0.5);
        }
        double total = 0.0;
        std::pair<int32_t, int32_t> run{0, 0};
        float at = low;
        int32_t firstCell = static_cast<int32_t>(std::floor(at)), lastCell = firstCell;
        for (int32_t cell = firstCell; at < high; at = static_cast<float>(++cell)) {
            lastCell = cell;
            const float next = static_cast<float>(cell + 1);
            const float weight = high < next ? high - at : next - at;
            total += weight;
            const bool inside = cell >= 0 && cell < in;
            if (!inside) axis.wraps = true;
            if (weight == 1.0f && inside && (run.first == run.second || run.second == cell)) {
                if (run.first == run.second) run.first = cell;
                run.second = cell + 1;
            } else {
                axis.edges.push_back(Tap{((cell % in) + in) % in, weight});
            }
        }
        axis.run.push_back(run);
        axis.total.push_back(total);
        axis.first.push_back(firstCell);
        axis.last.push_back(lastCell);
    }
    axis.edgeStart.push_back(static_cast<int32_t>(axis.edges.size()));
    return axis;
}

// GLU's last steps: the 16-bit value (sum of 257 v times weight, plus a half, over the area,
// truncated) keeps its high byte. Taken as a product with the area's reciprocal: where the box is
// whole pixels the exact quotient is an odd number of halves over an integer, never within a
// rounding error of an integer, so the product truncates the same way.
// The value is never negative, so truncation is GLU's floor.
inline uint8_t Finish(double weightedSum, double inverseArea) {
    const double value = std::min((257.0 * weightedSum + 0.5) * inverseArea, 65535.0);
    return static_cast<uint8_t>(static_cast<uint32_t>(std::max(value, 0.0)) >> 8);
}

uint8_t* TargetRow(uint8_t* target, int32_t width, int32_t height, int32_t row, bool flip) {
    const int32_t placed = flip ? height - 1 - row : row;
    return target + static_cast<std::size_t>(placed) * static_cast<std::size_t>(width) * 4;
}

struct Job {
    const uint8_t* source;
    int32_t sourceWidth, sourceHeight;
    uint8_t* target;
    int32_t width, height;
    bool flip;

    std::size_t SourceRowBytes() const { return static_cast<std::size_t>(sourceWidth) * 4; }
    const uint8_t* SourceRow(int32_t row) const { return source + static_cast<std::size_t>(row) * SourceRowBytes(); }
};

void CopyRows(const Job& job, int32_t begin, int32_t end) {
    for (int32_t row = begin; row < end; ++row)
        std::memcpy(TargetRow(job.target, job.width, job.height, row, job.flip), job.SourceRow(row),
                    job.SourceRowBytes());
}

// GLU's exact halving: (four 16-bit values + 2) / 4, then the high byte, which is
// (257 s + 2) / 1024 for the sum s of the four bytes, or in 16-bit steps
// s / 4 + ((s % 4) * 256 + s + 2) / 1024.
inline uint8_t Halve(uint32_t sum) {
    return static_cast<uint8_t>((257u * sum + 2u) >> 10);
}

void HalveRows(const Job& job, int32_t begin, int32_t end) {
    for (int32_t row = begin; row < end; ++row) {
        const uint8_t* upper = job.SourceRow(2 * row);
        const uint8_t* lower = upper + job.SourceRowBytes();
        uint8_t* out = TargetRow(job.target, job.width, job.height, row, job.flip);
        int32_t column = 0;
#if LUD_SCALER_SSE2
        // Four target pixels from eight source pixels of each row.
        const __m128i zero = _mm_setzero_si128();
        const __m128i three = _mm_set1_epi16(3), two = _mm_set1_epi16(2);
        for (; column + 4 <= job.width; column += 4, upper += 32, lower += 32, out += 16) {
            const __m128i u0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper));
            const __m128i u1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + 16));
            const __m128i l0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower));
            const __m128i l1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + 16));
            // Each holds two horizontal neighbours, upper and lower added.
            const __m128i a0 = _mm_add_epi16(_mm_unpacklo_epi8(u0, zero), _mm_unpacklo_epi8(l0, zero));
            const __m128i a1 = _mm_add_epi16(_mm_unpackhi_epi8(u0, zero), _mm_unpackhi_epi8(l0, zero));
            const __m128i a2 = _mm_add_epi16(_mm_unpacklo_epi8(u1, zero), _mm_unpacklo_epi8(l1, zero));
            const __m128i a3 = _mm_add_epi16(_mm_unpackhi_epi8(u1, zero), _mm_unpackhi_epi8(l1, zero));
            const __m128i s01 = _mm_unpacklo_epi64(_mm_add_epi16(a0, _mm_srli_si128(a0, 8)),
                                                   _mm_add_epi16(a1, _mm_srli_si128(a1, 8)));
            const __m128i s23 = _mm_unpacklo_epi64(_mm_add_epi16(a2, _mm_srli_si128(a2, 8)),
                                                   _mm_add_epi16(a3, _mm_srli_si128(a3, 8)));
            const auto halve = [&](__m128i s) {
                const __m128i rest = _mm_add_epi16(_mm_add_epi16(_mm_slli_epi16(_mm_and_si128(s, three), 8), s), two);
                return _mm_add_epi16(_mm_srli_epi16(s, 2), _mm_srli_epi16(rest, 10));
            };
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(halve(s01), halve(s23)));
        }
#endif
        for (; column < job.width; ++column, upper += 8, lower += 8, out += 4) {
            for (int c = 0; c < 4; ++c) out[c] = Halve(uint32_t{upper[c]} + upper[c + 4] + lower[c] + lower[c + 4]);
        }
    }
}

// Adds the given rows into sums, one 32-bit sum per byte of a row. A tile of a few hundred bytes at a
// time is summed over every row, so that each row is read a whole cache line and page at a time;
// 16-bit sums take up to 257 rows between two flushes.
void AddRows(const std::vector<const uint8_t*>& rows, std::size_t bytes, uint32_t* sums) {
    constexpr std::size_t kTile = 256;
    constexpr std::size_t kRowsPerFlush = 257;
    std::size_t x0 = 0;
#if LUD_SCALER_SSE2
    const __m128i zero = _mm_setzero_si128();
    constexpr std::size_t kChunks = kTile / 16;
    for (; x0 + kTile <= bytes; x0 += kTile) {
        __m128i total[kChunks][4];
        for (auto& chunk : total)
            for (__m128i& t : chunk) t = zero;
        for (std::size_t first = 0; first < rows.size(); first += kRowsPerFlush) {
            __m128i low[kChunks], high[kChunks];
            for (std::size_t k = 0; k < kChunks; ++k) low[k] = high[k] = zero;
            const std::size_t last = std::min(rows.size(), first + kRowsPerFlush);
            for (std::size_t r = first; r < last; ++r) {
                const uint8_t* row = rows[r] + x0;
                for (std::size_t k = 0; k < kChunks; ++k) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 16 * k));
                    low[k] = _mm_add_epi16(low[k], _mm_unpacklo_epi8(v, zero));
                    high[k] = _mm_add_epi16(high[k], _mm_unpackhi_epi8(v, zero));
                }
            }
            for (std::size_t k = 0; k < kChunks; ++k) {
                total[k][0] = _mm_add_epi32(total[k][0], _mm_unpacklo_epi16(low[k], zero));
                total[k][1] = _mm_add_epi32(total[k][1], _mm_unpackhi_epi16(low[k], zero));
                total[k][2] = _mm_add_epi32(total[k][2], _mm_unpacklo_epi16(high[k], zero));
                total[k][3] = _mm_add_epi32(total[k][3], _mm_unpackhi_epi16(high[k], zero));
            }
        }
        for (std::size_t k = 0; k < kChunks; ++k)
            for (int q = 0; q < 4; ++q)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + x0 + 16 * k + 4 * q), total[k][q]);
    }
#endif
    if (x0 == bytes) return;
    std::fill(sums + x0, sums + bytes, 0u);
    for (const uint8_t* row : rows)
        for (std::size_t x = x0; x < bytes; ++x) sums[x] += row[x];
}

// One target row of the general box from its source rows: whole holds the sum of the rows its box
// covers whole, part (when hasPart) the weighted sum of those it covers in part, one value per byte
// of a source row. The pixels of those sums that a target pixel's box covers whole are added up as
// integers; what it covers in part (one or two columns) is weighted in double precision.
void FinishRow(const uint32_t* whole, const double* part, bool hasPart, const Axis& columns, double rowTotal,
               int32_t width, uint8_t* out) {
    for (int32_t column = 0; column < width; ++column) {
        const auto [first, last] = columns.run[column];
        uint64_t counted[4] = {0, 0, 0, 0};
        for (int32_t x = first; x < last; ++x) {
            const uint32_t* pixel = whole + static_cast<std::size_t>(x) * 4;
            for (int c = 0; c < 4; ++c) counted[c] += pixel[c];
        }
        double sum[4] = {static_cast<double>(counted[0]), static_cast<double>(counted[1]),
                         static_cast<double>(counted[2]), static_cast<double>(counted[3])};
        for (int32_t t = columns.edgeStart[column]; t < columns.edgeStart[column + 1]; ++t) {
            const double weight = columns.edges[t].weight;
            const uint32_t* pixel = whole + static_cast<std::size_t>(columns.edges[t].index) * 4;
            for (int c = 0; c < 4; ++c) sum[c] += weight * pixel[c];
        }
        if (hasPart) {
            for (int32_t x = first; x < last; ++x) {
                const double* pixel = part + static_cast<std::size_t>(x) * 4;
                for (int c = 0; c < 4; ++c) sum[c] += pixel[c];
            }
            for (int32_t t = columns.edgeStart[column]; t < columns.edgeStart[column + 1]; ++t) {
                const double weight = columns.edges[t].weight;
                const double* pixel = part + static_cast<std::size_t>(columns.edges[t].index) * 4;
                for (int c = 0; c < 4; ++c) sum[c] += weight * pixel[c];
            }
        }
        const double inverseArea = 1.0 / (columns.total[column] * rowTotal);
        for (int c = 0; c < 4; ++c) out[column * 4 + c] = Finish(sum[c], inverseArea);
    }
}

// Adds weight times a source row into part, in the order the row's taps come.
void AddWeightedRow(const uint8_t* source, double weight, std::size_t bytes, double* part) {
    for (std::size_t i = 0; i < bytes; ++i) part[i] += weight * source[i];
}

// The general box, target row by target row.
void BoxRows(const Job& job, const Axis& columns, const Axis& rows, int32_t begin, int32_t end) {
    const std::size_t lineBytes = job.SourceRowBytes();
    std::vector<uint32_t> whole(lineBytes);
    std::vector<double> part(lineBytes);
    std::vector<const uint8_t*> wholeRows;
    for (int32_t row = begin; row < end; ++row) {
        wholeRows.clear();
        for (int32_t r = rows.run[row].first; r < rows.run[row].second; ++r) wholeRows.push_back(job.SourceRow(r));
        AddRows(wholeRows, lineBytes, whole.data());
        const int32_t partBegin = rows.edgeStart[row], partEnd = rows.edgeStart[row + 1];
        if (partBegin != partEnd) {
            std::fill(part.begin(), part.end(), 0.0);
            for (int32_t t = partBegin; t < partEnd; ++t)
                AddWeightedRow(job.SourceRow(rows.edges[t].index), rows.edges[t].weight, lineBytes, part.data());
        }
        FinishRow(whole.data(), part.data(), partBegin != partEnd, columns, rows.total[row], job.width,
                  TargetRow(job.target, job.width, job.height, row, job.flip));
    }
}

// Adds a source row into 32-bit sums, one per byte.
void AddRow(const uint8_t* row, std::size_t bytes, uint32_t* sums) {
    std::size_t x = 0;
#if LUD_SCALER_SSE2
    const __m128i zero = _mm_setzero_si128();
    for (; x + 16 <= bytes; x += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const __m128i low = _mm_unpacklo_epi8(v, zero), high = _mm_unpackhi_epi8(v, zero);
        __m128i* s = reinterpret_cast<__m128i*>(sums + x);
        _mm_storeu_si128(s, _mm_add_epi32(_mm_loadu_si128(s), _mm_unpacklo_epi16(low, zero)));
        _mm_storeu_si128(s + 1, _mm_add_epi32(_mm_loadu_si128(s + 1), _mm_unpackhi_epi16(low, zero)));
        _mm_storeu_si128(s + 2, _mm_add_epi32(_mm_loadu_si128(s + 2), _mm_unpacklo_epi16(high, zero)));
        _mm_storeu_si128(s + 3, _mm_add_epi32(_mm_loadu_si128(s + 3), _mm_unpackhi_epi16(high, zero)));
    }
#endif
    for (; x < bytes; ++x) sums[x] += row[x];
}

// Subtracts, per byte, the sums in from from those in to (the sums of the rows between the two).
void SubtractSums(const uint32_t* to, uint32_t* from, std::size_t bytes) {
    std::size_t x = 0;
#if LUD_SCALER_SSE2
    for (; x + 4 <= bytes; x += 4) {
        __m128i* f = reinterpret_cast<__m128i*>(from + x);
        _mm_storeu_si128(f, _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x)), _mm_loadu_si128(f)));
    }
#endif
    for (; x < bytes; ++x) from[x] = to[x] - from[x];
}

// Several targets of the general box made in one pass down the source. The pass keeps the running
// sum of the source rows so far, one 32-bit sum per byte; a target row's box takes the sums at the
// start of its whole rows and, at their end, the difference (exact, the rows' own sum), and adds in
// the rows it covers in part as they go by, so that each source row is read once for all targets.
// A target row is finished as soon as its box's last source row has gone by. The sums, and so the
// pixels, are those BoxRows makes. Only for targets whose row boxes stay inside the source.
class LevelStream {
public:
    explicit LevelStream(const Job& job)
        : m_job(job), m_columns(MakeAxis(job.sourceWidth, job.width)), m_rows(MakeAxis(job.sourceHeight, job.height)) {}

    bool Wraps() const { return m_rows.wraps; }

    // Step y of 0 .. sourceHeight: running holds the sum of the source rows above row y.
    void Step(int32_t y, const uint32_t* running) {
        const std::size_t lineBytes = m_job.SourceRowBytes();
        while (m_started < m_job.height && m_rows.first[m_started] <= y) Start(m_started++, lineBytes);
        for (Open& open : m_open) {
            const auto [first, last] = m_rows.run[open.row];
            if (first == last) continue;
            if (first == y) std::memcpy(open.whole.data(), running, lineBytes * sizeof(uint32_t));
            if (last == y) SubtractSums(running, open.whole.data(), lineBytes);
        }
        while (!m_open.empty() && m_rows.last[m_open.front().row] < y) {
            Open& done = m_open.front();
            FinishRow(done.whole.data(), done.part.data(), done.hasPart, m_columns, m_rows.total[done.row],
                      m_job.width, TargetRow(m_job.target, m_job.width, m_job.height, done.row, m_job.flip));
            m_spare.push_back(std::move(done));
            m_open.erase(m_open.begin());
        }
        if (y == m_job.sourceHeight) return;
        const uint8_t* source = m_job.SourceRow(y);
        for (Open& open : m_open) {
            for (int32_t t = m_rows.edgeStart[open.row]; t < m_rows.edgeStart[open.row + 1]; ++t) {
                if (m_rows.edges[t].index != y) continue;
                if (!open.hasPart) std::fill(open.part.begin(), open.part.end(), 0.0);
                AddWeightedRow(source, m_rows.edges[t].weight, lineBytes, open.part.data());
                open.hasPart = true;
            }
        }
    }

private:
    struct Open {
        int32_t row = 0;
        bool hasPart = false;
        std::vector<uint32_t> whole;
        std::vector<double> part;
    };

    void Start(int32_t row, std::size_t lineBytes) {
        Open open;
        if (!m_spare.empty()) {
            open = std::move(m_spare.back());
            m_spare.pop_back();
        }
        open.row = row;
        open.hasPart = false;
        open.whole.resize(lineBytes);
        open.part.resize(lineBytes);
        const auto [first, last] = m_rows.run[row];
        if (first == last) std::fill(open.whole.begin(), open.whole.end(), 0u);
        m_open.push_back(std::move(open));
    }

    Job m_job;
    Axis m_columns, m_rows;
    int32_t m_started = 0;
    std::vector<Open> m_open, m_spare;
};

// Target rows per slice, so that a slice has kPixelsPerSlice source pixels or more.
int32_t Grain(const Job& job) {
    const int64_t sourceRowsPerRow = std::max<int64_t>(1, job.sourceHeight / job.height);
    const int64_t perRow = std::max<int64_t>(1, sourceRowsPerRow * job.sourceWidth);
    return static_cast<int32_t>(std::clamp<int64_t>(kPixelsPerSlice / perRow, 1, job.height));
}

} // namespace

void ScaleImageInto(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, int32_t width, int32_t height,
                    uint8_t* target, bool flip) {
    const Job job{source, sourceWidth, sourceHeight, target, width, height, flip};
    WorkerPool& workers = WorkerPool::Get();
    const int32_t grain = Grain(job);
    if (width == sourceWidth && height == sourceHeight) {
        workers.ParallelFor(height, grain, [&](int32_t begin, int32_t end) { CopyRows(job, begin, end); });
    } else if (sourceWidth == 2 * width && sourceHeight == 2 * height) {
        workers.ParallelFor(height, grain, [&](int32_t begin, int32_t end) { HalveRows(job, begin, end); });
    } else {
        const Axis columns = MakeAxis(sourceWidth, width);
        const Axis rows = MakeAxis(sourceHeight, height);
        workers.ParallelFor(height, grain,
                            [&](int32_t begin, int32_t end) { BoxRows(job, columns, rows, begin, end); });
    }
}

void ScaleImageLevels(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight,
                      const std::vector<ScaleTarget>& targets, bool flip) {
    std::vector<std::unique_ptr<LevelStream>> streams;
    std::vector<const ScaleTarget*> alone;
    for (const ScaleTarget& target : targets) {
        const Job job{source, sourceWidth, sourceHeight, target.pixels, target.width, target.height, flip};
        const bool copy = target.width == sourceWidth && target.height == sourceHeight;
        const bool halve = sourceWidth == 2 * target.width && sourceHeight == 2 * target.height;
        if (!copy && !halve) {
            auto stream = std::make_unique<LevelStream>(job);
            if (!stream->Wraps()) {
                streams.push_back(std::move(stream));
                continue;
            }
        }
        alone.push_back(&target);
    }
    if (streams.size() == 1) {
        streams.clear();
        alone.clear();
        for (const ScaleTarget& target : targets) alone.push_back(&target);
    }
    for (const ScaleTarget* target : alone)
        ScaleImageInto(source, sourceWidth, sourceHeight, target->width, target->height, target->pixels, flip);
    if (streams.empty()) return;
    const std::size_t lineBytes = static_cast<std::size_t>(sourceWidth) * 4;
    std::vector<uint32_t> running(lineBytes, 0u);
    for (int32_t y = 0;; ++y) {
        for (const auto& stream : streams) stream->Step(y, running.data());
        if (y == sourceHeight) break;
        AddRow(source + lineBytes * static_cast<std::size_t>(y), lineBytes, running.data());
    }
}

bool ScaleImage(const DecodedImage& source, int32_t width, int32_t height, DecodedImage& out) {
    if (width < 1 || height < 1 || source.width < 1 || source.height < 1 ||
        source.pixels.size() < static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height) * 4)
        return false;
    DecodedImage scaled;
    scaled.width = width;
    scaled.height = height;
    scaled.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    ScaleImageInto(source.pixels.data(), source.width, source.height, width, height, scaled.pixels.data(), false);
    out = std::move(scaled);
    return true;
}

} // namespace Renderer
