/*
 * Keeps an entity's position, height, model and sequence in step with what depends on them. The
 * position and height setters store the float value beside its whole-pixel form, clear the cached
 * rectangles up the chain of entity parents, and then refile the entity in its map's sort list.
 * Changing the model takes the whole tree of parts off the map and puts it back. The model is held
 * only as an index, so each lookup goes through the model list again.
 */
#include "rpg/world/EntityBase.h"

#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/RotationSequence.h"
#include "rpg/world/BoundedInts.h"
#include "rpg/world/Layer.h"

#include <cmath>

IMPLEMENT_ABSTRACT_CLASS_INFO(CEntityBase, CLayerPart, 1.0f)

void CEntityBase::RegisterProperties(CClassInfo&) {}

namespace {
// One pointer shared by the whole program and not owned; the destructor clears it so that it
// cannot outlive its entity.
CEntityBase* g_pCurrentEntity = nullptr;
}

CEntityBase* CEntityBase::GetCurrentEntity() { return g_pCurrentEntity; }
void         CEntityBase::SetCurrentEntity(CEntityBase* entity) { g_pCurrentEntity = entity; }

CEntityBase::CEntityBase()
{
    SetPosition(0.0f, 0.0f);
}

CEntityBase::~CEntityBase()
{
    if (g_pCurrentEntity == this) g_pCurrentEntity = nullptr;
    DestroyOwnFields();
}

void CEntityBase::SetModel(std::uint32_t modelIndex)
{
    // Compares the index as passed in, so an index past the end is not caught here even when the
    // entity already shows model 0.
    if (modelIndex == m_nModelIndex) return;
    CLayer*     map  = GetMap();
    CLayerPart* root = map ? GetRootPart() : nullptr;
    // The root is removed while the old model index still stands and added again once the new one
    // is stored. Off the map root stays null and both steps are skipped.
    if (root) map->RemoveLayerPart(root);
    // With 10 models in the list, index 9 is kept while 10 or 4294967295 becomes 0.
    m_nModelIndex = modelIndex < GetModelList().GetCount() ? modelIndex : 0;
    if (root) map->AddLayerPart(root);
    m_nSequenceIndex = GetModel() != nullptr ? 0 : -1;
    InvalidateExtents();
}

CModel* CEntityBase::GetModel() const { return GetModelList().GetAt(m_nModelIndex); }

const char* CEntityBase::GetModelName() const
{
    if (m_nModelIndex == static_cast<std::uint32_t>(-1)) return "No Model";
    return GetModelList().GetItemName(m_nModelIndex);
}

void CEntityBase::SetSequenceIndex(std::int32_t index)
{
    CLayer* map = GetMap();
    // Must run before the new index is stored, because GetCurrentSequence has to answer the
    // sequence being replaced.
    if (map && m_nSequenceIndex != -1 && !(GetFlags() & LayerPartFlags::kStationary))
        if (const CRotationSequence* sequence = GetCurrentSequence(); sequence && sequence->GetFrameCount() == 1)
            InvalidateScreenRect();
    m_nSequenceIndex = index;
}

CRotationSequence* CEntityBase::GetCurrentSequence() const
{
    const CModel* model = GetModel();
    // The sign is tested before the cast, since -1 would turn into a huge unsigned index.
    return model != nullptr && m_nSequenceIndex >= 0 ? model->GetSequence(static_cast<std::uint32_t>(m_nSequenceIndex))
                                                     : nullptr;
}

const char* CEntityBase::GetCurrentSequenceName() const
{
    const CModel* model = GetModel();
    return model != nullptr ? model->GetSequenceName(static_cast<std::uint32_t>(m_nSequenceIndex)) : nullptr;
}

void CEntityBase::SetPosition(float x, float y)
{
    m_fX       = x;
    m_fY       = y;
    // The rounded copies are set before OnPositionChanged, so the sort list never sees a new float
    // position beside old whole pixels.
    m_nScreenX = RoundToBoundedInt(x);
    m_nScreenY = RoundToBoundedInt(y);
    InvalidateExtents();
    OnPositionChanged();
}

float CEntityBase::SetPositionX(float x)
{
    SetPosition(x, GetY());
    return x;
}

float CEntityBase::SetPositionY(float y)
{
    SetPosition(GetX(), y);
    return y;
}

void CEntityBase::OnPositionChanged()
{
    if (GetMap()) GetMap()->GetSortList().Update(this);
}

std::int32_t CEntityBase::SetRenderingHeight(std::int32_t height)
{
    // Compares with the float height, not the rounded one: a stored 2.6 still changes to exactly
    // 3.0 when 3 is asked for.
    if (static_cast<float>(height) == m_fRenderingHeight) return m_nRenderingHeight;
    m_fRenderingHeight = static_cast<float>(height);
    m_nRenderingHeight = height;
    InvalidateExtents();
    OnPositionChanged();
    return height;
}

float CEntityBase::SetRenderingHeightFloat(float height)
{
    // A NaN height is no height: it would never compare equal and poison the rounded member.
    if (std::isnan(height) || std::fabs(m_fRenderingHeight - height) <= 0.01f) return m_fRenderingHeight;
    // Ignored heights are not stored, so the change is measured from the last accepted height:
    // from 1.0, a call with 1.008 is dropped but a following 1.016 is taken.
    m_fRenderingHeight = height;
    m_nRenderingHeight = RoundToBoundedInt(height);
    InvalidateExtents();
    OnPositionChanged();
    return m_fRenderingHeight;
}

std::int32_t CEntityBase::GetSortingY() const
{
    const CModel* model = GetModel();
    return model ? model->GetSortingY() : 0;
}

void CEntityBase::SetSortingY(std::int32_t value)
{
    if (CModel* model = GetModel(); model && value != model->GetSortingY()) {
        model->SetSortingY(value);
        InvalidateScreenRect();
    }
    CLayerPart::SetSortingY(value);
}

void CEntityBase::InvalidateExtents()
{
    m_Extent = {0, 0, 0, 0};
    if (GetParent() && GetParent()->IsKindOf(GetStaticClassInfo())) InvalidateAncestorExtents(GetParent());
}

void CEntityBase::InvalidateAncestorExtents(CLayerPart* part)
{
    if (!part) return;
    // A part that is no entity is skipped here, yet the walk still starts at its parent.
    if (part->IsKindOf(GetStaticClassInfo())) static_cast<CEntityBase*>(part)->m_Extent = {0, 0, 0, 0};
    for (CLayerPart* parent = part->GetParent(); parent && parent->IsKindOf(GetStaticClassInfo());
         parent = parent->GetParent())
        static_cast<CEntityBase*>(parent)->m_Extent = {0, 0, 0, 0};
}
