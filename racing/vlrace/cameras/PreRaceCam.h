#pragma once
// vlPreRaceCam: the camera flight shown before the countdown, one shot per camera node of the
// race file. This least form keeps only the timing the race state needs: each shot lasts
// kShotLength seconds and the flight runs until every shot has played or it is reset (skipped).
// The race owns it. Main thread only.

class vlPreRaceCam {
public:
    static constexpr float kShotLength = 3.0f;

    void  SetShots(int shots) { m_length = shots > 0 ? static_cast<float>(shots) * kShotLength : 0.0f; }
    float GetLength() const { return m_length; }
    void  Start() { m_elapsed = 0.0f; m_running = m_length > 0.0f; }
    // Advances the flight; true while it still runs.
    bool  Update(float dt);
    void  Reset() { m_running = false; }
    bool  IsRunning() const { return m_running; }

private:
    float m_length = 0.0f;
    float m_elapsed = 0.0f;
    bool  m_running = false;
};
