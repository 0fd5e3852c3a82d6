#pragma once
// CLayerPart, CChildList
//
// The abstract base of every object placed on a map. A part sits in a tree (an owned child
// list, a parent, the map it is on), carries a name, a 32-bit flag word (low half: category
// bits; high half: the state flags below), a team, an owned list of attached AIs, an optional
// publisher of notifications, a current target it subscribes to, and an optional synced-data
// package for network play. The base supplies the tree walks (drawing, activation, AI updates,
// message delivery, network writing), flag handling with redraw requests, the AI list, the
// target subscription, position, angle and distance operations and the area searches through
// the map's sort list; subclasses supply position storage, screen rectangle, hit test, bounds
// polygon and network payload (the base answers those as a part with no place: nothing is
// written or read, rectangles and hits are false, positions are 0, there is no polygon).
//
// The part is also an element of object lists: its list stamp is the visit stamp of the sort
// list's walks, its cell range says where the map's sort list filed it and its sort-list entry
// when and under which name.
//
// Contract: the part owns its children, its AIs, its publisher and (unless the package is kept)
// its synced-data package; it does not own its parent, target or map. Null entries in the child
// and AI lists are skipped by every walk. A holder that keeps a part it does not own from one
// frame to the next subscribes to it (its "Delete" clears the holder's pointer) or keeps its
// checked id (CheckedId.h), which resolves to null once the part is gone. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/links/CheckedId.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/world/render/RenderObject.h"

#include "platform/win32/Win32Types.h"

#include <cstdint>
#include <vector>

class CAIBase;
class CChildList;
class CFrameInterface;
class CLayer;
class CMessage;
class CMessageBlock;
class CPoly2D;
class CPublisher;
class CSyncedToClientDataPackage;

struct SFloatPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// The state flags of the flag word.
namespace LayerPartFlags {
constexpr std::uint32_t kCategoryBits        = 0x0000FFFF;
constexpr std::uint32_t kMarkedForDeletion   = 0x00010000;
constexpr std::uint32_t kVisible             = 0x00020000;
constexpr std::uint32_t kCollideable         = 0x00040000;
constexpr std::uint32_t kTriesToCollide      = 0x00080000;
constexpr std::uint32_t kHasHitPoints        = 0x00100000;
constexpr std::uint32_t kStationary          = 0x00200000;
constexpr std::uint32_t kMarker              = 0x00400000;
constexpr std::uint32_t kActive              = 0x00800000;
constexpr std::uint32_t kTemporarilyExcluded = 0x02000000;
constexpr std::uint32_t kHalfHeight          = 0x04000000;
constexpr std::uint32_t kFullHeight          = 0x08000000;
constexpr std::uint32_t kClientSideData      = 0x20000000;
constexpr std::uint32_t kUpdatesOnClient     = 0x40000000;
constexpr std::uint32_t kNewPart             = kVisible | kCollideable | kStationary | kActive;  // 0x00A60000
}  // namespace LayerPartFlags

// The rectangle kinds of GetScreenRect.
namespace RectKind {
constexpr int kDrawn    = 0;
constexpr int kBounds   = 3;
constexpr int kPosition = 4;
constexpr int kSorting  = 5;
}  // namespace RectKind

// The vertical squash of the map's isometric view.
constexpr float kMapVerticalScale = 0.71276593f;

// The cells of the map's sort list that a part is filed in; all -9999 when it is in none.
struct SCellRange {
    static constexpr std::int16_t kNone = -9999;
    std::int16_t firstX = kNone, firstY = kNone, lastX = kNone, lastY = kNone;
    bool IsEmpty() const { return firstX == kNone && firstY == kNone && lastX == kNone && lastY == kNone; }
    bool operator==(const SCellRange&) const = default;
};

