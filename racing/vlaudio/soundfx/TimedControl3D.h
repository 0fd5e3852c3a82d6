#pragma once
// vlTimedControl3D: a 3-D control that stops itself once its time-out runs out, so a sound fed
// with positions by its owner each frame falls silent soon after the owner stops feeding it.
// A time-out of 0 never stops it. Main thread only.

#include "racing/zel/src/snd_control/controls/Control3D.h"

class vlTimedControl3D : public sndControl3D {
public:
    void  SetTimeOut(float seconds) { m_timeOut = seconds; }
    float GetTimeOut() const { return m_timeOut; }
    void  Update() override;

private:
    float m_timeOut = 0.0f;
};
