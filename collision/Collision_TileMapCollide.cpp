// Tile-map collision (by bounding rectangle or by hot spots), the cell queries, and the tile map's
// text description.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Grid.h"
#include "collision/Collision_TileMap.h"
#include "core/Core_File.h"

namespace Collision2D {

namespace {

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

// Writes the contacts of one object with the map's used cells into its record, and remembers
// whether any was written. Both the rectangle and the hot-spot tests write through it.
class ContactWriter {
public:
    ContactWriter(const TileMap& map, TMAP_C& record) : m_map(map), m_record(record) {}

    bool Added() const { return m_added; }

    // A cell entered this frame, with the position that puts the object against it.
    void Entered(int32_t column, int32_t row, int side, int32_t hotSpot, const Math::Point2D& position,
                 float zAngle) {
        if (!m_map.GetCellUsed(column, row)) return;
        TMAP_DATA entry;
        static_cast<TMAP_DATA_BASE&>(entry) = Cell(column, row, side, hotSpot);
        entry.position = position;
        entry.normal = NormalOf(side);
        entry.zAngle = zAngle;
        m_record.AddNewEntry(entry);
        m_added = true;
    }

    // A cell the object touches without having entered it this frame.
    void Touched(int32_t column, int32_t row, int side, int32_t hotSpot) {
        if (!m_map.GetCellUsed(column, row)) return;
        m_record.AddStaticEntry(Cell(column, row, side, hotSpot));
        m_added = true;
    }

private:
    // The fields an entered and a touched cell share.
    TMAP_DATA_BASE Cell(int32_t column, int32_t row, int side, int32_t hotSpot) const {
        TMAP_DATA_BASE cell;
        cell.id = m_map.CellId(column, row);
        cell.cellX = column;
        cell.cellY = row;
        cell.collisionSide = side;
        cell.hotSpotIndex = hotSpot;
        return cell;
    }

    const TileMap& m_map;
    TMAP_C& m_record;
    bool m_added = false;
};

// A rectangle's edges in the map's cells.
struct CellSpan {
    int32_t left, right, bottom, top;
};

// The contacts of a bounding rectangle: the edge it leads with scans the cells it entered, the
// other edges list the cells they touch.
class RectangleContacts {
public:
    RectangleContacts(ContactWriter& out, const DynamicObject& object, const CellSpan& cur,
                      const Math::Point2D& mapPosition, float dimension)
        : m_out(out),
          m_cur(cur),
          m_T(mapPosition),
          m_d(dimension),
          m_P1(object.GetStoredPosition()),
          m_leftOff(object.currentRectangle.left - m_P1.x),
          m_rightOff(object.currentRectangle.right - m_P1.x),
          m_topOff(object.currentRectangle.top - m_P1.y),
          m_bottomOff(object.currentRectangle.bottom - m_P1.y) {}

    void ScanRight(int32_t r0, int32_t r1) {
        const float x = m_T.x + static_cast<float>(m_cur.right) * m_d - m_rightOff;
        for (int32_t row = r0; row <= r1; ++row) Enter(m_cur.right, row, 1, Math::Point2D(x, m_P1.y));
    }
    void ScanLeft(int32_t r0, int32_t r1) {
        const float x = m_T.x + static_cast<float>(m_cur.left + 1) * m_d - m_leftOff;
        for (int32_t row = r0; row <= r1; ++row) Enter(m_cur.left, row, 2, Math::Point2D(x, m_P1.y));
    }
    void ScanUp(int32_t c0, int32_t c1) {
        const float y = m_T.y + static_cast<float>(m_cur.top) * m_d - m_topOff;
        for (int32_t column = c0; column <= c1; ++column) Enter(column, m_cur.top, 3, Math::Point2D(m_P1.x, y));
    }
    void ScanDown(int32_t c0, int32_t c1) {
        const float y = m_T.y + static_cast<float>(m_cur.bottom + 1) * m_d - m_bottomOff;
        for (int32_t column = c0; column <= c1; ++column) Enter(column, m_cur.bottom, 6, Math::Point2D(m_P1.x, y));
    }
    // The cells along one side of the rectangle (1 right, 2 left, 3 top, 6 bottom).
    void Touching(std::initializer_list<int> sides) {
        for (int side : sides) {
            if (side == 1 || side == 2) {
                const int32_t column = side == 1 ? m_cur.right : m_cur.left;
                for (int32_t row = m_cur.bottom; row <= m_cur.top; ++row) m_out.Touched(column, row, side, 0);
            } else {
                const int32_t row = side == 3 ? m_cur.top : m_cur.bottom;
                for (int32_t column = m_cur.left; column <= m_cur.right; ++column) m_out.Touched(column, row, side, 0);
            }
        }
    }

private:
    void Enter(int32_t column, int32_t row, int side, const Math::Point2D& position) {
        m_out.Entered(column, row, side, 0, position, 0.0f);
    }

