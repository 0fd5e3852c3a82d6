// Drawing an edge model's shadow volume: silhouette edges extruded away from the light, caps
// on the faces turned from it, in two passes split by which way each triangle faces the camera.

#include "racing/zel/src/gfx/edgemodel/EdgeModel.h"

#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/math/Matrix34.h"

#include <cmath>

namespace {

// One packet's world positions, face normals and extrusion vectors: packets never exceed
// these, so drawing needs no allocation.
Vector3 g_positions[gfxEdgePacket::kMaxDrawn];
// Indexed by triangle, while the other two arrays are indexed by vertex.
Vector3 g_normals[gfxEdgePacket::kMaxDrawn];
// Refilled for each packet in each pass. The 1000 slots suffice because Load closes a packet at
// 996 items.
Vector3 g_extrusions[gfxEdgePacket::kMaxDrawn];

} // namespace

// The sign tells which side of the triangle's plane the eye is on. Corners (0,0,0), (1,0,0),
// (0,1,0) have the normal (0,0,1): an eye at z = 5 gives 5 and false, one at z = -5 gives -5 and
// true. Edge-on triangles give 0 and count as not facing away.
bool gfxShadowFacesAway(const Vector3& q0, const Vector3& q1, const Vector3& q2, const Vector3& eye)
{
    return Cross(q1 - q0, q2 - q0).Dot(eye - q0) < 0.0f;
}

void gfxShadowTriangleBatch::Add(const Vector3& a, const Vector3& b, const Vector3& c, D3DCOLOR colour)
{
    if (!m_open) {
        vglBegin(D3DPT_TRIANGLELIST, kListVertices);
        m_open = true;
        m_written = 0;
    }
    vglCurrentColor(colour);
    vglVertex(a.x, a.y, a.z);
    vglVertex(b.x, b.y, b.z);
    vglVertex(c.x, c.y, c.z);
    m_written += 3;
    ++m_triangles;
    // 1023 is 341 triangles of three vertices, so the count meets the limit exactly. A full list
    // ends as announced, and the next Add opens another.
    if (m_written == kListVertices) {
        vglEnd();
        m_open = false;
    }
}

// Must follow the last Add, or a partly filled list is never ended. Clipping is switched on even
// when no list is open.
void gfxShadowTriangleBatch::Flush()
{
    if (m_open)
        vglEndCount(m_written);
    m_open = false;
    gfxSetClipping(true);
}

