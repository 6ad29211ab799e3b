#pragma once
// What a level offers the levers that bring its crumbling platforms back: the level class that runs
// such levers implements it.

#include <cstdint>

class TempPlatformGroups {
public:
    // Destroys the crumbling platforms of the group and places fresh ones at the group's positions.
    virtual void ResetTempP(int32_t group) = 0;

protected:
    ~TempPlatformGroups() = default;
};
