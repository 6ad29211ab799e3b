#include "collision/Collision_TileMap.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Core_File.h"
#include "core/Core_StoredFields.h"
#include "math/Math_StoredFields.h"

namespace Collision2D {

void Tile::SetFrames(const Vector<int32_t>& images, const Vector<float>& durations, const Vector<uint8_t>& ids) {
    // The three lists describe the same frames; a shorter one bounds them all.
    const size_t count = std::min(images.size(), std::min(durations.size(), ids.size()));
    frameImages.assign(images.begin(), images.begin() + static_cast<std::ptrdiff_t>(count));
    frameDurations.assign(durations.begin(), durations.begin() + static_cast<std::ptrdiff_t>(count));
    frameIds.assign(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(count));
    frameCount = static_cast<int32_t>(count);
    currentFrame = 0;
    elapsed = 0.0f;
    isActivated = 1;
}

void Tile::Update(float dt) {
    if (!isActivated || frameCount < 2) return;
    elapsed += dt;
    if (frameDurations[static_cast<size_t>(currentFrame)] <= elapsed) {
        elapsed = 0.0f;
        currentFrame = (currentFrame + 1) % frameCount;
    }
}

uint8_t Tile::CurrentId() const { return frameCount > 0 ? frameIds[static_cast<size_t>(currentFrame)] : 255; }

int32_t Tile::CurrentImage() const { return frameCount > 0 ? frameImages[static_cast<size_t>(currentFrame)] : 0; }

void Tile::Save(Core::File& file) const {
    Vector<StoredFrame> frames(static_cast<size_t>(frameCount));
    for (size_t i = 0; i < frames.size(); ++i) frames[i] = {frameImages[i], frameDurations[i], frameIds[i]};
    Core::FieldWriter<Math::MathCodec> writer(file);
    WalkStored(*this, writer, frames);
}

void Tile::Load(Core::File& file) {
    Vector<StoredFrame> frames;
    Core::FieldStager<Math::MathCodec> staged(file);
    if (!WalkStored(*this, staged, frames)) return;
    // The current frame indexes the frame lists.
    const auto count = static_cast<int32_t>(staged[frames].size());
    const int32_t current = staged[currentFrame];
    if (current < 0 || (count == 0 ? current != 0 : current >= count)) {
        file.SetFailed();
        return;
    }
    staged.Commit();
    frameCount = count;
    frameImages.clear();
    frameDurations.clear();
    frameIds.clear();
    for (const StoredFrame& frame : frames) {
        frameImages.push_back(frame.image);
        frameDurations.push_back(frame.duration);
        frameIds.push_back(frame.id);
    }
}

TileMap::TileMap() : m_runningId(TileMapRunningId++) { m_kind = KindTileMap; }

TileMap::TileMap(const TileMap& o)
    : MainCollisionObject(o),
      Core::Base(),
      m_runningId(TileMapRunningId++),
      m_centre(o.m_centre),
      m_cells(o.m_cells.size()) {
    int32_t unused = 0;
    Core::CopyWalkedFields(o, *this, [&unused](auto& map, auto& walk) { return WalkHeader(map, walk, unused); });
    m_tiles.resize(static_cast<size_t>(m_tileCount));
}

TileMap* TileMap::Clone() const { return LUD_NEW TileMap(*this); }

void TileMap::SetCenter(const Math::Point2D& c) {
    m_position = m_position + m_centre - c;
    m_centre = c;
}

void TileMap::Resize(int32_t columns, int32_t rows, int32_t dimension, int32_t tileCount) {
    m_columns = columns > 0 ? columns : 0;
    m_rows = rows > 0 ? rows : 0;
    m_dimension = dimension;
    m_width = dimension * m_columns;
    m_height = m_rows * dimension;
    m_tileCount = tileCount > 0 ? tileCount : 0;
    Vector<Tile>(static_cast<size_t>(m_tileCount)).swap(m_tiles);
    Vector<Cell>(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows)).swap(m_cells);
}

bool TileMap::SetCellTile(int32_t column, int32_t row, int32_t tileIndex) {
    if (!IsInside(column, row) || tileIndex < 0 || tileIndex >= m_tileCount) return false;
    Cell& cell = CellAt(column, row);
    cell.MyTile = &m_tiles[static_cast<size_t>(tileIndex)];
    cell.myTileIndex = tileIndex;
    cell.isUsed = 1;
    return true;
}

uint8_t TileMap::CellId(int32_t column, int32_t row) const {
    if (!IsInside(column, row)) return 255;
    const Cell& cell = CellAt(column, row);
    return cell.MyTile ? cell.MyTile->CurrentId() : 255;
}