void gfxEdgeModel::BuildPacketVolume(const gfxEdgePacket& packet, const Vector3* positions, const Vector3* normals,
                                     const gfxShadowLight& light, float length, const Matrix34& placement,
                                     const D3DCOLOR colours[4], bool caps, bool frontCap, int pass) const
{
    Matrix44 identity;
    identity.Identity();
    // The positions are already in world space, so the world matrix must not move them again.
    gfxSetWorldMatrix44(identity);
    Vector3 toLight;
    if (light.directional) {
        // Despite its name, this vector points along the light, away from its source. A positive
        // dot product with a normal therefore means that the face is turned from the light. The
        // extrusion keeps the vector's own magnitude: (0.3, -1, 0.2) at length 5 gives (1.5, -5,
        // 1).
        toLight = light.vector;
        for (int i = 0; i < packet.vertexCount; ++i)
            g_extrusions[i] = light.vector * length;
    } else {
        // A point light uses one direction, towards the placement's origin, to sort all faces, but
        // pushes each vertex along its own ray.
        toLight = placement.d - light.vector;
        for (int i = 0; i < packet.vertexCount; ++i) {
            const Vector3 d = positions[i] - light.vector;
            const float size = std::sqrt(d.Dot(d));
            // From a light at (0,5,0), a vertex at (3,1,0) is 5 away, so length 4 moves it by
            // (2.4, -3.2, 0). A vertex at the light itself stays put instead of dividing by zero.
            g_extrusions[i] = size > 0.0f ? d * (length / size) : Vector3{0, 0, 0};
        }
    }
    const Vector3 eye = gfxCameraPosition();
    gfxShadowTriangleBatch batch;
    // Each triangle goes out in exactly one of the two passes. The kind is 0 for sides and 1 for
    // caps, so a cap facing the camera takes colours[3].
    const auto emit = [&](const Vector3& a, const Vector3& b, const Vector3& c, int kind) {
        const bool away = gfxShadowFacesAway(a, b, c, eye);
        if (away == (pass == 0))
            batch.Add(a, b, c, colours[2 * kind + (away ? 0 : 1)]);
    };
    for (int i = 0; i < packet.edgeCount; ++i) {
        const gfxEdge& e = packet.edges[i];
        const bool open = e.triangle[1] == 0xFFFF;
        const float f0 = toLight.Dot(normals[e.triangle[0]]);
        const float f1 = open ? 0.0f : toLight.Dot(normals[e.triangle[1]]);
        const Vector3& p0 = positions[e.vertex[0]];
        const Vector3& p1 = positions[e.vertex[1]];
        const Vector3 x0 = p0 + g_extrusions[e.vertex[0]];
        const Vector3 x1 = p1 + g_extrusions[e.vertex[1]];
        // An edge is extruded when its triangles fall on different sides of zero. An open edge is
        // extruded whatever the sign. The two branches wind the side quad in opposite directions,
        // because the edge's direction relative to the face turned from the light is reversed.
        if (f0 <= 0.0f && (open || f1 > 0.0f)) {
            emit(p1, x1, p0, 0);
            emit(p0, x1, x0, 0);
        } else if (f0 > 0.0f && (open || f1 <= 0.0f)) {
            emit(p0, x0, p1, 0);
            emit(p1, x0, x1, 0);
        }
    }
    if (caps) {
        for (int i = 0; i < packet.triangleCount; ++i) {
            const gfxEdgeTriangle& t = packet.triangles[i];
            if (!t.cap || toLight.Dot(normals[i]) <= 0.0f)
                continue;
            const Vector3& a = positions[t.vertex[0]];
            const Vector3& b = positions[t.vertex[1]];
            const Vector3& c = positions[t.vertex[2]];
            emit(a + g_extrusions[t.vertex[0]], b + g_extrusions[t.vertex[1]], c + g_extrusions[t.vertex[2]], 1);
            if (frontCap)
                emit(a, b, c, 1);
        }
    }
    batch.Flush();
}

void gfxEdgeModel::DrawShadowVolume(const gfxShadowLight& light, float length, const Matrix34* matrices,
                                    int matrixCount, const D3DCOLOR colours[4], bool caps, bool stencil) const
{
    // Returns before any render state is touched.
    if (length == 0.0f || !matrices || matrixCount < 1)
        return;
    gfxResetRenderStates();
    if (stencil) {
        gfxSetRenderState(D3DRS_STENCILENABLE, 1);
        gfxSetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
        gfxSetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCR);
        gfxSetRenderState(D3DRS_STENCILREF, 1);
    }
    gfxSetZWrite(false);
    if (stencil)
        gfxSetRenderState(D3DRS_COLORWRITEENABLE, 0);
    gfxSetAlphaBlend(true);
    gfxSetCullMode(D3DCULL_CCW);
    if (!stencil) {
        gfxSetBlendMode(gfxBlendAdditive, 0);
        gfxSetBlendOp(D3DBLENDOP_REVSUBTRACT);
    }
    // With the passes outermost, all packets finish the first pass before the operation changes
    // for the second.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            gfxSetCullMode(D3DCULL_CW);
            if (stencil)
                gfxSetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_DECR);
            else
                gfxSetBlendOp(D3DBLENDOP_ADD);
        }
        for (int p = 0; p < packetCount; ++p) {
            const gfxEdgePacket& packet = packets[p];
            // The scratch arrays hold one packet, so positions are computed again in each pass. A
            // packet that fails here fails in both passes, which leaves no unmatched count.
            if (!packet.TransformVertices(g_positions, matrices, matrixCount))
                continue;
            packet.FaceNormals(g_positions, g_normals);
            BuildPacketVolume(packet, g_positions, g_normals, light, length, matrices[0], colours, caps, caps, pass);
        }
    }
}
