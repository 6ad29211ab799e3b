#pragma once
// Ludora::Line: a diagnostic game object drawing one line segment between two points of its own
// coordinates, in the object's modulation colour and opacity (collision-data displays use it).

#include "core/Core_File.h"
#include "engine/Ludora_GameObject.h"
#include "math/Math_Vector2D.h"
#include "scene/Engine_Circle.h"

namespace Ludora {

class Line : public GameObject {
    LUD_CLASS(Line)
public:
    // What the class registry builds: no segment until Load makes one.
    Line() = default;
    Line(const Math::Point2D& a, const Math::Point2D& b);
    Line(const Line& other);
    ~Line() override;

    Line* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void ApplyRenderState(float dt) override;

    void SetPointA(const Math::Point2D& point);
    void SetPointB(const Math::Point2D& point);
    Math::Point2D GetPointA() const;
    Math::Point2D GetPointB() const;
    const Engine::LinesPtr& GetOutline() const { return m_outline; }

private:
    void Attach(Engine::Lines* outline);

    Engine::LinesPtr m_outline;
};

}  // namespace Ludora
