/*
 * Keeps the state of a map object that shows a shared model, and keeps what is derived from that
 * state in step with it. Changes of position and height go through setters that update the rounded
 * copies, clear cached extents and then refile the entity in its map's sort list. The model is
 * looked up by index at each use, and most activity runs first over the AIs of that model and then
 * over the layer part base. Flag and sequence changes compare old and new state to decide whether
 * the screen area must be redrawn.
 */
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/entities/EntityHueRemap.h"

#include "rpg/ai/base/AIBase.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/graphics2d/screen/DirtyCellGrid.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/sequences/ModelSequenceProperty.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/BoundedInts.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/plugins/ModelPluginHooks.h"
#include "rpg/world/render/RenderEffectList.h"

#include <cmath>
#include <strings.h>

IMPLEMENT_CLASS_INFO(CEntityBase, CLayerPart, 11.0f)

namespace {

// Borrowed pointer, not owned. The destructor clears it when it names the dying entity, so it does
// not outlive its target by that path.
CEntityBase* g_pCurrentEntity = nullptr;

// The cast is unchecked, so the property setters below must be handed only objects of this class.
CEntityBase& Entity(CObject& object) { return static_cast<CEntityBase&>(object); }

}  // namespace

void CEntityBase::RegisterProperties(CClassInfo& info)
{
    using C = CEntityBase;
    info.AddAlias("CEntity");
    info.AppendCategory("Entity");
    // SetModel resets the sequence index, so a model value applied after a "Cur Sequence" value
    // discards that sequence.
    auto* model = new CVirtualArrayItemProperty("Model", MemberOffset(&C::m_nModelIndex), 4, 1, &GetModelList(),
                                                nullptr, &SetterOf<&C::SetModel>);
    model->SetTolerant(true);
    info.AddProperty(model);
    // The setter goes through SetPosition, since writing the member alone would leave the whole
    // pixels, the cached extent and the sort list at the old place.
    info.AddProperty(new CFloatProperty(
        "Position/Position X", MemberOffset(&C::m_fX), 4, 1, 0.0f,
        [](CObject& entity, float x) { Entity(entity).SetPositionX(x); }, 0.0f, 0.0f, 1.0f));
    info.AddProperty(new CFloatProperty(
        "Position/Position Y", MemberOffset(&C::m_fY), 4, 1, 0.0f,
        [](CObject& entity, float y) { Entity(entity).SetPositionY(y); }, 0.0f, 0.0f, 1.0f));
    info.AddProperty(new CIntProperty(
        "Position/Rendering Height", MemberOffset(&C::m_nRenderingHeight), 4, 1, 0,
        [](CObject& entity, std::int32_t height) { Entity(entity).SetRenderingHeight(height); }, -500, 500));
    info.AddProperty(new CFloatProperty(
        "Position/Rendering Height Float", MemberOffset(&C::m_fRenderingHeight), 4, 0, 0.0f,
        [](CObject& entity, float height) { Entity(entity).SetRenderingHeightFloat(height); }, -500.0f, 500.0f));
    // Nameless, so that copies and network transfers of every property carry the whole pixels.
    info.AddProperty(new CIntProperty("", MemberOffset(&C::m_nScreenX), 4, 0, 0, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("", MemberOffset(&C::m_nScreenY), 4, 0, 0, nullptr, 0, 0));
    // Takes the offset of the model index as well, because a sequence index has meaning only
    // within one model. The cast in the setter turns 0xFFFFFFFF into -1, which stands for no
    // sequence.
    info.AddProperty(new CModelSequenceProperty(
        "Cur Sequence", MemberOffset(&C::m_nSequenceIndex), MemberOffset(&C::m_nModelIndex), 1, nullptr,
        [](CObject& entity, std::uint32_t index) { Entity(entity).SetSequenceIndex(static_cast<std::int32_t>(index)); }));
    RegisterEntityPluginProperty(info);
    RegisterEntityHueRemapProperty(info);
}

CEntityBase* CEntityBase::GetCurrentEntity() { return g_pCurrentEntity; }
void         CEntityBase::SetCurrentEntity(CEntityBase* entity) { g_pCurrentEntity = entity; }

CEntityBase::CEntityBase()
{
    // While the constructor runs, this virtual call reaches this class's SetPosition and not an
    // override in a derived class.
    SetPosition(0.0f, 0.0f);
}

CEntityBase::~CEntityBase()
{
    if (g_pCurrentEntity == this) g_pCurrentEntity = nullptr;
    DestroyOwnFields();
}

void CEntityBase::SetModel(std::uint32_t modelIndex)
{
    if (modelIndex == m_nModelIndex) return;
    CLayer*     map  = GetMap();
    CLayerPart* root = map ? GetRootPart() : nullptr;
    // The whole tree is taken off the map from its root while the old index still stands, and goes
    // back only once the new index is stored. Off a map the root stays null and both steps are
    // skipped.
    if (root) map->RemoveLayerPart(root);
    // With 10 models in the list, index 12 is stored as 0, and so is 0xFFFFFFFF. The early return
    // above compares the index as requested, so repeating an out-of-range request runs the full
    // change again.
    m_nModelIndex = modelIndex < GetModelList().GetCount() ? modelIndex : 0;
    if (root) map->AddLayerPart(root);
    // Starts from no sequence, so an index whose model is missing leaves -1 behind.
    // SetUpModelPlugin also runs while the index is still -1.
    m_nSequenceIndex = -1;
    if (CModel* model = GetModel()) {
        SetUpModelPlugin(model);
        m_nSequenceIndex = 0;
    }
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
    // The test and the redraw come before the new index is stored, because GetCurrentSequence must
    // still find the sequence being replaced.
    if (map && m_nSequenceIndex != -1 && !(GetFlags() & LayerPartFlags::kStationary))
        if (const CRotationSequence* sequence = GetCurrentSequence(); sequence && sequence->GetFrameCount() == 1)
            InvalidateScreenRect();
    m_nSequenceIndex = index;
}

CRotationSequence* CEntityBase::GetCurrentSequence() const
{
    // The sign is tested before the cast, as -1 would otherwise turn into a huge unsigned index.
    const CModel* model = GetModel();
    return model != nullptr && m_nSequenceIndex >= 0 ? model->GetSequence(static_cast<std::uint32_t>(m_nSequenceIndex))
                                                     : nullptr;
}

const char* CEntityBase::GetCurrentSequenceName() const
{
    const CModel* model = GetModel();
    return model != nullptr ? model->GetSequenceName(static_cast<std::uint32_t>(m_nSequenceIndex)) : nullptr;
}

bool CEntityBase::IsShowingSequence(const char* name) const
{
    const char* shown = GetCurrentSequenceName();
    return shown && name && strcasecmp(shown, name) == 0;
}

const CStr* CEntityBase::GetCurrentSequenceNameString() const
{
    const CModel* model = GetModel();
    if (!model || m_nSequenceIndex < 0) return nullptr;
    const CModelSequenceList::SRecord* record = model->GetSequenceEntry(static_cast<std::uint32_t>(m_nSequenceIndex));
    return record ? &record->name : nullptr;
}

CFrame* CEntityBase::GetFrameToDraw(CSequence* sequence)
{
    if (!sequence) return nullptr;
    // The plug-in call precedes GetFrame, so the frame is fetched after the plug-in has been given
    // this entity.
    SelectAnimatedEntityModelPlugin(this);
    return sequence->GetFrame(0);
}

void CEntityBase::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    // The sizeof counts the terminating zero, so six characters are compared: "model" is
    // swallowed, while "Models" differs at the sixth and goes on to the base.
    if (name && StrCompareNoCaseN(name, "Model", sizeof("Model")) == 0) return;
    CLayerPart::ReadCustomProperties(name, value, stream);
}

