#pragma once
// camDirector: the camera a view shows while it blends from one camera to another. Both ends
// keep being stepped; the director mixes their look points, distances and Euler angles (order
// "zxy", each angle the short way round) with a weight that the view's ease curve shapes over
// the view's transition time, and their fields of view and planes likewise. A third camera
// asked for during a blend is queued and blended to from the old target when this blend ends;
// asking for the source again reverses the blend from where it is.
//
// The director owns none of the cameras; its view must be set (camViewCS::SetDirector) before
// it blends. Main thread only; nothing allocates per frame.

#include "racing/zel/src/camera/BaseCS.h"

class camDirector : public camBaseCS {
public:
    void Reset() override;
    void Update() override;
    void Offset(const Vector3& by) override;

    void Begin(camBaseCS* source, camBaseCS* destination);
    void StartBlend();
    void Advance();
    void Reverse();
    void Redirect(camBaseCS* camera);

    camBaseCS* from = nullptr;    // borrowed: the source camera
    camBaseCS* to = nullptr;      // borrowed: the target camera
    camBaseCS* next = nullptr;    // borrowed: the queued camera
    float      weight = 0.0f;
    float      goalWeight = 0.0f;
    float      timeLeft = 0.0f;

private:
    void BlendMatrices();
};

// The eased weight of a view's ease kind: 1 CosEase, 2 SinEase, 3 SmoothEase, else linear.
float camEase(int kind, float weight);