// What the map's sort list keeps in a part besides its cell range: when the part was last filed
// (every cell lists its parts in that order) and its place in the list's name index.
struct SSortListEntry {
    static constexpr std::uint32_t kNotIndexed = 0xFFFFFFFFu;
    std::uint64_t filingOrder = 0;
    std::uint32_t nameKey = 0;
    std::uint32_t nameSlot = kNotIndexed;
};

class CLayerPart : public CObject, public CObjectListElement {
    DECLARE_CLASS_INFO(CLayerPart)

public:
    CLayerPart();
    ~CLayerPart() override;

    // ---- object overrides ----
    void Notify(CObject* sender, const char* eventName) override;
    // A target read from a save is subscribed to, as SetTarget does.
    void ResolveReferences() override;
    void GetDescription(CStr& out, const char* word) const override;
    std::int32_t GetListX() const override { return GetXInt(); }
    std::int32_t GetListY() const override { return GetYInt(); }

    // ---- tree walks and passes ----
    virtual void          Draw(CRenderList* first, CRenderList* second, const RECT* view, std::uint32_t flags,
                               const std::int32_t offset[3]);
    virtual std::uint32_t WriteToBlock(CMessageBlock& block, bool asPartOfTree);
    virtual std::uint32_t WriteChildrenToBlock(CMessageBlock& block);
    virtual void          ReadFromBlock(CMessageBlock& block);
    virtual void          DrawDebug(CFrameInterface* frame);
    virtual void          PrepareToDraw(void* argument);
    virtual float         GetScale() const { return 1.0f; }
    virtual void          RunAIPassOne(float timeStep);
    virtual void          RunAIPassTwo(float timeStep);
    virtual bool          Activate();
    virtual void          Deactivate();
    virtual void          UpdateAIs(float timeStep);
    virtual CLayerPart*   GetTreeOwner() const;

    // ---- geometry ----
    virtual bool  GetScreenRect(RECT& out, int kind, const POINT* offset) const;
    virtual bool  HitTest(std::int32_t x, std::int32_t y, int kind) const;
    virtual void  SavePreviousPosition() {}
    virtual void  GetPreviousPosition(SFloatPoint& out) const { GetPosition(out); }
    virtual void  SetPosition(float x, float y);
    virtual void  GetAbsolutePosition(SFloatPoint& out) const;
    virtual void  GetPosition(SFloatPoint& out) const;
    virtual float GetX() const;
    virtual float GetY() const;
    virtual void  GetMapPosition(SFloatPoint& out) const;
    FloatPoint    GetMapPosition() const;
    virtual float GetFacingAngle() const { return 0.0f; }
    virtual const CPoly2D* GetBoundsPolygon() const;
    virtual void  SetBoundsPolygon(const CPoly2D* polygon);
    virtual void  GetPolygonOrigin(SFloatPoint& out) const;
    virtual std::int32_t GetXInt() const;
    virtual std::int32_t GetYInt() const;
    virtual std::int32_t GetRenderingHeight() const { return 0; }
    virtual float GetRenderingHeightFloat() const { return 0.0f; }
    virtual std::int32_t GetSortingY() const { return 0; }
    virtual void  SetSortingY(std::int32_t value);

    // ---- flags ----
    virtual void AddFlags(std::uint32_t bits);
    virtual void RemoveFlags(std::uint32_t bits);
    virtual void SetFlags(std::uint32_t flags);
    virtual const char* GetTypeName() const;
    // The part moved to another map; null when it leaves its map (a map is being written without
    // the player characters, or they move on).
    virtual void OnMapChanged(CLayer*) {}
    // The part was put (back) on the map as one who enters it.
    virtual void OnEnteredMap(CLayer*) {}
    // A generator made the part and placed it; called before the map takes it. Plain parts and
    // animated entities have nothing to do.
    virtual void OnSpawned() {}