void CEntityBase::SetPosition(float x, float y)
{
    m_fX       = x;
    m_fY       = y;
    m_nScreenX = RoundToBoundedInt(x);
    m_nScreenY = RoundToBoundedInt(y);
    // Extents are cleared and the entity refiled only after all four coordinates are stored, so
    // that neither step works with a mix of old and new position.
    InvalidateExtents();
    OnPositionChanged();
}

void CEntityBase::PlaceWithScreenPosition(float x, float y, std::int32_t screenX, std::int32_t screenY)
{
    m_fX       = x;
    m_fY       = y;
    m_nScreenX = screenX;
    m_nScreenY = screenY;
    // Unlike SetPosition, this leaves the cached extents of the ancestors alone and takes the
    // pixels as given, without rounding.
    m_Extent   = {0, 0, 0, 0};
    OnPositionChanged();
}

float CEntityBase::SetPositionX(float x)
{
    // Goes through the virtual SetPosition, so a derived class that overrides it also sees changes
    // of a single axis.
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
    // Compares with the float height, not the whole one. At a float height of 2.4 the whole height
    // is 2, yet a request for 2 is still carried out and makes the float height 2.0.
    if (static_cast<float>(height) == m_fRenderingHeight) return m_nRenderingHeight;
    m_fRenderingHeight = static_cast<float>(height);
    m_nRenderingHeight = height;
    InvalidateExtents();
    OnPositionChanged();
    return height;
}

