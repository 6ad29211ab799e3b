// The static-collision text reader on arbitrary bytes, feeding a real collision layer, which must
// take or refuse every shape without fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "collision/Collision_Engine.h"
#include "collision/Collision_GeometricData.h"
#include "engine/Ludora_StaticCollisionFile.h"

namespace {

class EngineSink : public Ludora::StaticCollisionSink {
public:
    // Each sink adds a layer of its own to the engine and puts every shape into it. The engine is
    // held by reference, so it must outlive the sink.
    explicit EngineSink(Collision2D::CollisionEngine& engine) : m_engine(engine), m_layer(engine.AddLayer()) {}
    void AddSegment(const Math::Point2D& a, const Math::Point2D& b, uint8_t z, uint32_t userId) override {
        auto* shape = new Collision2D::StaticCollisionLineSegment();
        shape->SetShape(Math::LineSegment2D(a, b));
        shape->SetZCollision(z);
        shape->SetUserId(static_cast<int32_t>(userId));
        // A result of 0 means the engine did not take the shape, so it is still ours and is freed
        // here. After any other result the pointer must not be deleted, since the engine holds it.
        if (m_engine.AddObject(shape, static_cast<uint8_t>(m_layer), Math::Point2D()) == 0) delete shape;
    }
    void AddCircle(const Math::Point2D& center, float radius, uint8_t z, uint32_t userId) override {
        auto* shape = new Collision2D::StaticCollisionCircle();
        shape->SetShape(Math::Circle2D(center, radius));
        shape->SetZCollision(z);
        shape->SetUserId(static_cast<int32_t>(userId));
        if (m_engine.AddObject(shape, static_cast<uint8_t>(m_layer), Math::Point2D()) == 0) delete shape;
    }

private:
    Collision2D::CollisionEngine& m_engine;
    int m_layer;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Collision2D::CollisionEngine engine;
    EngineSink sink(engine);
    // The input has no terminating zero: the view's length is the reader's only bound.
    Ludora::ParseStaticCollision(std::string_view(reinterpret_cast<const char*>(data), size), sink);
    // One step of a sixtieth of a second runs the engine over the shapes it took.
    engine.Update(1.0f / 60.0f);
    engine.Reset();
    return 0;
}
