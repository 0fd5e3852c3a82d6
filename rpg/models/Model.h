#pragma once
// CModel: the definition of one kind of map object: its names, the prototype entity copied when
// one is placed, hit points and damage, sounds, movement limits, shared AIs, bounds polygon and
// its rotation sequences by name. Entities hold a model as its index in the model list
// (ModelList.h) and their sequence as an index into the model's sequence list.
//
// The game reads models only from compiled model files below "Cache" (one per colour depth,
// MakeModelFileName): the binary object form followed by the sequences (count, compiled name,
// then per entry a presence byte, the name and the rotation sequence). The compiler tool writes
// them with the same class.
//
// Contract:
// - Compiled files come from data: counts and name lengths are checked against the bytes left
//   before anything is allocated; a file that fails leaves the model empty (Load false). A
//   missing file gives an empty model and counts as loaded.
// - The model owns its sequences, prototype entity, fidget settings, AIs and death action; the
//   file image it keeps lives until Clear, after the sequences whose frames borrow from it.
// - Index arguments at or past the count give null or -1, never an error. Main thread only.

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/polygons/Poly2D.h"

#include <cstdint>
#include <vector>

class CAction;
class CAIBase;
class CEntityBase;
class CLayerPart;
class CFidgetSettings;
class CFrameInterface;
class CModel;
class CPluginForCModel;
class CRotationSequence;

// The named sequences of a model, in file order; names are looked up without regard to case.
class CModelSequenceList : public CVirtualArray {
public:
    struct SRecord {
        CStr               name;
        CRotationSequence* sequence;  // borrowed: the model's
    };

    const char*   GetItemName(std::uint32_t index) const override;
    std::uint32_t GetCount() const override { return static_cast<std::uint32_t>(m_Records.size()); }

    const SRecord* GetRecord(std::uint32_t index) const { return index < GetCount() ? &m_Records[index] : nullptr; }
    void           Append(const char* name, CRotationSequence* sequence) { m_Records.push_back({CStr(name), sequence}); }
    // Deletes the sequences, the last first, and empties the list.
    void           DeleteAll();

private:
    std::vector<SRecord> m_Records;
};

class CModel : public CObject {
    DECLARE_CLASS_INFO(CModel)

public:
    CModel() = default;
    ~CModel() override;

    // A new entity of the model at the index of the model list: a copy of the model's "Default
    // Entity" when it has one, else a new object of `entityClass` at its defaults; flagged
    // Stationary, given the model (an animated entity keeps its movement angle) and the model's
    // default sequence (else sequence 0), and told its creator. Null for an empty model list or
    // a class that is no entity. The one way a model becomes a new map entity.
    static CEntityBase* CreateEntity(std::uint32_t modelIndex, CClassInfo* entityClass, CLayerPart* creator);

    // Reads the compiled file of the screen depth; true with an empty model when there is none.
    bool Load(const char* folder, const char* name);
    void Clear();

    const char*        GetSequenceName(std::uint32_t index) const;
    const CModelSequenceList::SRecord* GetSequenceEntry(std::uint32_t index) const { return m_Sequences.GetRecord(index); }
    CRotationSequence* GetSequence(std::uint32_t index) const;
    std::uint32_t      GetSequenceCount() const { return m_Sequences.GetCount(); }
    CModelSequenceList& GetSequenceList() { return m_Sequences; }
    std::int32_t       FindSequenceIndex(const char* name) const;
    std::int32_t       IndexOfSequence(const CRotationSequence* sequence) const;
    std::int32_t       GetDefaultSequenceIndex() const { return FindSequenceIndex(m_defaultSequence.GetCString()); }
    CRotationSequence* GetDefaultSequence() const;
    const char*        GetDefaultSequenceName() const { return m_defaultSequence.GetCString(); }
    // Fills `out` with the sequences whose names begin with the prefix (without regard to
    // case); with `excludeFollowOns`, sequences that another names as its follow-on are left out.
    void CollectSequencesByPrefix(std::vector<std::uint32_t>& out, const char* prefix, bool excludeFollowOns) const;
    // Appends the sequences named the base name followed by nothing but digits; the base name
    // must match in its exact case unless `ignoreCase` (the scripts' played sets ignore it).
    void CollectNumberedSequences(const char* base, std::vector<std::uint32_t>& out, bool ignoreCase = false) const;
    // One of those at random; 0 when none matches.
    std::uint32_t PickNumberedSequence(const char* base) const;
    // One of those at random; -1 when none matches.
    std::int32_t  FindRandomSequence(const char* base) const;
    // The next member of a follow-on chain (editor-only members skipped unless kept), or null.
    CRotationSequence* GetFollowingSequence(const CRotationSequence* sequence, bool keepEditorOnly) const;
    CRotationSequence* GetPlayableSequence(std::uint32_t index, bool keepEditorOnly) const;
    // Appends a sequence; a last sequence whose name shares the new one's first word links to it.
    std::uint32_t      AddSequence(const char* name, CRotationSequence* sequence);

