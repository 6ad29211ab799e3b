// Collision2D::TileMap: a collision object made of a regular grid of square cells, each of which may
// carry an animated tile. Dynamic objects that overlap the map collide with its used cells by their
// bounding rectangle or by their hot spots and get one tile-map record per map and frame.
#pragma once

#include <cstdint>

#include "collision/Collision_Containers.h"
#include "collision/Collision_Ids.h"
#include "collision/Collision_Rect.h"
#include "core/Core_Object.h"
#include "core/Core_StoredFields.h"
#include "core/Core_String.h"
#include "math/Math_Vector2D.h"

namespace Collision2D {

class DynamicObject;
class TMAP_C;

// An animated tile: per frame an image, a duration in seconds and an id byte.
class Tile : public Core::Base {
public:
    static constexpr int32_t kMaxStoredFrames = 1024;

    Tile() = default;
    Tile(const Tile&) = default;
    Tile& operator=(const Tile&) = default;
    virtual ~Tile() = default;
    virtual LuaScript* GetScript() { return nullptr; }
    virtual int PushToLua(lua_State* state);

    // Takes the frames, restarts the animation and activates the tile.
    void SetFrames(const Vector<int32_t>& images, const Vector<float>& durations, const Vector<uint8_t>& ids);
    // At most one frame step per call.
    void Update(float dt);
    // The current frame's id (255 for a tile without frames) and image (0 without frames).
    uint8_t CurrentId() const;
    int32_t CurrentImage() const;

    // The frame count, each frame's image, duration and id, then the animation's state. Load takes
    // the form only when all of it reads back and the current frame is one of the frames.
    void Save(Core::File& file) const;
    void Load(Core::File& file);

    // One frame as the stored form holds it: the three lists side by side.
    struct StoredFrame {
        int32_t image = 0;
        float duration = 0.0f;
        uint8_t id = 0;
        template <class Self, class Walker>
        static bool WalkStored(Self& o, Walker& walk) {
            return walk(o.image) && walk(o.duration) && walk(o.id);
        }
    };
    // The stored fields in stream order (core/Core_StoredFields.h); the frames are walked as their
    // stored list, which the lists are made from or split into.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk, Vector<StoredFrame>& frames) {
        return walk(Core::CountedList(frames, kMaxStoredFrames, 9)) && walk(o.currentFrame) && walk(o.elapsed) &&
               walk(o.isActivated);
    }

    Vector<int32_t> frameImages;
    Vector<float> frameDurations;
    Vector<uint8_t> frameIds;
    int32_t frameCount = 0;
    int32_t currentFrame = 0;
    float elapsed = 0.0f;
    uint8_t isActivated = 0;
};

// One cell of a map: the tile it shows, if any.
class Cell : public Core::Base {
public:
    Cell() = default;
    Cell(const Cell&) = default;
    Cell& operator=(const Cell&) = default;
    virtual ~Cell() = default;
    virtual LuaScript* GetScript() { return nullptr; }
    virtual int PushToLua(lua_State* state);

    Tile* MyTile = nullptr;
    uint8_t isUsed = 0;
    int32_t myTileIndex = -1;

    // The stored fields in stream order; the tile is found again by its index.
    static constexpr int64_t kStoredSize = 5;
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(o.myTileIndex) && walk(o.isUsed);
    }
};

class TileMap : public MainCollisionObject, public Core::Base {
public:
    static constexpr int32_t kMaxStoredTiles = 4096;
    static constexpr int64_t kMaxStoredCells = 1 << 20;
    static constexpr int64_t kMinStoredSize = 4 * 3 + 16 + 8 + 1 + 24;

    TileMap();
    // Copies the settings, not the tiles or the cell contents; takes a new running id.
    TileMap(const TileMap& other);
    TileMap& operator=(const TileMap&) = delete;
    virtual ~TileMap() = default;

    virtual LuaScript* GetScript() { return nullptr; }
    virtual int PushToLua(lua_State* state);

    TileMap* Clone() const;

