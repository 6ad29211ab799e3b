// The collision shapes of the shaped type ids. This table is the source: edit it here, then run the
// level factory's tests and the levels' content tests.
#include "game/levels/Wendle_CollisionActors.h"

namespace {

// The sides stop short of one another and leave the corners open: the top ends at (12, 34) and the
// right side starts at (18, 28), 6 units away on each axis. The top's direction is (24, 0), which
// makes its left normal (0, 24), straight up. Swapping a segment's two end points would turn its
// normal inward.
constexpr ShapeSegment kSegments0[] = {
    {-12.0f, 34.0f, 12.0f, 34.0f, 11},
    {18.0f, 28.0f, 18.0f, -30.0f, 11},
    {12.0f, -36.0f, -12.0f, -36.0f, 11},
    {-18.0f, -30.0f, -18.0f, 28.0f, 11},
};
// The lowest point is -26 - 10 = -36, the height of the bottom segment, so the circle adds a round
// contact at the base without reaching below the outline.
constexpr ShapeCircle kCircles0[] = {
    {0.0f, -26.0f, 10.0f, 11},
};
// The box is given as top, left, right, bottom, so this one is 64 wide and 80 high. kShape0 to
// kShape3 share it, and a change of frame among them alters only the segments and circles.
constexpr FrameShape kShape0{{40.0f, -32.0f, 32.0f, -40.0f}, kSegments0, kCircles0};

constexpr ShapeSegment kSegments1[] = {
    {-12.0f, 34.0f, 12.0f, 34.0f, 11},
    {18.0f, 28.0f, 18.0f, -30.0f, 11},
    {12.0f, -36.0f, -12.0f, -36.0f, 11},
    {-18.0f, -30.0f, -18.0f, 28.0f, 11},
};
// The outline and box of kShape0 without its circle, used only by the two frames of kRuns38_3. An
// edit to the body outline has to be repeated in kSegments0, kSegments1 and kSegments2, which hold
// equal copies.
constexpr FrameShape kShape1{{40.0f, -32.0f, 32.0f, -40.0f}, kSegments1, {}};

constexpr ShapeSegment kSegments2[] = {
    {-12.0f, 34.0f, 12.0f, 34.0f, 11},
    {18.0f, 28.0f, 18.0f, -30.0f, 11},
    {12.0f, -36.0f, -12.0f, -36.0f, 11},
    {-18.0f, -30.0f, -18.0f, 28.0f, 11},
};
// This circle covers x from 26 - 10 = 16 to 36, so it sticks out beyond the right side at 18 and
// has no counterpart on the left. Its id 10 appears nowhere else in this table, which sets a
// contact with it apart from one with the body's id 11.
constexpr ShapeCircle kCircles2[] = {
    {26.0f, -18.0f, 10.0f, 10},
};
constexpr FrameShape kShape2{{40.0f, -32.0f, 32.0f, -40.0f}, kSegments2, kCircles2};

// A low, wide outline: the top drops from 34 to -12 and the sides move out from 18 to 30. The
// bottom stays at -36, so switching between this and kShape0 does not shift the base.
constexpr ShapeSegment kSegments3[] = {
    {-24.0f, -12.0f, 24.0f, -12.0f, 11},
    {30.0f, -15.0f, 30.0f, -32.0f, 11},
    {24.0f, -36.0f, -24.0f, -36.0f, 11},
    {-30.0f, -32.0f, -30.0f, -15.0f, 11},
};
constexpr ShapeCircle kCircles3[] = {
    {0.0f, -26.0f, 10.0f, 11},
};
constexpr FrameShape kShape3{{40.0f, -32.0f, 32.0f, -40.0f}, kSegments3, kCircles3};

// The top carries id 0, the sides 6 and the underside 4, a split that kSegments15, kSegments17 and
// kSegments21 repeat. The sides run between 9 and -10, one unit short of the top at 10 and the
// underside at -11, so no two faces share an end point.
constexpr ShapeSegment kSegments4[] = {
    {-36.0f, 10.0f, 39.0f, 10.0f, 0},
    {-36.0f, -10.0f, -36.0f, 9.0f, 6},
    {39.0f, 9.0f, 39.0f, -10.0f, 6},
    {39.0f, -11.0f, -36.0f, -11.0f, 4},
};
constexpr FrameShape kShape4{{13.0f, -40.0f, 40.0f, -13.0f}, kSegments4, {}};

constexpr ShapeSegment kSegments5[] = {
    {-28.0f, 10.0f, 39.0f, 10.0f, 0},
    {39.0f, -11.0f, -28.0f, -11.0f, 4},
};
// The circle forms the left end. Its highest point is 0 + 10 = 10, level with the top segment,
// which starts right above the centre at x = -28, so the surface runs into the curve without a
// step. It has the top's id 0 and therefore counts as the same surface.
constexpr ShapeCircle kCircles5[] = {
    {-28.0f, 0.0f, 10.0f, 0},
};
constexpr FrameShape kShape5{{13.0f, -40.0f, 40.0f, -13.0f}, kSegments5, kCircles5};

constexpr ShapeSegment kSegments6[] = {
    {-36.0f, 10.0f, 30.0f, 10.0f, 0},
    {30.0f, -11.0f, -36.0f, -11.0f, 4},
};
// The right-hand counterpart of kCircles5. Its edge is at 30 + 10 = 40, exactly the right side of
// the box, so a larger radius or a centre further right would leave the box.
constexpr ShapeCircle kCircles6[] = {
    {30.0f, 0.0f, 10.0f, 0},
};
constexpr FrameShape kShape6{{13.0f, -40.0f, 40.0f, -13.0f}, kSegments6, kCircles6};

// Id 12 marks the upper face and 3 the other faces. kSegments7 to kSegments12 all keep this split,
// so the id tells a contact on top from one elsewhere whichever frame is showing.
constexpr ShapeSegment kSegments7[] = {
    {-12.0f, 14.0f, 14.0f, 14.0f, 12},
    {-14.0f, -15.0f, -14.0f, 14.0f, 3},
    {16.0f, 14.0f, 16.0f, -15.0f, 3},
    {16.0f, -15.0f, -14.0f, -15.0f, 3},
};
constexpr FrameShape kShape7{{20.0f, -20.0f, 20.0f, -20.0f}, kSegments7, {}};

// Differs from kSegments7 only in the underside, which is drawn in by 2 at each end: 14 to -12
// instead of 16 to -14.
constexpr ShapeSegment kSegments8[] = {
    {-12.0f, 14.0f, 14.0f, 14.0f, 12},
    {-14.0f, -15.0f, -14.0f, 14.0f, 3},
    {16.0f, 14.0f, 16.0f, -15.0f, 3},
    {14.0f, -15.0f, -12.0f, -15.0f, 3},
};
constexpr FrameShape kShape8{{20.0f, -20.0f, 20.0f, -20.0f}, kSegments8, {}};

// Short slopes cut both upper corners and carry the top's id 12. The left one goes from (-14, 13)
// to (-12, 14), direction (2, 1), so its left normal (-1, 2) points up and slightly left. Each
// slope starts or ends exactly where its side and the top do, so those points have to be moved
// together.
constexpr ShapeSegment kSegments9[] = {
    {-12.0f, 14.0f, 14.0f, 14.0f, 12},
    {-14.0f, -18.0f, -14.0f, 13.0f, 3},
    {16.0f, 13.0f, 16.0f, -18.0f, 3},
    {14.0f, -15.0f, -12.0f, -15.0f, 3},
    {-14.0f, 13.0f, -12.0f, 14.0f, 12},
    {14.0f, 14.0f, 16.0f, 13.0f, 12},
};
constexpr FrameShape kShape9{{20.0f, -20.0f, 20.0f, -20.0f}, kSegments9, {}};

// Only the left corner is sloped here, and the top runs on to x = 16 at the other end. kSegments11
// slopes neither corner and kSegments12 only the right one, so with kSegments9 the four
// combinations are covered.
constexpr ShapeSegment kSegments10[] = {
    {-12.0f, 14.0f, 16.0f, 14.0f, 12},
    {-14.0f, -15.0f, -14.0f, 13.0f, 3},
    {16.0f, 12.0f, 16.0f, -13.0f, 3},
    {16.0f, -15.0f, -14.0f, -15.0f, 3},
    {-14.0f, 13.0f, -12.0f, 14.0f, 12},
};
constexpr FrameShape kShape10{{20.0f, -20.0f, 20.0f, -20.0f}, kSegments10, {}};

constexpr ShapeSegment kSegments11[] = {
    {-14.0f, 14.0f, 16.0f, 14.0f, 12},
    {-14.0f, -13.0f, -14.0f, 12.0f, 3},
    {16.0f, 12.0f, 16.0f, -13.0f, 3},
    {16.0f, -15.0f, -14.0f, -15.0f, 3},
};
constexpr FrameShape kShape11{{20.0f, -20.0f, 20.0f, -20.0f}, kSegments11, {}};

constexpr ShapeSegment kSegments12[] = {
    {-14.0f, 14.0f, 14.0f, 14.0f, 12},
    {-14.0f, -13.0f, -14.0f, 12.0f, 3},
    {16.0f, 13.0f, 16.0f, -15.0f, 3},
    {16.0f, -15.0f, -14.0f, -15.0f, 3},
    {14.0f, 14.0f, 16.0f, 13.0f, 12},
};
constexpr FrameShape kShape12{{20.0f, -20.0f, 20.0f, -20.0f}, kSegments12, {}};

// The sides meet exactly at the corners and enclose 29 by 29 units inside a box of 80 by 80.
// Overlapping the box is therefore far from touching the outline.
constexpr ShapeSegment kSegments13[] = {
    {-14.0f, 14.0f, 15.0f, 14.0f, 3},
    {-14.0f, -15.0f, -14.0f, 14.0f, 3},
    {15.0f, 14.0f, 15.0f, -15.0f, 3},
    {15.0f, -15.0f, -14.0f, -15.0f, 3},
};
constexpr FrameShape kShape13{{40.0f, -40.0f, 40.0f, -40.0f}, kSegments13, {}};

// The outline is centred on x = (-9 + 11) / 2 = 1, not on the object's origin. Only the top has id
// 0; the underside shares 6 with the sides, where the platforms give it 4.
constexpr ShapeSegment kSegments14[] = {
    {-8.0f, 36.0f, 10.0f, 36.0f, 0},
    {-9.0f, -39.0f, -9.0f, 36.0f, 6},
    {11.0f, 36.0f, 11.0f, -39.0f, 6},
    {10.0f, -39.0f, -8.0f, -39.0f, 6},
};
constexpr FrameShape kShape14{{40.0f, -14.0f, 14.0f, -40.0f}, kSegments14, {}};

// The lower corners are closed at y = -10, while the upper ones are open by one unit, with the top
// at 9 and the sides ending at 8. The faces are listed in another order than in kSegments4, which
// has no effect on the normals: those depend on each segment's own direction.
constexpr ShapeSegment kSegments15[] = {
    {-37.0f, 9.0f, 38.0f, 9.0f, 0},
    {38.0f, 8.0f, 38.0f, -10.0f, 6},
    {38.0f, -10.0f, -37.0f, -10.0f, 4},
    {-37.0f, -10.0f, -37.0f, 8.0f, 6},
};
constexpr FrameShape kShape15{{13.0f, -40.0f, 40.0f, -13.0f}, kSegments15, {}};

// A core of 14 by 13 units in the middle of a 100 by 100 box, so an object can be up to 43 units
// inside the box's right edge before it meets a segment at x = 7.
constexpr ShapeSegment kSegments16[] = {
    {-7.0f, 6.0f, 7.0f, 6.0f, 3},
    {7.0f, 6.0f, 7.0f, -7.0f, 3},
    {7.0f, -7.0f, -7.0f, -7.0f, 3},
    {-7.0f, -7.0f, -7.0f, 6.0f, 3},
};
constexpr FrameShape kShape16{{50.0f, -50.0f, 50.0f, -50.0f}, kSegments16, {}};

// The kSegments4 layout stretched to 224 units, with square ends and the same heights and ids.
constexpr ShapeSegment kSegments17[] = {
    {-112.0f, 10.0f, 112.0f, 10.0f, 0},
    {-112.0f, -10.0f, -112.0f, 9.0f, 6},
    {112.0f, 9.0f, 112.0f, -10.0f, 6},
    {112.0f, -11.0f, -112.0f, -11.0f, 4},
};
constexpr FrameShape kShape17{{13.0f, -120.0f, 120.0f, -13.0f}, kSegments17, {}};

// The left end rises from (-112, 8) to (-108, 10), 2 up over 4 across, and the top starts at -108
// to make room for it. The slope has the top's id 0, so an object crossing it stays on the same
// kind of surface.
constexpr ShapeSegment kSegments18[] = {
    {-108.0f, 10.0f, 112.0f, 10.0f, 0},
    {112.0f, -11.0f, -112.0f, -11.0f, 4},
    {-112.0f, 8.0f, -108.0f, 10.0f, 0},
    {-112.0f, -11.0f, -112.0f, 8.0f, 6},
};
constexpr FrameShape kShape18{{13.0f, -120.0f, 120.0f, -13.0f}, kSegments18, {}};

// Here the slope is at the right end and runs downward: direction (4, -2), left normal (2, 4), up
// and to the right. Listing it from the lower point to the upper one would make it face into the
// platform.
constexpr ShapeSegment kSegments19[] = {
    {-112.0f, 10.0f, 108.0f, 10.0f, 0},
    {-112.0f, -10.0f, -112.0f, 9.0f, 6},
    {112.0f, -11.0f, -112.0f, -11.0f, 4},
    {112.0f, 8.0f, 112.0f, -11.0f, 6},
    {108.0f, 10.0f, 112.0f, 8.0f, 0},
};
constexpr FrameShape kShape19{{13.0f, -120.0f, 120.0f, -13.0f}, kSegments19, {}};

// Both ends are sloped, which leaves a level top of 216 units, from -108 to 108, out of the full
// 224.
constexpr ShapeSegment kSegments20[] = {
    {-108.0f, 10.0f, 108.0f, 10.0f, 0},
    {-112.0f, -11.0f, -112.0f, 8.0f, 6},
    {112.0f, 8.0f, 112.0f, -10.0f, 6},
    {112.0f, -11.0f, -112.0f, -11.0f, 4},
    {-112.0f, 8.0f, -108.0f, 10.0f, 0},
    {108.0f, 10.0f, 112.0f, 8.0f, 0},
};
constexpr FrameShape kShape20{{13.0f, -120.0f, 120.0f, -13.0f}, kSegments20, {}};

// The kSegments4 layout at a width of 152 units, centred on the origin.
constexpr ShapeSegment kSegments21[] = {
    {-76.0f, 10.0f, 76.0f, 10.0f, 0},
    {76.0f, 9.0f, 76.0f, -10.0f, 6},
    {76.0f, -11.0f, -76.0f, -11.0f, 4},
    {-76.0f, -10.0f, -76.0f, 9.0f, 6},
};
constexpr FrameShape kShape21{{13.0f, -80.0f, 80.0f, -13.0f}, kSegments21, {}};

// A single line facing up, 25 units long. Without sides or an underside, it is the only face of
// this shape that a contact can report.
constexpr ShapeSegment kSegments22[] = {
    {-12.0f, 13.0f, 13.0f, 13.0f, 3},
};
constexpr FrameShape kShape22{{20.0f, -20.0f, 20.0f, -20.0f}, kSegments22, {}};

// The top falls from (-12, 125) to (13, 86), 39 down over 25 across, and its left normal (39, 25)
// points right and up. The left side therefore reaches 126 while the right one stops at 86, and a
// change to the slope needs both side heights changed with it. The underside's id 5 occurs nowhere
// else in this table.
constexpr ShapeSegment kSegments23[] = {
    {-12.0f, 125.0f, 13.0f, 86.0f, 3},
    {-13.0f, -130.0f, -13.0f, 126.0f, 6},
    {14.0f, 86.0f, 14.0f, -130.0f, 6},
    {11.0f, -130.0f, -10.0f, -130.0f, 5},
};
constexpr FrameShape kShape23{{140.0f, -20.0f, 20.0f, -140.0f}, kSegments23, {}};

// A top and two sides without an underside. The sides have id 6, so only the top, with id 0, is a
// surface to stand on.
constexpr ShapeSegment kSegments24[] = {
    {-36.0f, 14.0f, 38.0f, 14.0f, 0},
    {38.0f, 13.0f, 38.0f, -17.0f, 6},
    {-36.0f, -17.0f, -36.0f, 13.0f, 6},
};
constexpr FrameShape kShape24{{20.0f, -40.0f, 40.0f, -20.0f}, kSegments24, {}};

// No segments and no circles, just the bounding rectangle. It is still listed as a shape, so its
// frame count comes from the run of 20 in kRuns88_0 and not from the archetype.
constexpr FrameShape kShape25{{70.0f, -40.0f, 40.0f, -70.0f}, {}, {}};

// Only the top has id 3. The sides with 6 and the underside with 4 follow the platforms, so a
// contact from beside or below is told apart from one on top.
constexpr ShapeSegment kSegments26[] = {
    {-14.0f, 14.0f, 15.0f, 14.0f, 3},
    {-14.0f, -16.0f, -14.0f, 13.0f, 6},
    {15.0f, 13.0f, 15.0f, -16.0f, 6},
    {15.0f, -17.0f, -14.0f, -17.0f, 4},
};
constexpr FrameShape kShape26{{20.0f, -20.0f, 20.0f, -20.0f}, kSegments26, {}};

// The top and both sides share id 3, so a contact from above and one from either side report the
// same id. There is no underside.
constexpr ShapeSegment kSegments27[] = {
    {-12.0f, 14.0f, 13.0f, 14.0f, 3},
    {14.0f, 13.0f, 14.0f, -16.0f, 3},
    {-13.0f, -16.0f, -13.0f, 13.0f, 3},
};
constexpr FrameShape kShape27{{20.0f, -20.0f, 20.0f, -20.0f}, kSegments27, {}};

// The right side has id 1 and the left the plain 6. kSegments29 uses the same coordinates but
// gives the left side 2 and the right side 6, so the frame showing decides which side is the
// special one. Ids 1 and 2 occur only in these two outlines.
constexpr ShapeSegment kSegments28[] = {
    {-9.0f, 36.0f, 9.0f, 36.0f, 0},
    {-10.0f, -39.0f, -10.0f, 36.0f, 6},
    {10.0f, 36.0f, 10.0f, -39.0f, 1},
    {9.0f, -39.0f, -9.0f, -39.0f, 6},
};
constexpr FrameShape kShape28{{40.0f, -14.0f, 14.0f, -40.0f}, kSegments28, {}};

constexpr ShapeSegment kSegments29[] = {
    {-9.0f, 36.0f, 9.0f, 36.0f, 0},
    {-10.0f, -39.0f, -10.0f, 36.0f, 2},
    {10.0f, 36.0f, 10.0f, -39.0f, 6},
    {9.0f, -39.0f, -9.0f, -39.0f, 6},
};
constexpr FrameShape kShape29{{40.0f, -14.0f, 14.0f, -40.0f}, kSegments29, {}};

// An upright strip 12 wide and 53 high with id 3 on every face. It lies off centre, from x = -8 to
// 4, so its left face touches the edge of the box.
constexpr ShapeSegment kSegments30[] = {
    {-8.0f, 25.0f, 4.0f, 25.0f, 3},
    {-8.0f, -28.0f, -8.0f, 25.0f, 3},
    {4.0f, 25.0f, 4.0f, -28.0f, 3},
    {4.0f, -28.0f, -8.0f, -28.0f, 3},
};
constexpr FrameShape kShape30{{32.0f, -8.0f, 8.0f, -32.0f}, kSegments30, {}};

// kSegments30 turned a quarter counterclockwise, each (x, y) becoming (-y, x): the corner (-8, 25)
// lands on (-25, -8). A change to one of the two has to be turned the same way for the other to
// match.
constexpr ShapeSegment kSegments31[] = {
    {-25.0f, 4.0f, 28.0f, 4.0f, 3},
    {-25.0f, -8.0f, -25.0f, 4.0f, 3},
    {28.0f, 4.0f, 28.0f, -8.0f, 3},
    {28.0f, -8.0f, -25.0f, -8.0f, 3},
};
constexpr FrameShape kShape31{{8.0f, -32.0f, 32.0f, -8.0f}, kSegments31, {}};

// Only the right side carries id 3, here and in kSegments33, while the top has 0. One frame thus
// offers a surface to stand on and a different kind of contact on its right.
constexpr ShapeSegment kSegments32[] = {
    {-16.0f, 14.0f, 14.0f, 14.0f, 0},
    {16.0f, 14.0f, 16.0f, -17.0f, 3},
};
// The circle covers x from -16 to 8 and y from -14 to 10, so it stays below the top at 14 and
// clear of the right side at 16. It fills the part that kSegments33 bounds with an underside and a
// left side.
constexpr ShapeCircle kCircles32[] = {
    {-4.0f, -2.0f, 12.0f, 6},
};
constexpr FrameShape kShape32{{17.0f, -20.0f, 20.0f, -17.0f}, kSegments32, kCircles32};

constexpr ShapeSegment kSegments33[] = {
    {-16.0f, 14.0f, 14.0f, 14.0f, 0},
    {16.0f, 14.0f, 16.0f, -17.0f, 3},
    {15.0f, -17.0f, -15.0f, -17.0f, 4},
    {-16.0f, -17.0f, -16.0f, 13.0f, 6},
};
constexpr FrameShape kShape33{{17.0f, -20.0f, 20.0f, -17.0f}, kSegments33, {}};

// Each run list is one animation, and the number after the underscore is that animation's index.
// The twelve lists for type 38 hold 10 + 8 + 14 + 2 + 4 + 1 + 4 + 1 + 1 + 4 + 13 + 10 = 72 frames,
// and each of them becomes a collision frame of its own when the actor is built.
constexpr FrameRun kRuns38_0[] = {{10, &kShape0}};
constexpr FrameRun kRuns38_1[] = {{8, &kShape0}};
constexpr FrameRun kRuns38_2[] = {{14, &kShape0}};
constexpr FrameRun kRuns38_3[] = {{2, &kShape1}};
constexpr FrameRun kRuns38_4[] = {{4, &kShape0}};
constexpr FrameRun kRuns38_5[] = {{1, &kShape0}};
constexpr FrameRun kRuns38_6[] = {{4, &kShape0}};
constexpr FrameRun kRuns38_7[] = {{1, &kShape2}};
constexpr FrameRun kRuns38_8[] = {{1, &kShape2}};
constexpr FrameRun kRuns38_9[] = {{4, &kShape3}};
constexpr FrameRun kRuns38_10[] = {{13, &kShape0}};
constexpr FrameRun kRuns38_11[] = {{10, &kShape0}};
// The position in this list is what pairs a run list with a sprite animation. Exchanging two
// entries would give, for instance, the 4 low frames of kRuns38_9 to an animation of another
// length.
constexpr AnimationShape kAnimations38[] = {kRuns38_0, kRuns38_1, kRuns38_2, kRuns38_3, kRuns38_4, kRuns38_5, kRuns38_6, kRuns38_7, kRuns38_8, kRuns38_9, kRuns38_10, kRuns38_11};

// Three runs of one frame each, so every frame has its own shape: frame 0 is square at both ends,
// frame 1 is round on the left and frame 2 round on the right. Reordering the runs would separate
// the shapes from the pictures.
constexpr FrameRun kRuns39_0[] = {{1, &kShape4}, {1, &kShape5}, {1, &kShape6}};
constexpr AnimationShape kAnimations39[] = {kRuns39_0};

constexpr FrameRun kRuns40_0[] = {{1, &kShape7}, {1, &kShape8}, {1, &kShape9}, {1, &kShape10}, {1, &kShape11}, {1, &kShape12}};
constexpr AnimationShape kAnimations40[] = {kRuns40_0};

constexpr FrameRun kRuns41_0[] = {{1, &kShape13}};
constexpr AnimationShape kAnimations41[] = {kRuns41_0};

constexpr FrameRun kRuns42_0[] = {{1, &kShape14}};
constexpr AnimationShape kAnimations42[] = {kRuns42_0};

constexpr FrameRun kRuns43_0[] = {{1, &kShape15}};
constexpr AnimationShape kAnimations43[] = {kRuns43_0};

constexpr FrameRun kRuns44_0[] = {{23, &kShape16}};
constexpr AnimationShape kAnimations44[] = {kRuns44_0};

// Frame 0 has square ends, frame 1 a slope on the left, frame 2 one on the right and frame 3 one
// at each end.
constexpr FrameRun kRuns45_0[] = {{1, &kShape17}, {1, &kShape18}, {1, &kShape19}, {1, &kShape20}};
constexpr AnimationShape kAnimations45[] = {kRuns45_0};

constexpr FrameRun kRuns84_0[] = {{1, &kShape21}};
constexpr AnimationShape kAnimations84[] = {kRuns84_0};

constexpr FrameRun kRuns85_0[] = {{1, &kShape22}};
constexpr AnimationShape kAnimations85[] = {kRuns85_0};

constexpr FrameRun kRuns86_0[] = {{1, &kShape23}};
constexpr AnimationShape kAnimations86[] = {kRuns86_0};

constexpr FrameRun kRuns87_0[] = {{1, &kShape24}};
constexpr AnimationShape kAnimations87[] = {kRuns87_0};

constexpr FrameRun kRuns88_0[] = {{20, &kShape25}};
constexpr AnimationShape kAnimations88[] = {kRuns88_0};

constexpr FrameRun kRuns89_0[] = {{1, &kShape26}};
constexpr AnimationShape kAnimations89[] = {kRuns89_0};

constexpr FrameRun kRuns91_0[] = {{2, &kShape27}};
constexpr AnimationShape kAnimations91[] = {kRuns91_0};

constexpr FrameRun kRuns94_0[] = {{1, &kShape28}, {1, &kShape29}};
constexpr AnimationShape kAnimations94[] = {kRuns94_0};

constexpr FrameRun kRuns95_0[] = {{1, &kShape30}};
constexpr AnimationShape kAnimations95[] = {kRuns95_0};

constexpr FrameRun kRuns96_0[] = {{1, &kShape31}};
constexpr AnimationShape kAnimations96[] = {kRuns96_0};

constexpr FrameRun kRuns101_0[] = {{1, &kShape32}, {1, &kShape33}};
constexpr AnimationShape kAnimations101[] = {kRuns101_0};

}  // namespace

