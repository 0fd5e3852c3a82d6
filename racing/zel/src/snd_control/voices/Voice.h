#pragma once
// sndVoice: the upper half's handle on one back-end player, lent to a control while it plays.
// Three fixed pools, each voice tied for life to one record: 64 sound-effect voices
// (`sndVoiceSfx`), 4 song voices (`sndVoiceSong`, which load their song and its instrument bank
// over a few frames before playing) and 4 stream voices (`sndVoiceStream`). Every voice sits on
// exactly one list of the pool (sndVoicePool). Calls become commands on the sound system's
// list. Main thread only.

#include <cstdint>

class sndBank;
class sndSound;
struct sndSfx;
struct sndSong;
struct sndStream;

// A node of the pool's circular lists; a list's sentinel is a bare node.
struct sndVoiceLink {
    sndVoiceLink* prev = this;
    sndVoiceLink* next = this;
};

class sndVoice : public sndVoiceLink {
public:
    enum Kind { kSfx = 0, kSong = 1, kStream = 2 };

    virtual ~sndVoice() = default;
    virtual void PlayFile(const char* path, float level, float pan, float frequency, bool positional);
    virtual void Play(sndSound* sound, float level, float pan, float frequency, bool positional);
    virtual bool Pause() { return false; }
    virtual void Resume() {}
    virtual void Stop();
    virtual void Release();
    virtual void SetVolume(float) {}
    virtual void SetFrequency(float) {}
    virtual void SetPan(float) {}
    virtual void SetPanAngle(float) {}
    virtual void SetSendLevel(float) {}
    virtual void SetAbsolutePosition(float, float, float) {}
    virtual void SetRelativePosition(float, float, float) {}
    virtual void SetRange(float, float) {}
    virtual void PrepareByName(const char*) {}
    virtual bool IsPlaying() const;
    virtual bool IsLoading() const { return false; }
    virtual std::int32_t GetProgress() const { return -1; }
    virtual std::int32_t GetKind() const { return -1; }
};

class sndVoiceSfx : public sndVoice {
public:
    explicit sndVoiceSfx(sndSfx* record) : m_record(record) {}
    static sndVoiceSfx* GetSfxRef();

    void Play(sndSound* sound, float level, float pan, float frequency, bool positional) override;
    void Stop() override;
    void Release() override;
    void SetVolume(float level) override;
    void SetFrequency(float ratio) override;
    void SetPan(float pan) override;
    void SetSendLevel(float level) override;
    void SetAbsolutePosition(float x, float y, float z) override;
    void SetRelativePosition(float x, float y, float z) override;
    void SetRange(float minimum, float maximum) override;
    void PrepareByName(const char* name) override;
    bool IsPlaying() const override;
    std::int32_t GetKind() const override { return kSfx; }

private:
    void Position(float x, float y, float z, int relative);
    sndSfx* m_record;   // borrowed: the sound system's table
};

class sndVoiceStream : public sndVoice {
public:
    static constexpr int kMaxPath = 255;
    static constexpr int kMaxFilePath = 543;

    explicit sndVoiceStream(sndStream* record) : m_record(record) {}
    static sndVoiceStream* GetStreamRef();

    void PlayFile(const char* path, float level, float pan, float frequency, bool positional) override;
    void Play(sndSound* sound, float level, float pan, float frequency, bool positional) override;
    bool Pause() override;
    void Resume() override;
    void Stop() override;
    void Release() override;
    void SetVolume(float level) override;
    bool IsPlaying() const override;
    std::int32_t GetProgress() const override;
    std::int32_t GetKind() const override { return kStream; }

    bool IsBusy() const;   // the record plays or is paused

private:
    void Start(const char* path, float level, int mode);
    sndStream* m_record;   // borrowed: the sound system's table
};

class sndVoiceSong : public sndVoice {
public:
    static constexpr int kPathSize = 64;
    static constexpr int kGiveUpFrames = 60;

    explicit sndVoiceSong(sndSong* record) : m_record(record) {}
    static sndVoiceSong* GetSongRef();

    void Play(sndSound* sound, float level, float pan, float frequency, bool positional) override;
    bool Pause() override;
    void Resume() override;
    void Stop() override;
    void Release() override;
    void SetVolume(float level) override;
    bool IsPlaying() const override;
    bool IsLoading() const override { return m_wait != 0; }
    std::int32_t GetKind() const override { return kSong; }

    // One frame of loading; false once the voice left the loading list.
    bool UpdateLoading();
    // One frame of unloading; false once the voice went back to its free list.
    bool UpdateUnloading();

private:
    friend class sndVoicePool;
    void GiveUp();

    sndSong* m_record;            // borrowed: the sound system's table
    sndBank* m_bank = nullptr;    // borrowed: holds one user on it while set
    int      m_wait = 0;
    bool     m_stopRequested = false;
    bool     m_paused = false;
    char     m_path[kPathSize] = {};
};
