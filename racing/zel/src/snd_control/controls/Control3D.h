#pragma once
// sndControl3D: a control with a world position and a distance range, heard from the nearest
// of up to four listeners set each frame: its gain falls with (minimum / distance)^2 to
// silence past the maximum, and Doppler or distance pitch shifts its frequency. Listeners and
// the reverb level are library-wide. Main thread only.

#include "racing/zel/src/snd_control/controls/Control.h"

// Listeners: up to 4 a frame, each a matrix (right, up, forward, position), where distances
// are heard from, and whether Doppler is off for it.
struct sndListener {
    Vector3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1}, position{0, 0, 0};
    Vector3 hearing{0, 0, 0};
    bool    noDoppler = false;
    Vector3 prevRight{1, 0, 0}, prevUp{0, 1, 0}, prevForward{0, 0, 1}, prevPosition{0, 0, 0};
    Vector3 prevHearing{0, 0, 0};
};

constexpr int kMaxListeners = 4;
// Adds a listener for this frame (a fifth starts over at slot 0). `hearing` null: the
// matrix position.
void sndSetListener(const Vector3 matrix[4], const Vector3* hearing, bool noDoppler);
void sndEndListenerFrame();
int  sndListenerCount();
sndListener& sndGetListener(int index);
void sndSetReverbLevel(float level);
// Multiplies every control's Doppler shift (1 at start).
void sndSetDopplerFactor(float factor);
float sndGetDopplerFactor();

class sndControl3D : public sndControl {
public:
    enum Mode : std::uint32_t {
        kPanPositional = 0, kPanCentre = 1, kPanHalf = 2, kPanRandom = 3, kPanMask = 7,
        kDoppler = 8, kHalfDoppler = 16, kDoubleDoppler = 32, kDistancePitch = 64,
    };

    explicit sndControl3D(const char* name = nullptr);
    ~sndControl3D() override;

    void  Play() override;
    void  Stop() override;
    float GetVolume() const override { return m_volume * m_distanceGain; }
    float GetFrequency() const override { return m_frequency * m_doppler; }
    void  Update() override;
    void  ApplyChanges(int flags) override;

    void SetPosition(const Vector3& position);
    void SetRange(float minimum, float maximum);
    void SetModeFlags(std::uint32_t flags) { m_mode = flags; }

    float GetDistanceGain() const { return m_distanceGain; }
    float GetDoppler() const { return m_doppler; }
    float GetMinimum() const { return m_minimum; }
    float GetMaximum() const { return m_maximum; }
    bool  IsInactive() const { return m_inactive; }
    int   NearestListener() const { return m_nearest; }
    const Vector3& GetPosition() const { return m_position; }

protected:
    // Gain (and pan and pitch) from the listeners; a control heard another way replaces it.
    virtual void ListenerTerms();
    // Sets the gain that scales the volume, flagging the volume when it changes.
    void SetDistanceGain(float gain);

private:

    Vector3       m_position{0, 0, 0};
    Vector3       m_previous{0, 0, 0};
    float         m_minimum = 10.0f;
    float         m_maximum = 100.0f;
    float         m_maximum2 = 10000.0f;
    float         m_distanceGain = 0.0f;
    float         m_doppler = 1.0f;
    bool          m_inactive = true;
    int           m_nearest = 0;
    std::uint32_t m_mode = 0;
};
