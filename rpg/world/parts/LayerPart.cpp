/*
 * Implements the base of a part tree, in which a part owns its AIs and its children, and updates
 * and messages run through the part's own AIs before going down to the children. AddFlags and
 * RemoveFlags start or stop the AIs when the active bit changes and then tell the map. Targets are
 * plain pointers kept valid by subscription: a part that dies or leaves publishes an event, and
 * Notify makes the parts that target it let go. The AI and child arrays change size through
 * property descriptors saved during registration, so registration has to come before the first
 * append.
 */
#include "rpg/world/parts/LayerPart.h"

#include "rpg/ai/base/AIBase.h"
#include "rpg/ai/base/ClientRenderAI.h"
#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/content/interaction/GoToCombat.h"
#include "rpg/core/objects/links/Subscription.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/references/ObjectReferenceProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/FlagsProperty.h"
#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/shell/messages/GlobalHandlers.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/session/gametypes/GameType.h"
#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/travel/AboutToLeaveMapMessage.h"

#include <cstring>

using namespace LayerPartFlags;

namespace {

// Descriptors saved by RegisterProperties, so that the code below can resize the arrays and reach
// the dynamic values without looking the properties up by name.
struct SRegisteredProperties {
    CArrayProperty*         ais = nullptr;
    CArrayProperty*         children = nullptr;
    CProperty*              targetingPosition = nullptr;
    CObjectPointerProperty* pendingAI = nullptr;
};

SRegisteredProperties& Registered()
{
    static SRegisteredProperties properties;
    return properties;
}

// Compares one character more than the name has, so the terminator must match too: for "Delete"
// seven characters are compared, and "Deleted" is refused. Case is ignored, and a null event
// matches nothing.
bool IsEvent(const char* event, const char* name)
{
    return event && StrCompareNoCaseN(event, name, std::strlen(name) + 1) == 0;
}

void OfferToGlobalHandlers(CMessage& message)
{
    CGlobalKeyHandlerList& handlers = GetGlobalKeyHandlers();
    for (std::uint32_t i = 0; i < handlers.GetCount(); ++i) handlers.GetAt(i)->HandleMessage(message);
}

// The type is registered on the first call and the id kept from then on. RegisterProperties calls
// this and EndTypeId so that both ids exist before a part is activated.
std::uint32_t BeginTypeId()
{
    static const std::uint32_t id = RegisterMessageType("Begin");
    return id;
}

std::uint32_t EndTypeId()
{
    static const std::uint32_t id = RegisterMessageType("End");
    return id;
}

}  // namespace

// ---- registration ---------------------------------------------------------------------------------

IMPLEMENT_ABSTRACT_CLASS_INFO(CLayerPart, CObject, 28.0f)

