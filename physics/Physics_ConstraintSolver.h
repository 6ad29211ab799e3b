#pragma once
// Physics2D::ConstraintSolver: projected Gauss-Seidel with over-relaxation over the rows that the
// joints and contacts of one step produce. It finds each row's multiplier within its bounds (friction
// rows bounded by their normal row's multiplier) and leaves M^-1 J^T lambda in per-body accumulators.

#include <cstdint>
#include <vector>

#include "core/Core_SmartPointer.h"

namespace Core { class File; }

namespace Physics2D {

class RigidBody;

struct ConstraintRow {
    Core::SmartPointer<RigidBody> body1;
    Core::SmartPointer<RigidBody> body2;
    int frictionIndex = -1;  // a global row number, -1 for none
    float frictionCoefficient = 0.0f;
};

class ConstraintSolver {
public:
    static constexpr unsigned kDefaultIterations = 75;
    static constexpr unsigned kMinimumIterations = 10;
    static constexpr float kWarmStartFactor = 0.9f;
    static constexpr int kRowWidth = 6;

    ConstraintSolver() = default;
    ConstraintSolver(const ConstraintSolver&) = delete;
    ConstraintSolver& operator=(const ConstraintSolver&) = delete;

    // Sizes the solve; arrays only grow. The rows' values are zeroed; the multipliers are kept for
    // warm starting unless the arrays had to grow.
    void Allocate(unsigned rows, unsigned bodies);
    // As Allocate, but the rows' values keep whatever they held: for a caller that writes every
    // row itself and clears with ZeroRow each one it leaves unwritten.
    void AllocateUnset(unsigned rows, unsigned bodies);
    // Row i's Jacobian, right-hand side, mixing value and bounds back to 0.
    void ZeroRow(unsigned row);
    void Solve();
    void SetPositionMode(bool on);
    bool GetPositionMode() const { return m_positionMode; }

    unsigned GetIterations() const { return m_iterations; }
    void SetIterations(unsigned iterations) { m_iterations = iterations; }
    bool GetWarmStart() const { return m_warmStart; }
    void SetWarmStart(bool on) { m_warmStart = on; }
    float GetRelaxation() const { return m_relaxation; }
    void SetRelaxation(float relaxation) { m_relaxation = relaxation; }

    unsigned GetRowCount() const { return m_rowCount; }
    unsigned GetBodyCount() const { return m_bodyCount; }
    // Row i: six Jacobian floats (body 1 linear x, y, angular, body 2 linear x, y, angular).
    float* GetJacobian(unsigned row) { return &m_jacobian[row * kRowWidth]; }
    float* GetRhs(unsigned row) { return &m_rhs[row]; }
    float* GetCfm(unsigned row) { return &m_cfm[row]; }
    float* GetLo(unsigned row) { return &m_lo[row]; }
    float* GetHi(unsigned row) { return &m_hi[row]; }
    ConstraintRow* GetRowRecord(unsigned row) { return &m_rowRecords[row]; }
    float GetLambda(unsigned row) const { return m_lambda[row]; }
    float GetB(unsigned row) const { return m_b[row]; }
    float GetInverseDiagonal(unsigned row) const { return m_inverseDiagonal[row]; }
    // Body k's three accumulator values (each body has four floats, the fourth unused).
    float* GetAccumulator(unsigned body) { return &m_accumulators[body * kAccumulatorWidth]; }

    // iterations (uint32), warm start (1 byte), relaxation (float).
    void SaveSettings(Core::File& file) const;
    // Reads the three settings without applying them; false on a short stream or an absurd count.
    static bool ReadSettings(Core::File& file, unsigned& iterations, bool& warmStart, float& relaxation);

    // Bound on a stored sweep count: a save cannot make every step run for minutes.
    static constexpr unsigned kMaximumStoredIterations = 1u << 20;

private:
    static constexpr unsigned kAccumulatorWidth = 4;

    void Reserve(unsigned rows, unsigned bodies);
    // Where a row reaches its body's accumulator: an offset into the accumulator array, which
    // holds one scratch entry past the bodies' for a body that has no accumulator of the solver's
    // (misuse) and so works on the scratch entry rather than on memory the solver does not own.
    uint32_t AccumulatorOffset(const RigidBody* body) const;
    // The projected Gauss-Seidel sweeps over the first n rows.
    void Sweep(unsigned n);

    unsigned m_iterations = kDefaultIterations;
    bool m_warmStart = false;
    float m_relaxation = 1.0f;
    std::vector<float> m_jacobian;
    std::vector<float> m_inverseMassJacobian;
    unsigned m_rowCount = 0;
    unsigned m_rowCapacity = 0;
    std::vector<ConstraintRow> m_rowRecords;
    std::vector<float> m_rhs;
    std::vector<float> m_cfm;
    std::vector<float> m_inverseDiagonal;
    std::vector<float> m_b;
    std::vector<float> m_lo;
    std::vector<float> m_hi;
    std::vector<float> m_lambda;
    std::vector<float> m_accumulators;
    unsigned m_bodyCount = 0;
    unsigned m_bodyCapacity = 0;
    bool m_positionMode = false;
    // What the sweeps read of each row, side by side in one record of 80 bytes. The accumulators
    // are reached by offsets into one array rather than by pointers, and a row's bounds sit in the
    // row (those of friction rows are rewritten every sweep and copied out at the end). The values
    // are copies, so the arithmetic is the same.
    struct SweepRow {
        float J[kRowWidth];
        float B[kRowWidth];
        float b;
        float cfmTerm;  // the row's cfm times its inverse diagonal
        float lo;
        float hi;
        // Offsets of the two accumulators, with kFixed set for a body that cannot move (its B
        // values are all 0): its accumulator stays 0, so its reads and writes are skipped.
        uint32_t accumulator1;
        uint32_t accumulator2;
        int32_t frictionIndex;
        float frictionCoefficient;
    };
    static constexpr uint32_t kFixed = 0x80000000u;
    std::vector<SweepRow> m_sweepRows;  // its storage only grows, like the arrays'
};

}  // namespace Physics2D
