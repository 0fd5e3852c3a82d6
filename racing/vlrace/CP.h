#pragma once
// vlCP: the marker of one checkpoint of a checkpoint race. This least form keeps the state the
// race changes (shown while it is a player's next checkpoint, hit once reached); it draws
// nothing yet. The checkpoint race owns one per checkpoint. Main thread only.

class vlCP {
public:
    void Reset() { m_shown = false; m_hit = false; }
    void Show() { m_shown = true; }
    void Hit() { m_shown = false; m_hit = true; }
    bool IsShown() const { return m_shown; }
    bool IsHit() const { return m_hit; }

private:
    bool m_shown = false;
    bool m_hit = false;
};