void CLayerPart::RegisterProperties(CClassInfo& info)
{
    using C = CLayerPart;
    info.SetCategory("LayerPart");
    // A plain pointer to a part is taken only while the part lives. CObject is the part's first
    // base, so a part's CObject address is the one its checked id holds.
    CObjectReferenceProperty::AddLiveCheck(
        &info, [](const CObject* object) { return CCheckedIdTable<CLayerPart>::GetInstance().Holds(object); });
    info.AddIgnoredPropertyName("Broadcaster");
    const std::uint32_t flags = MemberOffset(&C::m_nFlags);
    // The bit properties share the one flags word; the mask tells which bit a property reads and
    // writes.
    auto bit = [&](const char* name, std::uint32_t key, std::uint32_t mask, bool on, CBitFlagProperty::Setter setter) {
        info.AddProperty(new CBitFlagProperty(name, flags, 4, key, mask, on, setter));
    };
    info.AddProperty(new CStringProperty("Name", MemberOffset(&C::m_name), sizeof(CStr), 1, "", &SetterOf<&C::SetNameFromString>));
    info.AddProperty(new CObjectPointerProperty("Child List", MemberOffset(&C::m_pChildList), sizeof(CObject*), 1,
                                                CChildList::GetStaticClassInfo(), nullptr, nullptr));
    bit("Visible", 1, kVisible, true, nullptr);
    bit("Collideable", 1, kCollideable, true, &SetterOf<&C::SetCollideable>);
    info.GetLastProperty()->SetDisplayName("Is Collidable");
    bit("Half Height", 1, kHalfHeight, false, &SetterOf<&C::SetHalfHeight>);
    bit("Full Height", 1, kFullHeight, true, &SetterOf<&C::SetFullHeight>);
    // Run-time state that map files do not carry (saved games do).
    bit("Debug/Is Part Of Client Side Data", 3, kClientSideData, false, nullptr);
    info.GetLastProperty()->SetInFileMode(false);
    bit("Debug/Updates On Client Side", 3, kUpdatesOnClient, false, nullptr);
    info.GetLastProperty()->SetInFileMode(false);
    info.AddProperty(new CEnumProperty("Debug/Serial Number", MemberOffset(&C::m_nSerialNumber), 4, 3, 0, nullptr, 0, 0));
    info.GetLastProperty()->SetInFileMode(false);
    info.AddProperty(new CEnumProperty("Debug/Original Flags", MemberOffset(&C::m_nFlagCopy), 4, 3, 0, nullptr, 0, 0));
    info.GetLastProperty()->SetInFileMode(false);
    bit("Tries To Collide", 0, kTriesToCollide, false, nullptr);
    info.GetLastProperty()->SetDisplayName("Trys To Collide");
    bit("Debug/Has Hit Points", 3, kHasHitPoints, false, nullptr);
    bit("Debug/Stationary", 3, kStationary, true, nullptr);
    bit("Active", 1, kActive, true, nullptr);
    bit("Debug/Is Temporarily Excluded", 3, kTemporarilyExcluded, false, nullptr);
    bit("Debug/Is Marked For Deletion", 3, kMarkedForDeletion, false, nullptr);
    auto* ais = new CArrayProperty(
        "Activity/Activity", MemberOffset(&C::m_nAIs), 16, MemberOffset(&C::m_nAICapacity), MemberOffset(&C::m_ppAIs),
        MemberOffset(&C::m_ppAIs), true,
        new CObjectPointerProperty("Activity", 0, sizeof(CObject*), 1, CAIBase::GetStaticClassInfo(), nullptr, nullptr),
        1, nullptr);
    ais->SetSecondaryName("m_AIBaseArray");
    info.AddProperty(ais);
    info.AddProperty(new CFlagsProperty("Categories/Category", flags, 4, 2, &GetCategoryDefinitions(), nullptr, nullptr));
    auto* team = new CEnumProperty("Game Type/Team Number", MemberOffset(&C::m_nTeam), 4, 1, 0xFFFFFFFFu, nullptr, 0, 15);
    team->AddValueName(0xFFFFFFFFu, "Nutral");
    team->SetHelpText("1 = Blue, 2 = Red");
    info.AddProperty(team);
    info.AddProperty(new CFlagsProperty("Game Type/Used In", MemberOffset(&C::m_nGameTypes), 4, 2, &GetGameTypeTable(),
                                        "$All", nullptr));
    info.AddProperty(new CObjectReferenceProperty("Debug/Current Target", MemberOffset(&C::m_pTarget),
                                                  sizeof(CObject*), 3, &info, nullptr));
    info.AddProperty(new CObjectPointerProperty("Debug/Publisher", MemberOffset(&C::m_pPublisher), sizeof(CObject*), 3,
                                                CPublisher::GetStaticClassInfo(), nullptr, nullptr));

    // This property and the pending AI below have no member behind them, hence the offset 0. Their
    // values are kept as dynamic values, and a part without one gives null on lookup.
    auto* targeting = new CFloatPairProperty("Targeting Position", 0, sizeof(SFloatPoint), 0, 0.0f, 0.0f, nullptr);
    targeting->AddAsDynamicProperty(&info, 1);
    auto* pendingAI = new CObjectPointerProperty("AI", 0, sizeof(CObject*), 3, CLayerPartAI::GetStaticClassInfo(),
                                                 nullptr, nullptr);
    pendingAI->AddAsDynamicProperty(&info, 2);
    RegisterGoToCombatProperty(info);
    Registered() = {ais, nullptr, targeting, pendingAI};
    // Takes the first property CChildList registers itself, which has to be the array of parts:
    // Append and Remove work through this descriptor.
    Registered().children = static_cast<CArrayProperty*>(CChildList::GetStaticClassInfo()->GetProperty(
        CChildList::GetStaticClassInfo()->GetFirstOwnProperty()));
    BeginTypeId();
    EndTypeId();
}

IMPLEMENT_CLASS_INFO(CChildList, CObject, 1.0f)

