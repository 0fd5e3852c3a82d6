#pragma once
// vlPointCS: the game's point camera. It stands where it is put and looks at its target matrix's
// position, turned about its own viewing axis by roll (degrees; 0 looks exactly as camPointCS
// does). It reads camPointCS's tune files and adds no tune fields. Main thread only.

#include "racing/zel/src/camera/PointCS.h"

class vlPointCS : public camPointCS {
public:
    static constexpr float kRadiansPerDegree = 0.01745f;

    void Update() override
    {
        if (!target)
            return;
        Matrix34 look = matrix;
        look.LookAt(matrix.d, target->d);
        // The roll turns the look-at frame about its z (viewing) axis; the position stays.
        matrix.Identity();
        matrix.RotateZ(roll * kRadiansPerDegree);
        matrix.Multiply(look);
    }

    float roll = 0.0f;
};