    ContactWriter& m_out;
    const CellSpan m_cur;
    const Math::Point2D m_T;
    const float m_d;
    const Math::Point2D m_P1;
    const float m_leftOff, m_rightOff, m_topOff, m_bottomOff;
};

// The motion's kind: 1 right, 2 left, 0 neither, plus 3 up, 6 down, 0 neither.
int MotionKind(const CellSpan& prev, const CellSpan& cur) {
    const int horizontal = prev.right < cur.right ? 1 : (cur.left < prev.left ? 2 : 0);
    const int vertical = prev.top < cur.top ? 3 : (cur.bottom < prev.bottom ? 6 : 0);
    return horizontal + vertical;
}

// On a diagonal move only the cells the previous rectangle spanned are scanned, so the corner
// cell is not entered twice.
void AddRectangleContacts(RectangleContacts& c, int kind, const CellSpan& prev, const CellSpan& cur) {
    switch (kind) {
        case 0: c.Touching({6, 3, 2, 1}); break;
        case 1: c.ScanRight(cur.bottom, cur.top); c.Touching({3, 2, 6}); break;
        case 2: c.ScanLeft(cur.bottom, cur.top); c.Touching({3, 1, 6}); break;
        case 3: c.ScanUp(cur.left, cur.right); c.Touching({1, 2, 6}); break;
        case 4: c.ScanRight(prev.bottom, prev.top); c.ScanUp(prev.left, prev.right); c.Touching({2, 6}); break;
        case 5: c.ScanLeft(prev.bottom, prev.top); c.ScanUp(prev.left, prev.right); c.Touching({1, 6}); break;
        case 6: c.ScanDown(cur.left, cur.right); c.Touching({3, 2, 1}); break;
        case 7: c.ScanRight(prev.bottom, prev.top); c.ScanDown(prev.left, prev.right); c.Touching({3, 2}); break;
        case 8: c.ScanLeft(prev.bottom, prev.top); c.ScanDown(prev.left, prev.right); c.Touching({3, 1}); break;
        default: break;
    }
}

// One hot spot's move, its ends and their cells (clamped into the map).
struct HotSpotMove {
    int32_t index;
    Math::Point2D prev, cur;
    int32_t prevCol, prevRow, curCol, curRow;
};

// One hot spot's path and the object's motion that carried it.
struct HotSpotPath {
    Math::Point2D P0, P1, prev;
    Math::Vector2D off, path;

