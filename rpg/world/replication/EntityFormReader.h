#pragma once
// CEntityFormReader: the block reader that makes an entity of its class on the client, reads it
// in its form and hands it on as the part just read. A peer's malformed block leaves the read by
// throwing before the entity is handed on, and the half-read entity is destroyed.

#include "rpg/world/replication/LayerNetworkViewPartBlocks.h"

#include <memory>

class CMessageBlock;

template <typename Entity>
class CEntityFormReader : public CLayerPartBlockReader {
public:
    using ReadForm = void (*)(CMessageBlock& block, Entity& entity);
    CEntityFormReader(const char* name, ReadForm read) : CLayerPartBlockReader(name), m_pRead(read) {}

    void Read(CMessageBlock& block) override
    {
        auto entity = std::make_unique<Entity>();
        entity->ResetToDefaults();
        m_pRead(block, *entity);
        SetPartJustRead(entity.release());
    }

private:
    ReadForm m_pRead;
};
