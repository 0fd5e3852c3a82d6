#include "racing/vlgame/GameSettings.h"

std::int32_t vlGameSettings::GetControllerConfig(int) const { return mControllerConfig; }
std::int32_t vlGameSettings::GetForceFeedback(int) const { return mForceFeedback; }
std::int32_t vlGameSettings::GetCinematicCamera(int) const { return mCinematicCamera; }
std::int32_t vlGameSettings::GetMirrorMode(int) const { return mMirrorMode; }
std::int32_t vlGameSettings::GetMiniMapRotation(int) const { return mMiniMapRotation; }
std::int32_t vlGameSettings::GetIconTransparency(int) const { return mIconTransparency; }
std::int32_t vlGameSettings::GetSpeedometerUnits(int) const { return mSpeedometerUnits; }

// The settings switches (controller configurations, feedback, cinematics, subtitles) come with
// the rest of the settings.
void vlGameSettings::ApplySwitches() {}
