#pragma once
// The Miles Sound System calls the racing game's sound back end makes, over the one software
// mixer (platform/audio). Handles are small non-zero numbers; 0 means failure.
//
// Start-up (with an injectable failure for tests), the digital driver, the redistribution
// folder, the 3-D providers, 2-D and 3-D sample handles, and MP3 streams read through the
// caller's file callbacks (decoded by libmpg123). Main thread only.

#include <cstdint>

using HDIGDRIVER = std::uint32_t;
using HPROVIDER = std::uint32_t;
using HPROENUM = std::uint32_t;

constexpr HPROENUM HPROENUM_FIRST = 0;

// The provider every caller may fall back on: it renders 3-D samples as panned stereo.
constexpr const char* kMilesFast2DProviderName = "Miles Fast 2D Positional Audio";

// Remembers the folder drivers would be loaded from; nothing is loaded from it here.
void AIL_set_redist_directory(const char* folder);
// Opens the digital output (the platform's mixer) at the given format. 1 on success, 0 on
// failure (see AIL_last_error). The MIDI driver is never opened.
int AIL_quick_startup(int useDigital, int useMidi, unsigned rate, int bits, int channels);
// The text of the last failure ("" when none).
const char* AIL_last_error();
// The handles opened by AIL_quick_startup (0 before it succeeded); either may be null.
void AIL_quick_handles(HDIGDRIVER* digital, std::uint32_t* midi, std::uint32_t* dls);
// Closes what AIL_quick_startup opened.
void AIL_quick_shutdown();

// Walks the 3-D providers: starting from HPROENUM_FIRST, each call gives the next provider and
// its name (owned by the layer) and 1, then 0 when there are no more.
int  AIL_enumerate_3D_providers(HPROENUM* next, HPROVIDER* provider, const char** name);
// 0 on success; a provider that is not in the list gives a non-zero error.
int  AIL_open_3D_provider(HPROVIDER provider);
void AIL_close_3D_provider(HPROVIDER provider);
// Distance roll-off of an open provider (1 is natural, 0 none); ignored for a closed one.
void AIL_set_3D_rolloff_factor(HPROVIDER provider, float factor);

// Sample handles: one 16-bit mono (or 8-bit / stereo by type) sound played through the mixer.
using HSAMPLE = std::uint32_t;
using H3DSAMPLE = std::uint32_t;

// What AIL_sample_status and AIL_3D_sample_status answer.
constexpr std::uint32_t SMP_FREE = 1;
constexpr std::uint32_t SMP_DONE = 2;
constexpr std::uint32_t SMP_PLAYING = 4;
constexpr std::uint32_t SMP_STOPPED = 8;
constexpr std::uint32_t SMP_PLAYINGBUTRELEASED = 16;

// Sample types for AIL_set_sample_type.
constexpr int DIG_F_MONO_8 = 0;
constexpr int DIG_F_MONO_16 = 1;
constexpr int DIG_F_STEREO_8 = 2;
constexpr int DIG_F_STEREO_16 = 3;

struct AILSOUNDINFO {
    int           format = 1;   // 1: PCM
    const void*   data = nullptr;
    std::uint32_t data_len = 0;
    std::uint32_t rate = 44100;
    int           bits = 16;
    int           channels = 1;
};

// 2-D samples, played centred unless panned. Volumes are linear 0..1, pans 0 (left) .. 1 (right).
HSAMPLE       AIL_allocate_sample_handle(HDIGDRIVER driver);
void          AIL_release_sample_handle(HSAMPLE sample);
void          AIL_init_sample(HSAMPLE sample);
// The data is copied; `bytes` is cut to whole frames of the sample's type.
void          AIL_set_sample_address(HSAMPLE sample, const void* data, std::uint32_t bytes);
void          AIL_set_sample_type(HSAMPLE sample, int format, std::uint32_t flags);
// Loop from `start` to `end` bytes (-1: the end); only whole-sample loops are rendered.
void          AIL_set_sample_loop_block(HSAMPLE sample, int start, int end);
// 0 loops for ever, 1 plays once.
void          AIL_set_sample_loop_count(HSAMPLE sample, int count);
void          AIL_set_sample_playback_rate(HSAMPLE sample, int rate);
void          AIL_set_sample_volume_pan(HSAMPLE sample, float volume, float pan);
void          AIL_start_sample(HSAMPLE sample);
void          AIL_stop_sample(HSAMPLE sample);
void          AIL_resume_sample(HSAMPLE sample);
std::uint32_t AIL_sample_status(HSAMPLE sample);

