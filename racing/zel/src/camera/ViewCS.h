#pragma once
// camViewCS: one view of the world. It owns nothing it points to: the current camera, the
// director it blends through and the viewport it projects into belong to whoever made them
// (the player's camera set, the replay), and each must outlive its use here or be replaced
// first. Each frame Update steps the current camera and SetView hands its matrix to the
// renderer and sets the projection.
//
// Switching goes through SetCamera (at once) or Transition (a timed blend through the director
// with an ease curve: 0 linear, 1 CosEase, 2 SinEase, 3 SmoothEase, 4 immediate). A blend's end
// calls the completion callback with 0. With UseGlobalClip the view's own planes replace the
// cameras'. Tunable "camViewCS" in "tune". Main thread only; nothing allocates per frame.

#include <cstdint>

#include "racing/zel/src/dat/Callback.h"
#include "racing/zel/src/parse/FileIO.h"

class camBaseCS;
class camDirector;
class gfxViewport;

class camViewCS : public parFileIO {
public:
    enum Ease : std::int16_t { kLinear = 0, kCosEase = 1, kSinEase = 2, kSmoothEase = 3, kImmediate = 4 };

    void        AddFields(datParser& parser) override;
    void        PostLoad() override;
    const char* GetClassName() const override { return "camViewCS"; }

    virtual void Reset();
    virtual void Update();
    virtual void SetView();

    void SetViewport(gfxViewport* newViewport) { viewport = newViewport; }
    void SetDirector(camDirector* newDirector);
    // Makes the camera current at once; answers the director.
    camDirector* SetCamera(camBaseCS* camera);
    // 1 when a blend started or was redirected, 0 when the switch was immediate.
    int Transition(camBaseCS* camera, int kind, float time, const datCallback& callback);
    // 1 current; -1 one end of the running blend; 0 neither.
    int IsCurrent(const camBaseCS* camera) const;
    // The projection for a field of view and the camera's planes, or the view's own with
    // UseGlobalClip; nothing without a viewport.
    void SetPerspective(float fieldOfView, float nearPlane, float farPlane);

    std::uint32_t hold = 0;        // non-zero: the director leaves the projection alone
    std::int16_t  ease = kLinear;
    float         transitionTime = 0.0f;
    datCallback   callback;
    gfxViewport*  viewport = nullptr;    // borrowed
    camBaseCS*    current = nullptr;     // borrowed
    camBaseCS*    pending = nullptr;     // borrowed: where the running blend goes
    camDirector*  director = nullptr;    // borrowed
    bool          UseGlobalClip = false;
    float         ClipFar = 460.0f;
    float         ClipNear = 0.5f;
    std::uint8_t  holdByte = 0;          // non-zero: as hold
};
