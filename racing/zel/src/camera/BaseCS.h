#pragma once
// camBaseCS: the root of every camera behaviour. Each frame a behaviour computes its camera
// matrix (rows a right, b up, c back: it looks along -c; d the position), usually by placing a
// goal matrix and moving toward it, while looking at the matrix of a target (a car's instance
// matrix, borrowed: the game that sets it keeps it alive, or clears it first).
//
// Cameras are tunables in "tune/camera" (file "<name>.<class name>"). Their files are data: a
// value that the maths cannot take (a field of view outside 1..179 degrees, planes that are not
// ordered, a negative blend time) is reported and replaced by the default. Step, which the view
// and the director use, keeps the last camera and goal matrices when an update produces a
// number that is not finite, so no NaN reaches the renderer. Main thread only; nothing allocates
// per frame.

#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/parse/FileIO.h"

class camViewCS;
class datParser;
class vehSim;

class camBaseCS : public parFileIO {
public:
    camBaseCS();
    ~camBaseCS() override = default;

    void        AddFields(datParser& parser) override;
    // Checks the tune values, then applies the projection when the camera is in a view.
    void        PostLoad() override;
    const char* GetDirectory() const override { return "tune/camera"; }

    virtual void Reset() = 0;
    virtual void Update() = 0;
    // Moves the camera and its goal by the vector (the world origin moved).
    virtual void Offset(const Vector3& by);

    // Update, keeping the previous matrices when it produced anything not finite.
    void Step();
    // The viewport's perspective from this camera's field of view and planes (aspect 0: the
    // viewport's own); nothing without a view or viewport.
    void ApplyPerspective();
    // True while this camera's view is blending (its current camera is its director).
    bool IsBlending() const;

    Matrix34        matrix;
    Matrix34        goal;
    const Matrix34* target = nullptr;  // borrowed
    camViewCS*      view = nullptr;    // borrowed: the view that owns this camera now

    float BlendTime = 1.2f;
    float BlendGoal = 1.0f;
    float CameraFOV = 65.0f;
    float CameraNear = 0.5f;
    float CameraFar = 600.0f;

protected:
    // Range checks of the loaded tune values; derived cameras check theirs after the base's.
    virtual void CheckTune();
    // Looks at the car's instance matrix (none without a car); with a name, reads the tune file
    // "<name>.<class name>".
    void Follow(vehSim* car, const char* name);
};