void CChildList::RegisterProperties(CClassInfo& info)
{
    // The element class is set once both descriptors exist: CLayerPart's registration asks for
    // this descriptor while its own is being built.
    auto* list = new CArrayProperty(
        "Child List", MemberOffset(&CChildList::m_nCount), 16, MemberOffset(&CChildList::m_nCapacity),
        MemberOffset(&CChildList::m_ppParts), MemberOffset(&CChildList::m_ppParts), true,
        new CObjectPointerProperty("Child", 0, sizeof(CObject*), 0, CLayerPart::GetStaticClassInfo(), nullptr, nullptr),
        1, nullptr);
    list->SetSecondaryName("m_ChildList");
    info.AddProperty(list);
}

CChildList::~CChildList()
{
    // Works from the end, and takes each part off the list before deleting it, so that code run by
    // the part's destructor does not find a dying part here. The list is empty by the time the
    // fields are destroyed.
    while (m_nCount > 0) {
        CLayerPart* last = m_ppParts[m_nCount - 1];
        m_ppParts[m_nCount - 1] = nullptr;
        --m_nCount;
        delete last;
    }
    DestroyOwnFields();
}

// The list owns the part from here on, but the part's parent and map are not set; AddChild does
// that.
void CChildList::Append(CLayerPart* part)
{
    *static_cast<CObject**>(Registered().children->AppendElement(this)) = part;
}

// Takes the part off without deleting it, so the caller owns it afterwards. Answers false when the
// part is not listed.
bool CChildList::Remove(CLayerPart* part)
{
    for (std::uint32_t i = 0; i < m_nCount; ++i) {
        if (m_ppParts[i] != part) continue;
        m_ppParts[i] = nullptr;  // the array's removal deletes what it holds
        Registered().children->RemoveAt(this, i);
        return true;
    }
    return false;
}

// The part is deleted whether or not it was listed, unlike DeleteAI, which leaves an unlisted AI
// alone.
void CChildList::DeleteChild(CLayerPart* part)
{
    Remove(part);
    delete part;
}

// ---- life -----------------------------------------------------------------------------------------

CLayerPart::CLayerPart() : m_checkedId(CCheckedIdTable<CLayerPart>::GetInstance().Add(this)) { GetStaticClassInfo(); }

CLayerPart::~CLayerPart()
{
    // Only a CLayerPart is left now: ids stop resolving to it before it tells its subscribers.
    CCheckedIdTable<CLayerPart>::GetInstance().Remove(m_checkedId);
    // Parts that target this one answer the event in Notify by clearing their pointer, so this has
    // to come while the publisher still exists.
    Publish("Delete");
    // Without this the target would keep a subscription for a part that is gone, and would notify
    // it on its next event.
    DropTargetSubscription();
    m_pTarget = nullptr;
    delete m_pChildList;
    m_pChildList = nullptr;
    if (m_pSyncedData && !m_pSyncedData->IsKept()) delete m_pSyncedData;
    // A kept package (a client's record) passes to the part that reads its id next.
    else if (m_pSyncedData && m_pSyncedData->GetOwner() == this) m_pSyncedData->SetOwner(nullptr);
    m_pSyncedData = nullptr;
    DestroyOwnFields();
}

void CLayerPart::Notify(CObject* sender, const char* eventName)
{
    // These events clear the target only when the target itself sent them; the same event from
    // another sender goes to the base class.
    const bool leaving = IsEvent(eventName, "Leaving Scope") || IsEvent(eventName, "Delete") || IsEvent(eventName, "Dying");
    if (leaving && sender && sender == static_cast<CObject*>(m_pTarget))
        SetTarget(nullptr);
    else
        CObject::Notify(sender, eventName);
}

void CLayerPart::ResolveReferences()
{
    CObject::ResolveReferences();
    // A target read from a stream is a bare pointer with no subscription behind it. SubscribeOnce
    // drops an earlier subscription first, so resolving twice still leaves one.
    if (m_pTarget) m_pTarget->SubscribeOnce(this);
}

void CLayerPart::GetDescription(CStr& out, const char* word) const
{
    // A part named Door puts 'Door' in quotes and a space before the base class's text.
    if (!m_name.IsEmpty()) {
        out.Append("'").Append(m_name).Append("' ");
    }
    CObject::GetDescription(out, word);
}

// ---- tree -----------------------------------------------------------------------------------------

