#pragma once
// Pairs of a culled polygon bound (a quadtree, octree or grid over a large static mesh) with a
// polygon partner (a box or a geometry). Instead of the two-sided pair test over every polygon,
// the culled bound's selected edges are crossed with the partner's polygons through the
// partner's crossing test, and the partner's vertices and edges are swept through the selected
// polygons; the pair contact step (PairContacts.h) turns both into contacts. The culled bound's
// own vertices never move, so they are not swept. Two shared buffers of 64 records each hold
// the features of one pair at a time (main thread only); a search stops when its buffer is full.

#include "racing/zel/src/phbound/BoundPolyhedron.h"
#include "racing/zel/src/phbound/pairs/PairFeature.h"

class phImpactList;

// Partners with more vertices than this get no sweep through the selected polygons.
constexpr int phMaxSweptPartnerVertices = 30;

// The buffer of the culled bound's edge features (side 0) or of the partner's features (side 1).
phPairFeature* phCulledFeatures(int side);

// The culled bound's selected edges, taken into the partner's frame, through the partner's
// crossing test: up to two crossings an edge (a second only while two records are free), in
// selection order. Answers the count written.
int phFindEdgeCrossings(const phBoundPolyhedron& culled, const phBoundPolyhedron& partner, const Matrix34& culledNow,
                        const Matrix34& partnerNow, phPairFeature* out);

// The search the culled kinds run for the partner's features: the list's margin and motion flag,
// nothing left out, candidates in index order and ends at +0 in front.
phBoundPolyhedron::FeatureSearch phCulledSearch(const phImpactList& list, bool polygonsFirstToLast);

// The contacts of the two buffers' first countA and countB features; false when both are empty.
bool phCulledContacts(phImpactList& list, int countA, int countB);