// The position is the type id, and the trailing names are only labels: kAnimations38 works because
// it is entry 38. An entry inserted in the middle would shift all the later types by one. An entry
// with an empty list uses its box, such as {8, -85, 85, -8} for a cell of 170 by 16. In an entry
// with a list the box is left at zero, because BuildCollisionActor then reads only the boxes of
// the frame shapes.
const std::array<ActorShape, kArchetypeCount> kActorShapes = {{
    {{}, {16.0f, -16.0f, 16.0f, -16.0f}},  // Light
    {{}, {360.0f, -640.0f, 640.0f, -360.0f}},  // Ludora
    {{}, {360.0f, -640.0f, 640.0f, -360.0f}},  // Moraine
    {{}, {360.0f, -640.0f, 640.0f, -360.0f}},  // Corvath
    {{}, {360.0f, -640.0f, 640.0f, -360.0f}},  // BGChooseJump
    {{}, {50.0f, -200.0f, 200.0f, -50.0f}},  // CJSpace
    {{}, {50.0f, -200.0f, 200.0f, -50.0f}},  // CJUp
    {{}, {50.0f, -200.0f, 200.0f, -50.0f}},  // CJConfirmation
    {{}, {360.0f, -640.0f, 640.0f, -360.0f}},  // CmdPromptBox
    {{}, {128.0f, -128.0f, 128.0f, -128.0f}},  // TadrelIcon
    {{}, {128.0f, -128.0f, 128.0f, -128.0f}},  // ShoeIconBackground
    {{}, {128.0f, -128.0f, 128.0f, -128.0f}},  // RunningShoeIcon
    {{}, {128.0f, -128.0f, 128.0f, -128.0f}},  // JetstreamShoeIcon
    {{}, {128.0f, -128.0f, 128.0f, -128.0f}},  // HeavyShoeIcon
    {{}, {128.0f, -128.0f, 128.0f, -128.0f}},  // IceSkatesIcon
    {{}, {128.0f, -128.0f, 128.0f, -128.0f}},  // WingedShoeIcon
    {{}, {8.0f, -85.0f, 85.0f, -8.0f}},  // RunningStaminaBar
    {{}, {8.0f, -85.0f, 85.0f, -8.0f}},  // JetstreamStaminaBar
    {{}, {8.0f, -85.0f, 85.0f, -8.0f}},  // HeavyStaminaBar
    {{}, {8.0f, -85.0f, 85.0f, -8.0f}},  // IceSkatesStaminaBar
    {{}, {8.0f, -85.0f, 85.0f, -8.0f}},  // WingedStaminaBar
    {{}, {360.0f, -640.0f, 640.0f, -360.0f}},  // HowToPlayLock1
    {{}, {360.0f, -640.0f, 640.0f, -360.0f}},  // HowToPlayLock2
    {{}, {360.0f, -640.0f, 640.0f, -360.0f}},  // HowToPlayLock3
    {{}, {8.0f, -170.0f, 170.0f, -8.0f}},  // StaminaBarEmpty
    {{}, {360.0f, -640.0f, 640.0f, -360.0f}},  // HowToPlayPage
    {{}, {360.0f, -640.0f, 640.0f, -360.0f}},  // OptionsPage
    {{}, {360.0f, -640.0f, 640.0f, -360.0f}},  // LOADINGEND
    {{}, {360.0f, -640.0f, 640.0f, -360.0f}},  // CreditsPage
    {{}, {30.0f, -120.0f, 120.0f, -30.0f}},  // MuteText
    {{}, {30.0f, -120.0f, 120.0f, -30.0f}},  // FullscreenText
    {{}, {24.0f, -24.0f, 24.0f, -24.0f}},  // Checkboxes
    {{}, {30.0f, -120.0f, 120.0f, -30.0f}},  // ControlsText
    {{}, {30.0f, -120.0f, 120.0f, -30.0f}},  // UporSpace
    {{}, {360.0f, -640.0f, 640.0f, -360.0f}},  // BlackScreen
    {{}, {24.0f, -24.0f, 24.0f, -24.0f}},  // ArrowsForOptions
    {{}, {24.0f, -24.0f, 24.0f, -24.0f}},  // ArrowsForUporSpace
    {{}, {300.0f, -500.0f, 500.0f, -300.0f}},  // BGbtmR
    {kAnimations38, {}},  // Player
    {kAnimations39, {}},  // SmallPlatform
    {kAnimations40, {}},  // CRATE
    {kAnimations41, {}},  // STARS
    {kAnimations42, {}},  // BlockWall
    {kAnimations43, {}},  // TempPlatform
    {kAnimations44, {}},  // Portal
    {kAnimations45, {}},  // LargePlatform
    {{}, {131.0f, -264.0f, 264.0f, -131.0f}},  // Room3
    {{}, {131.0f, -264.0f, 264.0f, -131.0f}},  // Room4
    {{}, {131.0f, -264.0f, 264.0f, -131.0f}},  // Room1
    {{}, {131.0f, -264.0f, 264.0f, -131.0f}},  // Room2
    {{}, {131.0f, -264.0f, 264.0f, -131.0f}},  // Room5
    {{}, {131.0f, -264.0f, 264.0f, -131.0f}},  // Room7
    {{}, {131.0f, -264.0f, 264.0f, -131.0f}},  // Room6
    {{}, {160.0f, -100.0f, 100.0f, -160.0f}},  // Doors
    {{}, {50.0f, -100.0f, 100.0f, -50.0f}},  // Bed
    {{}, {40.0f, -100.0f, 100.0f, -40.0f}},  // Words
    {{}, {24.0f, -80.0f, 80.0f, -24.0f}},  // Days
    {{}, {64.0f, -64.0f, 64.0f, -64.0f}},  // Arrow
    {{}, {16.0f, -16.0f, 16.0f, -16.0f}},  // Cap
    {{}, {32.0f, -32.0f, 32.0f, -32.0f}},  // ShoePoof
    {{}, {75.0f, -150.0f, 150.0f, -75.0f}},  // MenuInstructions
    {{}, {16.0f, -16.0f, 16.0f, -16.0f}},  // Cloud
    {{}, {14.0f, -32.0f, 32.0f, -14.0f}},  // JetstreamShoes
    {{}, {14.0f, -32.0f, 32.0f, -14.0f}},  // HeavyShoes
    {{}, {14.0f, -32.0f, 32.0f, -14.0f}},  // IceSkates
    {{}, {14.0f, -32.0f, 32.0f, -14.0f}},  // WingedShoes
    {{}, {14.0f, -32.0f, 32.0f, -14.0f}},  // RunningShoes
    {{}, {360.0f, -640.0f, 640.0f, -360.0f}},  // ScoreScreen
    {{}, {25.0f, -100.0f, 100.0f, -25.0f}},  // StarsLabel
    {{}, {25.0f, -100.0f, 100.0f, -25.0f}},  // TimeLabel
    {{}, {25.0f, -100.0f, 100.0f, -25.0f}},  // ScoreLabel
    {{}, {25.0f, -100.0f, 100.0f, -25.0f}},  // DaysScore
    {{}, {25.0f, -100.0f, 100.0f, -25.0f}},  // Grades
    {{}, {360.0f, -640.0f, 640.0f, -360.0f}},  // LoadingLvlBG
    {{}, {25.0f, -100.0f, 100.0f, -25.0f}},  // DeathLabel
    {{}, {25.0f, -100.0f, 100.0f, -25.0f}},  // AnyKey
    {{}, {25.0f, -100.0f, 100.0f, -25.0f}},  // IchiniGO
    {{}, {360.0f, -640.0f, 640.0f, -360.0f}},  // PauseScreen
    {{}, {50.0f, -200.0f, 200.0f, -50.0f}},  // OptionsTitle
    {{}, {50.0f, -200.0f, 200.0f, -50.0f}},  // HOWTITLE
    {{}, {50.0f, -200.0f, 200.0f, -50.0f}},  // QUITTITLE
    {{}, {50.0f, -200.0f, 200.0f, -50.0f}},  // ResumeTitle
    {{}, {50.0f, -200.0f, 200.0f, -50.0f}},  // RestartTitle
    {{}, {240.0f, -1000.0f, 1000.0f, -240.0f}},  // BGLvl1
    {kAnimations84, {}},  // MOVINGPLATFORM
    {kAnimations85, {}},  // PressSwitch
    {kAnimations86, {}},  // SWITCHGATE
    {kAnimations87, {}},  // TeleportPlatform
    {kAnimations88, {}},  // Checkpoint
    {kAnimations89, {}},  // Spring
    {{}, {75.0f, -150.0f, 150.0f, -75.0f}},  // Lvl1Instructions
    {kAnimations91, {}},  // Switch
    {{}, {20.0f, -20.0f, 20.0f, -20.0f}},  // PressSwitchBase
    {{}, {240.0f, -1000.0f, 1000.0f, -240.0f}},  // BGLvl2
    {kAnimations94, {}},  // VerticalPlatform
    {kAnimations95, {}},  // VSpikes
    {kAnimations96, {}},  // Spikes
    {{}, {75.0f, -150.0f, 150.0f, -75.0f}},  // Lvl2Instructions
    {{}, {240.0f, -1000.0f, 1000.0f, -240.0f}},  // BGLvl3
    {{}, {75.0f, -150.0f, 150.0f, -75.0f}},  // Lvl3Instructions
    {{}, {240.0f, -1000.0f, 1000.0f, -240.0f}},  // BGLvl4
    {kAnimations101, {}},  // ProxySpikes
    {{}, {75.0f, -150.0f, 150.0f, -75.0f}},  // Lvl4Instructions
    {{}, {240.0f, -1000.0f, 1000.0f, -240.0f}},  // BGLvl5
    {{}, {75.0f, -150.0f, 150.0f, -75.0f}},  // Lvl5Instructions
    {{}, {240.0f, -1000.0f, 1000.0f, -240.0f}},  // BGLvl6
    {{}, {75.0f, -150.0f, 150.0f, -75.0f}},  // Lvl6Instructions
    {{}, {240.0f, -1000.0f, 1000.0f, -240.0f}},  // BGLvl7
    {{}, {75.0f, -150.0f, 150.0f, -75.0f}},  // Lvl7Instructions
    {{}, {360.0f, -640.0f, 640.0f, -360.0f}},  // LOADING
    {{}, {25.0f, -100.0f, 100.0f, -25.0f}},  // LoadingDisplay
}};