void CLayerPart::ForEachChild(void (*visit)(CLayerPart& child, void* context), void* context)
{
    if (!m_pChildList) return;
    // The count is read again on each turn, so a child appended by a visit is visited in the same
    // pass.
    for (std::uint32_t i = 0; i < m_pChildList->GetCount(); ++i) {
        CLayerPart* child = m_pChildList->GetAt(i);
        if (!child) continue;
        // SetChildList and the stream put children in without naming their parent, so the link is
        // filled in on the first visit.
        if (!child->m_pParent) child->m_pParent = this;
        visit(*child, context);
    }
}

CLayerPart* CLayerPart::GetRootPart()
{
    CLayerPart* part = this;
    while (part->m_pParent) part = part->m_pParent;
    return part;
}

void CLayerPart::AddChild(CLayerPart* child)
{
    // The list is made with the first child; a part that never had one keeps a null pointer, which
    // GetNumChildren reads as zero.
    if (!m_pChildList) m_pChildList = new CChildList;
    child->m_pParent = this;
    m_pChildList->Append(child);
    // The child may bring a subtree of its own, and all of it has to point to this part's map.
    child->SetMapRecursive(m_pMap);
}

std::uint32_t CLayerPart::GetNumChildren() const { return m_pChildList ? m_pChildList->GetCount() : 0; }

CLayerPart* CLayerPart::GetChild(std::uint32_t index) const
{
    return index < GetNumChildren() ? m_pChildList->GetAt(index) : nullptr;
}

bool CLayerPart::ReplaceChild(std::uint32_t index, CLayerPart* child)
{
    if (index >= GetNumChildren()) return false;
    child->m_pParent = this;
    // The new child takes over the index, and the part that SetAt gives back is deleted.
    delete m_pChildList->SetAt(index, child);
    child->SetMapRecursive(m_pMap);
    return true;
}

void CLayerPart::SetChildList(CChildList* list)
{
    m_pChildList = list;
    SetMapRecursive(m_pMap);
}

void CLayerPart::SetMapRecursive(CLayer* map)
{
    m_pMap = map;
    for (std::uint32_t i = 0; i < GetNumChildren(); ++i)
        if (CLayerPart* child = m_pChildList->GetAt(i)) child->SetMapRecursive(map);
}

CLayerPart* CLayerPart::GetTreeOwner() const { return m_pParent ? m_pParent->GetTreeOwner() : nullptr; }

void CLayerPart::Draw(CRenderList* first, CRenderList* second, const RECT* view, std::uint32_t flags,
                      const std::int32_t offset[3])
{
    // The visitor is a plain function pointer and its lambda can capture nothing, so the arguments
    // travel through the context pointer. The struct lives on the stack, which is enough because
    // the visits end before this call returns.
    struct SArgs { CRenderList* first; CRenderList* second; const RECT* view; std::uint32_t flags; const std::int32_t* offset; };
    SArgs args{first, second, view, flags, offset};
    ForEachChild([](CLayerPart& child, void* context) {
        auto& a = *static_cast<SArgs*>(context);
        // A hidden child is passed over together with everything below it.
        if (child.m_nFlags & kVisible) child.Draw(a.first, a.second, a.view, a.flags, a.offset);
    }, &args);
}

void CLayerPart::DrawDebug(CFrameInterface*) {}

void CLayerPart::PrepareToDraw(void* argument)
{
    // Unlike Draw, this pass does not look at kVisible: the AIs come first, then the children, and
    // last those synced items that are render AIs.
    for (std::uint32_t i = 0; i < m_nAIs; ++i)
        if (m_ppAIs[i]) m_ppAIs[i]->DrawOnMap(this, static_cast<CFrameInterface*>(argument));
    for (std::uint32_t i = 0; i < GetNumChildren(); ++i)
        if (CLayerPart* child = m_pChildList->GetAt(i)) child->PrepareToDraw(argument);
    if (const std::vector<CObject*>* synced = GetSyncedDataArray())
        for (CObject* item : *synced)
            if (item && item->IsKindOf(CClientRenderAI::GetStaticClassInfo()))
                static_cast<CClientRenderAI*>(item)->Render({this, argument});
}

void CLayerPart::SetSortingY(std::int32_t value)
{
    // Nothing is stored here; the children get one more than their parent, so with 100 a child is
    // given 101, and its own children 102 if it uses this same method.
    for (std::uint32_t i = 0; i < GetNumChildren(); ++i)
        if (CLayerPart* child = m_pChildList->GetAt(i)) child->SetSortingY(value + 1);
}

// ---- passes and activation ------------------------------------------------------------------------