    // ---- messages and targets ----
    virtual bool        HandleMessage(CMessage* message);
    virtual CAIBase*    FindAI(const CClassInfo* classInfo, bool askAIs) const;
    virtual CLayerPart* GetSecondaryTarget() const { return nullptr; }
    virtual void        SetSecondaryTarget(CLayerPart*) {}
    virtual CLayerPart* GetTarget() const { return m_pTarget; }
    virtual void        SetTarget(CLayerPart* part);
    virtual const SFloatPoint* GetTargetingPosition() const;
    // Where the part's weapon discharges, relative to its position and turned to its aim; null
    // for parts without a weapon. Valid until the next call.
    virtual const SFloatPoint* GetWeaponOffset() { return nullptr; }
    virtual void        SetTargetingPosition(const SFloatPoint& point);
    virtual void        AboutToLeaveMap(CLayerPart* companion);
    // Runs just before the part's synced-to-client data is written for the network: each
    // attached AI's matching hook.
    virtual void        PrepareSyncedData();
    virtual void        OnPositionChanged();

    // ---- AI list ----
    void          AddAI(CAIBase* ai);
    void          RemoveAI(CAIBase* ai);
    void          DeleteAI(CAIBase* ai);
    void          DeleteAllAIs();
    static void   MarkAIForDeletion(CAIBase* ai);
    CAIBase*      GetAI(std::uint32_t index) const;  // null past the end
    std::uint32_t GetAICount() const { return m_nAIs; }
    CAIBase*      DetachAIAt(std::uint32_t index);   // null past the end
    // Stores `ai` at the index; an old AI there goes to the end of the list, marked for deletion.
    // False (nothing changed) for an index past the end.
    bool          ReplaceAIAt(std::uint32_t index, CAIBase* ai);
    void          AttachPendingAIs();

