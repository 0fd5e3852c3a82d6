#pragma once
// CLayerSaveData
//
// The whole saved state of one map and the root object of a map file: its size, view, shake,
// automap and roaming values as properties, the sort list with every layer part ("Tree List=")
// and the terrain ("Plasma Ground=") as custom lines, and the same in binary form for saved
// games. It also runs the map's update of the parts around the active rectangles.
//
// "Width" and "Height" are rounded up to a multiple of 64 when read from text and bounded to
// what the sort list can file (0 to 32704), so a damaged size cannot make the grid or the terrain
// huge or negative. The binary form keeps them as written, the grid having been written for them.
//
// "Game Type/Default Game Type" names an entry of the game-type table; a name the table lacks
// reads as no game type, so a map made for game types this build does not know still loads.
//
// Contract: owns the sort list (and through it every part), the terrain, the way-point map, the
// active paths, the ambient sounds, the automap picture and the action queue.
// The owner map is set by the CLayer that embeds this object. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/core/text/LocalizedText.h"
#include "rpg/core/text/Str.h"
#include "rpg/script/ActionQueue.h"
#include "rpg/script/envelopes/Envelope.h"
#include "rpg/world/collision/SweepGeometry.h"
#include "rpg/world/map/UpdateMonitors.h"

#include "platform/win32/Win32Types.h"

#include <cstdint>
#include <vector>

class CAction;
class CAmbientSound;
class CDirtyCellGrid;
class CEntityBase;
class CEntityMovable;
class CLayerPart;
class CLineCollisionQuery;
class CPoly2D;
struct SFloatPoint;
class CFrame;
class CFrameInterface;
class CLayer;
class CLayerCustomSaveData;
class CMessageBlock;
class CObjectList;
class CMusicMixerData;
class CPathPointListListCache;
class CPlasmaTileMap;
class CTeamInfo;
class CSortList2D;
class CWayPointMap;

class CLayerSaveData : public CObject {
    DECLARE_CLASS_INFO(CLayerSaveData)

public:
    static constexpr std::int32_t kDefaultSize = 4097;
    static constexpr std::int32_t kMaxSize = 32704;  // the largest multiple of 64 the sort list files

    CLayerSaveData();
    ~CLayerSaveData() override;

    // The smallest multiple of 64 not below the value, within 0 .. kMaxSize.
    static std::int32_t RoundMapSize(std::int32_t value);

    void SetOwner(CLayer* map);
    CLayer* GetOwner() const { return m_pOwner; }

    // The map's permits to roam beyond the leash: taking one succeeds while fewer than "Max
    // Allowed To Roam Anywhere" are out; giving one back never takes the count below 0.
    bool TakeRoamPermit();
    void ReturnRoamPermit();
    std::int32_t GetRoamPermitsOut() const { return m_nRoamers; }
    void SetMaxRoamPermits(std::int32_t count) { m_nMaxRoamers = count; }

    CSortList2D&    GetSortList() { return *m_pTree; }
    CActionQueue&   GetActionQueue() { return m_ActionQueue; }
    CPlasmaTileMap* GetTerrain() const { return m_pTerrain; }
    CWayPointMap*   GetPathData();  // made and reset on first use
    CWayPointMap*   FindPathData() const { return m_pPathData; }
    CPathPointListListCache* GetActivePaths();  // made and reset on first use
    CPathPointListListCache* FindActivePaths() const { return m_pActivePaths; }
    bool            IsTreeLoaded() const { return m_bTreeLoaded; }

    std::int32_t GetWidth() const { return m_nWidth; }
    std::int32_t GetHeight() const { return m_nHeight; }
    // Stores the size; the grid and terrain follow at the next "Tree List" or Resize.
    void SetSize(std::int32_t width, std::int32_t height);
    // Sizes the map now: the grid (its parts deleted) and the terrain are made again. False
    // (nothing changed) for a size the grid cannot file.
    bool Resize(std::int32_t width, std::int32_t height);

    bool HasBegun() const { return m_bHasBegun; }
    void ResetBegin() { m_bHasBegun = false; }

