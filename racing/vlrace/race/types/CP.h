#pragma once
// vlCP: the marker of one checkpoint of a checkpoint race. It is placed once the race file is
// read (the checkpoint's matrix, its height, radius and marker size, and the matrix of the next
// checkpoint's marker, borrowed from the race and null for the last one), and keeps for each of
// the 8 players whether it is shown to that player (its next checkpoint, or an open one where
// the order is free) and whether that player has hit it. A hit marker is no longer drawn.
//
// Drawn for a viewer inside a vlCP::DrawState: a translucent wall round the checkpoint, as
// high and as wide as the checkpoint that counts a hit and fading out towards its top, a beacon rising high over the street at
// its centre so it is seen from far off and over roofs, and an arrow over the wall pointing at
// the next checkpoint. The beacon and the arrow are opaque kMarkerColour, unlit and unfogged,
// so that picture tests and scripted drivers find them in a screenshot. The checkpoint race
// owns one per checkpoint. Main thread only; drawing allocates nothing.

#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/math/Matrix34.h"

#include <cstdint>

class vlCP {
public:
    static constexpr int           kPlayers = 8;
    static constexpr std::uint32_t kMarkerColour = 0xFF00FF;   // 0xRRGGBB
    static constexpr float         kBeaconRise = 40.0f;        // metres over the wall's top

    // For its life the world matrix is the identity, depth is tested but not written, blending
    // follows the vertices' alpha, and lighting, fog, texture and culling are off; the states
    // are put back when it ends.
    class DrawState {
    public:
        DrawState();
        ~DrawState();
        DrawState(const DrawState&) = delete;
        DrawState& operator=(const DrawState&) = delete;

    private:
        const gfxRenderStateRecord m_saved;
    };

    // `next` is borrowed and must outlive the marker (the next checkpoint's matrix); null for
    // the last checkpoint. Values that are not finite or not above 0 draw no wall or arrow.
    void Place(const Matrix34& matrix, float height, float radius, float size, const Matrix34* next);

    void Reset() { m_shown = 0; m_hit = 0; }
    void Show(int player) { m_shown |= Bit(player); }
    void Hit(int player) { m_shown &= ~Bit(player); m_hit |= Bit(player); }
    bool IsShown(int player) const { return (m_shown & Bit(player)) != 0; }
    bool IsHit(int player) const { return (m_hit & Bit(player)) != 0; }

    // Draws the marker when it is shown to the viewer; nothing for a player outside 0..7.
    void Draw(int viewer) const;

    const Matrix34& GetMatrix() const { return m_matrix; }

private:
    static std::uint8_t Bit(int player) { return player >= 0 && player < kPlayers ? std::uint8_t(1u << player) : 0; }
    void DrawWall() const;
    void DrawBeacon() const;
    void DrawArrow() const;

    Matrix34        m_matrix{};
    float           m_height = 0.0f;
    float           m_radius = 0.0f;
    float           m_size = 0.0f;
    const Matrix34* m_next = nullptr;
    std::uint8_t    m_shown = 0;
    std::uint8_t    m_hit = 0;
};
