#pragma once
// sndSound: an entry of a bank, found by its full name. Three kinds: a wave sample played from
// a back-end bank slot (`sndSoundSample`), a song (`sndSoundSequence`) and an MP3 stream
// (`sndSoundStream`). Owned by their bank; `Release` only counts down, the bank deletes them.
// Main thread only.

#include <cstdint>
#include <string>

class sndBank;

class sndSound {
public:
    enum Kind { kSample = 0, kSequence = 1, kStream = 2 };

    virtual ~sndSound() = default;
    virtual int         AddRef() { return ++m_refs; }
    virtual int         Release() { return --m_refs; }
    virtual int         GetRefCount() const { return m_refs; }
    virtual void        Touch() { ++m_uses; }
    virtual int         GetKind() const = 0;
    virtual bool        IsLooped() const = 0;
    virtual const char* GetName() const = 0;

private:
    int m_refs = 0;
    int m_uses = 0;
};

class sndSoundSample : public sndSound {
public:
    sndSoundSample(std::string name, int program, int key, int slot, bool loop, std::string path)
        : m_name(std::move(name)), m_path(std::move(path)), m_program(program), m_key(key), m_slot(slot), m_loop(loop)
    {
    }
    int         GetKind() const override { return kSample; }
    bool        IsLooped() const override { return m_loop; }
    const char* GetName() const override { return m_name.c_str(); }

    int         Program() const { return m_program; }
    int         Key() const { return m_key; }
    int         Slot() const { return m_slot; }
    void        SetSlot(int slot) { m_slot = slot; }
    const char* SamplePath() const { return m_path.c_str(); }

private:
    std::string m_name;   // program name, ':', sample name
    std::string m_path;   // for display
    int         m_program;
    int         m_key;
    int         m_slot;   // -1 while the bank is not in the back end
    bool        m_loop;
};

class sndSoundSequence : public sndSound {
public:
    sndSoundSequence(std::string name, sndBank* instruments) : m_name(std::move(name)), m_instruments(instruments) {}
    int         GetKind() const override { return kSequence; }
    bool        IsLooped() const override { return true; }
    const char* GetName() const override { return m_name.c_str(); }
    sndBank*    Instruments() const { return m_instruments; }

private:
    std::string m_name;
    sndBank*    m_instruments;   // borrowed, may be null
};

class sndSoundStream : public sndSound {
public:
    sndSoundStream(std::string name, bool loop) : m_name(std::move(name)), m_loop(loop) {}
    int         GetKind() const override { return kStream; }
    bool        IsLooped() const override { return m_loop; }
    const char* GetName() const override { return m_name.c_str(); }

private:
    std::string m_name;
    bool        m_loop;
};