    // Runs the update of the parts around the rectangles and of the whole grid's due work.
    void Update(const std::vector<RECT>& activeRects, float seconds);
    // Activates every part that the update mask selects; clears the automap transform.
    void Begin();

    bool TryAddRoamer();
    void RemoveRoamer();

    // Keeps the parts within the half sizes around the part awake; answers the entry's index
    // when the part is monitored already, else the new count.
    std::uint32_t AddMonitor(CLayerPart* part, std::int32_t halfWidth = 0, std::int32_t halfHeight = 0);
    void          RemoveMonitor(CLayerPart* part) { m_Monitors.Remove(part); }
    const CUpdateMonitorList& GetMonitors() const { return m_Monitors; }

    std::uint32_t GetTeamCount() const { return m_nTeams; }
    CTeamInfo*    GetTeam(std::uint32_t index) const { return index < m_nTeams ? m_ppTeams[index] : nullptr; }
    CMusicMixerData* GetMusicMix() const { return m_pMusicMix; }

    // The game-type table index of "Game Type/Default Game Type" (kNoIndex: none the table has).
    std::uint32_t GetDefaultGameType() const { return m_nDefaultGameType; }
    std::uint32_t GetAllowableGames() const { return m_nAllowableGames; }
    CAction*      GetFirstLoadAction() const { return m_pFirstLoadAction; }
    // Hands over the "First Load Action" (the map no longer has one).
    CAction*      TakeFirstLoadAction();

    // "Ambient Sounds": entries may be empty.
    std::uint32_t  GetAmbientSoundCount() const { return m_nAmbientSounds; }
    CAmbientSound* GetAmbientSound(std::uint32_t index) const
    {
        return index < m_nAmbientSounds ? m_ppAmbientSounds[index] : nullptr;
    }
    // Takes ownership: the sound goes into the first empty slot, else at the end; its index.
    std::uint32_t  AddAmbientSound(CAmbientSound* sound);
    // Hands the sound at the index (null for an empty slot or past the end) to the caller and
    // leaves its slot empty.
    CAmbientSound* TakeAmbientSound(std::uint32_t index);

    // The automap picture; without a loaded one, an empty frame of the session's automap size at
    // the screen's depth, kept for later calls.
    CFrame* GetAutoMapFrame();
    CFrame* FindAutoMapFrame() const { return m_pAutoMapFrame; }
    // Takes the frame (or none) as the automap picture; the previous one is destroyed.
    void    SetAutoMapFrame(CFrame* frame);

    // Saved maps: every entity whose model now makes another entity class is replaced by one of
    // that class with the same values, each model's plug-in set-up runs, and parts that lie
    // wholly outside the map (or were replaced) are destroyed.
    void FixEntityTypes();
    // On a network client only the part classes every machine has from the map file stay; on
    // every machine those are flagged as client-side data.
    void PrepareClientSideData();
    bool IsClientCopy() const { return m_bClientCopy; }

    // ---- drawing (LayerDrawing.cpp) ----
    // Draws the map's parts around the view (map coordinates) into the frame, in the changed
    // cells only, then their overlays.
    void DrawLocal(CFrameInterface* frame, const RECT& view);
    // The drawing of DrawLocal for a given set of parts: their render objects are collected into
    // the two render lists and sorted, the cells under moving pieces recorded, the terrain draws
    // the changed cells' ground and the pieces are drawn into the changed cells of the view.
    void DrawPartsInChangedCells(CFrameInterface* frame, const CObjectList& parts, const RECT& view);
    // Draws the render lists into the changed cells of the grid within `area`; nothing when
    // `skip` is set.
    void DrawInChangedCells(CFrameInterface* frame, const CDirtyCellGrid& grid, const RECT& area, bool skip);
    // Records the screen rectangles of the pieces of both render lists that change from frame to
    // frame as changed in the grid.
    void RecordMovingObjectsChanged(CDirtyCellGrid& grid);

