/*
 * Zeroes the driver's requests but keeps deviceKind and index.
 */
#include "racing/zel/src/vehicle/driver/Controls.h"

void vehControls::Reset()
{
    throttle = brake = handbrake = steering = leanPitch = leanRoll = 0.0f;
    gear = 0;
    buttons = 0;
}
