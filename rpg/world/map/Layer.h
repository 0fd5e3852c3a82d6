#pragma once
// CLayer
//
// One loaded map. As a drawing surface it is an offset-clipped proxy of the session's back
// buffer, shifted by the map's view position; as an owner it embeds the map's whole state, a
// CLayerSaveData (sort list with every part, terrain, way points, view, shake, automap values),
// and the map's action queue (scripts know the map as CMap). Saving a map writes its save data;
// loading reads it (LayerLoading.cpp), then finds or calculates its way-point graph
// (WayPointCache.cpp).
//
// Each update step the session passes the view positions of the players on the map; only parts
// inside the active rectangles around those views are updated: the view widened by one view
// width plus 600 pixels to each side and one view height plus 400 pixels above and below.
//
// Line test: a line is blocked by a Collideable part that is not temporarily excluded, has none
// of the ignored category bits, agrees to the collision question and whose bounds rectangle
// the segment crosses.
//
// Contract: owns its save data; parts belong to at most one map. Main thread only; the
// program-wide lists used during updates make map operations non-reentrant across maps.

#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/parts/LayerPart.h"
#include "rpg/world/sorting/SortList2D.h"

#include "platform/win32/Win32Types.h"

#include <cstdint>
#include <vector>

class CEnvelope;
class CFileStream;
class CFrame;
class CLineCollisionQuery;
class CMessage;
class CMessageBlock;
class CObjectList;
class CSurfaceType;

class CLayer : public COffsetClippedProxyFrame {
    DECLARE_CLASS_INFO(CLayer)

public:
    static constexpr std::int32_t kViewWidth = 800;
    static constexpr std::int32_t kViewHeight = 600;

    // `target` is the session's back buffer (null: none yet).
    explicit CLayer(CFrameInterface* target = nullptr);
    ~CLayer() override;

    // The map's "Partial File Name".
    const char* GetName() const { return m_SaveData.m_PartialFileName.GetCString(); }
    void        SetName(const char* name) { m_SaveData.m_PartialFileName = name; }
    // Sizes the map (its parts are dropped); false for a size the sort list refuses.
    bool        SetSize(std::int32_t width, std::int32_t height) { return m_SaveData.Resize(width, height); }
    CSortList2D&    GetSortList() { return m_SaveData.GetSortList(); }
    CActionQueue&   GetActionQueue() { return m_SaveData.GetActionQueue(); }
    CLayerSaveData& GetSaveData() { return m_SaveData; }
    const CLayerSaveData& GetSaveData() const { return m_SaveData; }

    // Files the part in the sort list (taking it off another map first) and attaches the AIs it
    // was read with.
    void AddLayerPart(CLayerPart* part);
    // Takes a part on this map off it, with its update-monitor entry (nothing for a part on
    // another map or none).
    void RemoveLayerPart(CLayerPart* part);
    // As RemoveLayerPart, then the part is destroyed.
    void DeleteLayerPart(CLayerPart* part);

    // Keeps the part, and with both radii non-zero the parts in that box around it, in every
    // update step however far the views are: one request per part (a second changes nothing),
    // dropped when the part leaves, dies or is deleted. Answers the request's index.
    std::uint32_t KeepPartUpdated(CLayerPart* part, std::int32_t radiusX, std::int32_t radiusY)
    {
        return GetSaveData().AddMonitor(part, radiusX, radiusY);
    }
    void StopKeepingPartUpdated(CLayerPart* part) { GetSaveData().RemoveMonitor(part); }

    // ---- redraw list ----
    void                     AddRedrawRect(const RECT& rect) { m_Redraw.push_back(rect); }
    const std::vector<RECT>& GetRedrawRects() const { return m_Redraw; }
    void                     ClearRedrawRects() { m_Redraw.clear(); }