    // ---- network view (LayerNetworkView*.cpp) ----
    // The part count and part blocks of a view block; answers the count. The parts written (top
    // level) are appended to `written`.
    std::uint32_t WriteVisibleParts(CMessageBlock& message, const RECT& view, CObjectList& written);
    // The network-game draw of DrawLocal: the map's own client-side parts and the view's parts
    // (null frame: none is drawn). With a message the last view's parts are replaced by the
    // message's (ending at the read position `messageEnd`); false, with nothing drawn, when those
    // are malformed.
    bool DrawFromView(CFrameInterface* frame, CMessageBlock* message, std::uint32_t messageEnd, const RECT& view);
    // Catches a joining client up: into the player's outgoing message, a flag block for every
    // client-side part whose shown state differs from the one it was loaded with.
    void WriteClientSideState(CMessageBlock& toPlayer);

    // ---- movement (collision/LayerSweep.cpp) ----
    // Sweeps the polygon from the position along the segment against the Active, Collideable
    // parts the sort grid files over the swept bounds (and, for height kind 1, of some height;
    // for 2, of full height) that have none of the excluded flags and one of the any-of flags
    // when any are given. Each candidate is asked whether to test the pair, then the mover (unless
    // the query skips it) about the candidate; on a contact nearer than the contact record's, the
    // candidate whether the mover passes through. Blocking contacts keep the nearest; a
    // pass-through candidate is told of the collision at once; after all candidates the nearest
    // blocker is told it stopped the mover. Notices go out only with a contact record, a mover
    // and a query that sends them. True when something blocks: the contact record (when given)
    // then holds the nearest contact and the hit part (when given) the blocker.
    bool SweepShape(const CPoly2D& polygon, const SFloatPoint& position, const CSweepSegment& segment,
                    CLineCollisionQuery& query, SCollisionHit* contact, CLayerPart** hitPart, CLayerPart* mover,
                    std::uint32_t anyOf, std::uint32_t excluded);
    // SweepShape for a single point.
    bool SweepPoint(const SFloatPoint& point, const CSweepSegment& segment, CLineCollisionQuery& query,
                    SCollisionHit* contact, CLayerPart** hitPart, std::uint32_t anyOf, std::uint32_t excluded,
                    CLayerPart* mover);
    // Moves the polygon's position along the segment record, bouncing and sliding along what it
    // hits with the record's bounce values, in at most five rounds; a movement still blocked in
    // the fifth round is given up (the position goes back to the start). The contact record ends
    // with the last contact and the velocity after the bounces. True when anything was hit.
    bool SlideShape(const CPoly2D& polygon, SFloatPoint& position, SSegmentRecord& record, CLineCollisionQuery& query,
                    SCollisionHit& contact, CLayerPart** hitPart, CLayerPart* mover, std::uint32_t anyOf,
                    std::uint32_t excluded);
    // Moves the entity towards its pending position with the slide; a hit hands the entity the
    // contact (ApplyCollisionResponse), places it where it stopped and tells it what it hit.
    // Always false.
    bool MoveEntity(CEntityMovable& entity, SCollisionHit& contact);

    // ---- object overrides ----
    void Notify(CObject*, const char*) override {}
    void ResolveReferences() override;
    void WriteCustomProperties(CFileStream& stream) const override;
    void ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;
    void OnLoaded(CLoadContext* context) override;
    void WriteCustomBinary(CFileStream& stream) const override;
    bool ReadCustomBinary(CFileStream& stream) override;
    void ResetToDefaults() override;

    const CLocalizedText& GetMapDescription() const { return m_Description; }

