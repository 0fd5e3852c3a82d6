#pragma once
// vlHandOfGod: the quarter-second flash, with its sound "HUD:hand_of_god", that marks a car put
// back on the road. Each player owns one, triggers it when its car is reset and draws it every
// frame over its whole view: a dark green veil and the flash texture "fx_flash03" zooming out
// as both fade. Triggering again restarts the flash. Nothing draws while a replay plays.
//
// The flash texture is one global, loaded and released with the race's resources; without it
// only the veil draws. Times are the engine's elapsed game time. Main thread only.

#include "racing/zel/src/snd_control/controls/Control.h"

void vlLoadFlashTexture();
void vlReleaseFlashTexture();

class vlHandOfGod {
public:
    static constexpr float kDuration = 0.25f;

    vlHandOfGod();

    void Trigger();
    void Draw();

    bool  Active() const { return m_active; }
    // The fade of the last draw: 1 at the trigger, 0.5 at the end.
    float Fade() const { return m_fade; }
    // The flash texture's texel rectangle of the last draw (left/top, right/bottom).
    int   TexelFrom() const { return m_from; }
    int   TexelTo() const { return m_to; }

    // The game state allows the flash in the game and forbids it in a replay.
    static void AllowDraw(bool allowed);

private:
    float      m_start = 0.0f;
    float      m_duration = kDuration;
    bool       m_active = false;
    float      m_fade = 0.0f;
    int        m_from = 0, m_to = 0;
    sndControl m_sound{"HUD:hand_of_god"};
};