void CLayerPart::RunAIPassOne(float timeStep)
{
    // An inactive part skips its own AIs only; its children are still asked and check their own
    // flag. In the second pass below just this part's AIs take part.
    if (m_nFlags & kActive)
        for (std::uint32_t i = 0; i < m_nAIs; ++i)
            if (m_ppAIs[i]) m_ppAIs[i]->PreUpdate(this, timeStep);
    for (std::uint32_t i = 0; i < GetNumChildren(); ++i)
        if (CLayerPart* child = m_pChildList->GetAt(i)) child->RunAIPassOne(timeStep);
}

void CLayerPart::RunAIPassTwo(float timeStep)
{
    if (!(m_nFlags & kActive)) return;
    for (std::uint32_t i = 0; i < m_nAIs; ++i)
        if (m_ppAIs[i]) m_ppAIs[i]->MidUpdate(this, timeStep);
}

bool CLayerPart::IsEffectivelyActive() const
{
    // One inactive ancestor is enough to make the part inactive, whatever its own flag says.
    for (const CLayerPart* part = this; part; part = part->m_pParent)
        if (!(part->m_nFlags & kActive)) return false;
    return true;
}

bool CLayerPart::Activate()
{
    // The AIs begin only if the whole chain of parents is active. The children are activated in
    // either case and make the same test for themselves.
    if (IsEffectivelyActive())
        for (std::uint32_t i = 0; i < m_nAIs; ++i)
            if (m_ppAIs[i]) m_ppAIs[i]->Begin(this);
    for (std::uint32_t i = 0; i < GetNumChildren(); ++i)
        if (CLayerPart* child = m_pChildList->GetAt(i)) child->Activate();
    // HandleMessage also passes this down, so a visible child hears it from its own Activate and
    // again through its parent.
    CMessage begin(BeginTypeId());
    return HandleMessage(&begin);
}

void CLayerPart::Deactivate()
{
    if (m_nFlags & kMarkedForDeletion) return;
    // RemoveFlags clears the active bit before calling, so the test holds for the part that was
    // switched off and for the children below it.
    if (!IsEffectivelyActive())
        for (std::uint32_t i = 0; i < m_nAIs; ++i) {
            CAIBeingDeactivatedMessage message;
            if (m_ppAIs[i]) m_ppAIs[i]->HandleMessage(this, &message);
        }
    for (std::uint32_t i = 0; i < GetNumChildren(); ++i)
        if (CLayerPart* child = m_pChildList->GetAt(i)) child->Deactivate();
    CMessage end(EndTypeId());
    HandleMessage(&end);
}

void CLayerPart::UpdateAIs(float timeStep)
{
    // Returning here also stops the children, as they are updated further down in this method.
    if (!(m_nFlags & kActive)) return;
    // The count is taken once: an AI added during the pass is first updated on the next step.
    // By index, and never past the list's end, as an AI may also take AIs out while it updates.
    const std::uint32_t count = m_nAIs;
    for (std::uint32_t i = 0; i < count && i < m_nAIs; ++i)
        if (CAIBase* ai = m_ppAIs[i]) ai->Update(this, timeStep);
    // Marked AIs go only after the update loop, so an AI can mark itself while it runs. Going
    // backwards keeps the indices still to be looked at steady: removing index 2 of 4 moves only
    // the last one. The index is tested again because the message or the deletion may have
    // shortened the list further.
    for (std::uint32_t i = m_nAIs; i-- > 0;) {
        if (i >= m_nAIs) continue;
        CAIBase* ai = m_ppAIs[i];
        if (!ai || !ai->IsMarkedForDeletion()) continue;
        CAIBeingDeactivatedMessage message;
        ai->HandleMessage(this, &message);
        DeleteAI(ai);
    }
    ForEachChild([](CLayerPart& child, void* context) { child.UpdateAIs(*static_cast<float*>(context)); }, &timeStep);
    // Children marked during the updates are deleted after all of them have had their turn, again
    // from the end and with the index tested against the current count.
    for (std::uint32_t i = GetNumChildren(); i-- > 0;) {
        if (i >= GetNumChildren()) continue;
        CLayerPart* child = m_pChildList->GetAt(i);
        if (child && (child->m_nFlags & kMarkedForDeletion)) m_pChildList->DeleteChild(child);
    }
}

// ---- flags ----------------------------------------------------------------------------------------

