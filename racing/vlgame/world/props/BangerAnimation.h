#pragma once
// vlBangerAnimation: plays the animation clip of a breakable prop: the clip's root pose (its
// root translation and its first bone's rotation) moves the prop from where it was placed. At
// speed 1 the clip runs 30 frames a second; a looping clip starts over past its end, another
// stays on its last frame and stops. Stopped, the prop keeps the pose it has. The clip is
// borrowed from the prop's type, which outlives its props. Main thread only.

#include "racing/zel/src/creature/Frame.h"
#include "racing/zel/src/math/Matrix34.h"

#include <memory>

class crAnimation;

class vlBangerAnimation {
public:
    static constexpr float kFramesPerSecond = 30.0f;

    explicit vlBangerAnimation(const Matrix34& placement);

    // Plays the clip from the phase (0 at its first frame, 1 at its end) at the speed; a null
    // clip stops. A phase or speed that is not finite starts at 0 or plays at 1.
    void Play(const crAnimation* clip, float speed, float phase);
    void Stop() { m_playing = false; }
    bool IsPlaying() const { return m_playing; }
    // Moves the phase on by that many seconds while playing.
    void Advance(float seconds);
    // The prop's matrix at the phase: the clip's root pose carried by the placement (the
    // placement itself without a clip).
    void GetMatrix(Matrix34& out) const;
    float Phase() const { return m_phase; }

private:
    Matrix34           m_placement;
    const crAnimation* m_clip = nullptr;
    float              m_speed = 1.0f;
    float              m_phase = 0.0f;
    bool               m_playing = false;
    std::unique_ptr<crFrame> m_sample;   // an interpolated frame, sized for the clip
};
