// Tile-map collision (by bounding rectangle or by hot spots), the cell queries, and the tile map's
// text description.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Grid.h"
#include "collision/Collision_TileMap.h"
#include "core/Core_File.h"

namespace Collision2D {

namespace {

// Contact sides: the direction the object entered the cell in, and the normal that pushes it back.
struct SideInfo {
    int side;
    Math::Vector2D normal;
};
constexpr SideInfo kRight{1, {-1, 0}}, kLeft{2, {1, 0}}, kUp{3, {0, -1}}, kDown{6, {0, 1}};

Math::Vector2D NormalOf(int side) {
    switch (side) {
        case 1: return {-1, 0};
        case 2: return {1, 0};
        case 3: return {0, -1};
        case 6: return {0, 1};
        case 4: return {-1, -1};
        case 5: return {1, -1};
        case 7: return {-1, 1};
        case 8: return {1, 1};
        default: return {0, 0};
    }
}

}  // namespace

int32_t TileMap::CellX(float x) const {
    return TruncateClamped((x - m_position.x) / static_cast<float>(m_dimension), -1, m_columns);
}

int32_t TileMap::CellY(float y) const {
    return TruncateClamped((y - m_position.y) / static_cast<float>(m_dimension), -1, m_rows);
}

bool TileMap::Collide(DynamicObject& object, uint8_t layerNumber) {
    if (m_dimension <= 0 || m_cells.empty()) return false;
    TMAP_C& record = object.results.CurrentTMAP();
    record.owner = GetOwner();
    const bool added = object.GetBoundingRectangleCheckingTileMap() ? RectangleTest(object, record)
                                                                    : HotSpotTest(object, record);
    if (!added) return false;
    record.id = static_cast<int32_t>(
        PackCollisionId(static_cast<uint32_t>(kTileMapBase + m_runningId), layerNumber, m_zCollision));
    object.results.NextTMAP();
    return true;
}

bool TileMap::RectangleTest(DynamicObject& object, TMAP_C& record) const {
    const float d = static_cast<float>(m_dimension);
    const Math::Point2D T = m_position;
    const Math::Point2D P1 = object.position;
    const LudRect& prev = object.previousRectangle;
    const LudRect& cur = object.currentRectangle;
    const int32_t prevLeft = CellX(prev.left), prevRight = CellX(prev.right);
    const int32_t prevBottom = CellY(prev.bottom), prevTop = CellY(prev.top);
    const int32_t curLeft = CellX(cur.left), curRight = CellX(cur.right);
    const int32_t curBottom = CellY(cur.bottom), curTop = CellY(cur.top);
    const float leftOff = cur.left - P1.x, rightOff = cur.right - P1.x;
    const float topOff = cur.top - P1.y, bottomOff = cur.bottom - P1.y;
    bool added = false;

    auto newEntry = [&](int32_t column, int32_t row, const SideInfo& s, const Math::Point2D& position) {
        if (!GetCellUsed(column, row)) return;
        TMAP_DATA entry;
        entry.id = CellId(column, row);
        entry.cellX = column;
        entry.cellY = row;
        entry.collisionSide = s.side;
        entry.hotSpotIndex = 0;
        entry.position = position;
        entry.normal = s.normal;
        entry.zAngle = 0.0f;
        record.AddNewEntry(entry);
        added = true;
    };
    auto scanRight = [&](int32_t r0, int32_t r1) {
        for (int32_t row = r0; row <= r1; ++row) {
            newEntry(curRight, row, kRight, Math::Point2D(T.x + static_cast<float>(curRight) * d - rightOff, P1.y));
        }
    };
    auto scanLeft = [&](int32_t r0, int32_t r1) {
        for (int32_t row = r0; row <= r1; ++row) {
            newEntry(curLeft, row, kLeft, Math::Point2D(T.x + static_cast<float>(curLeft + 1) * d - leftOff, P1.y));
        }
    };
    auto scanUp = [&](int32_t c0, int32_t c1) {
        for (int32_t column = c0; column <= c1; ++column) {
            newEntry(column, curTop, kUp, Math::Point2D(P1.x, T.y + static_cast<float>(curTop) * d - topOff));
        }
    };
    auto scanDown = [&](int32_t c0, int32_t c1) {
        for (int32_t column = c0; column <= c1; ++column) {
            newEntry(column, curBottom, kDown, Math::Point2D(P1.x, T.y + static_cast<float>(curBottom + 1) * d - bottomOff));
        }
    };
    auto touching = [&](int side) {
        auto entry = [&](int32_t column, int32_t row) {
            if (!GetCellUsed(column, row)) return;
            TMAP_DATA_BASE e;
            e.id = CellId(column, row);
            e.cellX = column;
            e.cellY = row;
            e.collisionSide = side;
            e.hotSpotIndex = 0;
            record.AddStaticEntry(e);
            added = true;
        };
        if (side == 1 || side == 2) {
            const int32_t column = side == 1 ? curRight : curLeft;
            for (int32_t row = curBottom; row <= curTop; ++row) entry(column, row);
        } else {
            const int32_t row = side == 3 ? curTop : curBottom;
            for (int32_t column = curLeft; column <= curRight; ++column) entry(column, row);
        }
    };

    const int horizontal = prevRight < curRight ? 1 : (curLeft < prevLeft ? 2 : 0);
    const int vertical = prevTop < curTop ? 3 : (curBottom < prevBottom ? 6 : 0);
    switch (horizontal + vertical) {
        case 0: for (int s : {6, 3, 2, 1}) touching(s); break;
        case 1: scanRight(curBottom, curTop); for (int s : {3, 2, 6}) touching(s); break;
        case 2: scanLeft(curBottom, curTop); for (int s : {3, 1, 6}) touching(s); break;
        case 3: scanUp(curLeft, curRight); for (int s : {1, 2, 6}) touching(s); break;
        case 4: scanRight(prevBottom, prevTop); scanUp(prevLeft, prevRight); for (int s : {2, 6}) touching(s); break;
        case 5: scanLeft(prevBottom, prevTop); scanUp(prevLeft, prevRight); for (int s : {1, 6}) touching(s); break;
        case 6: scanDown(curLeft, curRight); for (int s : {3, 2, 1}) touching(s); break;
        case 7: scanRight(prevBottom, prevTop); scanDown(prevLeft, prevRight); for (int s : {3, 2}) touching(s); break;
        case 8: scanLeft(prevBottom, prevTop); scanDown(prevLeft, prevRight); for (int s : {3, 1}) touching(s); break;
        default: break;
    }
    return added;
}

bool TileMap::HotSpotTest(DynamicObject& object, TMAP_C& record) const {
    const CollisionFrame* frame = object.currentFrame;
    if (!frame) return false;
    const float d = static_cast<float>(m_dimension);
    const Math::Point2D T = m_position;
    const Math::Point2D P0 = object.oldPosition, P1 = object.position;
    const size_t count = std::min({static_cast<size_t>(frame->GetHotSpotCount()), object.oldHotSpots.size(),
                                   object.currentHotSpots.size()});
    bool added = false;
    for (size_t i = 0; i < count; ++i) {
        const Math::Point2D prev = object.oldHotSpots[i], cur = object.currentHotSpots[i];
        const Math::Vector2D off = cur - P1;
        const int32_t prevCol = std::clamp(CellX(prev.x), 0, m_columns - 1);
        const int32_t prevRow = std::clamp(CellY(prev.y), 0, m_rows - 1);
        const int32_t curCol = std::clamp(CellX(cur.x), 0, m_columns - 1);
        const int32_t curRow = std::clamp(CellY(cur.y), 0, m_rows - 1);
        const int horizontal = prevCol < curCol ? 1 : (curCol < prevCol ? 2 : 0);
        const int vertical = prevRow < curRow ? 3 : (curRow < prevRow ? 6 : 0);
        // The object's position when the hot spot's path reaches a boundary, on the parametric line
        // of the motion (no slope, so vertical and horizontal motions need no special case).
        const Math::Vector2D path = cur - prev;
        auto atX = [&](float boundaryX) {
            const float s = path.x != 0.0f ? (boundaryX - prev.x) / path.x : 1.0f;
            return Math::Point2D(boundaryX - off.x, P0.y + (P1.y - P0.y) * s);
        };
        auto atY = [&](float boundaryY) {
            const float s = path.y != 0.0f ? (boundaryY - prev.y) / path.y : 1.0f;
            return Math::Point2D(P0.x + (P1.x - P0.x) * s, boundaryY - off.y);
        };
        const float leftX = T.x + static_cast<float>(curCol) * d, rightX = T.x + static_cast<float>(curCol + 1) * d;
        const float bottomY = T.y + static_cast<float>(curRow) * d, topY = T.y + static_cast<float>(curRow + 1) * d;
        // Boundaries crossed: moving right enters at the cell's left side, and so on.
        const float crossX = horizontal == 1 ? leftX : rightX;
        const float crossY = vertical == 3 ? bottomY : topY;
        auto newEntry = [&](int32_t column, int32_t row, int side, const Math::Point2D& position) {
            if (!GetCellUsed(column, row)) return;
            TMAP_DATA entry;
            entry.id = CellId(column, row);
            entry.cellX = column;
            entry.cellY = row;
            entry.collisionSide = side;
            entry.hotSpotIndex = static_cast<int32_t>(i);
            entry.position = position;
            entry.normal = NormalOf(side);
            entry.zAngle = object.oldOrientation;
            record.AddNewEntry(entry);
            added = true;
        };
        const int kind = horizontal + vertical;
        if (kind == 0) {
            if (GetCellUsed(curCol, curRow)) {
                TMAP_DATA_BASE e;
                e.id = CellId(curCol, curRow);
                e.cellX = curCol;
                e.cellY = curRow;
                e.collisionSide = 0;
                e.hotSpotIndex = static_cast<int32_t>(i);
                record.AddStaticEntry(e);
                added = true;
            }
        } else if (vertical == 0) {
            newEntry(curCol, curRow, horizontal, Math::Point2D(crossX - off.x, P1.y));
        } else if (horizontal == 0) {
            newEntry(curCol, curRow, vertical, Math::Point2D(P1.x, crossY - off.y));
        } else {
            // Diagonal: which boundary the path crossed first decides the cells entered.
            const Math::Point2D corner(crossX, crossY);
            const float cross = path.y * (corner.x - prev.x) - path.x * (corner.y - prev.y);
            const bool xFirstWhenNegative = kind == 4 || kind == 8;
            if (cross == 0.0f) {
                newEntry(curCol, curRow, kind, Math::Point2D(crossX - off.x, crossY - off.y));
            } else if ((cross < 0.0f) == xFirstWhenNegative) {
                newEntry(curCol, prevRow, horizontal, atX(crossX));
                newEntry(curCol, curRow, vertical, atY(crossY));
            } else {
                newEntry(prevCol, curRow, vertical, atY(crossY));
                newEntry(curCol, curRow, horizontal, atX(crossX));
            }
        }
    }
    return added;
}

uint8_t TileMap::GetCollidedCellId(const Math::Point2D& point, int direction) const {
    if (m_dimension <= 0) return 255;
    int32_t column = CellX(point.x), row = CellY(point.y);
    static const int kOffsets[9][2] = {{0, 0}, {0, 1}, {0, -1}, {-1, 0}, {1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    if (direction < 1 || direction > 8) return 255;
    column += kOffsets[direction][0];
    row += kOffsets[direction][1];
    return GetCellUsed(column, row) ? CellId(column, row) : 255;
}

void TileMap::GetCollidedCellsIDWithHotSpots(const DynamicObject& object, int direction, Vector<uint8_t>& ids) const {
    const size_t count = object.currentFrame ? std::min(static_cast<size_t>(object.currentFrame->GetHotSpotCount()),
                                                        object.currentHotSpots.size())
                                             : 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t id = GetCollidedCellId(object.currentHotSpots[i], direction);
        if (id != 255) ids.push_back(id);
    }
}

void TileMap::GetCollidedCellsIDWithBoundingRectangle(const DynamicObject& object, int direction,
                                                      Vector<uint8_t>& ids) const {
    ids.clear();
    if (m_dimension <= 0) return;
    // The rectangle's edges in the map's cells.
    const LudRect& r = object.currentRectangle;
    const int32_t left = CellX(r.left), right = CellX(r.right), bottom = CellY(r.bottom), top = CellY(r.top);
    auto add = [&](int32_t column, int32_t row) {
        if (GetCellUsed(column, row)) ids.push_back(CellId(column, row));
    };
    auto row = [&](int32_t y) {
        for (int32_t c = left; c <= right; ++c) add(c, y);
    };
    auto column = [&](int32_t x, int32_t skipRow) {
        for (int32_t y = bottom; y <= top; ++y) {
            if (y != skipRow) add(x, y);
        }
    };
    switch (direction) {
        case 1: row(top); break;
        case 2: row(bottom); break;
        case 3: column(left, INT32_MIN); break;
        case 4: column(right, INT32_MIN); break;
        // Two sides: their shared corner cell is listed once.
        case 5: row(top); column(right, top); break;
        case 6: row(bottom); column(right, bottom); break;
        case 7: row(top); column(left, top); break;
        case 8: row(bottom); column(left, bottom); break;
        default: break;
    }
}

// ---------------------------------------------------------------- the text description

namespace {

// Reads the fixed-width labels and numbers of a description. Every read that the text cannot
// satisfy fails the whole description.
class DescriptionReader {
public:
    DescriptionReader(const char* text, size_t length) : m_text(text), m_length(length) {}

    bool Failed() const { return m_failed; }
    // Skipping past the end is harmless: only a later read fails.
    void Skip(size_t n) { m_at = std::min(m_length, m_at + n); }
    void SkipLine() {
        while (m_at < m_length && m_text[m_at] != '\n') ++m_at;
        if (m_at < m_length) ++m_at;
    }
    // A number field: at most 12 characters ended by a newline.
    int32_t Number() { return ToInt(Field("\n")); }
    // A token: at most 12 characters ended by a blank or a newline.
    int32_t IntToken() { return ToInt(Field(" \n")); }
    float FloatToken() {
        const std::string text = Field(" \n");
        if (m_failed) return 0.0f;
        char* end = nullptr;
        const float value = std::strtof(text.c_str(), &end);
        return end == text.c_str() ? 0.0f : value;
    }
    // Up to (and consuming) a separator character, at most 12 characters.
    int32_t UpTo(char separator) {
        const char s[2] = {separator, 0};
        return ToInt(Field(s));
    }

private:
    std::string Field(const char* ends) {
        std::string text;
        for (int n = 0; n < 12; ++n) {
            if (m_at >= m_length) break;
            const char c = m_text[m_at++];
            if (std::strchr(ends, c) && c != '\0') return text;
            text.push_back(c);
        }
        m_failed = true;
        return text;
    }
    int32_t ToInt(const std::string& text) {
        if (m_failed) return 0;
        errno = 0;
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        if (value > INT32_MAX || value < INT32_MIN) return value > 0 ? INT32_MAX : INT32_MIN;
        return static_cast<int32_t>(value);
    }

    const char* m_text;
    size_t m_length;
    size_t m_at = 0;
    bool m_failed = false;
};

}  // namespace

bool TileMap::ReadInformationFromText(const char* text, size_t length) {
    if (!text || length > kMaxDescriptionSize) return false;
    DescriptionReader in(text, length);
    in.Skip(3);
    const int32_t columns = in.Number();
    in.Skip(3);
    const int32_t rows = in.Number();
    in.Skip(5);
    const int32_t dimension = in.Number();
    in.Skip(12);
    const int32_t tileCount = in.Number();
    // Everything is bounded before anything is made.
    if (in.Failed() || columns < 1 || rows < 1 || dimension < 1 || tileCount < 1 || tileCount > kMaxStoredTiles ||
        static_cast<int64_t>(columns) * rows > kMaxStoredCells || static_cast<int64_t>(dimension) * columns > INT32_MAX ||
        static_cast<int64_t>(dimension) * rows > INT32_MAX) {
        return false;
    }
    in.Skip(1);
    Vector<Tile> tiles(static_cast<size_t>(tileCount));
    for (Tile& tile : tiles) {
        in.SkipLine();
        in.Skip(5);
        const int32_t frames = in.Number();
        if (in.Failed() || frames < 0 || frames > Tile::kMaxStoredFrames) return false;
        Vector<float> durations(static_cast<size_t>(frames));
        Vector<int32_t> images(static_cast<size_t>(frames));
        Vector<uint8_t> ids(static_cast<size_t>(frames));
        in.Skip(11);
        for (float& v : durations) v = in.FloatToken();
        in.Skip(13);
        for (int32_t& v : images) v = in.IntToken();
        in.Skip(4);
        for (uint8_t& v : ids) v = static_cast<uint8_t>(in.IntToken() & 0xFF);
        if (in.Failed()) return false;
        tile.SetFrames(images, durations, ids);
        in.Skip(1);
    }
    in.Skip(12);
    const int32_t used = in.Number();
    if (in.Failed() || used < 0 || static_cast<int64_t>(used) > static_cast<int64_t>(columns) * rows * 4 + 16) return false;
    struct UsedCell {
        int32_t column, row, tile;
    };
    std::vector<UsedCell> cells;
    cells.reserve(static_cast<size_t>(std::min(used, 4096)));
    for (int32_t k = 0; k < used; ++k) {
        in.Skip(1);
        UsedCell c;
        c.column = in.UpTo(',');
        c.row = in.UpTo(',');
        c.tile = in.UpTo(')');
        in.Skip(1);
        if (in.Failed()) return false;
        cells.push_back(c);
    }
    // The description read back whole: it replaces the map's tiles and cells.
    Resize(columns, rows, dimension, tileCount);
    m_tiles = std::move(tiles);
    for (const UsedCell& c : cells) SetCellTile(c.column, c.row, c.tile);  // entries outside are ignored
    return true;
}

Core::String& TileMap::DescriptionFolder() {
    static Core::String folder("Resources\\TileMaps\\");
    return folder;
}

bool TileMap::ReadInformation(const Core::String& fileName) {
    Core::DiskFile file(fileName, 0);
    if (!file.IsOpen()) return false;
    const int64_t size = file.Remaining();
    if (size < 0 || static_cast<uint64_t>(size) > kMaxDescriptionSize) return false;
    std::vector<char> text(static_cast<size_t>(size));
    if (size > 0 && !file.Read(text.data(), static_cast<int32_t>(size))) return false;
    return ReadInformationFromText(text.data(), text.size());
}

}  // namespace Collision2D