    // The parts whose rectangle of the kind overlaps the area.
    void FindPartsInArea(CObjectList& result, const RECT& area, int kind);
    // The same with flag masks; the list is emptied first.
    void FindLayerPartsInArea(CObjectList& result, const RECT& area, int kind, std::uint32_t required,
                              std::uint32_t excluded, std::uint32_t anyOf);
    // Hands the message to every part whose reference point lies in the area; true when one of
    // them handled it.
    bool SendMessageToPartsInArea(CMessage* message, const RECT& area, std::uint32_t required, std::uint32_t excluded,
                                  std::uint32_t anyOf);
    // Hands the message to every part whose reference point lies within the radius of the centre
    // (vertical distances squashed as the map's view squashes them).
    void SendMessageToPartsInRadius(CMessage* message, const SFloatPoint& centre, float radius, std::uint32_t required,
                                    std::uint32_t excluded, std::uint32_t anyOf);
    // The game type being played on the map: the session's choice, else the map's default;
    // kNoIndex when neither names an entry of the game-type table.
    std::uint32_t GetCurrentGameType() const;
    // Flags for deletion every part not used in the current game type (nothing when there is none).
    void RemovePartsNotInGameType();
    bool IsLineBlocked(const SFloatPoint& from, const SFloatPoint& to, CLineCollisionQuery& query,
                       std::uint32_t ignoredCategories);

    // ---- placement (collision/LayerPlacement.cpp) ----
    // The part that blocks the part placed at the map point: a candidate of the flags (not the
    // part) that both collide with, neither passes through and whose polygon overlaps the
    // part's there. The first such of the preferred class; without one of that class (or with no
    // class given) the last, resp. the first found; null when nothing blocks or the part has no
    // polygon.
    CLayerPart* FindBlockingPart(CLayerPart& part, CLineCollisionQuery& query, const SFloatPoint& mapPoint,
                                 const CClassInfo* preferred, std::uint32_t required, std::uint32_t excluded);
    CLayerPart* FindBlockingPartAtMapPosition(CLayerPart& part, CLineCollisionQuery& query,
                                              const CClassInfo* preferred, std::uint32_t required,
                                              std::uint32_t excluded);
    // The nearest free place for the part around the map point, probed ring by ring (finer when
    // `fine`) out to the maximum distance, vertical distances scaled. True with the point
    // unchanged when it is free, true with the point moved to the place found (plus the part's
    // position offset from its map position), false with the point unchanged when none is
    // found within the distance, the part has no polygon, or the radius, distance or scale
    // make no search (zero, negative or not finite).
    bool FindPlaceForPart(CLayerPart& part, CLineCollisionQuery& query, SFloatPoint& point, float maxDistance,
                          float verticalScale, bool fine);
    // Where the mover could stand at or near the point, within `radius` on the ground as seen
    // on screen (no vertical scaling), probed finer with `fine`: FindPlaceForPart.
    bool FindOpenPositionNear(CLayerPart& mover, CLineCollisionQuery& query, SFloatPoint& point, float radius,
                              bool fine)
    {
        return FindPlaceForPart(mover, query, point, radius, 1.0f, fine);
    }
    // The surface of the ground part at the point (its model's "Sound/Surface Type"), else of the
    // terrain's ground texture there; null when neither names one.
    CSurfaceType* GetSurfaceTypeAt(const SFloatPoint& point);

    // ---- one-shot sounds (map/LayerSounds.cpp) ----
    // Without a point the sound plays unplaced. With one it plays only on the active map and
    // within 1200 pixels of the view's centre; channel 255 starts a fresh instance, another
    // channel reuses the keyed instance of the sound and channel. Mode 2, or a point too far,
    // stops the channel's instance instead (mode 1 also on channel 255).
    void PlaySoundAt(std::uint32_t sound, const SFloatPoint* point, std::int32_t mode, bool looping,
                     std::uint8_t channel);
    // Sends a play-sound block to every player whose view centre is within 1200 pixels of the
    // point; nothing while the sound-silence count is raised or for sound -1.
    void BroadcastSoundAt(std::uint32_t sound, const SFloatPoint& point);
    // BroadcastSoundAt at the position of the part's outermost parent.
    void BroadcastSoundAtPart(std::uint32_t sound, CLayerPart& part);

