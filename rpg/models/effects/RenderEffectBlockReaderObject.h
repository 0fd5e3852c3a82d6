#pragma once
// CRenderEffectBlockReaderObject
//
// The reader of a render effect that a server sends its clients as a block of its own: it makes
// a new effect of its kind, lets the effect read itself from the block and parks it in the
// last-created slot (LastCreatedRenderEffect.h), from which the entity read from the same
// message takes it. A short block leaves the effect with what it could read. These are the only
// blocks an entity's block nests (`IsEffectReader`). Main thread only.

#include "rpg/session/net/messages/MessageBlock.h"

class CRenderEffect;

class CRenderEffectBlockReaderObject : public CBlockReader {
public:
    // Read by the clients, on blocks the server sends.
    static constexpr std::uint32_t kKind = 2;

    explicit CRenderEffectBlockReaderObject(const char* name) : CBlockReader(name, kKind) {}

    void Read(CMessageBlock& block) final;

    // Whether the reader is one of these.
    static bool IsEffectReader(const CBlockReader& reader);

protected:
    // A new effect of the reader's kind, owned by the caller.
    virtual CRenderEffect* CreateEffect() const = 0;
};
