#pragma once
// Physics2D::ConstraintSolver: projected Gauss-Seidel with over-relaxation over the rows that the
// joints and contacts of one step produce. It finds each row's multiplier within its bounds (friction
// rows bounded by their normal row's multiplier) and leaves M^-1 J^T lambda in per-body accumulators.

#include <cstdint>
#include <vector>

#include "core/Core_SmartPointer.h"
#include "physics/Physics_SweepUnits.h"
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
    // Which sweeps a solve takes. Rows: one by one in the rows' own order. Groups: four rows of a
    // wave at once. Units: a contact's two rows as one unit in a lane, four units of a wave at once
    // (rows that form no such unit go four at once as in Groups). WideUnits: eight units at once,
    // where the processor has eight-float vectors (Units where it has not). Chosen, the default,
    // takes the widest the waves fill well enough to pay, and rows one by one where they do not
    // (rows chained on one body, as a character's contacts are). All give the same values to the
    // bit; tests force each.
    enum class SweepPath { Chosen, Rows, Groups, Units, WideUnits };
    void SetSweepPath(SweepPath path) { m_sweepPath = path; }
    // Whether this processor runs the eight-lane sweeps.
    static bool HasWideUnits();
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
        float u[3];  // velocity over the step plus acceleration, each rounded to float (0 in the position pass)
        float inverseMass, inverseInertia;
    };
    static BodyTerms ComputeTerms(const RigidBody* body, float inverseStep, bool velocities);
    BodyTerms TermsOf(const RigidBody* body, uint32_t accumulator, float inverseStep);
    // A row's right-hand side, inverse-mass Jacobian, accumulators, warm start and inverse
    // diagonal, with its Jacobian and right-hand side scaled by the inverse diagonal.
    void PrepareRow(unsigned i, float inverseStep);
    // PrepareRow for rows i to i + 3, their arithmetic side by side in four lanes.
    void PrepareFourRows(unsigned i, float inverseStep);
    // A row's links (see RowLink) and its warm start, once its inverse-mass Jacobian is known.
    void LinkRow(unsigned i, uint32_t offset1, uint32_t offset2);
    // The projected Gauss-Seidel sweeps over the first n rows.
    void Sweep(unsigned n);
    // The sweeps row by row in the rows' own order.
    void SweepRows(unsigned n);
    // The sweeps by wave (see OrderItems), several rows or units at once.
    void SweepWaves(unsigned width);
    // m_order: the rows and contact units (when allowed) in the order the wave sweeps take them.
    void OrderItems(unsigned n, bool units);
    // Whether the last order found (see m_ordered) holds for the first n links; KeepOrder notes it.
    bool OrderStillHolds(unsigned n, unsigned width) const;
    void KeepOrder(unsigned n, unsigned width);
    bool IsUnit(unsigned row, unsigned n) const;
    // Whether sweeping several at once, `width` units or four rows a group, beats row by row.
    bool WavesPay(unsigned n, unsigned width) const;
    // Packs the units of each stretch of waves with no rows between them anew (m_order, m_keyStart).
    void PackUnitGroups(unsigned width);
    void PackStretch(uint32_t begin, uint32_t end, unsigned width);
    void TopUpStretch(std::size_t first, std::size_t last, uint32_t begin, unsigned width);
    bool MarkBodies(uint32_t item);
    void BuildGroups(unsigned width);
    void AddRowGroup(const uint32_t* items, unsigned count);
    template <int W>
    void AddUnitGroup(std::vector<Sweep::UnitGroup<W>>& groups, const uint32_t* items, unsigned count);
    template <int W>
    void FillUnitLane(Sweep::UnitGroup<W>& group, unsigned lane, uint32_t normal) const;
    template <int W>
    void RefillUnitGroups(std::vector<Sweep::UnitGroup<W>>& groups);
    void RefillGroups();
    void SweepRowGroups(std::size_t begin, std::size_t end);
    // The multipliers and friction bounds the unit groups hold, back into the solver's arrays.
    template <int W>
    void WriteBackUnits(const std::vector<Sweep::UnitGroup<W>>& groups);
    void WriteBackRowGroups();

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
    // The entry the unit sweeps keep at +0 (see Sweep::UnitGroup).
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
    void FillRowLane(SweepGroup& group, unsigned lane) const;
    std::vector<Sweep::UnitGroup<4>> m_units;
    std::vector<Sweep::UnitGroup<8>> m_wideUnits;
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
    std::vector<uint32_t> m_bodyMark;  // TopUpStretch's marks, by body
    uint32_t m_markStamp = 0;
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
        unsigned width = 0;
        unsigned bodyCapacity = 0, rowCapacity = 0;  // where the sinks are
        std::vector<RowLink> links;
    };
    OrderedFor m_ordered;
};

}  // namespace Physics2D