// Small steps are measured from the stored height, so they are not lost for good: from 10.0 a
// request for 10.005 is dropped, but a following 10.02 differs by 0.02 and is taken.
float CEntityBase::SetRenderingHeightFloat(float height)
{
    // A NaN height is no height: it would never compare equal and poison the rounded member.
    if (std::isnan(height) || std::fabs(m_fRenderingHeight - height) <= 0.01f) return m_fRenderingHeight;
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
    // The value is written into the shared model, so other entities of that model read it too. The
    // base receives it in every case, even without a model.
    if (CModel* model = GetModel(); model && value != model->GetSortingY()) {
        model->SetSortingY(value);
        InvalidateScreenRect();
    }
    CLayerPart::SetSortingY(value);
}

void CEntityBase::InvalidateExtents()
{
    m_Extent = {0, 0, 0, 0};
    // The entity's own extent is already cleared, so the walk starts at the parent, and only when
    // that parent is an entity.
    if (GetParent() && GetParent()->IsKindOf(GetStaticClassInfo())) InvalidateAncestorExtents(GetParent());
}

void CEntityBase::InvalidateAncestorExtents(CLayerPart* part)
{
    if (!part) return;
    if (part->IsKindOf(GetStaticClassInfo())) static_cast<CEntityBase*>(part)->m_Extent = {0, 0, 0, 0};
    // A starting part that is no entity does not end the walk; its parent is still looked at.
    for (CLayerPart* parent = part->GetParent(); parent && parent->IsKindOf(GetStaticClassInfo());
         parent = parent->GetParent())
        static_cast<CEntityBase*>(parent)->m_Extent = {0, 0, 0, 0};
}

// ---- model AIs ------------------------------------------------------------------------------------

namespace {
// Calls visit(ai) for each AI of the entity's model, in list order.
template <typename Visit>
void ForEachModelAI(const CEntityBase& entity, Visit visit)
{
    // The model is resolved once per walk, but its AI count is read again on each pass. Null
    // entries are skipped, so callbacks can take a reference.
    const CModel* model = entity.GetModel();
    if (!model) return;
    for (std::uint32_t i = 0; i < model->GetAICount(); ++i)
        if (CAIBase* ai = model->GetAI(i)) visit(*ai);
}
}  // namespace

bool CEntityBase::Activate()
{
    ForEachModelAI(*this, [&](CAIBase& ai) { ai.Begin(this); });
    return CLayerPart::Activate();
}

void CEntityBase::UpdateAIs(float timeStep)
{
    ForEachModelAI(*this, [&](CAIBase& ai) { ai.Update(this, timeStep); });
    CLayerPart::UpdateAIs(timeStep);
}

bool CEntityBase::HandleMessage(CMessage* message)
{
    // The answers of the model AIs are dropped: the message goes on to the base whatever they
    // return, and only the base's answer reaches the sender. They all share one message object, so
    // a payload written by one AI can be overwritten by a later one.
    ForEachModelAI(*this, [&](CAIBase& ai) { ai.HandleMessage(this, message); });
    return CLayerPart::HandleMessage(message);
}

void CEntityBase::DrawDebug(CFrameInterface* frame)
{
    ForEachModelAI(*this, [&](CAIBase& ai) { CAIBase::DrawAIDebug(&ai, this, frame); });
    CLayerPart::DrawDebug(frame);
}

CAIBase* CEntityBase::FindAI(const CClassInfo* classInfo, bool askAIs) const
{
    // The askAIs choice applies only to this search of the base; model AIs are matched by class
    // alone.
    if (CAIBase* own = CLayerPart::FindAI(classInfo, askAIs)) return own;
    CAIBase* found = nullptr;
    ForEachModelAI(*this, [&](CAIBase& ai) {
        // The walk cannot stop early, so the test of found keeps the first match from being
        // replaced by later ones.
        if (!found && ai.IsKindOf(classInfo)) found = &ai;
    });
    return found;
}

bool CEntityBase::HasAIs() const
{
    const CModel* model = GetModel();
    return GetAICount() > 0 || (model && model->GetAICount() > 0);
}

// ---- flags ----------------------------------------------------------------------------------------