    // The object's position when the hot spot's path reaches a boundary, on the parametric line
    // of the motion (no slope, so vertical and horizontal motions need no special case).
    Math::Point2D AtX(float boundaryX) const {
        const float s = path.x != 0.0f ? (boundaryX - prev.x) / path.x : 1.0f;
        return Math::Point2D(boundaryX - off.x, P0.y + (P1.y - P0.y) * s);
    }
    Math::Point2D AtY(float boundaryY) const {
        const float s = path.y != 0.0f ? (boundaryY - prev.y) / path.y : 1.0f;
        return Math::Point2D(P0.x + (P1.x - P0.x) * s, boundaryY - off.y);
    }
};

void EnterCell(ContactWriter& out, const DynamicObject& object, const HotSpotMove& m, int32_t column, int32_t row,
               int side, const Math::Point2D& position) {
    out.Entered(column, row, side, m.index, position, object.GetOldOrientation());
}

// A diagonal path: which boundary it crossed first decides the cells entered.
void AddDiagonalContacts(ContactWriter& out, const DynamicObject& object, const HotSpotMove& m,
                         const HotSpotPath& p, int horizontal, int vertical, float crossX, float crossY) {
    const int kind = horizontal + vertical;
    const Math::Point2D corner(crossX, crossY);
    const float cross = p.path.y * (corner.x - p.prev.x) - p.path.x * (corner.y - p.prev.y);
    const bool xFirstWhenNegative = kind == 4 || kind == 8;
    if (cross == 0.0f) {
        EnterCell(out, object, m, m.curCol, m.curRow, kind, Math::Point2D(crossX - p.off.x, crossY - p.off.y));
    } else if ((cross < 0.0f) == xFirstWhenNegative) {
        EnterCell(out, object, m, m.curCol, m.prevRow, horizontal, p.AtX(crossX));
        EnterCell(out, object, m, m.curCol, m.curRow, vertical, p.AtY(crossY));
    } else {
        EnterCell(out, object, m, m.prevCol, m.curRow, vertical, p.AtY(crossY));
        EnterCell(out, object, m, m.curCol, m.curRow, horizontal, p.AtX(crossX));
    }
}

// The contacts of one hot spot: the cells its path entered, or the cell it stays in.
void AddHotSpotContacts(ContactWriter& out, const DynamicObject& object, const HotSpotMove& m,
                        const Math::Point2D& T, float d) {
    const Math::Point2D P1 = object.GetStoredPosition();
    const HotSpotPath p{object.GetStoredOldPosition(), P1, m.prev, m.cur - P1, m.cur - m.prev};
    const int horizontal = m.prevCol < m.curCol ? 1 : (m.curCol < m.prevCol ? 2 : 0);
    const int vertical = m.prevRow < m.curRow ? 3 : (m.curRow < m.prevRow ? 6 : 0);
    const float leftX = T.x + static_cast<float>(m.curCol) * d, rightX = T.x + static_cast<float>(m.curCol + 1) * d;
    const float bottomY = T.y + static_cast<float>(m.curRow) * d, topY = T.y + static_cast<float>(m.curRow + 1) * d;
    // Boundaries crossed: moving right enters at the cell's left side, and so on.
    const float crossX = horizontal == 1 ? leftX : rightX;
    const float crossY = vertical == 3 ? bottomY : topY;
    if (horizontal + vertical == 0) {
        out.Touched(m.curCol, m.curRow, 0, m.index);
    } else if (vertical == 0) {
        EnterCell(out, object, m, m.curCol, m.curRow, horizontal, Math::Point2D(crossX - p.off.x, P1.y));
    } else if (horizontal == 0) {
        EnterCell(out, object, m, m.curCol, m.curRow, vertical, Math::Point2D(P1.x, crossY - p.off.y));
    } else {
        AddDiagonalContacts(out, object, m, p, horizontal, vertical, crossX, crossY);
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
    const LudRect& prev = object.previousRectangle;
    const LudRect& cur = object.currentRectangle;
    const CellSpan prevCells{CellX(prev.left), CellX(prev.right), CellY(prev.bottom), CellY(prev.top)};
    const CellSpan curCells{CellX(cur.left), CellX(cur.right), CellY(cur.bottom), CellY(cur.top)};
    ContactWriter out(*this, record);
    RectangleContacts contacts(out, object, curCells, m_position, static_cast<float>(m_dimension));
    AddRectangleContacts(contacts, MotionKind(prevCells, curCells), prevCells, curCells);
    return out.Added();
}

bool TileMap::HotSpotTest(DynamicObject& object, TMAP_C& record) const {
    const CollisionFrame* frame = object.GetCurrentCollisionFrame();
    if (!frame) return false;
    const size_t count = std::min({static_cast<size_t>(frame->GetHotSpotCount()), object.GetOldHotSpots().size(),
                                   object.GetCurrentHotSpots().size()});
    ContactWriter out(*this, record);
    for (size_t i = 0; i < count; ++i) {
        const Math::Point2D prev = object.GetOldHotSpots()[i], cur = object.GetCurrentHotSpots()[i];
        const HotSpotMove move{static_cast<int32_t>(i),
                               prev,
                               cur,
                               std::clamp(CellX(prev.x), 0, m_columns - 1),
                               std::clamp(CellY(prev.y), 0, m_rows - 1),
                               std::clamp(CellX(cur.x), 0, m_columns - 1),
                               std::clamp(CellY(cur.y), 0, m_rows - 1)};
        AddHotSpotContacts(out, object, move, m_position, static_cast<float>(m_dimension));
    }
    return out.Added();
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
    const size_t count = object.GetCurrentCollisionFrame()
                             ? std::min(static_cast<size_t>(object.GetCurrentCollisionFrame()->GetHotSpotCount()),
                                        object.GetCurrentHotSpots().size())
                             : 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t id = GetCollidedCellId(object.GetCurrentHotSpots()[i], direction);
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

// The least text a description that reads back whole holds for a tile, its lines at their shortest
// with no frames, and for a frame, its three tokens (a separator alone reads as 0).
constexpr size_t kLeastTileText = sizeof("\nFrms:\nDurations: Images:      Ids:\n") - 1;
constexpr size_t kLeastFrameText = 3;

// Reads the fixed-width labels and numbers of a description. Every read that the text cannot
// satisfy fails the whole description.
class DescriptionReader {
public:
    DescriptionReader(const char* text, size_t length) : m_text(text), m_length(length) {}

    bool Failed() const { return m_failed; }
    size_t Remaining() const { return m_length - m_at; }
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
    // Everything is bounded before anything is made; the tiles by what the text can hold of them.
    if (in.Failed() || columns < 1 || rows < 1 || dimension < 1 || tileCount < 1 || tileCount > kMaxStoredTiles ||
        static_cast<size_t>(tileCount) * kLeastTileText > in.Remaining() ||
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
        if (in.Failed() || frames < 0 || frames > Tile::kMaxStoredFrames ||
            static_cast<size_t>(frames) * kLeastFrameText > in.Remaining())
            return false;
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
    Core::DiskFile file(fileName, Core::DiskFile::kRead);
    if (!file.IsOpen()) return false;
    const int64_t size = file.Remaining();
    if (size < 0 || static_cast<uint64_t>(size) > kMaxDescriptionSize) return false;
    std::vector<char> text(static_cast<size_t>(size));
    if (size > 0 && !file.Read(text.data(), static_cast<int32_t>(size))) return false;
    return ReadInformationFromText(text.data(), text.size());
}

}  // namespace Collision2D
