#pragma once
// CScrollScreen: moves each player's view of the map while the player holds an arrow key or
// pushes the mouse against an edge of the screen, and steers a view toward a map position.
//
// Clients sample their direction once per update and report changes to the server with the
// remote call "&CScrollScreen::Server_SetScrollDirection" (one byte of direction bits: 1 left,
// 2 right, 4 up, 8 down). The server moves every player's view with a small velocity model: an
// acceleration added per update, damping per update without input, and a speed limit in view
// units per second; the position moves by velocity x dt. Direction bytes from peers are checked:
// values above 15 count as no direction.
//
// The session that owns the scroll screen provides the world, the players and the messages
// through CScrollScreenHost. Main thread only.

#include "platform/win32/Win32Types.h"

#include <cstdint>
#include <vector>

class CBlockReader;
class CLayerPart;
class CMessageBlock;

// A width and a height in pixels.
struct ScrollExtent {
    LONG width;
    LONG height;
};

// A player's scrolling state, kept in the session's player record.
struct ScrollPlayerState {
    float         viewX = 0.0f, viewY = 0.0f;  // top-left map position of the view
    std::uint32_t receivedBits = 0;            // server side: the player's last direction
    std::uint32_t sentBits = 0;                // client side: the direction last reported
    std::int32_t  mouseX = 0, mouseY = 0;      // screen pixels
    float         velocityX = 0.0f, velocityY = 0.0f;
};

// What the scroll screen needs of the session, the world and the script state.
class CScrollScreenHost {
public:
    virtual std::uint32_t      GetPlayerCount() const = 0;
    virtual ScrollPlayerState* GetPlayerState(std::uint32_t player) = 0;  // null past the count
    // The player whose block is being read; -1 when unknown.
    virtual std::int32_t       GetSenderPlayer(const CMessageBlock& block) const = 0;
    // A block of the call in the next message to the server; null when there is none.
    virtual CMessageBlock*     BeginBlockToServer(const CBlockReader& call) = 0;

    virtual ScrollExtent GetBackBufferSize() const = 0;  // the world's back-buffer frame
    virtual ScrollExtent GetViewSize() const = 0;        // the world's view rectangle
    // Centres the player's view on the map position at once, within the map's camera bounds.
    virtual void MoveViewTo(float centreX, float centreY, std::uint32_t player) = 0;

    virtual bool AreControlsDisabledByCutScene() const = 0;
    virtual bool IsSkippingCutScene() const = 0;
    virtual bool IsLoadingSavedGame() const = 0;
    // The player's character is steered by a camera-tracking AI (false without a character).
    virtual bool IsCameraTracked(std::uint32_t player) const = 0;

protected:
    ~CScrollScreenHost() = default;
};

struct CScrollRegion {
    RECT  rect;        // screen pixels, right and bottom exclusive
    float directionX;  // -1, 0 or 1
    float directionY;
};

class CScrollScreen {
public:
    static constexpr std::uint32_t kLeft = 1, kRight = 2, kUp = 4, kDown = 8;
    // Arrow keys (scan code + 256 for extended keys) and the fixed mouse edges of the sampling.
    static constexpr std::uint32_t kKeyLeft = 0x14B, kKeyRight = 0x14D, kKeyUp = 0x148, kKeyDown = 0x150;
    static constexpr std::int32_t  kMouseRightEdge = 799, kMouseBottomEdge = 599;

    // Builds the edge regions for the host's back-buffer size. The host must outlive the scroll
    // screen; it also serves the remote call while this scroll screen lives.
    explicit CScrollScreen(CScrollScreenHost& host);
    virtual ~CScrollScreen();
    CScrollScreen(const CScrollScreen&) = delete;
    CScrollScreen& operator=(const CScrollScreen&) = delete;

    void BuildEdgeRegions();
    const CScrollRegion* AddEdgeRegion(LONG left, LONG top, LONG right, LONG bottom, float directionX, float directionY);
    const std::vector<CScrollRegion>& GetRegions() const { return m_regions; }
    // The region of a direction; null for none, for cancelling pairs and for values above 15.
    const CScrollRegion* GetRegionForDirection(std::uint32_t bits) const;

    // Client side, once per update: the local player's (player 0) keys and mouse.
    void SampleScrollDirection(std::int32_t mouseX, std::int32_t mouseY);
    // Server side, once per update for each player in index order.
    void Update(float dt, std::uint32_t player);
    void SetScrollTarget(float x, float y);
    // Places a view at once (player -1: every player) and stops it.
    void CenterViewOn(float x, float y, std::int32_t player);
    // CenterViewOn the entity's position.
    void CenterViewOnEntity(const CLayerPart& entity, std::int32_t player);

    bool IsMovingToTarget() const { return m_moving; }
    bool HasArrived() const { return m_arrived; }
    // Whoever waited for the arrival has seen it.
    void ClearArrived() { m_arrived = false; }

    static constexpr float kMaxSpeed = 450.0f;
    static constexpr float kAcceleration = 15.0f;
    static constexpr float kDamping = 0.9f;

    // The remote call's handler: the sender's direction byte.
    static void Server_SetScrollDirection(CMessageBlock& block);

private:
    enum class Mode { Follow, Steer };

    const CScrollRegion* FindRegionAt(std::int32_t x, std::int32_t y) const;

    CScrollScreenHost&         m_host;
    std::vector<CScrollRegion> m_regions;
    std::int32_t               m_byDirection[16];  // region index per direction bits, -1 none
    Mode                       m_mode = Mode::Follow;
    float                      m_targetX = 0.0f, m_targetY = 0.0f;
    bool                       m_moving = false;
    bool                       m_arrived = false;
};
