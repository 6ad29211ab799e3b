#pragma once
// Counting a level's content rows by name, class, type id and builder form, and finding rows by their
// creation position (counted from 1, as the level's tables number them), for the levels' content tests:
// the table of levels (Wendle_LevelsContentTests.cpp) and each level's own checks.

#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "game/levels/Wendle_LevelContent.h"

namespace WendleTesting {

using Counts = std::map<std::string, int>;

// The layers that hold objects: the heads-up display and layer1 (layer2 holds only the camera).
constexpr size_t kHud = 0;
constexpr size_t kLayer1 = 1;

template <class Key>
Counts CountBy(std::span<const ObjectRow> rows, Key key) {
    Counts counts;
    for (const ObjectRow& row : rows) ++counts[key(row)];
    return counts;
}

inline Counts Names(std::span<const ObjectRow> rows) {
    return CountBy(rows, [](const ObjectRow& r) { return std::string(r.name); });
}

inline Counts Classes(std::span<const ObjectRow> rows) {
    return CountBy(rows, [](const ObjectRow& r) { return std::string(r.className); });
}

inline Counts TypeIds(std::span<const ObjectRow> rows) {
    return CountBy(rows, [](const ObjectRow& r) { return std::to_string(r.typeId); });
}

inline Counts Forms(std::span<const ObjectRow> rows) {
    return CountBy(rows, [](const ObjectRow& r) { return std::string(1, static_cast<char>('A' + int(r.form))); });
}

// A layer's rows in creation order; empty for a layer without objects.
inline std::span<const ObjectRow> LayerRows(const LevelPlan& plan, size_t layer) {
    const LayerContent* content = plan.content[layer];
    return content ? content->rows : std::span<const ObjectRow>();
}

// The creation positions of the rows that pass the test, the first of `rows` standing at `first`.
template <class Test>
std::vector<size_t> PositionsWhere(std::span<const ObjectRow> rows, size_t first, Test test) {
    std::vector<size_t> positions;
    for (size_t i = 0; i < rows.size(); ++i)
        if (test(rows[i])) positions.push_back(first + i);
    return positions;
}

// The positions first to last.
inline std::vector<size_t> Span(size_t first, size_t last) {
    std::vector<size_t> positions;
    for (size_t p = first; p <= last; ++p) positions.push_back(p);
    return positions;
}

inline std::vector<size_t> Join(std::initializer_list<std::vector<size_t>> parts) {
    std::vector<size_t> joined;
    for (const std::vector<size_t>& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

inline bool Named(const ObjectRow& row, const char* name) { return std::string(row.name) == name; }

// ---- One level's own checks

// The level a level's own content test program checks; its test file defines it. The helpers below read
// that level's layers.
const LevelPlan& LevelUnderTest();

inline std::span<const ObjectRow> Rows(size_t layer) { return LayerRows(LevelUnderTest(), layer); }

inline const ObjectRow& At(size_t layer, size_t position) { return Rows(layer)[position - 1]; }

// The rows at positions first to last.
inline std::span<const ObjectRow> RowsBetween(size_t layer, size_t first, size_t last) {
    return Rows(layer).subspan(first - 1, last - first + 1);
}

template <class Test>
std::vector<size_t> PositionsWhere(size_t layer, Test test) {
    return PositionsWhere(Rows(layer), 1, test);
}

inline std::vector<size_t> PositionsOf(size_t layer, const std::string& name) {
    return PositionsWhere(layer, [&](const ObjectRow& r) { return name == r.name; });
}

// The first row of the name; null where the layer places none.
inline const ObjectRow* Find(size_t layer, const std::string& name) {
    for (const ObjectRow& row : Rows(layer))
        if (name == row.name) return &row;
    return nullptr;
}

}  // namespace WendleTesting
