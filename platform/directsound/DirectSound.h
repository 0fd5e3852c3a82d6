#pragma once
// DirectSound stand-in: the device object, the primary buffer and secondary buffers that play
// PCM data from a ring with a play and a write cursor, with volume, pan, frequency, status and
// duplicates that share their data. The game's sound device, sound objects and streams are
// written against these names and argument orders.
//
// Every buffer is a voice of the one mixer of platform/audio, which plays through the back end
// chosen with the Windows stand-in (an SDL2 audio device, or a capture that follows the
// headless virtual clock). The primary buffer's volume is the mixer's master volume; its
// format is recorded and reported but the mixer always outputs 44100 Hz 16-bit stereo.
//
// `Lock` hands out the buffer's own memory, as DirectSound does: while a buffer plays, write
// only ahead of its write cursor and behind its play cursor. Objects are reference counted and
// freed by their last Release. Secondary buffers are thread-safe, so that a stream's timer thread
// may refill one while the main thread sets its volume; the device and the primary buffer are
// for the main thread.

#include "platform/win32/Win32Types.h"
#include "platform/win32/system/Com.h"
#include "platform/win32/system/WaveFormat.h"

// Status codes.
constexpr HRESULT DS_OK                 = S_OK;
constexpr HRESULT DSERR_ALLOCATED       = static_cast<HRESULT>(0x8878000A);
constexpr HRESULT DSERR_CONTROLUNAVAIL  = static_cast<HRESULT>(0x8878001E);
constexpr HRESULT DSERR_INVALIDPARAM    = E_INVALIDARG;
constexpr HRESULT DSERR_INVALIDCALL     = static_cast<HRESULT>(0x88780032);
constexpr HRESULT DSERR_PRIOLEVELNEEDED = static_cast<HRESULT>(0x88780046);
constexpr HRESULT DSERR_BADFORMAT       = static_cast<HRESULT>(0x88780064);
constexpr HRESULT DSERR_NODRIVER        = static_cast<HRESULT>(0x88780078);
constexpr HRESULT DSERR_NOAGGREGATION   = static_cast<HRESULT>(0x80040110);

// Cooperative levels.
constexpr DWORD DSSCL_NORMAL       = 1;
constexpr DWORD DSSCL_PRIORITY     = 2;
constexpr DWORD DSSCL_EXCLUSIVE    = 3;
constexpr DWORD DSSCL_WRITEPRIMARY = 4;

// Buffer capabilities (DSBUFFERDESC::dwFlags).
constexpr DWORD DSBCAPS_PRIMARYBUFFER       = 0x00000001;
constexpr DWORD DSBCAPS_STATIC              = 0x00000002;
constexpr DWORD DSBCAPS_LOCHARDWARE         = 0x00000004;
constexpr DWORD DSBCAPS_LOCSOFTWARE         = 0x00000008;
constexpr DWORD DSBCAPS_CTRLFREQUENCY       = 0x00000020;
constexpr DWORD DSBCAPS_CTRLPAN             = 0x00000040;
constexpr DWORD DSBCAPS_CTRLVOLUME          = 0x00000080;
constexpr DWORD DSBCAPS_GLOBALFOCUS         = 0x00008000;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;

// Play, lock and status flags.
constexpr DWORD DSBPLAY_LOOPING          = 0x1;
constexpr DWORD DSBLOCK_FROMWRITECURSOR  = 0x1;
constexpr DWORD DSBLOCK_ENTIREBUFFER     = 0x2;
constexpr DWORD DSBSTATUS_PLAYING        = 0x1;
constexpr DWORD DSBSTATUS_BUFFERLOST     = 0x2;
constexpr DWORD DSBSTATUS_LOOPING        = 0x4;

// Ranges: volume in hundredths of a decibel, pan likewise toward one side, frequency in
// samples per second (DSBFREQUENCY_ORIGINAL: the format's own rate).
constexpr LONG  DSBVOLUME_MIN         = -10000;
constexpr LONG  DSBVOLUME_MAX         = 0;
constexpr LONG  DSBPAN_LEFT           = -10000;
constexpr LONG  DSBPAN_CENTER         = 0;
constexpr LONG  DSBPAN_RIGHT          = 10000;
constexpr DWORD DSBFREQUENCY_ORIGINAL = 0;
constexpr DWORD DSBFREQUENCY_MIN      = 100;
constexpr DWORD DSBFREQUENCY_MAX      = 200000;
constexpr DWORD DSBSIZE_MIN           = 4;
constexpr DWORD DSBSIZE_MAX           = 0x0FFFFFFF;

struct DSBUFFERDESC {
    DWORD         dwSize;           // sizeof(DSBUFFERDESC), or 36 as 32-bit programs give it
    DWORD         dwFlags;
    DWORD         dwBufferBytes;    // 0 for the primary buffer
    DWORD         dwReserved;
    WAVEFORMATEX* lpwfxFormat;      // borrowed; null for the primary buffer
    GUID          guid3DAlgorithm;
};

class IDirectSoundBuffer : public IUnknown {
public:
    virtual HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) = 0;
    virtual HRESULT GetFormat(WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten) = 0;
    virtual HRESULT GetVolume(LONG* volume) = 0;
    virtual HRESULT GetStatus(DWORD* status) = 0;
    virtual HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                         DWORD flags) = 0;
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    virtual HRESULT SetCurrentPosition(DWORD position) = 0;
    virtual HRESULT SetFormat(const WAVEFORMATEX* format) = 0;
    virtual HRESULT SetVolume(LONG volume) = 0;
    virtual HRESULT SetPan(LONG pan) = 0;
    virtual HRESULT SetFrequency(DWORD frequency) = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) = 0;
};

class IDirectSound : public IUnknown {
public:
    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer,
                                      IUnknown* outer) = 0;
    virtual HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
};

class IDirectSound8 : public IDirectSound {};

extern const IID IID_IDirectSound;
extern const IID IID_IDirectSound8;
extern const IID IID_IDirectSoundBuffer;

// The version-8 device is also asked for as the first version's.
template <>
struct ComInterfaceIds<IDirectSound8> {
    static constexpr const IID* ids[] = {&IID_IDirectSound8, &IID_IDirectSound};
};
template <>
struct ComInterfaceIds<IDirectSoundBuffer> {
    static constexpr const IID* ids[] = {&IID_IDirectSoundBuffer};
};

// Opens the default device (`device` must be null). DSERR_NODRIVER without a usable output.
HRESULT DirectSoundCreate(const GUID* device, IDirectSound** directSound, IUnknown* outer);
HRESULT DirectSoundCreate8(const GUID* device, IDirectSound8** directSound, IUnknown* outer);