    // ---- values the map and the session read and set ----
    // "Game Type/Suggested Num Players", 2 .. 4 when read. The default 5 is the mark of a map that
    // was never given one, a value no file can give back: read again, such a map holds 4.
    std::int32_t m_nSuggestedPlayers = 5;
    std::int32_t m_nMaxPlayers = 0;          // "Game Type/Max Players", 2 .. 4 when read, 0: no limit
    SFloatPair   m_ViewPosition{};       // "View Position"
    SIntPair     m_IntViewPosition{};    // "Int View Position"
    CStr         m_PartialFileName;      // "Partial File Name"
    float        m_fShakeTime = 0.0f;    // "Shake Time"
    float        m_fMaxShakeTime = 0.0f; // "Max Shake Time"
    CLengthEnvelope m_PixelsToShake;     // "Pixels To Shake": the shake magnitude over time
    SFloatPair   m_LastShakeDelta{};     // "Last Shake Delta"
    bool         m_bDisableAutoMap = false;  // "AutoMap/Disable AutoMap"
    std::int32_t m_AutoMapClip[4] = {};      // left, top, right, bottom "AutoMap/... AutoMap Clipping"
    float        m_fAutoMapXOffset = 0.0f;   // "Debug/AutoMap X Offset"
    float        m_fAutoMapXScale = 0.0f;    // "Debug/AutoMap X Scale"
    float        m_fAutoMapYOffset = 0.0f;   // "Debug/AutoMap Y Offset"
    float        m_fAutoMapYScale = 0.0f;    // "Debug/AutoMap Y Scale"
    bool         m_bSkipDrawingObjects = false;  // run-time: the map draws its ground only

private:
    void AddTeam(CTeamInfo* team);
    // Files a new entity of the class with the entity's values; false (nothing filed) when the
    // grid has no place for it.
    bool InsertReplacement(const CEntityBase& entity, const CClassInfo& type);
    // Adds the parts the monitors keep awake and those in the rectangles, each once; only parts on
    // this map.
    void CollectPartsToUpdate(CObjectList& parts, const std::vector<RECT>& activeRects, std::uint32_t mask);
    // The grid (emptied) and the terrain made for the current size, bounded to the grid's.
    void RemakeGrid();
    void SizeTerrain();
    std::uint32_t GetUpdateMask() const;

    CLayerCustomSaveData* m_pCustom = nullptr;    // "Custom Map Properties", owned
    CMusicMixerData* m_pMusicMix = nullptr;   // "Music Mix", owned
    std::int32_t    m_nWidth = kDefaultSize;   // "Width"
    std::int32_t    m_nHeight = kDefaultSize;  // "Height"
    CActionQueue    m_ActionQueue;             // "Action Queue"
    std::uint32_t   m_nAllowableGames = 0;     // "Game Type/Allowable Games"
    bool            m_bHasBegun = false;       // "Has Begin Been Called"
    CLocalizedText  m_Description;             // "Map Description"
    CAction*        m_pFirstFireAction = nullptr;  // "First Fire Action", owned
    CAction*        m_pFirstLoadAction = nullptr;  // "First Load Action", owned
    CTeamInfo**     m_ppTeams = nullptr;       // "Team/Team Info", owned, pooled storage
    std::uint32_t   m_nTeams = 0;
    std::uint32_t   m_nTeamCapacity = 0;
    CUpdateMonitorList m_Monitors;             // "Monitor"
    CWayPointMap*   m_pPathData = nullptr;     // "Path Data", owned
    CPathPointListListCache* m_pActivePaths = nullptr;  // "Active Paths", owned
    std::uint32_t   m_nDefaultGameType = 0;    // "Game Type/Default Game Type"
    CAmbientSound** m_ppAmbientSounds = nullptr;  // "Ambient Sounds", owned, pooled storage
    std::uint32_t   m_nAmbientSounds = 0;
    std::uint32_t   m_nAmbientSoundCapacity = 0;
    CFrame*         m_pAutoMapFrame = nullptr;  // owned
    bool            m_bClientCopy = false;
    std::int32_t    m_nMaxRoamers = 1;         // "SkeletonAI/Max Allowed To Roam Anywhere"
    std::int32_t    m_nRoamers = 0;            // "SkeletonAI/Allowed To Roam Anywhere"
    CSortList2D*    m_pTree = nullptr;         // "Tree List", owned
    bool            m_bTreeLoaded = false;
    CPlasmaTileMap* m_pTerrain = nullptr;      // "Plasma Ground", owned
    CLayer*         m_pOwner = nullptr;  // borrowed: the map, which owns it
};
