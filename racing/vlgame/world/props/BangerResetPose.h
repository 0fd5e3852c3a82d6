#pragma once
// vlBangerResetPose: where a breakable prop stands again after a reset, kept small: x and z as
// floats, y to 0.01 m as a 16-bit code (y = code x 0.01 - 200, so -200 m to 455.35 m; heights
// beyond are held at the ends, a height that is not a number at -200 m) and the rotation as
// three "zxy" Euler angles packed in 32 bits: the x and y angles to 2 pi / 2048 (11 bits each,
// bits 0-10 and 11-21), the z angle to 2 pi / 1024 (bits 22-31), each rounded to its nearest step.

#include "racing/zel/src/math/Matrix34.h"

#include <cstdint>

struct vlBangerResetPose {
    std::uint16_t yCode = 20000;   // y = 0
    float         x = 0.0f, z = 0.0f;
    std::uint32_t orientation = 0;

    void Store(const Matrix34& matrix);
    // The pose as a matrix (the reset matrix of the prop).
    void ToMatrix(Matrix34& out) const;
};
