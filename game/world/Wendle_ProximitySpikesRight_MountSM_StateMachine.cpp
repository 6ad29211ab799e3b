// The right half's own "MountSM": the rows of the left half's, over the right half.
#include "game/world/Wendle_ProximitySpikesLeft_MountSM_StateMachine.h"
#include "game/world/Wendle_ProximitySpikesRight.h"

void ProximitySpikesRight::BuildMountSM() { m_mountSM = BuildRidingMachine(this); }
