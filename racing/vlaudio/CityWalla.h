#pragma once
// vlCityWalla: the crowd ambience of the city. The audio manager owns it from the city's
// creation to its deletion (absent with the option "nowalla" and in network races). This
// least form keeps the race's stream bank and plays nothing yet. Main thread only.

class sndBank;
class vlVolumeGroup;

class vlCityWalla {
public:
    explicit vlCityWalla(vlVolumeGroup* group) : m_group(group) {}

    void Setup(sndBank* streams) { m_streams = streams; }
    // The race's crowd control goes with the race; the crowd itself stays with the city.
    void DeleteControl() { m_streams = nullptr; }
    void Stop() {}
    void Update() {}

    sndBank*       GetStreams() const { return m_streams; }
    vlVolumeGroup* GetGroup() const { return m_group; }

private:
    vlVolumeGroup* m_group;
    sndBank*       m_streams = nullptr;
};
