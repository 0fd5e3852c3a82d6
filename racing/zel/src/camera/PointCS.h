#pragma once
// camPointCS: a camera standing where the game put it (the position row of its matrix),
// looking at its target's position each frame; without a target it keeps its matrix. Class
// name "camPointCS" in "tune/camera"; no fields of its own. Main thread only.

#include "racing/zel/src/camera/BaseCS.h"

class camPointCS : public camBaseCS {
public:
    const char* GetClassName() const override { return "camPointCS"; }
    void        Reset() override {}
    void        Update() override
    {
        if (target)
            matrix.LookAt(matrix.d, target->d);
    }
};
