// The one table of classification result codes returned by every geometric test of the engine
// (points, segments, rays, lines, circles, planes, frustum). Stored and compared as plain ints.
#pragma once

namespace Math {

namespace Result {
enum : int {
    Hit = 0,                  // the shapes meet (point on circle, on plane, box intersecting)
    None = 1,                 // no intersection
    Outside = 2,              // outside, apart
    Inside = 3,               // inside the other / point inside circle / box inside frustum
    Front = 8,                // in front of a plane
    Behind = 9,               // behind a plane
    Touching = 13,            // tangent: one point
    OnePoint = 14,            // one intersection point
    TwoPoints = 15,           // two intersection points
    Coincident = 19,          // coincident, or collinear and overlapping
    Parallel = 20,            // parallel and apart
    CollinearApart = 21,      // collinear but not overlapping
    RaysOverlapSegment = 22,  // two collinear rays overlapping in a segment
    RaysOverlapRay = 23,      // two collinear rays overlapping in a ray
    Contains = 26,            // the other circle lies inside this one
    TouchingInside = 27,      // circles touching from inside
    TouchingOutside = 28,     // circles touching from outside
};
} // namespace Result

} // namespace Math