    void SetPosition(const Math::Point2D& point) { m_position = point - m_centre; }
    void SetCenter(const Math::Point2D& c);
    // The centre of a map read from a stored form, which holds none: the one its stored position was
    // made with (its owner's). Unlike SetCenter it leaves the stored position as it is.
    void TakeLoadedCenter(const Math::Point2D& c) { m_centre = c; }
    void SetZCollision(uint8_t z) { m_zCollision = z; }
    uint8_t GetZCollision() const { return m_zCollision; }
    void SetBoundingRectangle(const LudRect& rect) { m_localRectangle = rect; }
    const LudRect& GetBoundingRectangle() const { return m_localRectangle; }
    const LudRect& GetCurrentBoundingRectangle() const { return m_currentRectangle; }
    const Math::Point2D& GetPosition() const { return m_position; }
    const Math::Point2D& GetCenter() const { return m_centre; }
    int32_t GetId() const { return m_runningId; }
    int32_t Dimension() const { return m_dimension; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    int32_t NumberOfRows() const { return m_rows; }
    int32_t NumberOfColumns() const { return m_columns; }
    int32_t GetTileCount() const { return m_tileCount; }
    Tile* GetTile(int32_t i) { return i >= 0 && i < m_tileCount ? &m_tiles[static_cast<size_t>(i)] : nullptr; }

    // Replaces the tiles and cells: tileCount default tiles, columns x rows empty cells.
    void Resize(int32_t columns, int32_t rows, int32_t dimension, int32_t tileCount);
    // Gives the cell the tile with that index; false (nothing changed) outside the map or the tiles.
    bool SetCellTile(int32_t column, int32_t row, int32_t tileIndex);

    bool IsInside(int32_t column, int32_t row) const {
        return column >= 0 && column < m_columns && row >= 0 && row < m_rows;
    }
    bool GetCellUsed(int32_t column, int32_t row) const { return IsInside(column, row) && CellAt(column, row).isUsed; }
    // The cell's tile id: the current frame's id of its tile, 255 when it has none.
    uint8_t CellId(int32_t column, int32_t row) const;
    Cell* GetCell(int32_t column, int32_t row) { return IsInside(column, row) ? &CellAt(column, row) : nullptr; }

    // Animates the tiles and moves the current rectangle with the position.
    void Update(float dt);
    // Tests one dynamic object against the used cells; commits a tile-map record when an entry was
    // made and reports whether one was.
    bool Collide(DynamicObject& object, uint8_t layerNumber);
    // Reads the map's text description; false (map unchanged) for a missing or malformed file.
    bool ReadInformation(const Core::String& fileName);
    // Reads the same description from text in memory.
    bool ReadInformationFromText(const char* text, size_t length);
    // Where the script method "ReadInformation" looks for the bare file names it is given (the game
    // sets the program's folder in front; backslashes as everywhere in the engine).
    static Core::String& DescriptionFolder();
    // Largest description file read.
    static constexpr size_t kMaxDescriptionSize = 1 << 20;

    // The tile id of the cell next to the point's cell in a direction (1 up, 2 down, 3 left, 4 right,
    // 5 up-right, 6 down-right, 7 up-left, 8 down-left); 255 outside the map, for an unused cell or
    // another direction.
    uint8_t GetCollidedCellId(const Math::Point2D& point, int direction) const;
    // The ids of the cells next to the object's current hot spots in a direction (255s left out).
    void GetCollidedCellsIDWithHotSpots(const DynamicObject& object, int direction, Vector<uint8_t>& ids) const;
    // The ids of the used cells along one side of the object's current rectangle (1 top, 2 bottom,
    // 3 left, 4 right, 5 top and right, 6 bottom and right, 7 top and left, 8 bottom and left).
    void GetCollidedCellsIDWithBoundingRectangle(const DynamicObject& object, int direction, Vector<uint8_t>& ids) const;

    void Save(Core::File& file) const;
    // Replaces the map only when the whole form reads back and every size is within bounds; the
    // current rectangle, which is not stored, is then placed at the stored position as Update places it.
    void Load(Core::File& file);

private:
    void PlaceCurrentRectangle();
    // The stored fields ahead of the tiles and cells, in stream order (core/Core_StoredFields.h): the
    // collision header, the process-wide running-id counter, then the map's own. A copy takes these
    // settings, but not its id or the counter. The centre is not stored; the tiles and cells follow,
    // as many as the counts before them say.
    template <class Self, class Walker>
    static bool WalkHeader(Self& o, Walker& walk, int32_t& runningIdCounter) {
        return WalkStoredHeader(o, walk, KindTileMap) && walk(Core::NotCopied(runningIdCounter)) &&
               walk(Core::NotCopied(o.m_runningId)) &&
               walk(o.m_localRectangle) && walk(o.m_position) && walk(o.m_zCollision) && walk(o.m_dimension) &&
               walk(o.m_width) && walk(o.m_height) && walk(o.m_rows) && walk(o.m_columns) && walk(o.m_tileCount);
    }

    Cell& CellAt(int32_t column, int32_t row) { return m_cells[static_cast<size_t>(column) * static_cast<size_t>(m_rows) + static_cast<size_t>(row)]; }
    const Cell& CellAt(int32_t column, int32_t row) const {
        return m_cells[static_cast<size_t>(column) * static_cast<size_t>(m_rows) + static_cast<size_t>(row)];
    }
    void RelinkCells();
    // Cell coordinates of world values (truncation toward zero, kept within one cell of the map).
    int32_t CellX(float x) const;
    int32_t CellY(float y) const;
    bool RectangleTest(DynamicObject& object, TMAP_C& record) const;
    bool HotSpotTest(DynamicObject& object, TMAP_C& record) const;

    Vector<Tile> m_tiles;
    LudRect m_currentRectangle{0.0f, 0.0f, 0.0f, 0.0f};
    int32_t m_runningId = 0;
    LudRect m_localRectangle{0.0f, 0.0f, 0.0f, 0.0f};
    Math::Point2D m_position;
    Math::Point2D m_centre;
    uint8_t m_zCollision = 0;
    int32_t m_dimension = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_rows = 0;
    int32_t m_columns = 0;
    int32_t m_tileCount = 0;
    // Column-major: cell (c, r) at c * rows + r.
    Vector<Cell> m_cells;
};

}  // namespace Collision2D
