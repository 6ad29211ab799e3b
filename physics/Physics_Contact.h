#pragma once
// Physics2D::Contact: the constraint made every frame for each touching pair: a non-penetration row
// along the normal (with restitution, or pushing the bodies apart by the depth in the position pass)
// and a friction row along the tangent, bounded by the normal row's multiplier.

#include <utility>

#include "physics/Physics_Joint.h"

namespace Physics2D {

class Contact final : public Joint {
    LUD_CLASS(Contact)
public:
    static constexpr int kTypeId = 7;

    Contact();
    // The normal is normalised (one shorter than the math tolerance stays as given); the tangent is
    // the normal turned a quarter to the left.
    Contact(const Math::Point2D& point, const Math::Vector2D& normal, const Math::Point2D& startPosition1,
            const Math::Point2D& startPosition2, float depth, float restitution, float friction,
            uint8_t contactFlag);
    Core::Object* Clone() const override;

    // Records each body's translation since the contact was made.
    void Prepare() override;
    // How far the two anchors (the contact point moved with each body's translation since the
    // contact was made) have drifted apart; 0 while the bodies keep their relative place, or
    // without both bodies.
    float AnchorGap() const;
    // Prepare, unless the anchor gap is above `reach`; says whether it prepared. Each body's
    // translation is worked out once for both.
    bool PrepareWithinReach(float reach);
    void BuildRows() override;
    // Separation along the normal after the position pass; never negative.
    float ComputeDepth();

    void SetStartPosition1(const Math::Point2D& p) { m_startPosition1 = p; }
    void SetStartPosition2(const Math::Point2D& p) { m_startPosition2 = p; }
    const Math::Point2D& GetPoint() const { return m_point; }
    const Math::Vector2D& GetNormal() const { return m_normal; }
    const Math::Vector2D& GetTangent() const { return m_tangent; }
    const Math::Point2D& GetStartPosition1() const { return m_startPosition1; }
    const Math::Point2D& GetStartPosition2() const { return m_startPosition2; }
    const Math::Vector2D& GetDisplacement1() const { return m_displacement1; }
    const Math::Vector2D& GetDisplacement2() const { return m_displacement2; }
    float GetDepth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    float GetRestitution() const { return m_restitution; }
    float GetFriction() const { return m_friction; }
    uint8_t GetContactFlag() const { return m_contactFlag; }

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void PushToLua(lua_State* state) override;

protected:
    int ClassRows() const override { return 2; }

private:
    // Each body's translation since the contact was made; both bodies must be there. Defined here
    // so that the per-contact loops of a step get it inlined.
    std::pair<Math::Vector2D, Math::Vector2D> Displacements() const {
        return {m_body1->GetPosition() - m_startPosition1, m_body2->GetPosition() - m_startPosition2};
    }

    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return Joint::WalkStored(o, walk) && walk(o.m_point) && walk(o.m_normal) && walk(o.m_tangent) &&
               walk(o.m_startPosition1) && walk(o.m_startPosition2) && walk(o.m_displacement1) &&
               walk(o.m_displacement2) && walk(o.m_previousSeparation) && walk(o.m_separation) &&
               walk(o.m_reservedPoint) && walk(o.m_reserved1) && walk(o.m_reserved2) && walk(o.m_localPoint1) &&
               walk(o.m_localPoint2) && walk(o.m_worldPoint1) && walk(o.m_worldPoint2) && walk(o.m_movedPoint1) &&
               walk(o.m_movedPoint2) && walk(o.m_r1) && walk(o.m_r2) && walk(o.m_depth) && walk(o.m_restitution) &&
               walk(o.m_friction) && walk(o.m_contactFlag);
    }

    Math::Point2D m_point;
    Math::Vector2D m_normal;
    Math::Vector2D m_tangent;
    Math::Point2D m_startPosition1;
    Math::Point2D m_startPosition2;
    Math::Vector2D m_displacement1;
    Math::Vector2D m_displacement2;
    Math::Vector2D m_previousSeparation;
    Math::Vector2D m_separation;
    Math::Point2D m_reservedPoint;
    float m_reserved1 = 0.0f;
    float m_reserved2 = 0.0f;
    Math::Point2D m_localPoint1;
    Math::Point2D m_localPoint2;
    Math::Point2D m_worldPoint1;
    Math::Point2D m_worldPoint2;
    Math::Point2D m_movedPoint1;
    Math::Point2D m_movedPoint2;
    Math::Vector2D m_r1;
    Math::Vector2D m_r2;
    float m_depth = 0.0f;
    float m_restitution = 0.0f;
    float m_friction = 0.0f;
    uint8_t m_contactFlag = 0;
};

}  // namespace Physics2D
