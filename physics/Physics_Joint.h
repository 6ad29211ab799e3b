#pragma once
// Physics2D::Joint: a constraint between two rigid bodies (either may be the static body). It says how
// many solver rows it needs and fills them (Jacobian, right-hand side, mixing value, bounds, friction
// link) when the engine hands it their addresses. The kinds here: nail (also hinge and spring),
// slider, fixed joint and angular motor; contacts are in Physics_Contact.h.

#include <cstdint>

#include "core/Core_SmartPointer.h"
#include "core/Core_StoredFields.h"
#include "math/Math_Vector2D.h"
#include "physics/Physics_ConstraintSolver.h"
#include "physics/Physics_Globals.h"
#include "physics/Physics_RigidBody.h"
#include "physics/Physics_Stream.h"

namespace Physics2D {

class Joint : public Core::Object {
public:
    // Called when the engine attaches the constraint, when one of its bodies leaves the engine, for
    // carried-over contacts and after the position pass.
    virtual void Prepare() {}
    // Rows needed in this step.
    virtual void UpdateRowCount() { m_rowCount = m_maxRows; }
    // Fills the rows handed over by SetRows (friction indices -1). Rows it leaves unwritten the
    // engine sets to 0, as if they had been zeroed beforehand.
    virtual void BuildRows() = 0;

    // The engine points the joint at its first row; consecutive rows follow.
    void SetRows(float* jacobian, float* rhs, float* cfm, float* lo, float* hi, ConstraintRow* records) {
        m_jacobian = jacobian;
        m_rhs = rhs;
        m_cfm = cfm;
        m_lo = lo;
        m_hi = hi;
        m_rowRecords = records;
        m_writtenRows = 0;
    }
    // Which of its first kTrackedRows rows the joint wrote since SetRows; rows past those are not
    // tracked, and a caller must clear them beforehand.
    static constexpr int kTrackedRows = 32;
    bool WroteRow(int index) const { return index >= 0 && index < kTrackedRows && ((m_writtenRows >> index) & 1u) != 0; }

    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    RigidBody* GetBody1() const { return m_body1.Get(); }
    RigidBody* GetBody2() const { return m_body2.Get(); }
    void SetBody1(RigidBody* body) { m_body1 = body; }
    void SetBody2(RigidBody* body) { m_body2 = body; }
    int GetTypeId() const { return m_typeId; }
    int GetMaxRows() const { return m_maxRows; }
    int GetRowCount() const { return m_rowCount; }
    float GetErp() const { return m_erp; }

    // Script methods (Physics_Script.cpp): arguments from stack position 1, results pushed and
    // counted; too few arguments do nothing.
    int ScriptSetActive(lua_State* state);
    int ScriptIsActive(lua_State* state);
    int ScriptIsLimit(lua_State* state);
    int ScriptGetBody1(lua_State* state);
    int ScriptGetBody2(lua_State* state);

    // Mark used by the engine to build its constraint list without searching it.
    uint32_t listMark = 0;

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void PushToLua(lua_State* state) override;

protected:
    Joint() = default;
    Joint(int typeId, int maxRows, float erp, uint8_t flag)
        : m_typeId(typeId), m_maxRows(maxRows), m_erp(erp), m_flag(flag) {}
    Joint(const Joint& other);

    // The rows every joint of this class needs; a stored joint must hold this many (or none).
    virtual int ClassRows() const = 0;

    // The stored fields in stream order (core/Core_StoredFields.h); each kind's list goes on from it.
    // The position-pass flag is the process's, not the joint's: a copy leaves it.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(o.m_typeId) && walk(o.m_maxRows) && walk(o.m_rowCount) && walk(o.m_active) && walk(o.m_erp) &&
               walk(Core::NotCopied(Globals::positionMode)) && walk(o.m_flag) && walk(o.m_body1) && walk(o.m_body2);
    }
    // Loads the fields walk(stager) walks, all or none, refusing row counts that are not the class's.
    template <class Walk>
    void LoadJoint(Core::File& file, Walk walk) {
        LoadWalked(file, this, walk,
                   [this](auto& staged) { return HoldsClassRows(staged[m_maxRows], staged[m_rowCount]); });
    }
    // The row count decides how many rows the engine hands over: it must be the class's own.
    bool HoldsClassRows(int maxRows, int rowCount) const {
        return (maxRows == 0 || maxRows == ClassRows()) && rowCount >= 0 && rowCount <= maxRows + 1;
    }

    // Writes row `index` unless the joint was given fewer rows: a joint never writes past its rows.
    void WriteRow(int index, float j0, float j1, float j2, float j3, float j4, float j5, float rhs, float cfm,
                  float lo, float hi) {
        if (index >= m_rowCount || !m_jacobian) return;
        float* J = m_jacobian + index * ConstraintSolver::kRowWidth;
        J[0] = j0;
        J[1] = j1;
        J[2] = j2;
        J[3] = j3;
        J[4] = j4;
        J[5] = j5;
        m_rhs[index] = rhs;
        m_cfm[index] = cfm;
        m_lo[index] = lo;
        m_hi[index] = hi;
        if (index < kTrackedRows) m_writtenRows |= 1u << index;
    }
    // Row `index`'s record; null past the joint's rows, or before any were handed over (as WriteRow
    // writes nothing then).
    ConstraintRow* RowRecord(int index) {
        return index < m_rowCount && m_rowRecords ? &m_rowRecords[index] : nullptr;
    }
    // inverse step x erp
    float ErrorFactor() const;
    static bool IsStaticBody(const RigidBody* body);

