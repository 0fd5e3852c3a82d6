#pragma once
// The result code of the Windows multimedia calls (timer, joystick, compression manager) and
// the general codes they share; each interface adds its own codes beside these.

#include "platform/win32/Win32Types.h"

using MMRESULT = UINT;

constexpr MMRESULT MMSYSERR_NOERROR     = 0;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_INVALFLAG   = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM  = 11;
