#pragma once
// Physics2D::ConstraintSolver: projected Gauss-Seidel with over-relaxation over the rows that the
// joints and contacts of one step produce. It finds each row's multiplier within its bounds (friction
// rows bounded by their normal row's multiplier) and leaves M^-1 J^T lambda in per-body accumulators.

#include <cstdint>
#include <vector>

#include "core/Core_SmartPointer.h"
#include "core/Core_StampedMarks.h"
#include "physics/Physics_SolverKernels.h"
#include "physics/Physics_UnitPacker.h"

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
    // As Allocate, but the rows' values and records keep whatever they held: for a caller that
    // sets every row's record, writes every row itself and clears with ZeroRow each one it leaves
    // unwritten.
    void AllocateUnset(unsigned rows, unsigned bodies);
    // Row i's Jacobian, right-hand side, mixing value and bounds back to 0.
    void ZeroRow(unsigned row);
    void Solve();
    void SetPositionMode(bool on);
    bool GetPositionMode() const { return m_positionMode; }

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
    float* GetAccumulator(unsigned body) { return &m_accumulators[body * kAccumulatorWidth]; }

    // iterations (uint32), warm start (1 byte), relaxation (float).
    void SaveSettings(Core::File& file) const;
    // Reads the three settings without applying them; false on a short stream or an absurd count.
    static bool ReadSettings(Core::File& file, unsigned& iterations, bool& warmStart, float& relaxation);

    // Bound on a stored sweep count: a save cannot make every step run for minutes.
    static constexpr unsigned kMaximumStoredIterations = 1u << 20;

