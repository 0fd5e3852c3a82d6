/*
 * Adds front-end colours and player turning to the vehicle display: an enabled display copies
 * table colours into type 0 before the base class updates, and StepYaw adds the turn from keys or
 * pads and wraps the sum to one full circle.
 */
#include "racing/vlgame/frontend/cars/FeVehicle3d.h"

#include <algorithm>
#include <cmath>

#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/input/Input.h"

namespace {
constexpr float kPi = 3.1415927f;
constexpr int   kPageUp = 0xC9;
constexpr int   kPageDown = 0xD1;
constexpr int   kVehicleAmbient = 33;   // then the three lights and the smoke

void CopyColor(float (&to)[4], const vlFeColor& c)
{
    to[0] = c.r;
    to[1] = c.g;
    to[2] = c.b;
    to[3] = c.a;
}
}  // namespace

// Returns v unchanged between lo and hi, both included; hi equal to lo is handled first because
// fmod by zero gives NaN. With -pi to pi, 3.5 becomes about -2.783.
float Wrap(float v, float lo, float hi)
{
    if (hi < lo)
        return v;
    if (hi == lo)
        return lo;
    if (v < lo)
        return hi - std::fmod(lo - v, hi - lo);
    if (v <= hi)
        return v;
    return lo + std::fmod(v - hi, hi - lo);
}

vlFeVehicle3d::vlFeVehicle3d(const char* name, int priority, uiMaster* parent) : vlUiVehicle3d(name, priority, parent)
{
    // Update writes to type 0, so one type must exist before it runs.
    AddDisplayType("Regular");
}

void vlFeVehicle3d::Update()
{
    if (IsEnabled())
        if (const vlFeColors* colors = vlFeFindColors()) {
            vlUiVehicle3dType& type = GetDisplayType(0);
            CopyColor(type.AmbientLight, colors->GetColor(kVehicleAmbient, false));
            for (int light = 0; light < kLights; ++light)
                CopyColor(type.LightColor[light], colors->GetColor(kVehicleAmbient + 1 + light, false));
            CopyColor(type.smokeColor, colors->GetColor(kVehicleAmbient + 1 + kLights, false));
        }
    vlUiVehicle3d::Update();
}

float vlFeVehicle3d::StepYaw(float yaw) { return Wrap(yaw + TurnInput(), -kPi, kPi); }

float vlFeVehicle3d::TurnInput()
{
    const float dt = datClock::GetFrameTime();
    if (ioKeyDown(kPageUp))
        return kTurnKeyShare * dt * turnSpeed;
    if (ioKeyDown(kPageDown))
        return -kTurnKeyShare * dt * turnSpeed;
    float negative = 0.0f, positive = 0.0f, last = 0.0f;
    for (int i = 0; i < ioMaxPads; ++i) {
        const ioPad& pad = ioGetPad(i);
        if (pad.index >= ioJoystickCount() || !pad.analogMode)
            continue;
        // Maps an axis centred on 127.5 to the range -1 to 1: 0 gives -1 and 255 gives 1.
        const float axis = std::clamp((pad.analog[2] - 127.5f) * (1.0f / 127.5f), -1.0f, 1.0f);
        last = ioApplyDeadZone(axis, kPadDeadZone);
        if (last > -0.9999f && last != 0.0f)
            stickSeen = true;
        if (last < 0.0f)
            negative = std::min(negative, last);
        else
            positive = std::max(positive, last);
    }
    // Pads pulling opposite ways offset each other: -0.5 and 0.3 give -0.2. Until some pad has
    // given a reading that is neither zero nor fully negative, only the last pad read counts.
    return (stickSeen ? negative + positive : last) * dt * turnSpeed;
}
