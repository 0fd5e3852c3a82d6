#pragma once
// The commands the sound library's upper half sends its back end, and the state numbers both
// halves share. A command is a header word (bits 0-7 type, 8-15 length in words with the
// header, 16-31 id) followed by its payload; a zero word ends a list. Volumes travel as
// (gain - 1) x 5000: 0 full, -5000 silent.

#include <cstdint>

enum sndCommandType : std::uint32_t {
    sndTypeSystem = 1,
    sndTypeSong   = 2,
    sndTypeSfx    = 3,
    sndTypeStream = 4,
};

enum sndCommandId : std::uint32_t {
    sndCmdStart           = 0x1000,
    sndCmdStop            = 0x1001,
    sndCmdDebugLevel      = 0x1004,
    sndCmdLoadBank        = 0x1006,
    sndCmdUnloadBank      = 0x1007,
    sndCmdMountArchive    = 0x1008,
    sndCmdMasterVolume    = 0x1009,
    sndCmdReverbLevel     = 0x100A,
    sndCmdReverbEnv       = 0x100B,
    sndCmdStreamMaster    = 0x100C,
    sndCmdSongHardStop    = 0x1011,
    sndCmdSpeakerMode     = 0x1012,
    sndCmdListener        = 0x1013,

    sndCmdStreamStart     = 0x2000,
    sndCmdStreamStop      = 0x2002,
    sndCmdStreamPause     = 0x2003,
    sndCmdStreamResume    = 0x2004,
    sndCmdStreamVolume    = 0x2005,
    sndCmdStreamPan       = 0x2006,
    sndCmdStreamPushZip   = 0x2008,
    sndCmdStreamPopZip    = 0x200C,

    sndCmdSongLoad        = 0x3000,
    sndCmdSongUnload      = 0x3001,
    sndCmdSongPlay        = 0x3002,
    sndCmdSongStop        = 0x3003,
    sndCmdSongPause       = 0x3004,
    sndCmdSongResume      = 0x3005,
    sndCmdSongParam       = 0x3006,
    sndCmdSongVolume      = 0x3007,
    sndCmdSongTempo       = 0x3008,

    sndCmdSfxAllocate     = 0x4000,
    sndCmdSfxReserved     = 0x4001,
    sndCmdSfxAllocateOnce = 0x4002,
    sndCmdSfxPlayPlain    = 0x4003,
    sndCmdSfxPlay         = 0x4004,
    sndCmdSfxPlayPitch    = 0x4005,
    sndCmdSfxStop         = 0x4006,
    sndCmdSfxPause        = 0x4007,
    sndCmdSfxResume       = 0x4008,
    sndCmdSfxVolume       = 0x4009,
    sndCmdSfxPan          = 0x400A,
    sndCmdSfxPitch        = 0x400D,
    sndCmdSfxPosition     = 0x400E,
    sndCmdSfxDistances    = 0x400F,
    sndCmdSfxSendLevel    = 0x4011,
    sndCmdSfxProvider     = 0x4012,
};

// The widest pitch shift the driver takes, in cents either way (two octaves past its rate limits).
constexpr int sndMaxPitchCents = 24000;

// States reported in the status record and mirrored by the upper half's records.
enum sndState : int {
    sndStreamPlaying = 4, sndStreamLooping = 5, sndStreamIdle = 6, sndStreamPaused = 7,
    sndStreamPausedLoop = 8, sndStreamRequested = 9, sndStreamCounted = 11,
    sndSongPlaying = 12, sndSongPlayingAlt = 13, sndSongStopped = 14, sndSongPaused = 15,
    sndSongPausedAlt = 16, sndSongRequested = 17, sndSongNotLoaded = 19, sndSongLoading = 20,
    sndSfxPlaying = 21, sndSfxLooping = 22, sndSfxStopped = 23, sndSfxPaused = 24,
    sndSfxPausedLoop = 25, sndSfxRequested = 26,
    sndBankLoaded = 27, sndBankFree = 28, sndBankLoading = 29,
};

// (gain - 1) x 5000, truncated toward zero.
inline std::int32_t sndGainToCommand(float gain) { return static_cast<std::int32_t>((gain - 1.0f) * 5000.0f); }
