/*
 * Queries on a composite are answered by moving the shape into the frame of each filled slot's
 * part, asking that part, and turning the winning answer back with the same matrix. Tests and
 * extents place parts by the current matrices, while centring and inertia use the local ones; the
 * two are the same array until an owner lends its own. Init must size the slots before SetBound
 * can fill them, and the loops over the slots skip empty ones. Probe, crossing, sphere and hotdog
 * tests record the answering part in m_lastPart, which the material getters then read. An active
 * part short-circuits the tests: it gets the query unchanged and its answer is not converted.
 */
#include "racing/zel/src/phbound/composite/BoundComposite.h"

#include <algorithm>
#include <cfloat>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"
#include "racing/zel/src/phcore/numerics/MassProperties.h"
#include "racing/zel/src/phcore/ProbeHit.h"

namespace {
// Undoes the placement: translation first, then rotation. With an unrotated part at x = 2, the
// point x = 2.5 becomes x = 0.5 in the part's frame.
Vector3 PointToPart(const Matrix34& m, const Vector3& p) { return phRotateToLocal(m, p - m.d); }

// Both ends go through the same rigid placement, so a fraction along the local probe equals the
// fraction along the original one. That is what lets TestProbe and TestCrossing compare fractions
// from different parts.
phProbe ProbeToPart(const Matrix34& m, const phProbe& probe)
{
    phProbe local;
    local.kind = probe.kind;
    local.start = PointToPart(m, probe.start);
    local.end = PointToPart(m, probe.end);
    return local;
}

// A hit record from a part's frame back to the composite's.
void HitToComposite(const Matrix34& m, phProbeHit& hit)
{
    // The position takes rotation and translation, the normal rotation alone. Depth and fraction
    // do not depend on the frame and stay as they are.
    m.Transform(hit.position);
    m.Transform3x3(hit.normal);
}

float At(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
// Row i is the direction the part's own axis i takes in the composite's frame; CalculateExtents
// builds its boxes from this.
const Vector3& Row(const Matrix34& m, int i) { return i == 0 ? m.a : i == 1 ? m.b : m.c; }
}   // namespace

phBoundComposite::phBoundComposite(int count)
{
    m_kind = kComposite;
    if (count > 0)
        Init(count);
}

phBoundComposite::~phBoundComposite() { ReleaseParts(); }

// Walks the whole capacity, not m_numParts: after Copy has taken in fewer parts, the slots above
// m_numParts can still hold references that must be given back.
void phBoundComposite::ReleaseParts()
{
    for (int i = 0; i < m_capacity; ++i)
        SetBound(i, nullptr);
}

bool phBoundComposite::Init(int count)
{
    // Must run while m_capacity and m_parts still describe the old slots; resetting the array
    // first would lose the references held in it.
    ReleaseParts();
    m_parts.reset();
    m_localMatrices.reset();
    m_capacity = m_numParts = 0;
    m_activePart = nullptr;
    m_currentMatrices = m_lastMatrices = nullptr;
    if (count < 0 || count > kMaxParts) {
        coreWarningf("phBoundComposite:Init - %d parts, at most %d", count, kMaxParts);
        return false;
    }
    if (count == 0)
        return true;
    m_parts.reset(new ("boundcomposite", 47) phBound*[static_cast<std::size_t>(count)]);
    m_localMatrices.reset(new ("boundcomposite", 49) Matrix34[static_cast<std::size_t>(count)]);
    // Both arrays or neither: m_capacity is still 0 here, so a failed Init leaves an empty
    // composite that the loops and SetBound treat as having no slots.
    if (!m_parts || !m_localMatrices) {
        coreErrorf("phBoundComposite:Init - no memory for %d parts", count);
        m_parts.reset();
        m_localMatrices.reset();
        return false;
    }
    for (int i = 0; i < count; ++i) {
        // SetBound releases whatever pointer it finds in a slot, so each one has to start as null.
        m_parts[i] = nullptr;
        m_localMatrices[i].Identity();
    }
    m_capacity = m_numParts = count;
    // Pointing at the local array itself means a later change through GetLocalMatrix reaches the
    // tests at once, without another call.
    m_currentMatrices = m_lastMatrices = m_localMatrices.get();
    return true;
}

void phBoundComposite::SetBound(int index, phBound* bound)
{
    if (index < 0 || index >= m_capacity)
        return;
    // The new reference is taken before the old one is released, so setting a slot to the bound it
    // already holds cannot drop that bound's last reference in between.
    if (bound)
        bound->AddRef();
    if (phBound* old = m_parts[index]) {
        // The active part is borrowed, so it is cleared when its slot gives it up. Setting the
        // same bound again keeps it active.
        if (old == m_activePart && old != bound)
            m_activePart = nullptr;
        old->Release(true);
    }
    m_parts[index] = bound;
}

void phBoundComposite::SetCurrentMatrices(const Matrix34* matrices)
{
    m_currentMatrices = matrices ? matrices : m_localMatrices.get();
}

void phBoundComposite::SetLastMatrices(const Matrix34* matrices)
{
    m_lastMatrices = matrices ? matrices : m_localMatrices.get();
}

// A plain mean, not weighted by volume: centres at x = -1 and x = 3 give 1. CalculateExtents later
// replaces the offset with the centre of the box, so a result that should last must be set after
// it.
void phBoundComposite::CenterOnParts()
{
    Vector3 sum{0.0f, 0.0f, 0.0f};
    int     present = 0;
    for (int i = 0; i < m_numParts; ++i) {
        const phBound* part = m_parts[i];
        if (!part)
            continue;
        // A part without a centroid offset has its centre at its own origin, which is the matrix's
        // translation.
        Vector3 centre = m_localMatrices[i].d;
        if (part->HasCentroidOffset())
            m_localMatrices[i].Transform(part->GetCentroidOffset(), centre);
        sum = sum + centre;
        ++present;
    }
    SetCentroidOffset(present > 0 ? sum * (1.0f / static_cast<float>(present)) : sum);
}

phMaterialBase* phBoundComposite::GetPartMaterialOf(int index, int part) const
{
    const phBound* bound = GetBound(part);
    return bound ? bound->GetMaterial(index) : nullptr;
}

// The answer follows the latest recorded test result, not the composite as a whole. If m_lastPart
// names an empty slot or one past m_numParts, GetBound gives null and the count is 0.
int phBoundComposite::GetNumMaterials() const
{
    const phBound* bound = GetBound(m_lastPart);
    return bound ? bound->GetNumMaterials() : 0;
}

void phBoundComposite::SetMaterial(phMaterialBase* material)
{
    for (int i = 0; i < m_numParts; ++i)
        if (m_parts[i])
            m_parts[i]->SetMaterial(material);
}

phMaterialBase* phBoundComposite::GetPartMaterial(int element, int part) const
{
    const phBound* bound = GetBound(part);
    return bound ? bound->GetPartMaterial(element, part) : nullptr;
}

int phBoundComposite::GetPartMaterialIndex(int element, int part) const
{
    const phBound* bound = GetBound(part);
    return bound ? bound->GetPartMaterialIndex(element, part) : 0;
}

// The index is taken as a part number here, and that part is asked for its material 0.
phMaterialBase* phBoundComposite::GetVertEdgeMaterial(int index) const
{
    const phBound* bound = GetBound(index);
    return bound ? bound->GetVertEdgeMaterial(0) : nullptr;
}

bool phBoundComposite::HasVertices(int part) const
{
    const phBound* bound = GetBound(part);
    return bound && bound->HasVertices(-1);
}

float phBoundComposite::GetVolume() const
{
    float volume = 0.0f;
    for (int i = 0; i < m_numParts; ++i)
        if (m_parts[i])
            volume += m_parts[i]->GetVolume();
    return volume;
}

// Spreads the mass by volume at one density: with volumes 4 and 12 and a mass of 32, the density
// is 2 and the parts weigh 8 and 24. The accumulator then combines their inertias at their local
// matrices.
void phBoundComposite::ComputeAngularInertia(Vector3& out, float mass) const
{
    const float volume = GetVolume();
    // A total volume of 0 gives density 0, and so massless parts, instead of a division by zero.
    const float density = volume > 0.0f ? mass / volume : 0.0f;
    phMassAccumulator total;
    for (int i = 0; i < m_numParts; ++i) {
        const phBound* part = m_parts[i];
        if (!part)
            continue;
        const float partMass = part->GetVolume() * density;
        Vector3     inertia;
        part->ComputeAngularInertia(inertia, partMass);
        total.Add(partMass, inertia, m_localMatrices[i]);
    }
    out = total.inertia;
}

bool phBoundComposite::TestPoint(const Vector3& point, phProbeHit* hit) const
{
    if (m_activePart)
        return m_activePart->TestPoint(point, hit);
    // The record doubles as scratch space for the parts and carries the depth to compare, so the
    // search cannot run without one.
    if (!hit)
        return false;
    float   best = FLT_MAX;
    int     bestPart = -1, bestElement = 0;
    Vector3 bestNormal;
    for (int i = 0; i < m_numParts; ++i) {
        if (!m_parts[i])
            continue;
        if (m_parts[i]->TestPoint(PointToPart(m_currentMatrices[i], point), hit) && hit->depth < best) {
            // The next part may overwrite the record, so the best values are kept aside and
            // written back by Set after the loop.
            best = hit->depth;
            bestPart = i;
            bestElement = hit->element;
            bestNormal = hit->normal;
        }
    }
    if (bestPart < 0)
        return false;
    hit->Set(point, phRotateToWorld(m_currentMatrices[bestPart], bestNormal), 0.0f, best, bestElement, false,
             static_cast<std::uint16_t>(bestPart));
    return true;
}

bool phBoundComposite::TestProbe(const phProbe& probe, phProbeHit* hit, float largestFraction) const
{
    if (m_activePart)
        return m_activePart->TestProbe(probe, hit, largestFraction);
    // With no record to fill, or for a probe of this kind, the first part that reports a hit ends
    // the search. The part tag, m_lastPart and the conversion to the composite's frame are then
    // skipped.
    const bool firstOnly = !hit || probe.kind == 2;
    // The record's fraction is the running limit. Starting from 1, a hit at 0.6 on part 0 means
    // part 1 is tested only up to 0.6, so the last part to report a hit is the nearest.
    if (hit)
        hit->fraction = largestFraction;
    int found = -1;
    for (int i = 0; i < m_numParts; ++i) {
        if (!m_parts[i])
            continue;
        if (!m_parts[i]->TestProbe(ProbeToPart(m_currentMatrices[i], probe), hit, hit ? hit->fraction : largestFraction))
            continue;
        if (firstOnly)
            return true;
        hit->part = static_cast<std::uint16_t>(i);
        found = i;
        m_lastPart = i;
    }
    if (found < 0)
        return false;
    // Converted once, after the loop: the record is still in the frame of the last part that hit,
    // and a nearer hit would have replaced it.
    HitToComposite(m_currentMatrices[found], *hit);
    return true;
}

int phBoundComposite::TestCrossing(const phProbe& probe, phProbeHit* first, phProbeHit* second) const
{
    if (m_activePart)
        return m_activePart->TestCrossing(probe, first, second);
    const bool firstOnly = !first || probe.kind == 3;
    // Starting values outside the 0 to 1 range of a probe, so that the first crossing found
    // replaces them.
    float nearest = 2.0f, farthest = -1.0f;
    int   partA = -1, partB = -1;
    for (int i = 0; i < m_numParts; ++i) {
        if (!m_parts[i])
            continue;
        phProbeHit crossings[2] = {};
        const int  count = m_parts[i]->TestCrossing(ProbeToPart(m_currentMatrices[i], probe), &crossings[0],
                                                    firstOnly ? nullptr : &crossings[1]);
        // Reports only that something was crossed; neither of the caller's records is written.
        if (count > 0 && firstOnly)
            return 1;
        for (int k = 0; k < count; ++k) {
            const phProbeHit& c = crossings[k];
            // At equal fractions a front crossing is preferred for the first record, and below a
            // back crossing for the second, so the pair reads as entry and exit whatever the slot
            // order.
            if (c.fraction < nearest || (c.fraction == nearest && c.front)) {
                *first = c;
                first->part = static_cast<std::uint16_t>(i);
                nearest = c.fraction;
                partA = i;
                m_lastPart = i;
            }
            if (second && (c.fraction > farthest || (c.fraction == farthest && !c.front))) {
                *second = c;
                second->part = static_cast<std::uint16_t>(i);
                farthest = c.fraction;
                partB = i;
                m_lastPart = i;
            }
        }
    }
    // Each record is turned back with the matrix of its own part, as the two may come from
    // differently placed parts.
    if (partA >= 0)
        HitToComposite(m_currentMatrices[partA], *first);
    if (partB >= 0)
        HitToComposite(m_currentMatrices[partB], *second);
    return (partA >= 0 ? 1 : 0) + (partB >= 0 ? 1 : 0);
}

// Shared loop of TestSphere and TestHotdog; the callable moves the shape into the part's frame and
// leaves its answer there. When no part reports a hit, position, normal, depth and m_lastPart keep
// their old values.
template <typename Test>
bool phBoundComposite::DeepestPart(Vector3& position, Vector3& normal, float& depth, Test test) const
{
    // From the last slot to the first, so that among equal depths the higher part wins.
    float best = -1.0f;
    int   found = -1;
    for (int i = m_numParts - 1; i >= 0; --i) {
        if (!m_parts[i])
            continue;
        // Scratch results, so a part that misses or is shallower cannot spoil the best answer so
        // far.
        Vector3 p, n;
        float   d = 0.0f;
        // Since best starts at -1, a contact of depth 0 still counts. With depths 0.1 and 0.1 the
        // part visited first, the higher one, stays.
        if (test(*m_parts[i], m_currentMatrices[i], p, n, d) && d > best) {
            best = d;
            found = i;
            position = p;
            normal = n;
        }
    }
    if (found < 0)
        return false;
    m_currentMatrices[found].Transform(position);
    m_currentMatrices[found].Transform3x3(normal);
    depth = best;
    m_lastPart = found;
    return true;
}

bool phBoundComposite::TestSphere(const Vector3& centre, float radius, Vector3& position, Vector3& normal,
                                  float& depth) const
{
    if (m_activePart)
        return m_activePart->TestSphere(centre, radius, position, normal, depth);
    return DeepestPart(position, normal, depth,
                       [&](const phBound& part, const Matrix34& m, Vector3& p, Vector3& n, float& d) {
                           return part.TestSphere(PointToPart(m, centre), radius, p, n, d);
                       });
}

bool phBoundComposite::TestHotdog(const Vector3& start, const Vector3& axis, float radius, float length,
                                  Vector3& position, Vector3& normal, float& depth, bool directed) const
{
    if (m_activePart)
        return m_activePart->TestHotdog(start, axis, radius, length, position, normal, depth, directed);
    return DeepestPart(position, normal, depth,
                       [&](const phBound& part, const Matrix34& m, Vector3& p, Vector3& n, float& d) {
                           // The start is a point and is moved and rotated; the axis is a
                           // direction and is only rotated. Radius and length are the same in both
                           // frames.
                           return part.TestHotdog(PointToPart(m, start), phRotateToLocal(m, axis), radius, length, p,
                                                  n, d, directed);
                       });
}

// Lends the list to one part at a time: the part and its world matrices stand in for the composite
// on side A, the ordinary pair test runs, and the new impacts are tagged. Everything borrowed is
// put back at the end.
bool phBoundComposite::FindImpacts(phImpactList& list) const
{
    const phBound* partner = list.BoundB();
    if (!partner)
        return false;
    const Matrix34* worldA = &list.CurrentA();
    const Matrix34* worldB = &list.CurrentB();
    // Kept by value because the list's previous matrix for A is overwritten for each part and has
    // to be restored afterwards.
    const Matrix34  previousA = list.PreviousA();
    const int       start = list.Start();
    const Vector3   partnerCentre = partner->GetWorldCentroid(*worldB);
    phBound* const  self = list.BoundA();
    bool            any = false;
    for (int i = m_numParts - 1; i >= 0; --i) {
        phBound* part = m_parts[i];
        if (!part)
            continue;
        Matrix34 world;
        world.Product(m_currentMatrices[i], *worldA);
        const Vector3 partCentre = part->GetWorldCentroid(world);
        const float   reach = part->GetRadiusAroundCentroid() + partner->GetRadiusAroundCentroid();
        // Cheap sphere check before the full pair test. Radii 1 and 0.5 give a squared reach of
        // 2.25: centres 1.4 apart (1.96) go on, centres exactly 1.5 apart are skipped.
        if (!(reach * reach > (partCentre - partnerCentre).Mag2()))
            continue;
        Matrix34 previous;
        previous.Product(m_lastMatrices[i], previousA);
        list.SetBoundA(part);
        list.SetCurrentMatrices(&world, worldB);
        list.SetPreviousMatrices(previous, list.PreviousB());
        const bool swapped = list.OrderByKind();
        const bool hit = list.BoundA()->FindImpacts(list);
        // The swap is undone even without a hit. The tagging below needs the part back on side A,
        // and the next round reads PreviousB from the list.
        if (swapped)
            list.SwapPartners(list.Start());
        if (!hit)
            continue;
        any = true;
        // Covers only the impacts added since the last StartTest, so impacts of parts handled
        // earlier keep their own index. Any element number the part's test had stored in elementA
        // is replaced.
        for (int k = list.Start(); k < list.Count(); ++k)
            list.Impact(k).elementA = i;
        list.StartTest();
        // A full list leaves the lower slots untested; the break still passes through the
        // restoring code below.
        if (list.IsFull())
            break;
    }
    list.SetBoundA(self);
    // Required on the way out: the list was pointing at a matrix local to the loop.
    list.SetCurrentMatrices(worldA, worldB);
    list.SetPreviousMatrices(previousA, list.PreviousB());
    // Moves the start back to where the caller had it, so the impacts of all parts form one run.
    list.SetStart(start);
    return any;
}

// Shares the parts by reference instead of cloning them. The capacity and the current and last
// matrix pointers stay this composite's own, so lent matrices remain in use after a copy.
void phBoundComposite::Copy(const phBound& other)
{
    if (other.GetKind() != kComposite) {
        coreWarningf("phBoundComposite:Copy - a bound of kind %d is not a composite", other.GetKind());
        return;
    }
    const auto& source = static_cast<const phBoundComposite&>(other);
    // Checked before anything is changed, so a refused copy leaves this composite as it was.
    if (source.m_numParts > m_capacity) {
        coreWarningf("phBoundComposite:Copy - %d parts into %d slots refused", source.m_numParts, m_capacity);
        return;
    }
    phBound::Copy(other);
    m_numParts = source.m_numParts;
    m_lastPart = source.m_lastPart;
    for (int i = 0; i < m_numParts; ++i) {
        SetBound(i, source.m_parts[i]);
        m_localMatrices[i] = source.m_localMatrices[i];
    }
    // Set last, because SetBound clears the active part when its slot changes.
    m_activePart = source.m_activePart;
}

bool phBoundComposite::LoadText(datAsciiTokenizer& tokenizer)
{
    tokenizer.MatchToken("numBounds:");
    const int count = tokenizer.GetInt();
    // Each part takes far more than a byte of text.
    if (count > phBoundFile::BytesLeft(tokenizer) || !Init(count))
        return false;
    if (tokenizer.CheckToken("centroid:", true)) {
        Vector3 offset;
        tokenizer.GetVector3(offset);
        SetCentroidOffset(offset);
    }
    if (tokenizer.CheckToken("cg:", true)) {
        Vector3 offset;
        tokenizer.GetVector3(offset);
        SetCGOffset(offset);
    } else if (HasCentroidOffset()) {
        // Has to happen before CalculateExtents, which overwrites the centroid. With "centroid: 0
        // 0.25 0" and a box centred on the origin, the CG stays at y = 0.25 while the centroid
        // ends at 0.
        SetCGOffset(m_centroidOffset);
    }
    phMaterialBase* material = nullptr;
    // A count other than 1 is read but loads no material.
    if (tokenizer.CheckToken("materials:", true) && tokenizer.GetInt() == 1)
        material = phMaterialMgr::GetCurrent()->Load(tokenizer);
    for (int k = 0; k < count; ++k) {
        tokenizer.MatchToken("bound:");
        const int index = tokenizer.GetInt();
        if (index < 0 || index >= count) {
            coreWarningf("phBoundComposite:Load - part %d of %d parts in '%s'", index, count, tokenizer.GetName());
            return false;
        }
        // Parts are placed by the index read, so their order in the file is free; a repeated index
        // releases the earlier part.
        SetBound(index, phBoundFile::Load(tokenizer));
        Matrix34& local = m_localMatrices[index];
        if (tokenizer.CheckToken("matrix:", true)) {
            tokenizer.GetVector3(local.a);
            tokenizer.GetVector3(local.b);
            tokenizer.GetVector3(local.c);
            tokenizer.GetVector3(local.d);
        } else if (tokenizer.CheckToken("position:", true)) {
            local.Identity();
            tokenizer.GetVector3(local.d);
        }
    }
    // Applied after the loop, when the parts exist, so it is handed to each of them after any
    // material their own text brought.
    if (material)
        SetMaterial(material);
    CalculateExtents();
    return true;
}

bool phBoundComposite::SaveText(datAsciiTokenizer& tokenizer) const
{
    tokenizer.PutFormatted("\nnumBounds: %d \n", m_numParts);
    if (HasCentroidOffset())
        tokenizer.PutFormatted("centroid: %f\t%f\t%f \n", m_centroidOffset.x, m_centroidOffset.y, m_centroidOffset.z);
    if (HasCGOffset())
        tokenizer.PutFormatted("cg: %f\t%f\t%f \n", m_cgOffset.x, m_cgOffset.y, m_cgOffset.z);
    tokenizer.PutFormatted("\n");
    bool saved = true;
    // Empty slots are left out: the reader places each part by the index the file gives.
    for (int i = 0; i < m_numParts; ++i) {
        if (!m_parts[i])
            continue;
        tokenizer.PutFormatted("\n\nbound: %d \n", i);
        // Save stands to the left of &&, so later parts are still written after one has failed,
        // while the result stays false.
        saved = phBoundFile::Save(tokenizer, *m_parts[i], phBoundFile::kVersion) && saved;
        const Matrix34& m = m_localMatrices[i];
        tokenizer.PutFormatted("matrix: ");
        for (const Vector3* row : {&m.a, &m.b, &m.c, &m.d})
            tokenizer.PutFormatted("%f\t%f\t%f \n", row->x, row->y, row->z);
    }
    return saved;
}

void phBoundComposite::CalculateExtents()
{
    // Inverted limits, so the first part replaces them whatever its size or position.
    Vector3 lo{FLT_MAX, FLT_MAX, FLT_MAX}, hi{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    float   centroidRadius = 0.0f;
    for (int i = 0; i < m_numParts; ++i) {
        const phBound* part = m_parts[i];
        if (!part)
            continue;
        const Matrix34& m = m_currentMatrices[i];
        float partLo[3], partHi[3];
        for (int j = 0; j < 3; ++j) {
            // Builds the box of a rotated box without visiting its eight corners: start at the
            // translation, then add each axis's smallest and largest contribution.
            partLo[j] = partHi[j] = At(m.d, j);
            for (int axis = 0; axis < 3; ++axis) {
                const float e = At(Row(m, axis), j);
                // A negative matrix entry swaps the ends, hence the min and max. For a part box
                // from -1 to 3, an entry of -1 gives 1 and -3; with the translation at 10 the
                // range is 7 to 11.
                const float a = At(part->GetBoxMin(), axis) * e, b = At(part->GetBoxMax(), axis) * e;
                partLo[j] += std::min(a, b);
                partHi[j] += std::max(a, b);
            }
        }
        lo = Vector3{std::min(lo.x, partLo[0]), std::min(lo.y, partLo[1]), std::min(lo.z, partLo[2])};
        hi = Vector3{std::max(hi.x, partHi[0]), std::max(hi.y, partHi[1]), std::max(hi.z, partHi[2])};
        centroidRadius = std::max(centroidRadius, part->GetWorldCentroid(m).Mag() + part->GetRadiusAroundCentroid());
    }
    m_boxMin = lo;
    m_boxMax = hi;
    if (centroidRadius == 0.0f && lo.x > hi.x) {
        // No parts: the empty box stays (min above max) and the spheres are points.
        m_centroidOffset = Vector3{0.0f, 0.0f, 0.0f};
        m_centroidOffsetSet = 0;
        m_radius = m_centroidRadius = 0.0f;
        return;
    }
    // Replaces any centroid set before by the middle of the box: x limits -1 and 5 give 2.
    m_centroidOffset = (lo + hi) * 0.5f;
    m_centroidOffsetSet = m_centroidOffset.x != 0.0f || m_centroidOffset.y != 0.0f || m_centroidOffset.z != 0.0f;
    m_radius = std::max(lo.Mag(), hi.Mag());
    CalculateMargins();
    m_centroidRadius = centroidRadius;
}