// 3-D samples, allocated from an open provider. With roll-off 0 distance does not attenuate;
// the position relative to the listener pans the sample.
H3DSAMPLE     AIL_allocate_3D_sample_handle(HPROVIDER provider);
void          AIL_release_3D_sample_handle(H3DSAMPLE sample);
// 0 on failure (a format other than PCM).
int           AIL_set_3D_sample_info(H3DSAMPLE sample, const AILSOUNDINFO* info);
void          AIL_set_3D_sample_loop_block(H3DSAMPLE sample, int start, int end);
void          AIL_set_3D_sample_loop_count(H3DSAMPLE sample, int count);
void          AIL_set_3D_sample_distances(H3DSAMPLE sample, float maximum, float minimum);
void          AIL_set_3D_position(H3DSAMPLE sample, float x, float y, float z);
void          AIL_set_3D_sample_volume(H3DSAMPLE sample, float volume);
void          AIL_set_3D_sample_playback_rate(H3DSAMPLE sample, int rate);
void          AIL_start_3D_sample(H3DSAMPLE sample);
void          AIL_stop_3D_sample(H3DSAMPLE sample);
void          AIL_resume_3D_sample(H3DSAMPLE sample);
std::uint32_t AIL_3D_sample_status(H3DSAMPLE sample);

// File callbacks: how the layer opens the files it reads by name (the streams). `open` gives 1
// and a handle, or 0; `seek` takes an AIL_FILE_SEEK_ kind and answers the new position; `read`
// answers the bytes read. Without callbacks no stream opens.
using AIL_file_open_callback = std::uint32_t (*)(const char* name, std::uintptr_t* handle);
using AIL_file_close_callback = void (*)(std::uintptr_t handle);
using AIL_file_seek_callback = std::int32_t (*)(std::uintptr_t handle, std::int32_t offset, std::uint32_t kind);
using AIL_file_read_callback = std::uint32_t (*)(std::uintptr_t handle, void* buffer, std::uint32_t bytes);

constexpr std::uint32_t AIL_FILE_SEEK_BEGIN = 0;
constexpr std::uint32_t AIL_FILE_SEEK_CURRENT = 1;
constexpr std::uint32_t AIL_FILE_SEEK_END = 2;

void AIL_set_file_callbacks(AIL_file_open_callback open, AIL_file_close_callback close, AIL_file_seek_callback seek,
                            AIL_file_read_callback read);

// MP3 streams, decoded a little ahead of the mixer from the file the callbacks open. The layer
// decodes whenever a stream's status is asked, so the caller asks at least every second of
// play (once per frame in practice). A stream plays once, then reports SMP_DONE.
using HSTREAM = std::uint32_t;

// 0 when the file cannot be opened or holds no MPEG audio. `bufferBytes` is ignored.
HSTREAM       AIL_open_stream(HDIGDRIVER driver, const char* name, int bufferBytes);
void          AIL_close_stream(HSTREAM stream);
void          AIL_start_stream(HSTREAM stream);
// 1 pauses, 0 resumes where it paused.
void          AIL_pause_stream(HSTREAM stream, int onOff);
void          AIL_set_stream_volume_pan(HSTREAM stream, float volume, float pan);
// SMP_PLAYING, SMP_STOPPED (opened and not started, or paused), SMP_DONE at the end, SMP_FREE
// for an unknown handle.
std::uint32_t AIL_stream_status(HSTREAM stream);