void CLayerPart::AddFlags(std::uint32_t bits)
{
    const std::uint32_t old = m_nFlags;
    // The new flags are stored before Activate, which reads the active bit to decide whether the
    // AIs begin.
    m_nFlags = old | bits;
    if ((bits & kActive) && !(old & kActive)) Activate();
    // The map is told last, and only of a real change: adding a bit that is already set ends here
    // without a call.
    if (m_nFlags != old && m_pMap) m_pMap->OnPartFlagsChanged(*this, old, bits);
}

void CLayerPart::RemoveFlags(std::uint32_t bits)
{
    const std::uint32_t old = m_nFlags;
    m_nFlags = old & ~bits;
    // Runs with the bit already cleared, as Deactivate stops the AIs only when the part no longer
    // counts as active.
    if ((bits & kActive) && (old & kActive)) Deactivate();
    if (m_nFlags != old && m_pMap) m_pMap->OnPartFlagsChanged(*this, old, bits);
}

void CLayerPart::SetFlags(std::uint32_t flags)
{
    // The exclusive or leaves the bits that differ: 5 and 6 give 3. Writing the whole word this
    // way neither starts nor stops AIs and does not call the map's OnPartFlagsChanged; it only
    // asks for a redraw.
    const std::uint32_t changed = m_nFlags ^ flags;
    m_nFlags = flags;
    RequestRedrawIfNeeded(changed);
}

void CLayerPart::RequestRedrawIfNeeded(std::uint32_t changed)
{
    if (!changed) return;
    // A change of activity, visibility or deletion mark matters here only for a part that is
    // stationary under the new flags. A change of the stationary or marker bit asks for a redraw
    // in any case.
    const bool shown = (changed & (kActive | kVisible | kMarkedForDeletion)) && (m_nFlags & kStationary);
    if (shown || (changed & (kStationary | kMarker))) InvalidateScreenRect();
}

void CLayerPart::InvalidateScreenRect()
{
    RECT rect;
    // A part that is on no map, or has no drawn rectangle, asks for nothing.
    if (m_pMap && GetScreenRect(rect, RectKind::kDrawn, nullptr)) m_pMap->AddRedrawRect(rect);
}

void CLayerPart::SetCollideable(bool on) { m_nFlags = on ? (m_nFlags | kCollideable) : (m_nFlags & ~kCollideable); }

void CLayerPart::SetHalfHeight(bool on)
{
    // Switching one height on switches the other off, so these two setters never leave both on.
    // Switching one off does not bring the other back, so both can be off.
    m_nFlags = on ? ((m_nFlags | kHalfHeight) & ~kFullHeight) : (m_nFlags & ~kHalfHeight);
}

void CLayerPart::SetFullHeight(bool on)
{
    m_nFlags = on ? ((m_nFlags | kFullHeight) & ~kHalfHeight) : (m_nFlags & ~kFullHeight);
}

void CLayerPart::SetName(const char* name) { SetNameFromString(CStr(name)); }

void CLayerPart::SetNameFromString(const CStr& name)
{
    m_name = name;
    // Comes after the name is stored, so the sort list finds the new one on the part.
    if (m_pMap) m_pMap->GetSortList().OnPartRenamed(this);
}

void CLayerPart::FlagForDeletion()
{
    // The parts that target this one let go now, while it is still whole. The part itself lives on
    // until its owner removes it; for a child that is the end of the parent's UpdateAIs.
    Publish("Delete");
    AddFlags(kMarkedForDeletion);
}

// ---- AI list --------------------------------------------------------------------------------------

void CLayerPart::AppendAI(CAIBase* ai)
{
    *static_cast<CObject**>(Registered().ais->AppendElement(this)) = ai;
}

// The part owns the AI from here on. It is attached before it begins, and it begins at once only
// if this part's own active bit is set; the parents are not asked.
void CLayerPart::AddAI(CAIBase* ai)
{
    AppendAI(ai);
    ai->OnAttached(this);
    if (m_nFlags & kActive) ai->Begin(this);
}

// The AI is not deleted, and the caller owns it afterwards.
void CLayerPart::RemoveAI(CAIBase* ai)
{
    for (std::uint32_t i = 0; i < m_nAIs; ++i) {
        if (m_ppAIs[i] != ai) continue;
        m_ppAIs[i] = nullptr;  // the array's removal deletes what it holds
        Registered().ais->RemoveAt(this, i);
        return;
    }
}

void CLayerPart::DeleteAI(CAIBase* ai)
{
    for (std::uint32_t i = 0; i < m_nAIs; ++i)
        if (m_ppAIs[i] == ai) {
            RemoveAI(ai);
            delete ai;
            return;
        }
}

