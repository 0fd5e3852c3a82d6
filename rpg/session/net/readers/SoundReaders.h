#pragma once
// Sounds that the server has its clients play.
//
// - "CClientPlaySimpleSoundBlockReader": a sound of the sound list and its map position, played
//   once on the client's current map (the server sends it to the players whose view is near).
// - "CClientPlaySoundBlockReader": a keyed sound: the sound, its map position, a byte of the
//   play mode (bits 1 to 7) and the loop flag (bit 0), and the key. The reader keeps a table of
//   the sound instances it started, by sound and 8-bit key, so that a later play or stop of the
//   same key reaches the same instance; key 255 is unkeyed. The current map plays the sound with
//   its mode, loop flag, position and key (CLayer::PlaySoundAt). The table's instances are stopped and freed when the
//   session ends and when every map is unloaded (`StopAllKeyedSounds`).
// - "CClientPlayVOBlockReader": a voice-over of the voice-over list, played when "Play
//   Voiceovers" is on.
//
// Peer input: a cut block drops the message before anything plays; list references are checked
// by the block. Main thread only.

#include "rpg/session/net/messages/MessageBlock.h"

#include <cstdint>
#include <memory>
#include <vector>

class CLayer;
class CSoundBuffer;
struct SFloatPoint;

class CClientPlaySimpleSoundBlockReader : public CBlockReader {
public:
    CClientPlaySimpleSoundBlockReader();
    static CClientPlaySimpleSoundBlockReader& Get();

    std::uint32_t GetDeliveryMode() const override { return 3; }
    // The position is written through the map (0xFFFFFFFF without a map).
    bool Send(CMessageBlock& block, std::uint32_t sound, const CLayer* map, const SFloatPoint* position);
    void Read(CMessageBlock& block) override;
};

class CClientPlaySoundBlockReader : public CBlockReader {
public:
    static constexpr std::uint8_t kNoKey = 255;

    CClientPlaySoundBlockReader();
    ~CClientPlaySoundBlockReader() override;
    static CClientPlaySoundBlockReader& Get();

    void Read(CMessageBlock& block) override;

    // The keyed-sound table. Instances are owned by the table.
    CSoundBuffer* FindKeyedSound(std::uint32_t sound, std::uint8_t key) const;
    // Finds or adds the key's entry; with `create`, a new instance of the sound when the entry
    // has none. Answers the entry's instance (null without one).
    CSoundBuffer* AddKeyedSound(std::uint32_t sound, std::uint8_t key, bool create);
    void          RemoveKeyedSound(std::uint32_t sound, std::uint8_t key);
    void          StopAllKeyedSounds();
    std::uint32_t GetKeyedSoundCount() const;

private:
    struct SKeyed {
        std::uint8_t                  m_nKey;
        std::unique_ptr<CSoundBuffer> m_pInstance;
    };
    struct SEntry {
        std::uint32_t       m_nSound;
        std::vector<SKeyed> m_Keys;
    };

    SEntry* FindEntry(std::uint32_t sound);
    const SEntry* FindEntry(std::uint32_t sound) const;
    static void Free(std::uint32_t sound, std::unique_ptr<CSoundBuffer>& instance);

    std::vector<SEntry> m_Entries;
};

class CClientPlayVOBlockReader : public CBlockReader {
public:
    CClientPlayVOBlockReader();
    static CClientPlayVOBlockReader& Get();

    void Read(CMessageBlock& block) override;
};
