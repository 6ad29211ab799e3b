#include "collision/Collision_TileMap.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "core/Core_File.h"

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
    file.WriteValue(frameCount);
    for (int32_t i = 0; i < frameCount; ++i) {
        file.WriteValue(frameImages[static_cast<size_t>(i)]);
        file.WriteValue(frameDurations[static_cast<size_t>(i)]);
        file.WriteValue(frameIds[static_cast<size_t>(i)]);
    }
    file.WriteValue(currentFrame);
    file.WriteValue(elapsed);
    file.WriteValue(isActivated);
}

void Tile::Load(Core::File& file) {
    int32_t count = 0;
    if (!file.ReadCount(count, kMaxStoredFrames, 9)) return;
    Tile loaded;
    loaded.frameCount = count;
    loaded.frameImages.resize(static_cast<size_t>(count));
    loaded.frameDurations.resize(static_cast<size_t>(count));
    loaded.frameIds.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        file.ReadValue(loaded.frameImages[i]);
        file.ReadValue(loaded.frameDurations[i]);
        file.ReadValue(loaded.frameIds[i]);
    }
    file.ReadValue(loaded.currentFrame);
    file.ReadValue(loaded.elapsed);
    file.ReadValue(loaded.isActivated);
    if (file.Failed()) return;
    // The current frame indexes the frame lists.
    if (loaded.currentFrame < 0 || (count == 0 ? loaded.currentFrame != 0 : loaded.currentFrame >= count)) {
        file.SetFailed();
        return;
    }
    *this = std::move(loaded);
}

TileMap::TileMap() : m_runningId(TileMapRunningId++) { m_kind = KindTileMap; }

TileMap::TileMap(const TileMap& o)
    : MainCollisionObject(o),
      Core::Base(),
      m_runningId(TileMapRunningId++),
      m_localRectangle(o.m_localRectangle),
      m_position(o.m_position),
      m_centre(o.m_centre),
      m_zCollision(o.m_zCollision),
      m_dimension(o.m_dimension),
      m_width(o.m_width),
      m_height(o.m_height),
      m_rows(o.m_rows),
      m_columns(o.m_columns),
      m_tileCount(o.m_tileCount),
      m_cells(o.m_cells.size()) {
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
    m_currentRectangle = LudRect(m_localRectangle.top + m_position.y, m_localRectangle.left + m_position.x,
                                 m_localRectangle.right + m_position.x, m_localRectangle.bottom + m_position.y);
}

void TileMap::RelinkCells() {
    for (Cell& cell : m_cells) {
        const bool valid = cell.myTileIndex >= 0 && cell.myTileIndex < m_tileCount;
        cell.MyTile = valid ? &m_tiles[static_cast<size_t>(cell.myTileIndex)] : nullptr;
    }
}

void TileMap::Save(Core::File& file) const {
    MainCollisionObject::Save(file);
    file.WriteValue(TileMapRunningId);
    file.WriteValue(m_runningId);
    m_localRectangle.Save(file);
    file.WriteValue(m_position.x);
    file.WriteValue(m_position.y);
    file.WriteValue(m_zCollision);
    file.WriteValue(m_dimension);
    file.WriteValue(m_width);
    file.WriteValue(m_height);
    file.WriteValue(m_rows);
    file.WriteValue(m_columns);
    file.WriteValue(m_tileCount);
    for (const Tile& tile : m_tiles) tile.Save(file);
    for (const Cell& cell : m_cells) {
        file.WriteValue(cell.myTileIndex);
        file.WriteValue(cell.isUsed);
    }
}

void TileMap::Load(Core::File& file) {
    MainCollisionObject::Load(file);
    if (file.Failed() || m_kind != KindTileMap) {
        file.SetFailed();
        return;
    }
    int32_t counter = 0, runningId = 0;
    LudRect local(0.0f, 0.0f, 0.0f, 0.0f);
    Math::Point2D position;
    uint8_t z = 0;
    int32_t dimension = 0, width = 0, height = 0, rows = 0, columns = 0, tileCount = 0;
    file.ReadValue(counter);
    file.ReadValue(runningId);
    local.Load(file);
    file.ReadValue(position.x);
    file.ReadValue(position.y);
    file.ReadValue(z);
    file.ReadValue(dimension);
    file.ReadValue(width);
    file.ReadValue(height);
    file.ReadValue(rows);
    file.ReadValue(columns);
    file.ReadValue(tileCount);
    if (file.Failed()) return;
    const int64_t cells = static_cast<int64_t>(rows) * static_cast<int64_t>(columns);
    if (rows < 0 || columns < 0 || tileCount < 0 || tileCount > kMaxStoredTiles || cells > kMaxStoredCells ||
        static_cast<int64_t>(tileCount) * 13 + cells * 5 > file.Remaining()) {
        file.SetFailed();
        return;
    }
    Vector<Tile> tiles(static_cast<size_t>(tileCount));
    for (Tile& tile : tiles) {
        tile.Load(file);
        if (file.Failed()) return;
    }
    if (cells * 5 > file.Remaining()) {
        file.SetFailed();
        return;
    }
    Vector<Cell> loadedCells(static_cast<size_t>(cells));
    for (Cell& cell : loadedCells) {
        file.ReadValue(cell.myTileIndex);
        file.ReadValue(cell.isUsed);
    }
    if (file.Failed()) return;
    TileMapRunningId = counter;
    m_runningId = runningId;
    m_localRectangle = local;
    m_position = position;
    m_zCollision = z;
    m_dimension = dimension;
    m_width = width;
    m_height = height;
    m_rows = rows;
    m_columns = columns;
    m_tileCount = tileCount;
    m_tiles = std::move(tiles);
    m_cells = std::move(loadedCells);
    RelinkCells();
}

}  // namespace Collision2D
