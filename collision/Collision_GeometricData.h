// The static shapes of a collision layer (circles and one-sided line segments with their running
// ids, user ids and z bytes) and the shape holders of collision frames, which keep every shape in
// its four flip variants.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>
#include <variant>

#include "collision/Collision_Ids.h"
#include "collision/Collision_Rect.h"
#include "core/Core_Object.h"
#include "core/Core_StoredFields.h"
#include "math/Math_Shapes2D.h"

namespace Collision2D {

// Shared body of the two static shapes; Kind picks the header kind and the running-id counter.
template <class Shape, int Kind>
class StaticCollisionShape : public MainCollisionObject, public Core::Base {
public:
    StaticCollisionShape();
    // A copy takes the walked fields but the running id, a new one, and owns its own shape.
    StaticCollisionShape(const StaticCollisionShape& other);
    StaticCollisionShape& operator=(const StaticCollisionShape&) = delete;
    virtual ~StaticCollisionShape() = default;

    virtual LuaScript* GetScript() { return nullptr; }
    virtual int PushToLua(lua_State* state) = 0;

    bool HasShape() const { return m_shape.has_value(); }
    const Shape* GetShape() const { return m_shape ? &*m_shape : nullptr; }
    Shape* GetShape() { return m_shape ? &*m_shape : nullptr; }
    void SetShape(const Shape& shape) { m_shape = shape; }

    // The running id of its kind, from 1.
    int32_t GetId() const { return m_runningId; }
    void SetUserId(int32_t id) { m_userId = id; }
    unsigned GetUserId() const { return static_cast<unsigned>(m_userId); }
    void SetZCollision(uint8_t z) { m_zCollision = z; }
    uint8_t GetZ_Collision() const { return m_zCollision; }
    bool IsTested() const { return m_tested != 0; }
    void SetTested(bool tested) { m_tested = tested ? 1 : 0; }

    // kind, shape, the kind's running-id counter, running id, user id, z, tested.
    void Save(Core::File& file) const;
    // Takes the form only when all of it reads back and its kind is this kind; otherwise the file is
    // failed and the shape, its header and the counter are left as they were.
    void Load(Core::File& file);

    static int32_t& Counter();

protected:
    // The stored fields in stream order (core/Core_StoredFields.h): the header, the shape and the
    // kind's running-id counter, then the record's own. A copy takes neither the counter nor the id.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk, int32_t& counter) {
        using Core::NotCopied;
        return WalkStoredHeader(o, walk, Kind) && walk(o.m_shape) && walk(NotCopied(counter)) &&
               walk(NotCopied(o.m_runningId)) && walk(o.m_userId) && walk(o.m_zCollision) && walk(o.m_tested);
    }

    std::optional<Shape> m_shape;
    int32_t m_runningId = 0;
    int32_t m_userId = 0;
    uint8_t m_zCollision = 0;
    uint8_t m_tested = 0;
};

class StaticCollisionCircle : public StaticCollisionShape<Math::Circle2D, KindStaticCircle> {
public:
    StaticCollisionCircle() = default;
    StaticCollisionCircle(const StaticCollisionCircle&) = default;
    StaticCollisionCircle* Clone() const;
    int PushToLua(lua_State* state) override;
};

class StaticCollisionLineSegment : public StaticCollisionShape<Math::LineSegment2D, KindStaticLineSegment> {
public:
    StaticCollisionLineSegment() = default;
    StaticCollisionLineSegment(const StaticCollisionLineSegment&) = default;
    StaticCollisionLineSegment* Clone() const;
    int PushToLua(lua_State* state) override;
};

// What a frame keeps of one of its shapes: the shape in its four flip variants (NoFlip, HVFlip,
// HFlip, VFlip) and, where a contact names the shape (kHasUserId), the user id it is named by.
template <class Shape, bool kHasUserId>
class FrameShape : public Core::Base {
public:
    FrameShape() = default;
    virtual ~FrameShape() = default;
    virtual LuaScript* GetScript() { return nullptr; }
    virtual int PushToLua(lua_State* state) = 0;

    void SetUserId(int32_t id)
        requires kHasUserId
    {
        userId = id;
    }
    unsigned GetUserId() const
        requires kHasUserId
    {
        return static_cast<unsigned>(userId);
    }

    void Save(Core::File& file) const;
    void Load(Core::File& file);
    // The stored form: the four variants, then the user id (core/Core_StoredFields.h).
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        if constexpr (kHasUserId) return Core::WalkEach(walk, o.variants) && walk(o.userId);
        else return Core::WalkEach(walk, o.variants);
    }

    Shape variants[FlipVariantCount];
    // A shape without a user id has none: its place in the frame's list identifies it.
    [[no_unique_address]] std::conditional_t<kHasUserId, int32_t, std::monostate> userId{};
};

class DynamicCollisionLineSegment : public FrameShape<Math::LineSegment2D, true> {
public:
    static constexpr int kStoredSize = 68;
    int PushToLua(lua_State* state) override;
};

class DynamicCollisionCircle : public FrameShape<Math::Circle2D, true> {
public:
    static constexpr int kStoredSize = 52;
    int PushToLua(lua_State* state) override;
};

// A hot spot is identified by its place in the frame's list.
class DynamicCollisionHotSpot : public FrameShape<Math::Point2D, false> {
public:
    static constexpr int kStoredSize = 32;
    int PushToLua(lua_State* state) override;
};

}  // namespace Collision2D
