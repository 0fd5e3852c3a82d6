#pragma once
// sndDriverStatus: the 428-byte little-endian record the back end fills at every flush and the
// upper half reads: status and code words, the 64 bank slot states, the 4 song and 4 stream
// states, and per back-end sound-effect voice a busy byte, a state byte and its owner's id.

#include <cstdint>

class sndDriverStatus {
public:
    static constexpr int kBytes = 428;
    static constexpr int kBankSlots = 64;
    static constexpr int kSongs = 4;
    static constexpr int kStreams = 4;
    static constexpr int kSfxVoices = 64;
    static constexpr std::uint16_t kNotRunning = 0xFFFF;
    static constexpr std::uint16_t kCodeStopped = 4110;
    static constexpr std::uint16_t kNoOwner = 0xFFFF;

    // Status 0xFFFF, code 4110: "driver stopped"; everything else zero.
    void Reset();

    std::uint16_t Status() const;
    std::uint16_t Code() const;
    void          SetStatus(std::uint16_t status, std::uint16_t code);

    int  BankState(int slot) const { return m_bytes[4 + slot]; }
    void SetBankState(int slot, int state) { m_bytes[4 + slot] = static_cast<std::uint8_t>(state); }
    int  SongState(int song) const { return m_bytes[68 + song]; }
    void SetSongState(int song, int state) { m_bytes[68 + song] = static_cast<std::uint8_t>(state); }
    int  StreamState(int stream) const { return m_bytes[72 + stream]; }
    void SetStreamState(int stream, int state) { m_bytes[72 + stream] = static_cast<std::uint8_t>(state); }
    int  SfxBusy(int voice) const { return m_bytes[76 + voice]; }
    int  SfxState(int voice) const { return m_bytes[140 + voice]; }
    std::uint16_t SfxOwner(int voice) const;
    void SetSfx(int voice, int busy, int state, std::uint16_t owner);

    const std::uint8_t* Bytes() const { return m_bytes; }

private:
    std::uint8_t m_bytes[kBytes] = {};
};
