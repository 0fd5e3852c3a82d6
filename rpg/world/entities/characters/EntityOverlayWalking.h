#pragma once
// CEntityOverlayWalking
//
// A walking character that draws a second model over itself: the "Overlay Model"'s sequence of
// the same name as the character's current one, sorted just in front of the character (none
// for a sequence the overlay model lacks). Its network block carries the overlay model after
// the character's fields. Main thread only.

#include "rpg/world/entities/characters/EntityWalking.h"

class CEntityOverlayWalking : public CEntityWalking {
    DECLARE_CLASS_INFO(CEntityOverlayWalking)

public:
    ~CEntityOverlayWalking() override { DestroyOwnFields(); }

    void Draw(CRenderList* ground, CRenderList* upright, const RECT* clip, std::uint32_t force,
              const std::int32_t offset[3]) override;
    // With a header the children's blocks and a block start for "COverlayWalkingBlockReaderObject".
    std::uint32_t WriteToBlock(CMessageBlock& block, bool withHeader) override;
    void          ReadFromBlock(CMessageBlock& block) override;

    std::uint32_t GetOverlayModel() const { return m_nOverlayModel; }
    void          SetOverlayModel(std::uint32_t model) { m_nOverlayModel = model; }

private:
    std::uint32_t m_nOverlayModel = 0;        // "Overlay Model": a model-list index, 0 none
    std::int32_t  m_nOverlaySequence = -1;    // the overlay's sequence for ...
    std::int32_t  m_nLookedUpSequence = -1;   // ... this sequence of the character
};
