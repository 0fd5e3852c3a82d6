#pragma once
// CEntityBehaviorPlaySequenceLooped
//
// Plays a sequence of the entity over and over at the sequence's frame rate, forwards,
// backwards, or to and fro ("Ping Pong"), running the frame actions it passes; synchronised
// players all show the clock's frame. "Stop Animation" lets it run to the next end of the loop
// and finish there; "Start Animation" plays it again. AIs that hold one forward the entity's
// messages to it.

#include "rpg/core/text/Str.h"
#include "rpg/world/behaviors/EntityBehavior.h"

#include <cstdint>

class CMessage;

namespace LoopFlags {
constexpr std::uint32_t kPlaying          = 1;   // "Debug/Playing"
constexpr std::uint32_t kPlayingBackwards = 2;   // "Playing Backwards"
constexpr std::uint32_t kPingPong         = 4;   // "Ping Pong"
constexpr std::uint32_t kStopping         = 8;   // "Debug/Stoping"
constexpr std::uint32_t kSynchronize      = 16;  // "Synchronize"
}  // namespace LoopFlags

class CEntityBehaviorPlaySequenceLooped : public CEntityBehavior {
    DECLARE_CLASS_INFO(CEntityBehaviorPlaySequenceLooped)

public:
    ~CEntityBehaviorPlaySequenceLooped() override { DestroyOwnFields(); }

    // A player of the sequence; null when the name is null or the entity's model lacks it.
    static CEntityBehaviorPlaySequenceLooped* Create(CEntityAnimated* entity, const char* sequence);

    bool Begin(CEntityAnimated* entity) override;
    bool Update(float timeStep, CEntityAnimated* entity) override;

    // "Start Animation" and "Stop Animation"; false for any other message.
    bool HandleMessage(CObject* sender, CMessage* message);
    void SetSequenceName(const char* name);
    const char* GetSequenceName() const { return m_Sequence.GetCString(); }

    bool HasLoopFlag(std::uint32_t bit) const { return (m_nLoopFlags & bit) != 0; }
    void SetLoopFlag(std::uint32_t bit, bool on) { m_nLoopFlags = on ? m_nLoopFlags | bit : m_nLoopFlags & ~bit; }

private:
    std::uint32_t m_nLoopFlags = LoopFlags::kPlaying;
    CStr          m_Sequence;  // "Sequence"
};