    // ---- ambient sounds (map/LayerAmbientSounds.cpp) ----
    // A looping sound on the part (or none), not yet playing; its index in "Ambient Sounds",
    // or -1 when the sound list has no buffer for the sound.
    std::int32_t AddAmbientSound(std::int32_t sound, CLayerPart* parent);
    // Each does nothing for -1, an index past the array or an empty slot. Deleting destroys the
    // sound and leaves its slot empty; starting plays it (heard on the active map only); the
    // radii are stored only for a sound with a buffer.
    void DeleteAmbientSound(std::int32_t index);
    void StartAmbientSound(std::int32_t index);
    void SetAmbientSoundRadii(std::int32_t index, float ambient, float fullyPositional, float fadeOut);
    // Every sound of the map, each frame while the map is the active map.
    void UpdateAmbientSounds();
    // Stops every sound of the map / starts every one that has a buffer (the active map switch).
    void StopAmbientSounds();
    void StartAmbientSounds();

    // A part's flag word changed: queued for the remote players' views (LayerNetworkViewWrite.cpp).
    void OnPartFlagsChanged(CLayerPart& part, std::uint32_t oldFlags, std::uint32_t changed);
    // A part came onto the map: the remote players' clients redraw where it is, unless it is
    // client-side data (their own copy of the map holds it).
    void OnPartAdded(CLayerPart& part);

    // ---- update and view ----
    // Shakes the view for the seconds, by a copy of the envelope's magnitude over that time.
    void ShakeScreen(float seconds, const CLengthEnvelope& pixels);
    void Update(const std::vector<POINT>& viewPositions, float seconds);
    void UpdateSingleView(float seconds);
    void GetActiveArea(const POINT& viewPosition, RECT& out) const;
    void GetViewRect(float x, float y, RECT& out) const;
    void SetViewPosition(float x, float y);
    void ClampViewPosition(SFloatPair& position) const;
    void ScrollToKeepInView(SFloatPair& position, float pointX, float pointY, float viewWidth, float viewHeight,
                            float deadZoneWidth, float deadZoneHeight) const;
    // Shakes the view for the seconds, its magnitude following (a copy of) the envelope.
    void StartShake(float seconds, const CEnvelope& length);
    bool ApplyShake(SFloatPair& position);
    // Draws the map around its view into its frame (only what changed since the last draw) and
    // notes that a view was drawn.
    void Draw();
    bool WasUpdatedOnce() const { return m_bUpdatedOnce; }
    bool WasViewReceived() const { return m_bViewReceived; }
    void ClearViewReceived() { m_bViewReceived = false; }
    bool WasViewEverReceived() const { return m_bViewEverReceived; }

    // ---- drawing (map/LayerDrawing*.cpp) ----
    // The terrain bakes the map's still pieces (whose screen rectangles meet the tile at map
    // position x, y) into a 64-pixel tile image: the ground pieces first when asked, then the
    // upright ones.
    void DrawStillObjectsIntoTile(CFrame* tile, std::int32_t x, std::int32_t y, bool withGround);
    void DrawStillGroundObjectsIntoTile(CFrame* tile, std::int32_t x, std::int32_t y);
    // The parts whose pieces cover the point draw into the chosen render lists (0 both, 1 the
    // ground list, 2 the upright list); `result` gets the parts the sort grid found there.
    void CollectRenderObjectsAt(CObjectList& result, const POINT& point, int lists, const CClassInfo* excluded,
                                std::uint32_t required, std::uint32_t excludedFlags, std::uint32_t anyOf);
    // The part whose piece is on top at the point (upright pieces before ground pieces, then
    // free-form polygons), or null.
    CLayerPart* FindPartAt(const POINT& point, int lists, const CClassInfo* excluded, std::uint32_t required,
                           std::uint32_t excludedFlags, std::uint32_t anyOf);

