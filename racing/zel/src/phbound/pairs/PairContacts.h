#pragma once
// Contacts of two polygon bounds from their penetration features (PairFeature.h): vertex-on-face
// contacts, contacts between an edge of each bound, contacts of an edge leaving the polygon it
// crossed across one of the polygon's sides, and vertex-on-face fallbacks for features that
// nothing else covered. How fast the two bodies close along each candidate normal (from the
// pair's previous and current matrices and the frame time) decides between candidates: contacts
// that close within one and a half frames come first. One pair is handled at a time.

#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/phbound/pairs/PairFeature.h"

class phImpactList;
class phBoundPolyhedron;

class phPairContacts {
public:
    // Features of bound A (in B's frame) and of bound B (in A's frame); both buffers hold
    // phPairFeature::kMax records, so polygon edges can be appended.
    phPairContacts(phImpactList& list, phPairFeature* featuresA, int countA, phPairFeature* featuresB, int countB);

    // Adds the contacts to the list; true when it added any.
    bool Generate();

private:
    struct Side {
        phPairFeature*           features;  // borrowed: the caller's, for one pair test
        int                      count;
        const phBoundPolyhedron* bound;  // borrowed: for one pair test
        const Matrix34*          now;  // borrowed: for one pair test
        const Matrix34*          before;  // borrowed: for one pair test
        bool                     isA;
    };

    // Preparation.
    void AddPolygonEdges(Side& side, const Side& other);
    void ToWorld(Side& side, const Side& other);
    void Normalise(Side& side);
    void PairEdges(Side& side);

    // Vertex contacts: the best feature leaving vertex v behind a polygon (PairVertexContacts.cpp).
    void VertexContact(Side& side, int index);
    bool ProjectsIntoPolygon(const Side& side, const phPairFeature& feature) const;

    // Edge contacts (PairEdgeContacts.cpp).
    void EdgeEdgeContacts();
    void MeetEdges(int indexA, int indexB);
    void UpdatePartner(phPairFeature& feature, int partner, float time, float distance, const Vector3& midpoint,
                       const Vector3& normal, bool accepted, const Vector3& ownPoint, const Vector3& partnerPoint,
                       bool nearlyParallel) const;
    void AddEdgeImpacts();
    void RemoveCoveredVertexImpacts(int added, const phPairFeature& featureA, const phPairFeature& featureB);
    void EdgeExitContacts();
    void EdgeExit(Side& side, phPairFeature& feature);

    void FallbackContacts(const Side& side);

    // The point's velocity with the side's bound over the step.
    Vector3 Velocity(const Side& side, const Vector3& point) const;
    // Adds one impact (parts -1) with the two features' elements; false when the list is full.
    bool Add(const Vector3& positionA, const Vector3& positionB, const Vector3& normal, float depth, int kind,
             int elementA, int elementB);
    bool Free() const;
    void ClearFallback(phPairFeature& feature, bool closing, float distance) const;

    phImpactList& m_list;
    Side          m_a;
    Side          m_b;
    int           m_start;
    float         m_margin;
    float         m_dt;
    float         m_horizon;   // one and a half frames
};
