#pragma once
// Physics2D::ConstraintSolver: projected Gauss-Seidel with over-relaxation over the rows that the
// joints and contacts of one step produce. It finds each row's multiplier within its bounds (friction
// rows bounded by their normal row's multiplier) and leaves M^-1 J^T lambda in per-body accumulators.
//
// How its parts meet. The solver holds the rows' arrays and the bodies' accumulators, prepares the
// rows (each row's scaled Jacobian, right-hand side and mixing term, its warm start, and its links:
// which accumulators it works on and which row bounds it), and chooses the backend and the path. Row
// by row, it sweeps the rows itself. By wave, a WaveOrder (Physics_WaveOrder.h) orders the rows and
// contact units from their links alone and packs the units, with a UnitPacker, into groups of the
// backend's width; WaveGroups (Physics_WaveGroups.h) builds the vector groups for that order, refills
// them while the order stays, runs the backend's kernels (Physics_SolverKernels.h) over them and
// writes the multipliers and bounds back into the solver's arrays. Physics_SolverRows.h holds what
// these parts share: the rows' links, the arrays' layout and a view of the rows' values.

#include <cstdint>
#include <vector>

#include "physics/Physics_SolverKernels.h"
#include "physics/Physics_SolverRows.h"
#include "physics/Physics_WaveGroups.h"
#include "physics/Physics_WaveOrder.h"

namespace Core { class File; }

namespace Physics2D {

class RigidBody;

class ConstraintSolver {
public:
    static constexpr unsigned kDefaultIterations = 75;
    static constexpr unsigned kMinimumIterations = 10;
    static constexpr float kWarmStartFactor = 0.9f;
    static constexpr int kRowWidth = Solver::kRowWidth;

    ConstraintSolver() = default;
    ConstraintSolver(const ConstraintSolver&) = delete;
    ConstraintSolver& operator=(const ConstraintSolver&) = delete;

    // Sizes the solve; arrays only grow. The rows' values are zeroed; the multipliers are kept for
    // warm starting unless the arrays had to grow.
    void Allocate(unsigned rows, unsigned bodies);
    // As Allocate, but the rows' values and records keep whatever they held: for a caller that
    // sets every row's record, writes every row itself and clears with ZeroRow each one it leaves
    // unwritten.
    void AllocateUnset(unsigned rows, unsigned bodies);
    // Row i's Jacobian, right-hand side, mixing value and bounds back to 0.
    void ZeroRow(unsigned row);
    // Which pass a solve is for: the velocities (the rows' right-hand sides less what the bodies'
    // velocities and forces give over the step), or the positions (the right-hand sides alone).
    enum class Pass { Velocities, Positions };
    // Solves the rows for a step of 1 / inverseStep (an inverse step of 0 leaves every term finite).
    void Solve(Pass pass, float inverseStep);

    unsigned GetIterations() const { return m_iterations; }
    void SetIterations(unsigned iterations) { m_iterations = iterations; }
    // Which sweeps a solve takes. Rows: one by one in the rows' own order. Groups: rows of a wave
    // side by side, one in each vector lane. Units: a contact's two rows as one unit in a lane, units
    // of a wave side by side (rows that form no such unit go as in Groups). Chosen, the default,
    // takes the groups where the waves fill them well enough to pay, and rows one by one where they
    // do not (rows chained on one body, as a character's contacts are). All give the same values to
    // the bit; tests force each.
    enum class SweepPath { Chosen, Rows, Groups, Units };
    void SetSweepPath(SweepPath path) { m_sweepPath = path; }
    // Which vector set the preparation and the groups' sweeps run on: plain code on four lanes, SSE
    // on four, AVX2 on eight. Chosen, the default, is ChosenBackend(); one the processor does not run
    // is taken as Chosen. All give the same values to the bit.
    enum class Backend { Chosen, Scalar, Sse, Avx2 };
    void SetBackend(Backend backend);
    // The backend the solves run on (never Chosen).
    Backend GetBackend() const { return m_backend; }
    // Whether this build and processor run the backend, and the widest of them that they run.
    static bool Runs(Backend backend);
    static Backend ChosenBackend();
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
    float* GetAccumulator(unsigned body) { return &m_accumulators[body * Solver::kAccumulatorWidth]; }