    int m_typeId = 0;
    int m_maxRows = 0;
    int m_rowCount = 0;
    bool m_active = true;
    float* m_jacobian = nullptr;
    float m_erp = 0.0f;
    float* m_rhs = nullptr;
    float* m_cfm = nullptr;
    float* m_lo = nullptr;
    float* m_hi = nullptr;
    ConstraintRow* m_rowRecords = nullptr;
    uint32_t m_writtenRows = 0;
    uint8_t m_flag = 0;
    Core::SmartPointer<RigidBody> m_body1;
    Core::SmartPointer<RigidBody> m_body2;
};

// A pin between an anchor on each body along an axis, with an optional spring (stiffness K, damping C)
// along the axis and a limit on the relative angle (degrees; 0 keeps the angle fixed).
class JointNail : public Joint {
    LUD_CLASS(JointNail)
public:
    JointNail() = default;
    JointNail(const Math::Point2D& anchor1, const Math::Point2D& anchor2, const Math::Vector2D& axis,
              float stiffness, float damping, float limitDegrees, float erp);
    Core::Object* Clone() const override;
    void Prepare() override;
    void UpdateRowCount() override;
    void BuildRows() override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void PushToLua(lua_State* state) override;

    enum Limit { kNoLimit = 0, kLowerLimit = -1, kUpperLimit = 1 };
    // Which limit is active and the angle beyond it (degrees).
    Limit ComputeLimit(float& angleBeyond) const;
    const Math::Vector2D& GetLocalAxis() const { return m_localAxis; }
    float GetReferenceAngle() const { return m_referenceAngle; }

protected:
    int ClassRows() const override { return 2; }

    // Hinges and springs store as nails.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return Joint::WalkStored(o, walk) && walk(o.m_u) && walk(o.m_v) && walk(o.m_localAxis) &&
               walk(o.m_worldAxis) && walk(o.m_stiffness) && walk(o.m_damping) && walk(o.m_limit) &&
               walk(o.m_localAnchor1) && walk(o.m_localAnchor2) && walk(o.m_worldAnchor1) &&
               walk(o.m_worldAnchor2) && walk(o.m_r1) && walk(o.m_r2) && walk(o.m_referenceAngle);
    }

    Math::Vector2D m_u;
    Math::Vector2D m_v;
    Math::Vector2D m_localAxis;
    Math::Vector2D m_worldAxis;
    float m_stiffness = 0.0f;
    float m_damping = 0.0f;
    float m_limit = 0.0f;
    Math::Point2D m_localAnchor1;
    Math::Point2D m_localAnchor2;
    Math::Point2D m_worldAnchor1;
    Math::Point2D m_worldAnchor2;
    Math::Vector2D m_r1;
    Math::Vector2D m_r2;
    float m_referenceAngle = 0.0f;
};

class JointHinge : public JointNail {
    LUD_CLASS(JointHinge)
public:
    using JointNail::JointNail;
    JointHinge() = default;
    Core::Object* Clone() const override;
    void PushToLua(lua_State* state) override;
};

class JointSpring : public JointNail {
    LUD_CLASS(JointSpring)
public:
    using JointNail::JointNail;
    JointSpring() = default;
    Core::Object* Clone() const override;
    void PushToLua(lua_State* state) override;
};

// Lets body 2 slide along an axis of body 1 without turning against it.
class JointSlider : public Joint {
    LUD_CLASS(JointSlider)
public:
    JointSlider() = default;
    JointSlider(const Math::Vector2D& axis, float erp);
    Core::Object* Clone() const override;
    void Prepare() override;
    void BuildRows() override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void PushToLua(lua_State* state) override;

protected:
    int ClassRows() const override { return 2; }

private:
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return Joint::WalkStored(o, walk) && walk(o.m_localAxis) && walk(o.m_axis) && walk(o.m_localOffset) &&
               walk(o.m_halfOffset) && walk(o.m_offsetError) && walk(o.m_referenceAngle);
    }

    Math::Vector2D m_localAxis;
    // The slide axis given at creation; every BuildRows replaces it by the perpendicular it used.
    Math::Vector2D m_axis;
    Math::Vector2D m_localOffset;
    Math::Vector2D m_halfOffset;
    Math::Vector2D m_offsetError;
    float m_referenceAngle = 0.0f;
};

// Keeps the two bodies' relative position and angle.
class JointFixed : public Joint {
    LUD_CLASS(JointFixed)
public:
    // erp 0.7
    JointFixed();
    // erp is clamped to [0, 1].
    explicit JointFixed(float erp);
    Core::Object* Clone() const override;
    void Prepare() override;
    void BuildRows() override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void PushToLua(lua_State* state) override;

    const Math::Vector2D& GetOffsetError() const { return m_offsetError; }

protected:
    int ClassRows() const override { return 3; }

private:
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return Joint::WalkStored(o, walk) && walk(o.m_localOffset) && walk(o.m_worldOffset) &&
               walk(o.m_offsetError) && walk(o.m_referenceAngle);
    }

    Math::Vector2D m_localOffset;
    Math::Vector2D m_worldOffset;
    Math::Vector2D m_offsetError;
    float m_referenceAngle = 0.0f;
};

// Drives the relative angular velocity toward a target with a bounded torque.
class JointAngularMotor : public Joint {
    LUD_CLASS(JointAngularMotor)
public:
    JointAngularMotor() = default;
    JointAngularMotor(float targetVelocity, float maximumTorque);
    Core::Object* Clone() const override;
    void BuildRows() override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void PushToLua(lua_State* state) override;

protected:
    int ClassRows() const override { return 1; }

private:
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return Joint::WalkStored(o, walk) && walk(o.m_targetVelocity) && walk(o.m_maximumTorque);
    }

    float m_targetVelocity = 0.0f;
    float m_maximumTorque = 0.0f;
};

}  // namespace Physics2D