    // ---- name, flags, team ----
    // Both keep the name index of the part's map up to date.
    void          SetName(const char* name);
    void          SetNameFromString(const CStr& name);
    const char*   GetName() const { return m_name.GetCString(); }
    const CStr&   GetNameString() const { return m_name; }
    std::uint32_t GetFlags() const { return m_nFlags; }
    bool          HasFlags(std::uint32_t bits) const { return (m_nFlags & bits) == bits; }
    // Starts loading what the update passes over many parts read of each: the object's table,
    // its flags, its AI list and its child list, which lie within the object's first 64 bytes
    // (at most two cache lines, whatever the object's alignment).
    void          Prefetch() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&m_pChildList);
    }
    // Starts loading the flag word alone: one cache line, for a pass that reads nothing else.
    void          PrefetchFlags() const { __builtin_prefetch(&m_nFlags); }
    bool          IsEffectivelyActive() const;
    void          FlagForDeletion();
    void          SetSerialNumber(std::uint32_t value) { m_nSerialNumber = value; }
    std::uint32_t GetSerialNumber() const { return m_nSerialNumber; }
    void          SaveFlagCopy() { m_nFlagCopy = m_nFlags >> 16; }
    bool          FlagsMatchCopy(std::uint32_t mask) const { return (m_nFlags & mask) == ((m_nFlagCopy << 16) & mask); }
    void          SetTeamNumber(std::int32_t team) { m_nTeam = team; }
    std::int32_t  GetTeamNumber() const { return m_nTeam; }
    // "Game Type/Used In": one bit per entry of the game-type table.
    std::uint32_t GetGameTypes() const { return m_nGameTypes; }
    void          SetGameTypes(std::uint32_t bits) { m_nGameTypes = bits; }

    // ---- subscribers ----
    void AddSubscriber(CObject* object, std::int32_t memberOffset, const char* eventName);
    void RemoveSubscriber(CObject* object);
    // Leaves exactly one subscription of the object, whatever a save brought back: how a holder
    // of a reference read from a save subscribes when the save's references resolve.
    void SubscribeOnce(CObject* object);
    void Publish(const char* eventText);
    CPublisher* GetPublisher() const { return m_pPublisher; }

    // ---- tree ----
    CLayerPart*   GetRootPart();
    CLayerPart*   GetParent() const { return m_pParent; }
    // Resolves to this part until its destruction.
    SCheckedId<CLayerPart> GetCheckedId() const { return m_checkedId; }
    void          AddChild(CLayerPart* child);
    std::uint32_t GetNumChildren() const;
    CLayerPart*   GetChild(std::uint32_t index) const;  // null past the end
    // Puts `child` where the child at the index is and deletes that one; false (the child not
    // taken) past the end.
    bool          ReplaceChild(std::uint32_t index, CLayerPart* child);
    void          SetChildList(CChildList* list);
    void          SetMapRecursive(CLayer* map);
    CLayer*       GetMap() const { return m_pMap; }

    // ---- sort-list bookkeeping ----
    const SCellRange& GetCellRange() const { return m_CellRange; }
    void              SetCellRange(const SCellRange& range) { m_CellRange = range; }
    SSortListEntry&   GetSortListEntry() { return m_SortListEntry; }
    const SSortListEntry& GetSortListEntry() const { return m_SortListEntry; }

    // ---- synced data ----
    bool          HasSyncedData() const { return m_pSyncedData != nullptr; }
    std::uint16_t GetSyncedDataId();
    const std::vector<CObject*>* GetSyncedDataArray() const;
    CSyncedToClientDataPackage* GetSyncedToClientDataPackage() const { return m_pSyncedData; }

    // ---- the player that commands the part (a player character) ----
    std::int32_t GetOwningPlayer() const { return m_nOwningPlayer; }  // -1: none
    void         SetOwningPlayer(std::int32_t player) { m_nOwningPlayer = player; }
    // True while the commands of its player are dispatched.
    bool         IsBeingCommanded() const { return m_bBeingCommanded; }
    void         SetBeingCommanded(bool commanded) { m_bBeingCommanded = commanded; }

    // ---- positions, angles, distances ----
    void  SetMapPosition(const SFloatPoint& point);
    void  SetMapPositionXY(float x, float y) { SetMapPosition({x, y}); }
    void  AddAncestorOffsets(SFloatPoint& point) const;
    void  AddAncestorOffsets3D(float& x, float& y, float& z) const;
    void  RemoveAncestorOffsets3D(float& x, float& y, float& z) const;
    float GetDistanceMovedSquared() const;
    void  InvalidateScreenRect();
    // Plays the sound (an index into the sound list) at the part, through its map's sounds;
    // nothing off a map.
    void  PlaySound(std::uint32_t sound);
    float GetAngleToPosition(const SFloatPoint& target, const SFloatPoint* lead, float verticalScale) const;
    float GetAngleToPart(const CLayerPart& part, const SFloatPoint* lead, float verticalScale) const;
    float GetRelativeAngleToPosition(const SFloatPoint& target, const SFloatPoint* lead, float verticalScale) const;
    float GetRelativeAngleToPart(const CLayerPart& part, const SFloatPoint* lead, float verticalScale) const;
    static float DistanceSquared(const CLayerPart& a, const CLayerPart& b, float verticalScale);
    static float DistanceSquaredToPoint(const CLayerPart& part, const SFloatPoint& point, float verticalScale);
    static bool  IsWithinDistance(const CLayerPart& a, const CLayerPart& b, float distance, float verticalScale);
    // The squared distance of the two map positions with the y difference divided by the scale.
    static float GetScaledDistanceSquared(const CLayerPart& a, const CLayerPart& b, float yScale);
    // Home: a character's remembered home position, any other part's position (LayerPartHome.cpp).
    SFloatPoint GetHomePosition() const;
    // The unscaled squared distance from the home position to the position.
    float       GetDistanceSquaredFromHome() const;
    // A character takes its current position as its home; other parts have nothing to reset.
    void        ResetHomePosition();

    // ---- area operations through the map's sort list ----
    bool SendMessageInBox(CMessage* message, float halfWidth, float halfHeight, std::uint32_t required,
                          std::uint32_t excluded, std::uint32_t anyOf);
    void SendMessageInRadius(CMessage* message, float radius, std::uint32_t required, std::uint32_t excluded,
                             std::uint32_t anyOf);
    CLayerPart* FindNearestPart(float radius, std::uint32_t required, std::uint32_t excluded, const char* name,
                                std::uint32_t anyOf, float coneHalfAngle, const CObjectList* exclusions);
    bool UnionChildScreenRects(RECT& rect, int kind, const POINT* offset) const;
    bool OverlapsPolygon(const CPoly2D& polygon, const SFloatPoint& position) const;

    // ---- network ----
    void WriteCreationData(CMessageBlock& block) const;
    // False when the block names a package that another part already holds (the part keeps none).
    bool ReadCreationData(CMessageBlock& block);
    void PrepareForWrite();

    // The part a network block reader created last, handed to the map.
    static void        SetLastCreatedPart(CLayerPart* part);
    static CLayerPart* TakeLastCreatedPart();

