#pragma once
// vlShotCS: the camera that the replay's camera man films with. It reads camPointCS's tune files;
// its Reset and Update do nothing because the camera man writes its matrix and field of view
// directly each step. Main thread only.

#include "racing/zel/src/camera/PointCS.h"

class vlShotCS : public camPointCS {
public:
    void Reset() override {}
    void Update() override {}
};
