#pragma once
// CEntityBase
//
// The base of every map object that shows a model: a layer part at a floating-point map
// position that shows one sequence of one model (shared by every entity of that kind) and may
// be lifted above the ground by a rendering height. The whole-pixel position is kept next to
// the float one, and the rectangle that covers every frame of the model is cached until the
// position, height or model changes. Drawing and hit tests come with the drawing stage.

#include "rpg/world/LayerPart.h"

#include <cstdint>

class CModel;
class CRotationSequence;

class CEntityBase : public CLayerPart {
    DECLARE_CLASS_INFO(CEntityBase)

public:
    CEntityBase();
    ~CEntityBase() override;

    // Gives the entity a model by its index in the model list (an index past the end becomes
    // 0); nothing when the index is the current one. The map files the entity anew, and the
    // sequence index becomes 0 when the model exists, else -1.
    virtual void  SetModel(std::uint32_t modelIndex);
    // Nothing here; animated entities remember their creator.
    virtual void  SetCreator(CLayerPart*) {}

    std::uint32_t GetModelIndex() const { return m_nModelIndex; }
    // The model-list entry at the model index (loaded on first use), or null.
    CModel*       GetModel() const;
    // "No Model" for the index -1, else the model's name in the model list.
    const char*   GetModelName() const;
    // Stores the index; a one-frame sequence that is replaced on a map is redrawn first unless
    // the entity is stationary.
    void          SetSequenceIndex(std::int32_t index);
    std::int32_t  GetSequenceIndex() const { return m_nSequenceIndex; }
    // The model's sequence at the sequence index, or null.
    CRotationSequence* GetCurrentSequence() const;
    // Its name in the model, or null.
    const char*   GetCurrentSequenceName() const;

    // ---- position ----
    void         SetPosition(float x, float y) override;
    void         GetPosition(SFloatPoint& out) const override { out = {m_fX, m_fY}; }
    float        GetX() const override { return m_fX; }
    float        GetY() const override { return m_fY; }
    std::int32_t GetXInt() const override { return m_nScreenX; }
    std::int32_t GetYInt() const override { return m_nScreenY; }
    float        SetPositionX(float x);
    float        SetPositionY(float y);
    // Refiles the entity in its map's sort grid.
    void         OnPositionChanged() override;

    std::int32_t GetRenderingHeight() const override { return m_nRenderingHeight; }
    float        GetRenderingHeightFloat() const override { return m_fRenderingHeight; }
    std::int32_t SetRenderingHeight(std::int32_t height);
    // A change of 0.01 or less is ignored.
    float        SetRenderingHeightFloat(float height);

    // The model's sorting y, shared by every entity of the model; 0 without a model.
    std::int32_t GetSortingY() const override;
    void         SetSortingY(std::int32_t value) override;

    // The rectangle covering every frame of the model at the current position; all zero while
    // it is not computed.
    const RECT& GetCachedExtent() const { return m_Extent; }
    void        SetCachedExtent(const RECT& extent) { m_Extent = extent; }
    // Clears the cached extent of `part` and of each entity above it, up to the first ancestor
    // that is no entity.
    static void InvalidateAncestorExtents(CLayerPart* part);

    // The entity being worked on by a model's plug-in; cleared when that entity is destroyed.
    static CEntityBase* GetCurrentEntity();
    static void         SetCurrentEntity(CEntityBase* entity);

protected:
    // Clears the cached extents of the entity and its entity ancestors.
    void InvalidateExtents();

private:
    float         m_fX               = 0.0f;  // "Position/Position X"
    float         m_fY               = 0.0f;  // "Position/Position Y"
    std::int32_t  m_nScreenX         = 0;
    std::int32_t  m_nScreenY         = 0;
    RECT          m_Extent           = {0, 0, 0, 0};
    std::int32_t  m_nRenderingHeight = 0;     // "Position/Rendering Height"
    float         m_fRenderingHeight = 0.0f;  // "Position/Rendering Height Float"
    std::uint32_t m_nModelIndex      = 0;     // "Model"
    std::int32_t  m_nSequenceIndex   = -1;    // "Cur Sequence"
};