    // ---- network view (LayerNetworkView*.cpp) ----
    // Server: the player's queued blocks, then the player's view block for the rectangle, then (in
    // a network game) what changed in the synced data of the parts the view holds; false (no view
    // block) when the message's reader list lacks the view reader.
    bool WriteClientView(CMessageBlock& message, std::uint32_t player, const RECT& view);
    // Client: moves to the view read from the message and draws with it; the view ends at the
    // read position `viewEnd`. False when the view is malformed (nothing of it is drawn). A
    // client traces each new top left it moves to as "map view: <left>,<top>" (ShownTextTrace.h).
    bool Draw(CMessageBlock& view, std::uint32_t viewEnd);
    // The compact 16-bit position code of network blocks (null: no position). Reading answers
    // false, with no position, when the message ends before it.
    void WritePosition(CMessageBlock& message, const SFloatPoint* position) const;
    bool ReadPosition(CMessageBlock& message, SFloatPoint& position, bool& present) const;
    // A position the server wrote through its map, read through the receiver's map (the code's 4
    // bytes skipped without one); true when a position is present and was read.
    static bool ReadPositionOnMap(CMessageBlock& message, const CLayer* map, SFloatPoint& position);

    // ---- loading and saving (LayerLoading.cpp) ----
    // Read the map's text or binary form; false, with no way points built, when the save data
    // did not read.
    bool LoadFromStream(CFileStream& stream);
    bool LoadBinary(CFileStream& stream);
    bool WriteText(CFileStream& stream) const;
    bool WriteBinary(CFileStream& stream) const;
    // Writes the map file: a temporary file beside the path, renamed over it when complete.
    // False when the path leaves the data folder or the file cannot be written.
    bool SaveToFile(const char* path, bool fresh) const;
    void SetPartialFileName(const char* fileName);
    CStr GetMapName() const;
    void ResetBegin() { m_SaveData.ResetBegin(); }

    void PrepareClientSideData() { m_SaveData.PrepareClientSideData(); }

    // ---- way points (WayPointCache.cpp) ----
    // Reads the graph from the cache, or builds it and writes the cache. The map was read from
    // `storedBytes` bytes: the grid is laid only when they are at least half its places (every
    // stored form the game writes holds far more), so a small file declaring a huge map costs
    // no more than its size.
    void LoadWayPointMap(std::uint64_t storedBytes);
    void WriteWayPointCache();
    // "Cache/Levels/" + map name + ".way"; empty for a name that would leave the cache folder.
    CStr GetWayPointCachePath() const;

    // ---- automap (AutoMap.cpp) ----
    void GetAutoMapClipRect(RECT& out) const;
    // The clipped map fitted, centred, into the session's automap area.
    void GetAutoMapPlacement(RECT& out) const;
    // Computes the transform first when its scales are 0.
    void MapRectToAutoMap(RECT& out, const RECT& mapRect);
    void AutoMapPointToMap(POINT& out, const POINT& autoMapPoint) const;
    // Loads "IntermediateData/Levels/" + map name + ".tga" as the automap picture (none when it
    // cannot be loaded or the name would leave that folder); nothing when the map disables it.
    void LoadAutoMap();
    // "IntermediateData/Levels/" + map name + ".tga"; empty for a name that would leave the folder.
    CStr GetAutoMapPath() const;

    // The map whose sounds are heard (none after any map is made). Switching stops every
    // ambient sound of the previous active map and starts those of the new one that have a
    // buffer; the map already active changes nothing.
    static CLayer* GetActiveMap();
    static void    SetActiveMap(CLayer* map);
    // The map being read by LoadFromStream or LoadBinary, or null.
    static CLayer* GetMapBeingLoaded();
    // Whether a network game runs (maps then draw what the server sends).
    static bool IsNetworkGame();
    static void SetNetworkGame(bool on);
    // The "Show AIs" debug setting.
    static bool IsShowAIsEnabled();
    static void SetShowAIs(bool on);

private:
    void  LoadAutoMapIfUsed();
    float ViewWidth() const;
    float ViewHeight() const;

    CLayerSaveData    m_SaveData;  // "Save Data"
    bool              m_bViewReceived = false;
    bool              m_bViewEverReceived = false;
    bool              m_bUpdatedOnce = false;
    std::vector<RECT> m_Redraw;
};