void CLayerPart::DeleteAllAIs()
{
    // The count is read afresh on each turn, and each AI is off the list before its destructor
    // runs, so a destructor that changes the list does no harm to the loop.
    while (m_nAIs > 0) {
        CAIBase* last = m_ppAIs[m_nAIs - 1];
        m_ppAIs[m_nAIs - 1] = nullptr;
        Registered().ais->RemoveAt(this, m_nAIs - 1);
        delete last;
    }
}

void CLayerPart::MarkAIForDeletion(CAIBase* ai)
{
    // The AI stays listed until UpdateAIs next clears out marked ones, but FindAI passes over it
    // from now on.
    if (ai) ai->MarkForDeletion();
}

CAIBase* CLayerPart::GetAI(std::uint32_t index) const { return index < m_nAIs ? m_ppAIs[index] : nullptr; }

CAIBase* CLayerPart::DetachAIAt(std::uint32_t index)
{
    if (index >= m_nAIs) return nullptr;
    CAIBase* ai = m_ppAIs[index];
    // The slot stays, empty, so the other AIs keep their indices. This is one reason why the loops
    // over the list test for null.
    m_ppAIs[index] = nullptr;
    return ai;
}

bool CLayerPart::ReplaceAIAt(std::uint32_t index, CAIBase* ai)
{
    if (index >= m_nAIs) return false;
    CAIBase* old = m_ppAIs[index];
    m_ppAIs[index] = ai;
    if (old) {
        old->MarkForDeletion();
        // The old AI moves to the end and is deleted by a later UpdateAIs, so it may be replaced
        // while it is still running. With A, B, C and D put at index 1 the list becomes A, D, C,
        // B, with B marked. The new AI gets neither OnAttached nor Begin here.
        AppendAI(old);
    }
    return true;
}

void CLayerPart::AttachPendingAIs()
{
    const CProperty& pending = *Registered().pendingAI;
    auto* slot = static_cast<CObject**>(GetDynamicValue(pending));
    CObject* next = slot ? *slot : nullptr;
    // Emptied because the AI passes to the part's own list, and the dynamic value is removed at
    // the end.
    if (slot) *slot = nullptr;
    const CProperty& subAI = CAIBase::SubAIProperty();
    // The pending AIs form a chain, each holding the next as its sub AI. The link is read and cut
    // before the AI is added, so A holding B holding C becomes three separate entries in that
    // order.
    while (next) {
        auto* ai = static_cast<CAIBase*>(next);
        auto* subSlot = static_cast<CObject**>(ai->GetDynamicValue(subAI));
        next = subSlot ? *subSlot : nullptr;
        if (subSlot) {
            *subSlot = nullptr;
            ai->RemoveDynamicValue(subAI);
        }
        AddAI(ai);
    }
    RemoveDynamicValue(pending);
}

void CLayerPart::PrepareSyncedData()
{
    for (std::uint32_t i = 0; i < m_nAIs; ++i)
        if (m_ppAIs[i]) m_ppAIs[i]->UpdateSyncedData(this);
}

// ---- messages and targets -------------------------------------------------------------------------

bool CLayerPart::HandleMessage(CMessage* message)
{
    if (message->m_nTypeId == CCheckIfShouldCalculateCollision_Message::TypeId()) {
        auto* check = static_cast<CCheckIfShouldCalculateCollision_Message*>(message);
        // A named part takes itself out of path tests without asking its AIs. Unnamed parts, and
        // tests that are not for paths, go on to the AIs.
        if (check->IsPathTest() && !m_name.IsEmpty()) {
            check->SetDoNotCalculate();
            return true;
        }
    }
    bool handled = false;
    // Each AI gets the message even after an earlier one has handled it; the result only tells
    // whether any did.
    for (std::uint32_t i = 0; i < m_nAIs; ++i)
        if (m_ppAIs[i] && m_ppAIs[i]->HandleMessage(this, message)) handled = true;
    // These two collision questions concern this part alone, so they are not passed to the
    // children.
    if (message->m_nTypeId == CCheckIfShouldCalculateCollision_Message::TypeId() ||
        message->m_nTypeId == CWasCollision_CheckIfShouldPassThrough_Message::TypeId())
        return handled;
    struct SArgs { CMessage* message; bool handled; };
    SArgs args{message, handled};
    ForEachChild([](CLayerPart& child, void* context) {
        auto& a = *static_cast<SArgs*>(context);
        if ((child.m_nFlags & kVisible) && child.HandleMessage(a.message)) a.handled = true;
    }, &args);
    return args.handled;
}

