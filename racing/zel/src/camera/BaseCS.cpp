/*
 * Supplies what the camera behaviours share: tune loading, the guarded frame step and the link to
 * a car and a view. After a load, PostLoad checks the values before they reach the viewport. In
 * each frame Step wraps the derived Update, which reads the target matrix that Follow has set.
 */
#include "racing/zel/src/camera/BaseCS.h"

#include "racing/zel/src/camera/Director.h"
#include "racing/zel/src/camera/ViewCS.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/vehicle/sim/Sim.h"

namespace {

bool IsFinite(const Matrix34& m) { return m.a.IsFinite() && m.b.IsFinite() && m.c.IsFinite() && m.d.IsFinite(); }

} // namespace

camBaseCS::camBaseCS()
{
    // Step falls back on the matrices from before the update, so they must be finite from the
    // start.
    matrix.Identity();
    goal.Identity();
}

void camBaseCS::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "BlendTime", &BlendTime);
    parser.AddField(parFloat, "BlendGoal", &BlendGoal);
    parser.AddField(parFloat, "CameraFOV", &CameraFOV);
    parser.AddField(parFloat, "CameraNear", &CameraNear);
    parser.AddField(parFloat, "CameraFar", &CameraFar);
}

void camBaseCS::CheckTune()
{
    const char* name = GetClassName();
    coreCheckFloat(BlendTime, 1.2f, 0.0f, 60.0f, name, "BlendTime");
    coreCheckFloat(BlendGoal, 1.0f, 0.0f, 1.0f, name, "BlendGoal");
    coreCheckFloat(CameraFOV, 65.0f, 1.0f, 179.0f, name, "CameraFOV");
    coreCheckFloat(CameraNear, 0.5f, 0.001f, kCoreValueLimit, name, "CameraNear");
    // The near plane is checked first because the far plane's limits come from it: near 0.5 gives
    // a default of 500 and a minimum of 0.5005.
    coreCheckFloat(CameraFar, CameraNear * 1000.0f, CameraNear * 1.001f, kCoreValueLimit, name, "CameraFar");
}

void camBaseCS::PostLoad()
{
    CheckTune();
    ApplyPerspective();
}

void camBaseCS::Offset(const Vector3& by)
{
    matrix.d.Add(by);
    goal.d.Add(by);
}

void camBaseCS::Step()
{
    const Matrix34 lastMatrix = matrix;
    const Matrix34 lastGoal = goal;
    Update();
    // One bad matrix restores both, so the camera and its goal stay a pair from the same frame.
    if (!IsFinite(matrix) || !IsFinite(goal)) {
        matrix = lastMatrix;
        goal = lastGoal;
    }
}

void camBaseCS::ApplyPerspective()
{
    if (view && view->viewport)
        view->viewport->SetPerspective(CameraFOV, 0.0f, CameraNear, CameraFar);
}

void camBaseCS::Follow(vehSim* car, const char* name)
{
    phInst* instance = car ? car->GetInstance() : nullptr;
    // The pointer is kept, so later updates see the car move without another call.
    target = instance ? instance->GetMatrix() : nullptr;
    if (name) {
        SetName(name);
        Load();
    }
}

bool camBaseCS::IsBlending() const { return view && view->director && view->current == view->director; }
