#pragma once
// CEntityBase
//
// The base of every map object that shows a model: a layer part at a floating-point map
// position that shows one sequence of one model (shared by every entity of that kind) and may
// be lifted above the ground by a rendering height. The whole-pixel position is kept next to
// the float one, and the rectangle that covers every frame of the model is cached until the
// position, height or model changes. Drawing and hit tests come with the drawing stage.
//
// The AIs that the model lists run for every entity of the model as if attached to it: before
// the entity's own AIs when it is activated, updated, handed a message or drawn for debugging,
// and after its own AIs when one of a class is looked for. The model AIs keep no state of their
// own per entity. Entities that carry render effects (animated ones) hand the base their list;
// the base answers as an entity without effects. Map files name the class also "CEntity".

#include "rpg/world/parts/LayerPart.h"

#include <cstdint>

class CDirtyCellGrid;
class CFrame;
class CModel;
class CRenderEffect;
class CRenderEffectList;
class CRotationSequence;
class CSequence;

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
    // True when the current sequence has the name, compared without regard to case.
    bool          IsShowingSequence(const char* name) const;
    // The same name as the model's string; null for an index outside the model's sequences.
    const CStr*   GetCurrentSequenceNameString() const;
    // The frame of the sequence to draw (the first); null for no sequence.
    virtual CFrame* GetFrameToDraw(CSequence* sequence);

    // ---- model AIs, then the entity's own ----
    bool     Activate() override;
    void     UpdateAIs(float timeStep) override;
    bool     HandleMessage(CMessage* message) override;
    void     DrawDebug(CFrameInterface* frame) override;
    // The entity's own AI of the class first, else the model's first AI of the class.
    CAIBase* FindAI(const CClassInfo* classInfo, bool askAIs) const override;
    // True when the entity or its model has an AI.
    virtual bool HasAIs() const;

    // ---- flags: a change that shows or hides the entity redraws it ----
    void AddFlags(std::uint32_t bits) override;
    void RemoveFlags(std::uint32_t bits) override;
    void SetFlags(std::uint32_t flags) override;

    // ---- render effects (none without a list) ----
    // An effect of a class already held takes that one's place; the replaced one is deleted.
    virtual void           AddRenderEffect(CRenderEffect* effect);
    // Empties the effect's entry without deleting it; answers its index, else the count.
    virtual std::uint32_t  RemoveRenderEffect(CRenderEffect* effect);
    // Takes out and deletes an effect that the entity holds.
    virtual void           DeleteRenderEffect(CRenderEffect* effect);
    // Null `classInfo` matches every effect. Next and previous answer the first (last) match for a
    // null reference and null for one not held.
    virtual CRenderEffect* GetFirstRenderEffect(const CClassInfo* classInfo) const;
    virtual CRenderEffect* GetLastRenderEffect(const CClassInfo* classInfo) const;
    virtual CRenderEffect* GetNextRenderEffect(const CRenderEffect* after, const CClassInfo* classInfo) const;
    virtual CRenderEffect* GetPreviousRenderEffect(const CRenderEffect* before, const CClassInfo* classInfo) const;

    // Marks the drawn area of the entity as changed in the grid.
    virtual void InvalidateCurrentFrames(CDirtyCellGrid& grid);

    // The model's bounds polygon (shared by every entity of the model); null without a model.
    const CPoly2D* GetBoundsPolygon() const override;
    // Replaces the model's bounds polygon by a copy; nothing without a model or a polygon.
    void           SetBoundsPolygon(const CPoly2D* polygon) override;

    // A stray "Model" line that the class cannot place is ignored.
    void ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;

    // ---- position ----
    void         SetPosition(float x, float y) override;
    void         GetPosition(SFloatPoint& out) const override { out = {m_fX, m_fY}; }
    // The model's bounds polygon is placed at the entity's position.
    void         GetPolygonOrigin(SFloatPoint& out) const override { GetPosition(out); }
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

    // ---- drawing and hit tests (render/EntityDrawing.cpp) ----
    // Collects the entity's render objects (a non-zero `force` draws even a hidden entity, half
    // transparent), then a plain entity becomes stationary, then the children draw.
    void Draw(CRenderList* ground, CRenderList* upright, const RECT* clip, std::uint32_t force,
              const std::int32_t offset[3]) override;
    // Puts one render object per strip of the current frame of every sequence of the draw
    // chain (from `sequenceIndex` of `model`, then the models named by "Also Render") that meets
    // the clip rectangle into the ground or the upright list; true when an auto-animated
    // sequence was collected. `offset` is the parent's drawing point (x, y, height).
    bool CollectRenderObjects(CModel* model, std::int32_t sequenceIndex, CRenderList* ground, CRenderList* upright,
                              const RECT* clip, bool force, const std::int32_t offset[3], std::int32_t sortOffset);
    // Kinds 0 (every frame), 1 (ground frames), 2 (upright frames), 3 (bounds polygon), 4 (its
    // centre point) and 5 (the extent of every frame, cached for a top-level entity).
    bool GetScreenRect(RECT& out, int kind, const POINT* offset) const override;
    // Kinds 0 to 2 test the covered pixels of the drawn frames, 3 the bounds polygon.
    bool HitTest(std::int32_t x, std::int32_t y, int kind) const override;
    // The map hands out the pooled render objects anew from the first.
    static void          ResetRenderObjectPool();
    static std::uint32_t GetRenderObjectPoolSize();

    // ---- network (EntityBaseNetwork.cpp) ----
    // With a header: the children's blocks, then the entity's own block in its simple form (a
    // still top-level entity on the ground showing its first sequence, with nothing synced) or
    // else its complete form; answers the number of blocks. Without: the complete fields only.
    std::uint32_t WriteToBlock(CMessageBlock& block, bool withHeader) override;

protected:
    // Clears the cached extents of the entity and its entity ancestors.
    void InvalidateExtents();
    // Places the entity at (x, y) but draws it at the screen position given (a sprite that keeps
    // to its whole frame while the position moves smoothly); clears the entity's own extent.
    void PlaceWithScreenPosition(float x, float y, std::int32_t screenX, std::int32_t screenY);
    // The render effects the entity carries (a member it keeps); null for an entity without any.
    virtual CRenderEffectList* GetRenderEffectList() const { return nullptr; }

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