CAIBase* CLayerPart::FindAI(const CClassInfo* classInfo, bool askAIs) const
{
    for (std::uint32_t i = 0; i < m_nAIs; ++i) {
        CAIBase* ai = m_ppAIs[i];
        // An AI that waits for deletion is still in the list but no longer counts as present.
        if (!ai || ai->IsMarkedForDeletion()) continue;
        if (ai->IsKindOf(classInfo)) return ai;
        if (!askAIs) continue;
        // An AI that is not of the class may name another that is. The query is made anew for each
        // AI, so no answer is carried over from the one before.
        CQueryAITypeMessage query(classInfo);
        if (ai->HandleMessage(const_cast<CLayerPart*>(this), &query) && query.m_nPayload != 0) return query.m_pResult;
    }
    return nullptr;
}

void CLayerPart::AddSubscriber(CObject* object, std::int32_t memberOffset, const char* eventName)
{
    // The publisher is made for the first subscriber and deleted by RemoveSubscriber with the
    // last, so Publish on a part nobody watches does nothing.
    if (!m_pPublisher) {
        m_pPublisher = new CPublisher;
        m_pPublisher->ResetToDefaults();
    }
    m_pPublisher->Subscribe(object, memberOffset, eventName);
}

void CLayerPart::RemoveSubscriber(CObject* object)
{
    if (!m_pPublisher) return;
    m_pPublisher->Unsubscribe(object);
    if (m_pPublisher->GetReferenceCount() == 0) {
        delete m_pPublisher;
        m_pPublisher = nullptr;
    }
}

void CLayerPart::SubscribeOnce(CObject* object)
{
    // Goes to the publisher directly, since RemoveSubscriber might delete it just before
    // AddSubscriber needs it again.
    if (m_pPublisher) m_pPublisher->UnsubscribeAll(object);
    AddSubscriber(object, -1, "");
}

void CLayerPart::Publish(const char* eventText)
{
    if (m_pPublisher) m_pPublisher->Publish(this, eventText);
}

void CLayerPart::DropTargetSubscription()
{
    if (m_pTarget) m_pTarget->RemoveSubscriber(this);
}

void CLayerPart::SetTarget(CLayerPart* part)
{
    // Setting the same target again neither subscribes a second time nor sends a message.
    if (part == m_pTarget) return;
    // Has to come before the pointer is overwritten, as it unsubscribes from the part m_pTarget
    // still names.
    DropTargetSubscription();
    m_pTarget = part;
    if (part) part->AddSubscriber(this, -1, "");
    CTargetChangedMessage changed;
    // Sent last, so that an AI handling it already sees the new target.
    HandleMessage(&changed);
}

const SFloatPoint* CLayerPart::GetTargetingPosition() const
{
    static const SFloatPoint none;
    const void* value = GetDynamicValue(*Registered().targetingPosition);
    // Callers get a valid pointer even when no position was set: the shared default point, which
    // belongs to no part.
    return value ? static_cast<const SFloatPoint*>(value) : &none;
}

void CLayerPart::SetTargetingPosition(const SFloatPoint& point)
{
    *static_cast<SFloatPoint*>(GetOrCreateDynamicValue(*Registered().targetingPosition)) = point;
}

void CLayerPart::AboutToLeaveMap(CLayerPart* companion)
{
    // The AIs and the global handlers hear of the departure while the targets are still set. After
    // that each target is dropped unless it is the companion given, and the event published last
    // makes the parts that target this one let go.
    CAboutToLeaveMapMessage message(this, companion);
    HandleMessage(&message);
    OfferToGlobalHandlers(message);
    if (GetSecondaryTarget() && GetSecondaryTarget() != companion) SetSecondaryTarget(nullptr);
    if (GetTarget() && GetTarget() != companion) SetTarget(nullptr);
    Publish("Leaving Scope");
}

const std::vector<CObject*>* CLayerPart::GetSyncedDataArray() const
{
    return m_pSyncedData ? &m_pSyncedData->GetDataArray() : nullptr;
}

std::uint16_t CLayerPart::GetSyncedDataId()
{
    // The package is made when an id is first asked for, so a part that was never synced has none
    // and GetSyncedDataArray answers null.
    if (!m_pSyncedData) {
        m_pSyncedData = new CSyncedToClientDataPackage;
        m_pSyncedData->SetOwner(this);
    }
    return m_pSyncedData->GetId();
}
