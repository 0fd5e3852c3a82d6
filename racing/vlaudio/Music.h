#pragma once
// vlMusic: the music playlists. This least form keeps the current track of the current
// playlist and plays nothing yet. One global instance made by Create, removed by Destroy and
// reached by GetInstance (null while there is none). Main thread only.

class vlMusic {
public:
    static void     Create();
    static void     Destroy();
    static vlMusic* GetInstance();

    void NextTrack() { ++m_track; }
    void PreviousTrack() { --m_track; }
    int  GetTrack() const { return m_track; }

private:
    int m_track = 0;
};