private:
    static constexpr unsigned kAccumulatorWidth = 4;

    void Reserve(unsigned rows, unsigned bodies, bool resetRecords);
    // Where a row reaches its body's accumulator: an offset into the accumulator array, which
    // holds one scratch entry past the bodies' for a body that has no accumulator of the solver's
    // (misuse) and so works on the scratch entry rather than on memory the solver does not own.
    uint32_t AccumulatorOffset(const RigidBody* body) const;
    // What a body gives each of its rows, found once per solve for the bodies of the solver's own
    // accumulators.
    struct BodyTerms {
        const RigidBody* body;
        Sweep::BodyTerms values;
    };
    static BodyTerms ComputeTerms(const RigidBody* body, float inverseStep, bool velocities);
    const Sweep::BodyTerms& TermsOf(const RigidBody* body, uint32_t accumulator, float inverseStep, BodyTerms& spare);
    // Calls visit(groups, kernels) with the kernels of the backend that runs and the groups of its width.
    template <class Visit>
    void WithBackend(Visit&& visit);
    // Each row's right-hand side, inverse-mass Jacobian, accumulators, warm start and inverse
    // diagonal, with its Jacobian and right-hand side scaled by the inverse diagonal: W rows at once.
    template <int W>
    void PrepareRows(const Sweep::Kernels<W>& kernels, float inverseStep);
    // A row's links (see RowLink) and its warm start, once its inverse-mass Jacobian is known.
    void LinkRow(unsigned i, uint32_t offset1, uint32_t offset2);
    // The groups of one width: rows, and contact units, W of a wave at once.
    template <int W>
    struct Groups {
        std::vector<Sweep::RowGroup<W>> rows;
        std::vector<Sweep::UnitGroup<W>> units;
    };
    // The projected Gauss-Seidel sweeps over the first n rows.
    template <int W>
    void Sweep(unsigned n, Groups<W>& groups, const Sweep::Kernels<W>& kernels);
    // The sweeps row by row in the rows' own order.
    void SweepRows(unsigned n);
    // The sweeps by wave (see OrderItems), several rows or units at once.
    template <int W>
    void SweepWaves(Groups<W>& groups, const Sweep::Kernels<W>& kernels);
    // m_order: the rows and contact units (when allowed) in the order the wave sweeps take them.
    void OrderItems(unsigned n, bool units);
    // Whether the last order found (see m_ordered) holds for the first n links; KeepOrder notes it.
    bool OrderStillHolds(unsigned n) const;
    void KeepOrder(unsigned n);
    bool IsUnit(unsigned row, unsigned n) const;
    // Whether sweeping `width` rows or units at once, at what their groups cost, beats row by row.
    bool WavesPay(unsigned n, unsigned width, unsigned unitGroupCost, unsigned rowGroupCost) const;
    // Packs the units of each stretch of waves with no rows between them anew (m_order, m_keyStart).
    void PackUnitGroups(unsigned width);
    void PackStretch(uint32_t begin, uint32_t end, unsigned width);
    void TopUpStretch(std::size_t first, std::size_t last, uint32_t begin, unsigned width);
    bool MarkBodies(uint32_t item);
    template <int W>
    void BuildGroups(Groups<W>& groups);
    template <int W>
    void AddRowGroup(std::vector<Sweep::RowGroup<W>>& groups, const uint32_t* items, unsigned count);
    template <int W>
    void AddUnitGroup(std::vector<Sweep::UnitGroup<W>>& groups, const uint32_t* items, unsigned count);
    template <int W>
    void FillRowLane(Sweep::RowGroup<W>& group, unsigned lane) const;
    template <int W>
    void FillUnitLane(Sweep::UnitGroup<W>& group, unsigned lane, uint32_t normal) const;
    template <int W>
    void RefillGroups(Groups<W>& groups);
    // The multipliers and friction bounds the groups hold, back into the solver's arrays.
    template <int W>
    void WriteBack(const Groups<W>& groups);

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
    std::vector<float> m_accumulators;
    unsigned m_bodyCount = 0;
    unsigned m_bodyCapacity = 0;
    bool m_positionMode = false;
    std::vector<BodyTerms> m_bodyTerms;  // by accumulator

    // What orders a row among the others: the offsets of its two accumulators, with kFixed set for
    // a body that cannot move (its B values are all 0: its accumulator stays 0, so its reads and
    // writes are skipped), and the row whose multiplier bounds it.
    struct RowLink {
        uint32_t accumulator1;
        uint32_t accumulator2;
        int32_t frictionIndex;
        bool operator==(const RowLink&) const = default;
    };
    static constexpr uint32_t kFixed = 0x80000000u;
    std::vector<RowLink> m_links;
    // The entries past the bodies' accumulators (after the scratch entry) and past the multipliers.
    uint32_t SinkAccumulator() const { return (m_bodyCapacity + 1) * kAccumulatorWidth; }
    // The entry the unit sweeps keep at +0 (see Sweep::UnitGroup). Both move when the body arrays
    // grow, so groups built before point at bodies' accumulators then.
    uint32_t ZeroAccumulator() const { return (m_bodyCapacity + 2) * kAccumulatorWidth; }
    uint32_t SinkMultiplier() const { return m_rowCapacity; }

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
    // The groups of the four-lane backends and of the eight-lane one.
    Groups<4> m_groups;
    Groups<8> m_wideGroups;
    // Each unit lane's normal row, kNoRow for a lane no unit fills.
    static constexpr uint32_t kNoRow = 0xffffffffu;
    std::vector<uint32_t> m_unitRows;
    // By unit group: 1 where the group is on no body of the group before it, which lets a sweep take
    // the two side by side. The last group (its number plus one) on each accumulator, for finding it.
    std::vector<uint8_t> m_unitApart;
    std::vector<uint32_t> m_lastUnitGroup;
    // A sweep's order: runs of groups of one kind, wave after wave.
    struct Run {
        bool units;
        uint32_t begin, end;
    };
    std::vector<Run> m_runs;
    // OrderItems' arrays, kept so that a step allocates nothing. An item is a row number; its key
    // says whether it is a unit (the row and the next).
    std::vector<uint32_t> m_items;
    std::vector<uint32_t> m_itemKey;  // wave times two, plus one for a row that is no unit
    std::vector<uint32_t> m_order;
    std::vector<uint32_t> m_readers;
    std::vector<uint32_t> m_rowWave;
    std::vector<uint32_t> m_readerWave;
    std::vector<uint32_t> m_bodyWave;
    std::vector<uint32_t> m_keyStart;
    Core::StampedMarks<> m_bodyMarks;  // TopUpStretch's, by body
    UnitPacker m_packer;
    std::vector<UnitPacker::Bodies> m_unitBodies;
    std::vector<uint32_t> m_groupEnds;
    std::vector<uint32_t> m_packedKeyStart;

    // What the last order (m_order, m_keyStart and whether the waves pay) was found for.
    struct OrderedFor {
        bool valid = false;
        bool waves = false;
        bool grouped = false;  // the groups are built for it (their values are the last solve's)
        SweepPath path = SweepPath::Chosen;
        Backend backend = Backend::Chosen;
        unsigned bodyCapacity = 0, rowCapacity = 0;  // where the sinks are
        std::vector<RowLink> links;
    };
    OrderedFor m_ordered;
};

}  // namespace Physics2D
