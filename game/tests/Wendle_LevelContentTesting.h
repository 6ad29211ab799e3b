#pragma once
// Counting a level's content rows by name, class, type id and builder form, for the levels' content
// tests.

#include <map>
#include <span>
#include <string>

#include "game/levels/Wendle_LevelContent.h"

namespace WendleTesting {

using Counts = std::map<std::string, int>;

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

}  // namespace WendleTesting
