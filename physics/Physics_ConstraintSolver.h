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
    // Which sweeps a solve takes: by default four rows at once where the waves are wide enough to
    // fill the lanes, row by row where they are not (rows chained on one body, as a character's
    // contacts are). Both give the same values to the bit; tests force each.
    enum class SweepPath { Chosen, Rows, Groups };
    void SetSweepPath(SweepPath path) { m_sweepPath = path; }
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
    // m_order: the first n rows in the order the sweeps take them (see the definition).
    void OrderRows(unsigned n);
    // The sweeps row by row in the rows' own order, or four rows of a wave at once (in m_order)
    // where the processor has four-float vectors.
    void SweepRows(unsigned n);
    void SweepGroups();
    bool WavesFillGroups(unsigned n) const;
    void BuildGroups();

    unsigned m_iterations = kDefaultIterations;
    SweepPath m_sweepPath = SweepPath::Chosen;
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
        uint32_t index;  // the row's number: where its multiplier is
    };
    static constexpr uint32_t kFixed = 0x80000000u;
    // The entries past the bodies' accumulators (after the scratch entry) and past the multipliers.
    uint32_t SinkAccumulator() const { return (m_bodyCapacity + 1) * kAccumulatorWidth; }
    uint32_t SinkMultiplier() const { return m_rowCapacity; }
    // Its storage only grows, like the arrays'.
    std::vector<SweepRow> m_sweepRows;
    // Four rows of one wave lane by lane, for the sweeps to work on all four at once; each lane's
    // arithmetic is a SweepRow's, in the same order. The masks have all bits set for yes. A fixed
    // body, and a lane that no row fills, works on the sink entries of the accumulators and of the
    // multipliers, which nothing reads.
    struct SweepGroup {
        float J[kRowWidth][4];
        float B[kRowWidth][4];
        float b[4], cfmTerm[4], lo[4], hi[4], frictionCoefficient[4];
        uint32_t movable1[4], movable2[4];
        uint32_t friction[4];  // the row is bound by another's multiplier
        uint32_t same[4];      // both bodies movable and on one accumulator
        uint32_t accumulator1[4], accumulator2[4];
        uint32_t index[4], frictionIndex[4];
    };
    std::vector<SweepGroup> m_groups;
    // OrderRows' arrays, kept so that a step allocates nothing.
    std::vector<uint32_t> m_order;
    std::vector<uint32_t> m_wave;
    std::vector<uint32_t> m_readerWave;
    std::vector<uint32_t> m_bodyWave;
    std::vector<uint32_t> m_waveStart;
};

}  // namespace Physics2D
