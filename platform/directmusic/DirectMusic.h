#pragma once
// The DirectMusic interfaces the racing game's song side calls, over the one software mixer
// (platform/audio). Songs are ".sgt" files of our own container (SegmentFile.h): Ogg Vorbis
// with a loop flag and a tempo, decoded by vorbisfile when a segment is downloaded to the
// performance.
//
// Objects come from CoCreateInstance (CLSID_DirectMusicLoader, CLSID_DirectMusicPerformance)
// and follow COM's reference counting. Texts are 8-bit (see Com.h). Volumes are attenuations in
// hundredths of a decibel; music time runs at 768 ticks per quarter note.
//
// Threads: a loader and a segment may be used on one thread while the performance is used on
// another (the game loads on a worker thread); every object keeps its own state under the
// layer's lock, and a download decodes outside it. Reference counts are not atomic: one object
// must not be added to and released on two threads at once.

#include "platform/win32/system/Com.h"

#include <cstdint>

using MUSIC_TIME = std::int32_t;
using REFERENCE_TIME = std::int64_t;

constexpr MUSIC_TIME DMUS_PPQ = 768;
constexpr DWORD DMUS_SEGF_SECONDARY = 0x80;
constexpr DWORD DMUS_SEGF_CONTROL = 0x200;
constexpr DWORD DMUS_APATH_SHARED_STEREOPLUSREVERB = 1;
constexpr DWORD DMUS_AUDIOF_ALL = 0x3F;
constexpr long  DMUS_VOLUME_MIN = -9600;
constexpr DWORD CLSCTX_ALL = 0x17;

constexpr HRESULT DMUS_E_NOT_INIT = static_cast<HRESULT>(0x88781191);
constexpr HRESULT DMUS_E_LOADER_FAILEDOPEN = static_cast<HRESULT>(0x88781170);
constexpr HRESULT DMUS_E_UNSUPPORTED_STREAM = static_cast<HRESULT>(0x88781174);
constexpr HRESULT DMUS_E_NOT_DOWNLOADED = static_cast<HRESULT>(0x8878118B);

extern const CLSID CLSID_DirectMusicLoader;
extern const CLSID CLSID_DirectMusicPerformance;
extern const CLSID CLSID_DirectMusicSegment;
extern const GUID  GUID_DirectMusicAllTypes;
// SetGlobalParam: a float factor on the tempo of everything played (1 is as written).
extern const GUID  GUID_PerfMasterTempo;
extern const IID   IID_IDirectMusicLoader8;
extern const IID   IID_IDirectMusicPerformance8;
extern const IID   IID_IDirectMusicSegment8;
extern const IID   IID_IDirectMusicSegmentState;
extern const IID   IID_IDirectMusicSegmentState8;
extern const IID   IID_IDirectMusicAudioPath8;

class IDirectMusicSegmentState : public IUnknown {};
class IDirectMusicSegmentState8 : public IDirectMusicSegmentState {};

class IDirectMusicSegment8 : public IUnknown {
public:
    // Decodes the song for the performance (`IDirectMusicPerformance8`); DMUS_E_UNSUPPORTED_STREAM
    // when its audio cannot be decoded.
    virtual HRESULT Download(IUnknown* performance) = 0;
    // Length in music time at the segment's own tempo.
    virtual HRESULT GetLength(MUSIC_TIME* length) = 0;
    // Where the next play starts, in music time; past the length is E_INVALIDARG.
    virtual HRESULT SetStartPoint(MUSIC_TIME start) = 0;
    virtual HRESULT GetStartPoint(MUSIC_TIME* start) = 0;
};

class IDirectMusicAudioPath : public IUnknown {
public:
    // Hundredths of a decibel, DMUS_VOLUME_MIN (silence) to 0; the duration is not faded.
    virtual HRESULT SetVolume(long volume, DWORD duration) = 0;
};

class IDirectMusicLoader8 : public IUnknown {
public:
    virtual HRESULT SetSearchDirectory(const GUID& classId, const char* folder, BOOL clear) = 0;
    // Reads `file` (in the search folder) as a segment; DMUS_E_LOADER_FAILEDOPEN when it cannot
    // be read, DMUS_E_UNSUPPORTED_STREAM when it is not a song. The loader keeps a reference.
    virtual HRESULT LoadObjectFromFile(const CLSID& classId, const IID& iid, const char* file, void** object) = 0;
    virtual HRESULT ReleaseObjectByUnknown(IUnknown* object) = 0;
    virtual HRESULT ClearCache(const GUID& classId) = 0;
    virtual void    CollectGarbage() = 0;
};

class IDirectMusicPerformance8 : public IUnknown {
public:
    // The DirectMusic and DirectSound objects, the window and the parameters are ignored;
    // E_FAIL without a sound output.
    virtual HRESULT InitAudio(void** music, void** sound, HWND window, DWORD pathType, DWORD channels, DWORD flags,
                              void* parameters) = 0;
    virtual HRESULT CreateStandardAudioPath(DWORD type, DWORD channels, BOOL activate,
                                            IDirectMusicAudioPath** path) = 0;
    // Plays a downloaded segment from its start point on `audioPath` (null: at full volume);
    // `state` receives the new play. Name, transition, start time and `from` are ignored.
    virtual HRESULT PlaySegmentEx(IUnknown* source, const char* name, IUnknown* transition, DWORD flags,
                                  std::int64_t startTime, IDirectMusicSegmentState** state, IUnknown* from,
                                  IUnknown* audioPath) = 0;
    // Stops the plays of a segment, or one play; both null stops everything.
    virtual HRESULT Stop(IDirectMusicSegment8* segment, IDirectMusicSegmentState* state, MUSIC_TIME time,
                         DWORD flags) = 0;
    // `object`: a segment, a play, or null for everything.
    virtual HRESULT StopEx(IUnknown* object, std::int64_t time, DWORD flags) = 0;
    // S_OK while a play of the segment (or the given play) sounds, else S_FALSE.
    virtual HRESULT IsPlaying(IDirectMusicSegment8* segment, IDirectMusicSegmentState* state) = 0;
    // Time since InitAudio, in 100 ns units and in music time at 120 beats a minute times the
    // master tempo; either may be null.
    virtual HRESULT GetTime(REFERENCE_TIME* reference, MUSIC_TIME* music) = 0;
    virtual HRESULT SetGlobalParam(const GUID& type, void* data, DWORD size) = 0;
    virtual HRESULT CloseDown() = 0;
};

template <> struct ComInterfaceIds<IDirectMusicLoader8> { static constexpr const IID* ids[] = {&IID_IDirectMusicLoader8}; };
template <> struct ComInterfaceIds<IDirectMusicPerformance8> { static constexpr const IID* ids[] = {&IID_IDirectMusicPerformance8}; };
template <> struct ComInterfaceIds<IDirectMusicSegment8> { static constexpr const IID* ids[] = {&IID_IDirectMusicSegment8}; };
template <> struct ComInterfaceIds<IDirectMusicSegmentState8> {
    static constexpr const IID* ids[] = {&IID_IDirectMusicSegmentState, &IID_IDirectMusicSegmentState8};
};
template <> struct ComInterfaceIds<IDirectMusicAudioPath> { static constexpr const IID* ids[] = {&IID_IDirectMusicAudioPath8}; };
