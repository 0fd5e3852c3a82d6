#pragma once
// CModelPreview: one model shown alive outside any map: the model list's preview in resource
// browsers, and the character-creation screens' character. The preview owns an entity made from the model, keeps it animating,
// turns it slowly (40 degrees a second) unless a walking character stands idle, now and then
// switches it to another of the model's typical sequences, and draws it into any frame.
//
// With a preferred sequence name (for example "CreationIdle") the preview starts on it, faces
// 80 degrees and never changes sequence by itself.
//
// Contract: the owner list and the preferred name are not owned and must outlive the preview. A model that gives the
// entity no current sequence, or one without frames, neither advances the frame position nor
// widens the bounds (they stay all zero). Main thread only.

#include "rpg/core/objects/resources/ResourcePreview.h"

#include <cstdint>
#include <memory>

class CEntityBase;
class CFrameInterface;

class CModelPreview : public CResourcePreview {
public:
    // `owner` is the list the preview was made for (the model list's name tree or the list).
    CModelPreview(CVirtualArrayBase* owner, std::uint32_t modelIndex, const char* preferredSequence);
    ~CModelPreview() override;

    // A preview without a preferred name: the model list's preview factory.
    static CResourcePreview* Create(CVirtualArrayBase* owner, std::uint32_t modelIndex);

    void Draw(CFrameInterface* target, const POINT* position) override;
    void Update(float seconds) override;
    void GetRect(RECT* out) override { GetBounds(*out); }
    // The drawn rectangle: over every frame and rotation of the current sequence (the frame
    // position stays at the last one measured), or the current picture's alone with fixed
    // bounds. False, all zero, when there is none.
    bool GetBounds(RECT& out);
    // Chooses the base sequence and, unless keeping it, perhaps a random other one; restarts the
    // sequence timer.
    void PickSequence(bool keepBase);

    void  SetRotation(float angle);
    float GetRotation() const;
    void  SetFramePosition(float position);
    float GetFramePosition() const;

    // Draw-full (set at first): the entity's ground list is drawn as well as its sorted list.
    void SetDrawFull(bool on) { m_bDrawFull = on ? 1 : 0; }
    // Fixed bounds (clear at first): the bounds are the current picture's only.
    void SetFixedBounds(bool on) { m_bFixedBounds = on ? 1 : 0; }

    CEntityBase*  GetEntity() const { return m_pEntity.get(); }
    std::uint32_t GetModelIndex() const { return m_nModelIndex; }
    float         GetSecondsToNextPick() const { return m_fTimer; }

private:
    std::int32_t ChooseRandomSequence(std::int32_t base) const;

    std::unique_ptr<CEntityBase> m_pEntity;
    std::uint32_t                m_nModelIndex;
    float                        m_fTimer = 0.0f;
    std::uint8_t                 m_bDrawFull = 1;
    std::uint8_t                 m_bFixedBounds = 0;
    const char*                  m_pszPreferred;  // borrowed: static text
};

// Gives every animated child of the entity, depth first, the entity's sequence, movement and
// aiming angles and frame position.
void SyncAttachedEntities(CEntityBase* entity);
