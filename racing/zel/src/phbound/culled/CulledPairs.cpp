/*
 * Gathers edge crossings between a culled bound and its partner, and passes two feature buffers to
 * the pair contact step. Callers fill the buffers from phCulledFeatures, then give
 * phCulledContacts the counts written. The buffers are shared by all pairs, so one pair must be
 * finished before the next begins.
 */
#include "racing/zel/src/phbound/culled/CulledPairs.h"

#include "racing/zel/src/phbound/pairs/PairContacts.h"
#include "racing/zel/src/phbound/pairs/PairFrame.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/ProbeHit.h"

namespace {
phPairFeature s_features[2][phPairFeature::kMax];
}   // namespace

phPairFeature* phCulledFeatures(int side) { return s_features[side]; }

int phFindEdgeCrossings(const phBoundPolyhedron& culled, const phBoundPolyhedron& partner, const Matrix34& culledNow,
                        const Matrix34& partnerNow, phPairFeature* out)
{
    int written = 0;
    const Vector3* vertices = culled.GetVertices();
    // Once the buffer is full, the remaining selected edges are skipped.
    for (int k = 0; k < culled.EdgeCount() && written < phPairFeature::kMax; ++k) {
        const int     e = culled.EdgeAt(k);
        const phEdge& edge = culled.GetEdges()[e];
        phProbe segment;
        segment.kind = 0;
        segment.start = phIntoFrame(culledNow, partnerNow, vertices[edge.vertex[0]]);
        segment.end = phIntoFrame(culledNow, partnerNow, vertices[edge.vertex[1]]);
        phProbeHit hits[2]{};
        // With 62 records written both hits fit; with 63 only one does, so the partner gets a null
        // second hit and the copy loop stops at one.
        const int slots = phPairFeature::kMax - written >= 2 ? 2 : 1;
        const int found = partner.TestCrossing(segment, &hits[0], slots == 2 ? &hits[1] : nullptr);
        if (found == 0)
            continue;
        Vector3 edgeNormal;
        culled.GetEdgeNormal(e, edgeNormal);
        // The normal is rotated by culledNow, whereas the segment ends stay in the partner's
        // frame.
        culledNow.Transform3x3(edgeNormal);
        for (int i = 0; i < found && i < slots; ++i) {
            phPairFeature& f = out[written++];
            // Records are reused from pair to pair, so each is blanked before its fields are set.
            f = phBlankPairFeature();
            f.position = hits[i].position;
            f.normal = hits[i].normal;
            f.fraction = hits[i].fraction;
            f.depth = hits[i].depth;
            // polygon is the partner's, while element below is the culled bound's edge.
            f.polygon = hits[i].element;
            f.entering = hits[i].front != 0;
            f.element = e;
            f.vertex[0] = edge.vertex[0];
            f.vertex[1] = edge.vertex[1];
            f.start = segment.start;
            f.end = segment.end;
            f.edgeNormal = edgeNormal;
            f.owner = &culled;
            f.other = &partner;
        }
    }
    return written;
}

phBoundPolyhedron::FeatureSearch phCulledSearch(const phImpactList& list, bool polygonsFirstToLast)
{
    phBoundPolyhedron::FeatureSearch search;
    search.margin = list.PairMargin();
    search.useMotion = list.fullTest != 0;
    search.indexOrder = true;
    search.polygonsFirstToLast = polygonsFirstToLast;
    search.signBits = true;
    return search;
}

bool phCulledContacts(phImpactList& list, int countA, int countB)
{
    // Counts must belong to the current pair, since older records remain in the buffers.
    if (countA == 0 && countB == 0)
        return false;
    return phPairContacts(list, s_features[0], countA, s_features[1], countB).Generate();
}
