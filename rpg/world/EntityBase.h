#pragma once
// CEntityBase (least form)
//
// The base of the map's entities belongs to the world's entity stage. Plain parts need its class
// descriptor, to add the whole-pixel position of an entity ancestor to what they send to
// clients; models create entities and hand them their model and sequence. This least form
// offers the class descriptor, the model index (an index into the model list) and the sequence
// index with their set operations, the model and current-sequence look-ups, and the set-creator
// operation; scripts set its rendering height (the height above the ground at which it is
// drawn). The entity stage completes this class (drawing, "Cur Sequence", dying).

#include "rpg/world/LayerPart.h"

#include <cstdint>

class CModel;
class CRotationSequence;

class CEntityBase : public CLayerPart {
    DECLARE_CLASS_INFO(CEntityBase)

public:
    ~CEntityBase() override { DestroyOwnFields(); }

    // Gives the entity a model by its index in the model list: an index past the end becomes 0;
    // the sequence index is reset to -1.
    virtual void  SetModel(std::uint32_t modelIndex);
    // Nothing here; animated entities remember their creator.
    virtual void  SetCreator(CLayerPart*) {}

    std::uint32_t GetModelIndex() const { return m_nModelIndex; }
    // The model-list entry at the model index (loaded on first use), or null.
    CModel*       GetModel() const;
    void          SetSequenceIndex(std::int32_t index) { m_nSequenceIndex = index; }
    std::int32_t  GetSequenceIndex() const { return m_nSequenceIndex; }
    // The model's sequence at the sequence index, or null.
    CRotationSequence* GetCurrentSequence() const;
    // Its name in the model, or null.
    const char*   GetCurrentSequenceName() const;

    std::int32_t GetRenderingHeight() const override { return m_nRenderingHeight; }
    float        GetRenderingHeightFloat() const override { return static_cast<float>(m_nRenderingHeight); }
    // A change runs the part's position-changed operation.
    void         SetRenderingHeight(std::int32_t height);

private:
    std::uint32_t m_nModelIndex    = 0;
    std::int32_t  m_nSequenceIndex = -1;
    std::int32_t  m_nRenderingHeight = 0;
};