    CEntityBase*  GetDefaultEntity() const { return m_pDefaultEntity; }
    void          SetDefaultEntity(CEntityBase* entity);  // owned
    CAction*      GetDeathAction() const { return m_pDeathAction; }
    // The compiled name after its first '-'; null without one.
    const char*   GetShortName() const;
    const char*   GetCompiledName() const { return m_compiledName.GetCString(); }
    void          SetCompiledName(const char* name) { m_compiledName = name; }
    const char*   GetLegacyName() const { return m_legacyName.GetCString(); }
    float         GetTurnSpeedRadians() const { return m_fTurnSpeed * 0.017453292f; }
    // "Move/Max Velocity": the speed of the model's flyers and projectiles, pixels per second.
    float         GetMaxVelocity() const { return m_fMaxVelocity; }
    // "Move/Bounce Factor", "Move/Min Bounce", "Move/Bounce Friction", "Move/Min Bounce Friction".
    float         GetBounceFactor() const { return m_fBounceFactor; }
    float         GetMinBounce() const { return m_fMinBounce; }
    float         GetBounceFriction() const { return m_fBounceFriction; }
    float         GetMinBounceFriction() const { return m_fMinBounceFriction; }
    // "Sound/Surface Type": an index into the surface-type list.
    std::uint32_t GetSurfaceType() const { return m_nSurfaceType; }
    float         GetExplosionRadialDamage() const { return m_fExplosionRadialDamage; }
    // "Explosion": the model shown where an entity of this model dies; 0 for none.
    std::uint32_t GetExplosionModel() const { return m_nExplosion; }
    std::uint32_t GetCollideDamageType() const { return m_nCollideDamageType; }
    float         GetMaxHitPoints() const { return m_fMaxHitPoints; }
    float         GetCollideDamage() const { return m_fCollideDamage; }
    // "Sound/Get Pain Sound": an index into the sound list.
    std::uint32_t GetPainSound() const { return m_nPainSound; }
    // "Debug/Sorting Y": shared by every entity of the model.
    std::int32_t  GetSortingY() const { return m_nSortingY; }
    void          SetSortingY(std::int32_t value) { m_nSortingY = value; }
    // "Also Render": the model-list index of a further model drawn with this one; 0 (and an
    // index past the list) stands for none.
    std::uint32_t GetAlsoRenderIndex() const { return m_nAlsoRender; }
    // "Sound/Activate Sound": an index into the sound list.
    std::uint32_t GetActivateSound() const { return m_nActivateSound; }
    // "Sound/Close Sound": an index into the sound list.
    std::uint32_t GetCloseSound() const { return m_nCloseSound; }
    // "Damage/Door Closing Damage": hit points a second to parts caught in the closed door.
    float         GetDoorClosingDamage() const { return m_fDoorClosingDamage; }
    CFidgetSettings* GetFidgetSettings() const { return m_pFidgetSettings; }
    // The AIs that run for every entity of the model ("Activity/Activity"); entries may be null.
    std::uint32_t GetAICount() const { return m_nAIs; }
    CAIBase*      GetAI(std::uint32_t index) const { return index < m_nAIs ? m_ppAIs[index] : nullptr; }
    // "Bounds Poly": shared by every entity of the model.
    const CPoly2D& GetBoundsPoly() const { return m_boundsPoly; }
    void          SetBoundsPoly(const CPoly2D& polygon) { m_boundsPoly = polygon; }
    // The "Plugin/Plugin" object, or null.
    CPluginForCModel* GetPlugin() const;
    void          UpdateFidgetSettings();
    // Has a skeletal model plug-in add the sequences of its animations the model lacks.
    virtual void  RebuildPluginSequences();

    void          WriteCustomBinary(CFileStream& stream) const override;
    bool          ReadCustomBinary(CFileStream& stream) override;
    void          ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;
    void          ResolveReferences() override;
    std::uint32_t GetMemorySize() const override;

private:
    CStr             m_legacyName;
    CStr             m_printableName;
    CStr             m_description;
    CEntityBase*     m_pDefaultEntity = nullptr;  // owned
    std::uint32_t    m_nExplosion = 0;
    std::uint32_t    m_nAlsoRender = 0;
    CFidgetSettings* m_pFidgetSettings = nullptr;  // owned
    CAIBase**        m_ppAIs = nullptr;  // owned
    std::uint32_t    m_nAIs = 0;
    std::uint32_t    m_nAICapacity = 0;
    float            m_fMaxHitPoints = 0.0f;
    float            m_fCollideDamage = 0.0f;
    std::uint32_t    m_nCollideDamageType = 0;
    float            m_fDoorClosingDamage = 0.0f;
    float            m_fExplosionRadialDamage = 0.0f;
    CAction*         m_pDeathAction = nullptr;  // owned
    std::int32_t     m_nSortingY = 0;
    std::uint32_t    m_nActivateSound = 0;
    std::uint32_t    m_nCloseSound = 0;
    std::uint32_t    m_nPainSound = 0;
    std::uint32_t    m_nSurfaceType = 0;
    float            m_fMaxVelocity = 500.0f;
    float            m_fTurnSpeed = 180.0f;
    float            m_fBounceFactor = 1.0f;
    float            m_fMinBounce = 0.1f;
    float            m_fBounceFriction = 0.0f;
    float            m_fMinBounceFriction = 0.1f;
    CStr             m_defaultSequence;
    CPoly2D          m_boundsPoly;

    CModelSequenceList m_Sequences;
    CStr               m_compiledName;
    void*              m_pFileImage = nullptr;  // owned; the sequences' frames borrow from it
};

// The compiled model file of a colour depth ("Cache"/folder/name + ".mdl", ".mdl16", or with a
// '-' before the name's last component ".mdl24", ".mdl32"); false for another depth. The depth
// is the frame's when one is given, else the screen's.
bool        MakeModelFileName(CStr& out, const char* folder, const char* name, const CFrameInterface* frame);
// "mdl", "mdl16", "mdl24" or "mdl32" for the screen depth; null for another.
const char* GetModelCacheExtension();