protected:
    friend class CChildList;

    // The update passes over a map's parts read, of each part, its table, its flags, its AI
    // list and its child list: these come first, so that they share the object's first cache
    // line or two with the tables and the list stamp.
    std::uint32_t m_nFlags = LayerPartFlags::kNewPart;

private:
    void RequestRedrawIfNeeded(std::uint32_t changed);
    void ForEachChild(void (*visit)(CLayerPart& child, void* context), void* context);
    void AppendAI(CAIBase* ai);
    void DropTargetSubscription();
    void SetFullHeight(bool on);
    void SetHalfHeight(bool on);
    void SetCollideable(bool on);

    std::uint32_t               m_nAIs = 0;
    std::uint32_t               m_nAICapacity = 0;
    CAIBase**                   m_ppAIs = nullptr;        // "Activity/Activity", owned
    CChildList*                 m_pChildList = nullptr;   // "Child List", owned
    SCheckedId<CLayerPart>      m_checkedId;
    CLayerPart*                 m_pParent = nullptr;      // borrowed: the owner
    CPublisher*                 m_pPublisher = nullptr;   // "Debug/Publisher", owned
    CLayerPart*                 m_pTarget = nullptr;      // "Debug/Current Target", borrowed: subscribed
    CStr                        m_name;                   // "Name"
    std::uint32_t               m_nGameTypes = 0;         // "Game Type/Used In"
    std::int32_t                m_nTeam = -1;             // "Game Type/Team Number"
    std::uint32_t               m_nSerialNumber = 0;      // "Debug/Serial Number"
    std::uint32_t               m_nFlagCopy = 0;          // "Debug/Original Flags"
    SCellRange                  m_CellRange;
    CSyncedToClientDataPackage* m_pSyncedData = nullptr;  // owned unless the package is kept
    CLayer*                     m_pMap = nullptr;         // borrowed: the map it is on
    std::int32_t                m_nOwningPlayer = -1;
    bool                        m_bBeingCommanded = false;
    SSortListEntry              m_SortListEntry;
};

class CChildList : public CObject {
    DECLARE_CLASS_INFO(CChildList)

public:
    ~CChildList() override;

    void          Append(CLayerPart* part);
    // Removes the first entry equal to the part; false when there is none.
    bool          Remove(CLayerPart* part);
    // Removes the part when listed and deletes it in either case.
    void          DeleteChild(CLayerPart* part);
    std::uint32_t GetCount() const { return m_nCount; }
    CLayerPart*   GetAt(std::uint32_t index) const { return m_ppParts[index]; }  // unchecked
    // Stores the part at the index and answers the one that was there. Unchecked index.
    CLayerPart*   SetAt(std::uint32_t index, CLayerPart* part)
    {
        CLayerPart* old = m_ppParts[index];
        m_ppParts[index] = part;
        return old;
    }

private:
    CLayerPart**  m_ppParts = nullptr;  // "Child List", owned
    std::uint32_t m_nCount = 0;
    std::uint32_t m_nCapacity = 0;
};
