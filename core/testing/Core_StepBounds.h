#pragma once
// The bounds of a time that runs out at the game's step of 0.02 s: a duration of exactly five steps
// as the updates add them up ends on the fifth update, one a hair longer on the sixth. Float sums of
// 0.02 are not whole multiples, so the bounds are made from the sum itself, not from 0.1.

#include <cmath>
#include <vector>

namespace CoreTesting
{

constexpr float kGameStep = 0.02f;

struct StepBound
{
    const char* what;
    float seconds;
    int endsOnUpdate;
};

inline std::vector<StepBound> FiveStepBounds()
{
    float fiveSteps = 0.0f;
    for (int k = 0; k < 5; ++k) fiveSteps += kGameStep;
    return {
        {"exactly five steps", fiveSteps, 5},
        {"a hair over five steps", std::nextafter(fiveSteps, 1.0f), 6},
        {"a hair under five steps", std::nextafter(fiveSteps, 0.0f), 5},
        {"one step", kGameStep, 1},
    };
}

}  // namespace CoreTesting