namespace {
using namespace LayerPartFlags;

// Setting or replacing flags redraws an entity whose showing changed while it was still, or
// whose stillness or marker changed.
bool SettingNeedsRedraw(std::uint32_t old, std::uint32_t now, std::uint32_t mask)
{
    // Making a hidden stationary entity visible gives true, while the same change on one that is
    // not stationary gives false. A change of the stationary or marker bit counts for either.
    if (old == now) return false;
    return ((mask & (kVisible | kActive | kMarkedForDeletion)) && (old & kStationary)) ||
           (mask & (kStationary | kMarker));
}
}  // namespace

void CEntityBase::AddFlags(std::uint32_t bits)
{
    const std::uint32_t old = GetFlags();
    CLayerPart::AddFlags(bits);
    // The mask holds the requested bits, including those that were already set; the comparison of
    // old and new flags rules out calls that changed nothing.
    if (SettingNeedsRedraw(old, GetFlags(), bits)) InvalidateScreenRect();
}

void CEntityBase::SetFlags(std::uint32_t flags)
{
    const std::uint32_t old = GetFlags();
    CLayerPart::SetFlags(flags);
    // Here the mask is the exclusive or of old and requested flags, so bits that stay the same
    // cannot cause a redraw.
    if (SettingNeedsRedraw(old, GetFlags(), old ^ flags)) InvalidateScreenRect();
}

void CEntityBase::RemoveFlags(std::uint32_t bits)
{
    const std::uint32_t old = GetFlags();
    CLayerPart::RemoveFlags(bits);
    // Removal has its own rule: clearing the visible or active bit redraws even an entity that was
    // not stationary.
    if (old == GetFlags() || !(bits & (kVisible | kStationary | kMarker | kActive))) return;
    // Refiling comes before the redraw and depends on the marker bit being requested, in a call
    // that changed some flag.
    if (bits & kMarker) OnPositionChanged();
    InvalidateScreenRect();
}

// ---- render effects -------------------------------------------------------------------------------

void CEntityBase::AddRenderEffect(CRenderEffect* effect)
{
    // Without a list the effect is neither stored nor deleted, so it remains the caller's.
    if (CRenderEffectList* list = GetRenderEffectList()) list->Add(effect);
}

std::uint32_t CEntityBase::RemoveRenderEffect(CRenderEffect* effect)
{
    CRenderEffectList* list = GetRenderEffectList();
    // The 0 given without a list matches the count of an empty one, which is the answer for an
    // effect not found.
    return list ? list->Remove(effect) : 0;
}

void CEntityBase::DeleteRenderEffect(CRenderEffect* effect)
{
    if (CRenderEffectList* list = GetRenderEffectList()) list->Delete(effect);
}

CRenderEffect* CEntityBase::GetFirstRenderEffect(const CClassInfo* classInfo) const
{
    const CRenderEffectList* list = GetRenderEffectList();
    return list ? list->GetFirst(classInfo) : nullptr;
}

CRenderEffect* CEntityBase::GetLastRenderEffect(const CClassInfo* classInfo) const
{
    const CRenderEffectList* list = GetRenderEffectList();
    return list ? list->GetLast(classInfo) : nullptr;
}

CRenderEffect* CEntityBase::GetNextRenderEffect(const CRenderEffect* after, const CClassInfo* classInfo) const
{
    const CRenderEffectList* list = GetRenderEffectList();
    return list ? list->GetNext(after, classInfo) : nullptr;
}

CRenderEffect* CEntityBase::GetPreviousRenderEffect(const CRenderEffect* before, const CClassInfo* classInfo) const
{
    const CRenderEffectList* list = GetRenderEffectList();
    return list ? list->GetPrevious(before, classInfo) : nullptr;
}

// ---- drawn area and bounds ------------------------------------------------------------------------

void CEntityBase::InvalidateCurrentFrames(CDirtyCellGrid& grid)
{
    RECT rect;
    // The rectangle starts uninitialised and is used only when GetScreenRect reports success.
    if (GetScreenRect(rect, RectKind::kDrawn, nullptr)) grid.AddDirtyRect(&rect);
}

const CPoly2D* CEntityBase::GetBoundsPolygon() const
{
    const CModel* model = GetModel();
    // The pointer leads into the model itself, so it must not be freed or kept beyond the model's
    // life.
    return model ? &model->GetBoundsPoly() : nullptr;
}

void CEntityBase::SetBoundsPolygon(const CPoly2D* polygon)
{
    if (CModel* model = GetModel(); model && polygon) model->SetBoundsPoly(*polygon);
}
