#pragma once
// Ludora::Circle: a diagnostic game object drawing a circle outline of a given radius around its
// position, in the object's modulation colour and opacity (collision-data displays use it).

#include "core/Core_File.h"
#include "engine/Ludora_GameObject.h"
#include "scene/Engine_Circle.h"

namespace Ludora {

class Circle : public GameObject {
    LUD_CLASS(Circle)
public:
    // What the class registry builds: no outline until Load makes one.
    Circle() = default;
    explicit Circle(float radius);
    Circle(const Circle& other);
    ~Circle() override;

    Circle* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void ApplyRenderState(float dt) override;

    void SetRadius(float radius);
    float GetRadius() const { return m_radius; }
    const Engine::CirclePtr& GetOutline() const { return m_outline; }

private:
    void Attach(Engine::Circle* outline);
    // The stored fields after the game object's, walked by Save, Load and the copy constructor
    // (core/Core_StoredFields.h).
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(o.m_radius);
    }

    Engine::CirclePtr m_outline;
    float m_radius = 0.0f;
};

}  // namespace Ludora
