#pragma once
// The up-and-down swing of the floating signs and the portal: each update moves by the current speed,
// which changes by a fixed step and turns back at the limit, so the object eases in and out of each
// end of its swing. The values are per update, not per second.

struct BobMotion {
    float speed = 0.0f;  // the move of the next update
    float step = 0.0f;   // change of the speed per update; its sign flips at each end of the swing
    float limit = 0.0f;  // the largest speed either way

    // The move of this update; the speed and step are ready for the next one.
    float Advance() {
        const float move = speed;
        speed -= step;
        if (speed <= -limit) {
            speed = -limit;
            step = -step;
        } else if (speed >= limit) {
            speed = limit;
            step = -step;
        }
        return move;
    }
};