void TileMap::Update(float dt) {
    for (Tile& tile : m_tiles) tile.Update(dt);
    PlaceCurrentRectangle();
}

void TileMap::PlaceCurrentRectangle() {
    m_currentRectangle = LudRect(m_localRectangle.top + m_position.y, m_localRectangle.left + m_position.x,
                                 m_localRectangle.right + m_position.x, m_localRectangle.bottom + m_position.y);
}

void TileMap::RelinkCells() {
    for (Cell& cell : m_cells) {
        const bool valid = cell.myTileIndex >= 0 && cell.myTileIndex < m_tileCount;
        cell.MyTile = valid ? &m_tiles[static_cast<size_t>(cell.myTileIndex)] : nullptr;
    }
}

namespace {

// The cells' part of a map's stored form, which goes to the stream and comes from it in one block.
// Each cell's walk writes its fields into it (CellWriter, for a Save) or reads them out of it
// straight into the cell (CellReader, for a Load), as the stream stores scalars: in their own width,
// in machine byte order. A map of many cells costs the stream two calls rather than two for each
// cell, and nothing is staged beside a cell read: the cells read are a list of the load's own, which
// it takes only whole.
class CellBlock {
public:
    explicit CellBlock(int64_t cells) : m_bytes(static_cast<size_t>(cells * Cell::kStoredSize)) {}
    uint8_t* Data() { return m_bytes.data(); }
    int32_t Size() const { return static_cast<int32_t>(m_bytes.size()); }

protected:
    // The place of the next field, null past the block's end.
    template <class T>
    uint8_t* Next() {
        static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "a cell stores scalars of their own width");
        if (sizeof(T) > m_bytes.size() - m_at) return nullptr;
        uint8_t* at = m_bytes.data() + m_at;
        m_at += sizeof(T);
        return at;
    }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_at = 0;
};

// Writes each field it walks into the block: a walk of a cell, const or not, only reads the cell.
class CellWriter : public CellBlock {
public:
    using CellBlock::CellBlock;
    template <class T>
    bool operator()(const T& field) {
        uint8_t* at = Next<T>();
        if (at) std::memcpy(at, &field, sizeof(T));
        return at != nullptr;
    }
};

// Reads each field it walks out of the block: a walk of a const cell does not compile.
class CellReader : public CellBlock {
public:
    using CellBlock::CellBlock;
    template <class T>
        requires(!std::is_const_v<T>)
    bool operator()(T& field) {
        const uint8_t* at = Next<T>();
        if (at) std::memcpy(&field, at, sizeof(T));
        return at != nullptr;
    }
};

}  // namespace

void TileMap::Save(Core::File& file) const {
    int32_t counter = TileMapRunningId;
    Core::FieldWriter<Math::MathCodec> writer(file);
    WalkHeader(*this, writer, counter);
    for (const Tile& tile : m_tiles) tile.Save(file);
    CellWriter block(static_cast<int64_t>(m_cells.size()));
    for (const Cell& cell : m_cells) Cell::WalkStored(cell, block);
    file.Write(block.Data(), block.Size());
}

void TileMap::Load(Core::File& file) {
    int32_t counter = 0;
    Core::FieldStager<Math::MathCodec> staged(file);
    if (!WalkHeader(*this, staged, counter)) return;
    const int32_t rows = staged[m_rows], columns = staged[m_columns], tileCount = staged[m_tileCount];
    const int64_t cells = static_cast<int64_t>(rows) * static_cast<int64_t>(columns);
    if (rows < 0 || columns < 0 || tileCount < 0 || tileCount > kMaxStoredTiles || cells > kMaxStoredCells ||
        static_cast<int64_t>(tileCount) * 13 + cells * Cell::kStoredSize > file.Remaining()) {
        file.SetFailed();
        return;
    }
    // The tiles and cells are as many as the counts say, with no count of their own in the stream.
    Vector<Tile> tiles(static_cast<size_t>(tileCount));
    for (Tile& tile : tiles) {
        tile.Load(file);
        if (file.Failed()) return;
    }
    if (cells * Cell::kStoredSize > file.Remaining()) {
        file.SetFailed();
        return;
    }
    CellReader block(cells);
    if (!file.Read(block.Data(), block.Size())) return;
    Vector<Cell> loadedCells(static_cast<size_t>(cells));
    for (Cell& cell : loadedCells) {
        if (!Cell::WalkStored(cell, block)) {
            file.SetFailed();
            return;
        }
    }
    staged.Commit();
    ForgetOwner();
    TileMapRunningId = counter;
    m_tiles = std::move(tiles);
    m_cells = std::move(loadedCells);
    RelinkCells();
    PlaceCurrentRectangle();
}

}  // namespace Collision2D
