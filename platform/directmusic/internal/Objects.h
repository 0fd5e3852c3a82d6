#pragma once
// The DirectMusic stand-in's objects, shared by its files. Every field below is guarded by
// `DirectMusicLock()`.

#include "platform/directmusic/DirectMusic.h"
#include "platform/directmusic/SegmentFile.h"

#include "platform/audio/AudioMixer.h"

#include <mutex>
#include <string>
#include <vector>

// Recursive: releasing an object under the lock may free others that take it too.
std::recursive_mutex& DirectMusicLock();

class DmPerformance;

class DmSegment final : public ComObject<IDirectMusicSegment8> {
public:
    explicit DmSegment(SegmentFile file) : m_file(std::move(file)) {}

    HRESULT Download(IUnknown* performance) override;
    HRESULT GetLength(MUSIC_TIME* length) override;
    HRESULT SetStartPoint(MUSIC_TIME start) override;
    HRESULT GetStartPoint(MUSIC_TIME* start) override;

    // Under the lock.
    bool              IsDownloaded() const { return m_pcm != nullptr; }
    const AudioData&  Pcm() const { return m_pcm; }
    const AudioPcmFormat& Format() const { return m_format; }
    bool              Loops() const { return m_file.loops; }
    std::size_t       StartByte() const;

private:
    MUSIC_TIME LengthLocked() const;

    SegmentFile    m_file;
    AudioData      m_pcm;
    AudioPcmFormat m_format;
    MUSIC_TIME     m_start = 0;
};

class DmAudioPath final : public ComObject<IDirectMusicAudioPath> {
public:
    explicit DmAudioPath(DmPerformance* performance);
    ~DmAudioPath() override;

    HRESULT SetVolume(long volume, DWORD duration) override;

    long Volume() const { return m_volume; }
    void Detach() { m_performance = nullptr; }

private:
    DmPerformance* m_performance;   // borrowed: the performance detaches its paths when it goes
    long           m_volume = 0;
};

// One play of a segment: a mixer voice over the segment's decoded song.
class DmSegmentState final : public ComObject<IDirectMusicSegmentState8> {
public:
    DmSegmentState(DmSegment* segment, DmAudioPath* path, AudioVoiceId voice);
    ~DmSegmentState() override;

    DmSegment*   Segment() const { return m_segment; }
    DmAudioPath* Path() const { return m_path; }
    AudioVoiceId Voice() const { return m_voice; }

private:
    DmSegment*   m_segment;   // holds a reference
    DmAudioPath* m_path;      // holds a reference; may be null
    AudioVoiceId m_voice;
};

class DmPerformance final : public ComObject<IDirectMusicPerformance8> {
public:
    ~DmPerformance() override;

    HRESULT InitAudio(void** music, void** sound, HWND window, DWORD pathType, DWORD channels, DWORD flags,
                      void* parameters) override;
    HRESULT CreateStandardAudioPath(DWORD type, DWORD channels, BOOL activate, IDirectMusicAudioPath** path) override;
    HRESULT PlaySegmentEx(IUnknown* source, const char* name, IUnknown* transition, DWORD flags, std::int64_t startTime,
                          IDirectMusicSegmentState** state, IUnknown* from, IUnknown* audioPath) override;
    HRESULT Stop(IDirectMusicSegment8* segment, IDirectMusicSegmentState* state, MUSIC_TIME time, DWORD flags) override;
    HRESULT StopEx(IUnknown* object, std::int64_t time, DWORD flags) override;
    HRESULT IsPlaying(IDirectMusicSegment8* segment, IDirectMusicSegmentState* state) override;
    HRESULT GetTime(REFERENCE_TIME* reference, MUSIC_TIME* music) override;
    HRESULT SetGlobalParam(const GUID& type, void* data, DWORD size) override;
    HRESULT CloseDown() override;

    // Under the lock: a path's volume changed.
    void ApplyVolume(const DmAudioPath* path);
    void Forget(const DmAudioPath* path);

private:
    void StopMatching(const DmSegment* segment, const DmSegmentState* state);
    void ApplyRate(const DmSegmentState& state) const;

    bool                          m_initialised = false;
    DWORD                         m_startTicks = 0;
    float                         m_masterTempo = 1.0f;
    std::vector<DmSegmentState*>  m_plays;   // one reference each, until stopped or closed down
    std::vector<DmAudioPath*>     m_paths;   // borrowed: each path removes itself when it goes
};

class DmLoader final : public ComObject<IDirectMusicLoader8> {
public:
    ~DmLoader() override;

    HRESULT SetSearchDirectory(const GUID& classId, const char* folder, BOOL clear) override;
    HRESULT LoadObjectFromFile(const CLSID& classId, const IID& iid, const char* file, void** object) override;
    HRESULT ReleaseObjectByUnknown(IUnknown* object) override;
    HRESULT ClearCache(const GUID& classId) override;
    void    CollectGarbage() override {}

private:
    std::string             m_folder;
    std::vector<DmSegment*> m_cache;   // one reference each
};
