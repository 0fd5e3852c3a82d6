#pragma once
// vehFeedback: the least form of a car's vibration feedback sequencer: it keeps only its enabled
// flag and the last pattern asked for, and its per-frame update plays nothing. The vehicle object owns it. Main thread only.

class vehFeedback {
public:
    virtual ~vehFeedback() = default;
    virtual void Update() {}
    void SetEnabled(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }
    void PlayPattern(int pattern) { lastPattern = pattern; }

    int lastPattern = -1;

private:
    bool m_enabled = true;
};