    // iterations (uint32), warm start (1 byte), relaxation (float).
    void SaveSettings(Core::File& file) const;
    // Reads the three settings without applying them; false on a short stream or an absurd count.
    static bool ReadSettings(Core::File& file, unsigned& iterations, bool& warmStart, float& relaxation);

    // Bound on a stored sweep count: a save cannot make every step run for minutes.
    static constexpr unsigned kMaximumStoredIterations = 1u << 20;

private:
    void Reserve(unsigned rows, unsigned bodies, bool resetRecords);
    Solver::Layout Layout() const { return {m_bodyCapacity, m_rowCapacity}; }
    Solver::RowValues Rows();
    // Where a row reaches its body's accumulator: an offset into the accumulator array, the scratch
    // entry's (see Solver::Layout) for a body that has no accumulator of the solver's.
    uint32_t AccumulatorOffset(const RigidBody* body) const;
    // What a body gives each of its rows, found once per solve for the bodies of the solver's own
    // accumulators.
    struct BodyTerms {
        const RigidBody* body;
        Sweep::BodyTerms values;
    };
    static BodyTerms ComputeTerms(const RigidBody* body, float inverseStep, bool velocities);
    const Sweep::BodyTerms& TermsOf(const RigidBody* body, uint32_t accumulator, float inverseStep, bool velocities,
                                    BodyTerms& spare);
    // Calls visit(groups, kernels) with the kernels of the backend that runs and the groups of its width.
    template <class Visit>
    void WithBackend(Visit&& visit);
    // Each row's right-hand side, inverse-mass Jacobian, accumulators, warm start and inverse
    // diagonal, with its Jacobian and right-hand side scaled by the inverse diagonal: W rows at once.
    template <int W>
    void PrepareRows(const Sweep::Kernels<W>& kernels, float inverseStep, bool velocities);
    // A row's links (see Solver::RowLink) and its warm start, once its inverse-mass Jacobian is known.
    void LinkRow(unsigned i, uint32_t offset1, uint32_t offset2);
    // The projected Gauss-Seidel sweeps over the first n rows, by the path chosen.
    template <int W>
    void SweepByPath(unsigned n, WaveGroups<W>& groups, const Sweep::Kernels<W>& kernels);
    // The sweeps row by row in the rows' own order.
    void SweepRows(unsigned n);

    unsigned m_iterations = kDefaultIterations;
    SweepPath m_sweepPath = SweepPath::Chosen;
    Backend m_backend = ChosenBackend();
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
    // The bodies' accumulators, then the scratch, sink and zero entries (see Solver::Layout).
    std::vector<float> m_accumulators;
    unsigned m_bodyCount = 0;
    unsigned m_bodyCapacity = 0;
    std::vector<BodyTerms> m_bodyTerms;  // by accumulator
    std::vector<Solver::RowLink> m_links;

    // What the row-by-row sweeps read of each row, side by side in one record of 80 bytes: copies,
    // so the arithmetic is the same. A row's bounds sit in the row (those of friction rows are
    // rewritten every sweep and copied out at the end).
    struct SweepRow {
        float J[kRowWidth];
        float B[kRowWidth];
        float b;
        float cfmTerm;  // the row's cfm times its inverse diagonal
        float lo;
        float hi;
        uint32_t accumulator1;
        uint32_t accumulator2;
        int32_t frictionIndex;
        float frictionCoefficient;
        uint32_t index;  // the row's number: where its multiplier is
    };
    // Its storage only grows, like the arrays'.
    std::vector<SweepRow> m_sweepRows;

    // The waves' order, and the groups of the four-lane backends and of the eight-lane one.
    WaveOrder m_order;
    WaveGroups<4> m_groups;
    WaveGroups<8> m_wideGroups;
};

}  // namespace Physics2D
