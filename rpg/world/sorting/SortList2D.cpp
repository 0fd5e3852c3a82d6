#include "rpg/world/sorting/SortList2D.h"

#include "rpg/core/streams/ObjectReadingMode.h"

#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/core/files/CurrentFileName.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/objects/classes/ClassRegistry.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/streams/ObjectReadingMode.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/screens/common/SortGridCellWriter.h"
#include "rpg/world/BoundedInts.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/map/Layer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <new>

using namespace LayerPartFlags;

namespace {

// The program-wide walk stamp and how often it has wrapped: a grid that finds the count changed
// since its last walk restarts its parts' stamps before it walks.
struct SWalkClock {
    std::uint32_t stamp = 1;
    std::uint32_t wraps = 0;
};

SWalkClock& WalkClock()
{
    static SWalkClock clock;
    return clock;
}

bool Overlap(const RECT& a, const RECT& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// The first coordinate beyond an edge that belongs to an area.
LONG PastEdge(LONG edge) { return edge < std::numeric_limits<LONG>::max() ? edge + 1 : edge; }

CLayerPart* PartAt(const CObjectList& list, std::uint32_t i) { return static_cast<CLayerPart*>(list[i]); }

// Calls step(part) for each part of the list not marked for deletion, in order. The list is long
// and its parts lie all over memory: the part some 48 places ahead is fetched while this one runs,
// far enough ahead for a fetch from beyond the core's own caches to land in time, even on a map of
// 100,000 parts.
constexpr std::uint32_t kPrefetchAhead = 48;

template <typename Step>
void ForEachUnmarked(const CObjectList& parts, Step step)
{
    const std::uint32_t count = parts.GetCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i + kPrefetchAhead < count) PartAt(parts, i + kPrefetchAhead)->Prefetch();
        CLayerPart* part = PartAt(parts, i);
        if (!part->HasFlags(kMarkedForDeletion)) step(part);
    }
}

// The order in which a walk over the cells meets filed parts: by the first cell of their range
// (columns outer, rows inner), then in the cell's order, which is the order of filing.
bool InWalkOrder(const CLayerPart* a, const CLayerPart* b)
{
    const SCellRange& ra = a->GetCellRange();
    const SCellRange& rb = b->GetCellRange();
    if (ra.firstX != rb.firstX) return ra.firstX < rb.firstX;
    if (ra.firstY != rb.firstY) return ra.firstY < rb.firstY;
    return a->GetSortListEntry().filingOrder < b->GetSortListEntry().filingOrder;
}

// The smallest saved part: a class name of one character and its length word.
constexpr int kSmallestSavedPart = 5;
constexpr int kMaxClassName = 255;

}  // namespace

IMPLEMENT_CLASS_INFO(CSortList2D, CObject, 1.01f)

void CSortList2D::RegisterProperties(CClassInfo&) {}

CSortList2D::CSortList2D() = default;

CSortList2D::~CSortList2D()
{
    Clear();
    FreeCells();
    DestroyOwnFields();
}

void CSortList2D::FreeCells()
{
    for (std::size_t i = 0; m_pCells && i < m_nCellCount; ++i)
        if (m_pCells[i].m_pParts) m_pCells[i].Free();
    std::free(m_pCells);
    m_pCells = nullptr;
    m_nCellCount = 0;
}

std::uint32_t CSortList2D::NewWalkStamp(CObjectList* list)
{
    SWalkClock& clock = WalkClock();
    if (++clock.stamp > 0xEFFFFFFFu) {
        clock.stamp = 1;
        ++clock.wraps;
    }
    if (list) list->SetListId(clock.stamp);
    return clock.stamp;
}

void CSortList2D::SetWalkStamp(std::uint32_t stamp) { WalkClock().stamp = stamp; }

std::uint32_t CSortList2D::BeginWalk(CObjectList* list) const
{
    const std::uint32_t stamp = NewWalkStamp(list);
    if (m_nStampWraps != WalkClock().wraps) {
        // Stamps from before the wrap lie above every new one and would hide their parts.
        for (std::size_t i = 0; m_pCells && i < m_nCellCount; ++i)
            for (CLayerPart* part : m_pCells[i]) part->m_nListStamp = 0;
        m_nStampWraps = WalkClock().wraps;
    }
    return stamp;
}

bool CSortList2D::Init(std::int32_t mapWidth, std::int32_t mapHeight)
{
    if (mapWidth < 0 || mapHeight < 0 || mapWidth > kMaxMapSize || mapHeight > kMaxMapSize) return false;
    m_nLimitX = mapWidth & ~(kCellSize - 1);
    m_nLimitY = mapHeight & ~(kCellSize - 1);
    m_nCellsAcross = mapWidth / kCellSize + 1;
    m_nCellsDown = mapHeight / kCellSize + 1;
    // The cells come with the first part filed (FilingCell): a grid that holds nothing costs
    // nothing, whatever the map's size.
    FreeCells();
    m_nCellCount = static_cast<std::size_t>(m_nCellsAcross) * m_nCellsDown;
    m_NameIndex.Clear();
    return true;
}

CSortCell& CSortList2D::FilingCell(std::int32_t x, std::int32_t y)
{
    if (!m_pCells) {
        // Zeroed memory is a grid of empty cells.
        m_pCells = static_cast<CSortCell*>(std::calloc(m_nCellCount, sizeof(CSortCell)));
        if (!m_pCells) throw std::bad_alloc();
    }
    return m_pCells[CellIndex(x, y)];
}

const CSortCell& CSortList2D::GetCell(std::int32_t x, std::int32_t y) const
{
    static constexpr CSortCell kEmptyCell{};
    return m_pCells ? m_pCells[CellIndex(x, y)] : kEmptyCell;
}

// ---- cells ----------------------------------------------------------------------------------------

std::int16_t CSortList2D::CellX(std::int32_t c) const
{
    return static_cast<std::int16_t>(std::max(std::min(c, m_nLimitX), 0) >> 6);
}

std::int16_t CSortList2D::CellY(std::int32_t c) const
{
    return static_cast<std::int16_t>(std::max(std::min(c, m_nLimitY), 0) >> 6);
}

SCellRange CSortList2D::RangeOf(const RECT& rect) const
{
    return {CellX(rect.left), CellY(rect.top), CellX(rect.right), CellY(rect.bottom)};
}

SCellRange CSortList2D::FilingRangeOf(const CLayerPart& part) const
{
    RECT rect;
    if (part.GetScreenRect(rect, RectKind::kSorting, nullptr)) {
        const SCellRange range = RangeOf(rect);
        if (range.firstX <= range.lastX && range.firstY <= range.lastY) return range;
    }
    // No sorting rectangle (an entity without a model) or an empty one: the part's position
    // cell, so that the map still lists, writes and deletes it.
    const std::int16_t x = CellX(RoundToBoundedInt(part.GetX()));
    const std::int16_t y = CellY(RoundToBoundedInt(part.GetY()));
    return {x, y, x, y};
}

bool CSortList2D::RangeInGrid(const SCellRange& range) const
{
    return range.firstX >= 0 && range.firstY >= 0 && range.firstX < m_nCellsAcross && range.firstY < m_nCellsDown;
}

void CSortList2D::FileInto(CLayerPart* part, const SCellRange& range)
{
    part->GetSortListEntry().filingOrder = m_nFilings++;
    for (std::int32_t y = range.firstY; y <= range.lastY; ++y)
        for (std::int32_t x = range.firstX; x <= range.lastX; ++x) FilingCell(x, y).push_back(part);
}

void CSortList2D::TakeOut(CLayerPart* part, const SCellRange& range)
{
    if (!m_pCells) return;
    // Only the cells of the range that lie in the grid: a range read from elsewhere or made for
    // another grid must not reach past the cells.
    const std::int32_t firstX = std::max<std::int32_t>(range.firstX, 0);
    const std::int32_t firstY = std::max<std::int32_t>(range.firstY, 0);
    const std::int32_t lastX = std::min<std::int32_t>(range.lastX, m_nCellsAcross - 1);
    const std::int32_t lastY = std::min<std::int32_t>(range.lastY, m_nCellsDown - 1);
    for (std::int32_t y = firstY; y <= lastY; ++y)
        for (std::int32_t x = firstX; x <= lastX; ++x) {
            auto& cell = m_pCells[CellIndex(x, y)];
            auto found = std::find(cell.begin(), cell.end(), part);
            if (found != cell.end()) cell.erase(found);
        }
}

template <typename PartVisitor>
void CSortList2D::ForEachPartOnce(PartVisitor visit) const
{
    const std::uint32_t stamp = BeginWalk(nullptr);
    if (!m_pCells) return;
    for (std::int32_t x = 0; x < m_nCellsAcross; ++x)
        for (std::int32_t y = 0; y < m_nCellsDown; ++y)
            for (CLayerPart* part : GetCell(x, y)) {
                if (part->m_nListStamp >= stamp) continue;
                part->m_nListStamp = stamp;
                visit(part);
            }
}

// ---- filing ---------------------------------------------------------------------------------------

void CSortList2D::Insert(CLayerPart* part, bool noRedraw)
{
    part->SetMapRecursive(m_pMap);
    part->m_nListStamp = 0;
    RECT rect;
    if (!noRedraw && m_pMap && part->HasFlags(kActive | kStationary | kVisible) &&
        part->GetScreenRect(rect, RectKind::kDrawn, nullptr))
        m_pMap->AddRedrawRect(rect);
    SCellRange range;
    if (HasCells()) {
        range = FilingRangeOf(*part);
        FileInto(part, range);
    }
    part->SetCellRange(range);
    if (HasCells()) m_NameIndex.Add(part);
}

void CSortList2D::Unfile(CLayerPart* part)
{
    TakeOut(part, part->GetCellRange());
    part->SetCellRange(SCellRange{});
    m_NameIndex.Remove(part);
}

void CSortList2D::Remove(CLayerPart* part)
{
    if (part->GetCellRange().IsEmpty()) return;
    Unfile(part);
}

void CSortList2D::OnPartRenamed(CLayerPart* part)
{
    if (HasCells() && part->GetMap() == m_pMap && !part->GetCellRange().IsEmpty()) m_NameIndex.Rename(part);
}

void CSortList2D::Update(CLayerPart* part)
{
    const SCellRange stored = part->GetCellRange();
    if (stored.IsEmpty() || !RangeInGrid(stored)) return;
    const SCellRange range = FilingRangeOf(*part);
    if (range == stored) return;
    const CSortCell& first = GetCell(stored.firstX, stored.firstY);
    if (std::find(first.begin(), first.end(), part) == first.end()) return;
    TakeOut(part, stored);
    FileInto(part, range);
    part->SetCellRange(range);
}

bool CSortList2D::Contains(const CLayerPart* part, bool checkCell) const
{
    const SCellRange& range = part->GetCellRange();
    if (range.IsEmpty()) return false;
    if (!checkCell) return true;
    if (!RangeInGrid(range)) return false;
    const CSortCell& cell = GetCell(range.firstX, range.firstY);
    return std::find(cell.begin(), cell.end(), part) != cell.end();
}

void CSortList2D::DetachAndDelete(CLayerPart* part)
{
    part->SetMapRecursive(nullptr);
    delete part;
}

void CSortList2D::RemoveAndDelete(CLayerPart* part)
{
    Remove(part);
    DetachAndDelete(part);
}

void CSortList2D::UpdateParts(const CObjectList& parts, float timeStep)
{
    ForEachUnmarked(parts, [timeStep](CLayerPart* part) { part->RunAIPassOne(timeStep); });
    ForEachUnmarked(parts, [timeStep](CLayerPart* part) { part->RunAIPassTwo(timeStep); });
    ForEachUnmarked(parts, [timeStep](CLayerPart* part) { part->UpdateAIs(timeStep); });
    DeleteMarkedParts(parts);
}

void CSortList2D::DeleteMarkedParts(const CObjectList& parts)
{
    // Only the flags of a part that stays are read: one line each, not the two of the other passes.
    for (std::uint32_t i = parts.GetCount(); i-- > 0;) {
        if (i >= kPrefetchAhead) PartAt(parts, i - kPrefetchAhead)->PrefetchFlags();
        if (PartAt(parts, i)->HasFlags(kMarkedForDeletion)) RemoveAndDelete(PartAt(parts, i));
    }
}

void CSortList2D::Clear()
{
    if (!m_pCells) return;
    for (std::int32_t x = 0; x < m_nCellsAcross; ++x)
        for (std::int32_t y = 0; y < m_nCellsDown; ++y) {
            const CSortCell& cell = m_pCells[CellIndex(x, y)];
            for (std::size_t i = cell.size(); i-- > 0;)
                if (i < cell.size()) cell[i]->DeleteAllAIs();
        }
    // Every part once, collected as the cells give them up (walk order, each cell from its last
    // part); the cells are emptied before the first part is deleted, so that a part whose range
    // does not match its cells cannot keep a cell from emptying.
    std::vector<CLayerPart*> parts;
    const std::uint32_t stamp = BeginWalk(nullptr);
    for (std::int32_t x = 0; x < m_nCellsAcross; ++x)
        for (std::int32_t y = 0; y < m_nCellsDown; ++y) {
            auto& cell = m_pCells[CellIndex(x, y)];
            for (std::size_t i = cell.size(); i-- > 0;)
                if (cell[i]->m_nListStamp < stamp) {
                    cell[i]->m_nListStamp = stamp;
                    parts.push_back(cell[i]);
                }
            cell.clear();
        }
    m_NameIndex.Clear();
    // A target read from a file is held without a subscription, so a part deleted first would
    // leave its pursuers pointing at it: every part lets go of its target while all still live.
    for (CLayerPart* part : parts) part->SetTarget(nullptr);
    // Last address first: the pools hand freed blocks out again last-freed-first, so a map loaded
    // next takes these blocks in ascending address order and its parts, read one after another,
    // lie one after another, as on fresh chunks; the passes over its parts then walk memory
    // forwards instead of jumping all over the blocks this map left.
    std::sort(parts.begin(), parts.end(), std::greater<>());
    for (CLayerPart* part : parts) {
        part->SetCellRange(SCellRange{});
        DetachAndDelete(part);
    }
}

// ---- queries --------------------------------------------------------------------------------------

void CSortList2D::AreaQuery(CObjectList& result, const RECT* rect, int kind, std::uint32_t required,
                            std::uint32_t excluded, std::uint32_t anyOf)
{
    result.Clear();
    if (!HasCells()) return;
    CollectInArea(result, rect, kind, required, excluded, anyOf, anyOf != 0);
}

void CSortList2D::NameQuery(CObjectList& result, const char* name, std::uint32_t required, std::uint32_t excluded,
                            std::uint32_t anyOf)
{
    result.Clear();
    CollectByName(result, name, static_cast<std::int32_t>(std::strlen(name)), required, excluded, anyOf, anyOf != 0);
}

void CSortList2D::ClassQuery(CObjectList& result, const CClassInfo* classInfo, std::uint32_t required,
                             std::uint32_t excluded, std::uint32_t anyOf)
{
    result.Clear();
    CollectByClass(result, classInfo, required, excluded, anyOf, anyOf != 0);
}

void CSortList2D::CollectInArea(CObjectList& result, const RECT* rect, int kind, std::uint32_t required,
                                std::uint32_t excluded, std::uint32_t anyOf, bool useAnyOf)
{
    if (useAnyOf && std::popcount(anyOf) == 1) {
        required |= anyOf;
        useAnyOf = false;
    }
    // One stamp for the whole query: the parts already in the list carry it, and so does every
    // part once examined.
    const std::uint32_t stamp = BeginWalk(&result);
    if (rect && (rect->right == rect->left || rect->bottom == rect->top)) return;
    if (!m_pCells) return;  // nothing filed yet
    if (!rect) {
        for (std::int32_t y = 0; y < m_nCellsDown; ++y)
            for (std::int32_t x = 0; x < m_nCellsAcross; ++x)
                for (CLayerPart* part : GetCell(x, y)) {
                    if (part->m_nListStamp >= stamp) continue;
                    part->m_nListStamp = stamp;
                    if (PassesFlagMasks(part->GetFlags(), required, excluded, anyOf, useAnyOf)) result.Append(part);
                }
        return;
    }
    const SCellRange range = RangeOf(*rect);
    // The area holds its right and bottom edges, as it holds its left and top ones: a part whose
    // position lies on any edge of a search box (a blast's reach included) is found.
    const RECT area{rect->left, rect->top, PastEdge(rect->right), PastEdge(rect->bottom)};
    for (std::int32_t y = range.firstY; y <= range.lastY; ++y)
        for (std::int32_t x = range.firstX; x <= range.lastX; ++x)
            for (CLayerPart* part : GetCell(x, y)) {
                if (part->m_nListStamp >= stamp) continue;
                part->m_nListStamp = stamp;
                if (!PassesFlagMasks(part->GetFlags(), required, excluded, anyOf, useAnyOf)) continue;
                RECT own;
                if (!part->GetScreenRect(own, RectKind::kSorting, nullptr) || !Overlap(own, area)) continue;
                if (kind != RectKind::kSorting && (!part->GetScreenRect(own, kind, nullptr) || !Overlap(own, area)))
                    continue;
                result.Append(part);
            }
}

void CSortList2D::CollectByName(CObjectList& result, const char* name, std::int32_t length, std::uint32_t required,
                                std::uint32_t excluded, std::uint32_t anyOf, bool useAnyOf)
{
    const std::uint32_t stamp = BeginWalk(&result);
    if (StrCompareLoose(name, length, "", 0) == 0 || !m_pCells) return;
    // The parts indexed under the name's key that the list does not hold yet, in walk order.
    m_NameMatches.clear();
    m_NameIndex.ForEachCandidate(name, length, [&](CLayerPart* part) {
        if (part->m_nListStamp >= stamp || !PassesFlagMasks(part->GetFlags(), required, excluded, anyOf, useAnyOf))
            return;
        if (StrCompareLoose(part->GetNameString().GetCString(), -1, name, length) == 0) m_NameMatches.push_back(part);
    });
    std::sort(m_NameMatches.begin(), m_NameMatches.end(), InWalkOrder);
    for (CLayerPart* part : m_NameMatches) {
        part->m_nListStamp = stamp;
        result.Append(part);
    }
}

void CSortList2D::CollectByClass(CObjectList& result, const CClassInfo* classInfo, std::uint32_t required,
                                 std::uint32_t excluded, std::uint32_t anyOf, bool useAnyOf)
{
    const std::uint32_t stamp = BeginWalk(&result);
    if (!m_pCells) return;
    for (std::int32_t x = 0; x < m_nCellsAcross; ++x)
        for (std::int32_t y = 0; y < m_nCellsDown; ++y)
            for (CLayerPart* part : GetCell(x, y)) {
                if (part->m_nListStamp >= stamp) continue;
                part->m_nListStamp = stamp;
                if (PassesFlagMasks(part->GetFlags(), required, excluded, anyOf, useAnyOf) &&
                    part->GetClassInfo() == classInfo)
                    result.Append(part);
            }
}

void CSortList2D::RadiusWalk(RadiusCallback callback, void* argument, const SFloatPoint& centre,
                             const CLayerPart* skip, float radius, float verticalScale, int kind,
                             std::uint32_t required, std::uint32_t excluded, std::uint32_t anyOf, bool lineOfSight,
                             const CClassInfo* classInfo)
{
    const RECT box{FloorToBoundedInt(centre.x - radius), FloorToBoundedInt(centre.y - radius * verticalScale),
                   CeilToBoundedInt(centre.x + radius), CeilToBoundedInt(centre.y + radius * verticalScale)};
    CObjectList* found = AcquireTempObjectList();
    AreaQuery(*found, &box, kind, required, excluded, anyOf);
    const float squaredRadius = radius * radius;
    for (std::uint32_t i = 0; i < found->GetCount(); ++i) {
        CLayerPart* part = PartAt(*found, i);
        if ((classInfo && !part->IsKindOf(classInfo)) || part == skip) continue;
        SFloatPoint position;
        part->GetMapPosition(position);
        const float dx = position.x - centre.x, dy = (position.y - centre.y) * verticalScale;
        const float squared = dx * dx + dy * dy;
        if (squared > squaredRadius) continue;
        if (lineOfSight && m_pMap) {
            const std::uint32_t previous = part->GetFlags() & kTemporarilyExcluded;
            part->AddFlags(kTemporarilyExcluded);
            CLineCollisionQuery query;
            query.SetFourthField(2);
            const bool blocked = m_pMap->IsLineBlocked(centre, position, query,
                                                       GetCategoryBit("Player") | GetCategoryBit("Enemy"));
            part->RemoveFlags(kTemporarilyExcluded);
            part->AddFlags(previous);
            if (blocked) continue;
        }
        callback(part, squared, argument);
    }
    found->Clear();
    ReleaseTempObjectList(found);
}

CLayerPart* CSortList2D::FindBySerialNumber(const SFloatPoint& point, std::uint32_t serial) const
{
    if (!HasCells()) return nullptr;
    const std::int32_t cx = CellX(RoundToBoundedInt(point.x));
    const std::int32_t cy = CellY(RoundToBoundedInt(point.y));
    for (std::int32_t y = std::max(cy - 1, 0); y <= std::min(cy + 1, m_nCellsDown - 1); ++y)
        for (std::int32_t x = std::max(cx - 1, 0); x <= std::min(cx + 1, m_nCellsAcross - 1); ++x)
            for (CLayerPart* part : GetCell(x, y))
                if (part->GetSerialNumber() == serial) return part;
    return nullptr;
}

// ---- object forms ---------------------------------------------------------------------------------

void CSortList2D::VisitParts(CObjectVisitor& visitor) const
{
    ForEachPartOnce([&](CLayerPart* part) { part->Visit(visitor); });
}

void CSortList2D::ResolveReferences()
{
    ForEachPartOnce([](CLayerPart* part) { part->ResolveReferences(); });
}

void CSortList2D::WriteCustomProperties(CFileStream& stream) const
{
    ForEachPartOnce([&](CLayerPart* part) {
        stream.WriteText("Level Part=");
        part->WriteText(stream, true);
    });
}

namespace {

void ReportUnusableLevelPart(const char* className, const CClassInfo* classInfo)
{
    CStr text;
    if (!classInfo)
        text.Format("Tried to use an unknown class \"%s\" for a \"Level Part\" (CLayerPart). Last file opened = \"%s\"",
                    className, GetCurrentFileName().GetCString());
    else
        text.Format("Tried to use a %s for a Level Part when a concrete CLayerPart is expected. Last file opened = \"%s\"",
                    classInfo->GetName(), GetCurrentFileName().GetCString());
    ShowErrorBox("Invalid class type", text.GetCString());
}

}  // namespace

void CSortList2D::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    if (std::strcmp(name, "Level Part") != 0) {
        CObject::ReadCustomProperties(name, value, stream);
        return;
    }
    // Only concrete layer parts are read. Anything else is reported, as the registry reports an
    // unknown class (or, in the refusing read mode, noted: a save refuses the whole map), and its
    // body skipped: the rest of the map loads, without that part.
    CClassInfo* classInfo = CClassRegistry::GetInstance().FindClass(value);
    CObject* object = classInfo && classInfo->IsDerivedFrom(CLayerPart::GetStaticClassInfo())
                          ? classInfo->CreateInstance(0, 0)
                          : nullptr;
    if (!object) {
        if (!RefuseBadReadData()) ReportUnusableLevelPart(value ? value : "", classInfo);
        if (stream) SkipObjectBlock(*stream);
        return;
    }
    auto* part = static_cast<CLayerPart*>(object);
    part->PreLoad();
    part->ResetToDefaults();
    if (stream && !part->ReadText(*stream, false)) {
        delete part;
        return;
    }
    const CObjectFileStream* objectStream = AsObjectFileStream(stream);
    if (!objectStream || !objectStream->IsSavedGameMode()) part->SetSerialNumber(static_cast<std::uint32_t>(m_nNextSerial++));
    if (m_pMap)
        m_pMap->AddLayerPart(part);
    else
        Insert(part, true);
}

void CSortList2D::WriteCustomBinary(CFileStream& stream) const
{
    const std::uint32_t stamp = BeginWalk(nullptr);
    // The counts of a run of empty cells go out as one block of zeros: most cells are empty.
    static const std::uint8_t kZeros[1024] = {};
    std::size_t zeroBytes = 0;
    const auto writeZeros = [&] {
        for (; zeroBytes > 0; zeroBytes -= std::min(zeroBytes, sizeof kZeros))
            stream.Write(kZeros, static_cast<int>(std::min(zeroBytes, sizeof kZeros)));
    };
    for (std::int32_t x = 0; x < m_nCellsAcross; ++x)
        for (std::int32_t y = 0; y < m_nCellsDown; ++y) {
            const CSortCell& cell = GetCell(x, y);
            if (cell.empty()) {
                zeroBytes += 4;
                continue;
            }
            writeZeros();
            WriteSortGridCell(cell, stream, stamp);
        }
    writeZeros();
}

bool CSortList2D::ReadCustomBinary(CFileStream& stream)
{
    bool ok = true;
    for (std::int32_t x = 0; ok && x < m_nCellsAcross; ++x)
        for (std::int32_t y = 0; ok && y < m_nCellsDown; ++y) {
            std::uint32_t count = 0;
            const int left = stream.GetSize() - stream.GetPosition();
            if (!stream.ReadDword(count) || count > static_cast<std::uint32_t>(std::max(left, 0)) / kSmallestSavedPart) {
                ok = false;
                break;
            }
            for (std::uint32_t i = 0; ok && i < count; ++i) {
                char className[kMaxClassName + 1];
                CClassInfo* classInfo = stream.ReadCountedStringInto(className, sizeof className)
                                            ? CClassRegistry::GetInstance().FindClass(className)
                                            : nullptr;
                CObject* object = classInfo && classInfo->IsDerivedFrom(CLayerPart::GetStaticClassInfo())
                                      ? classInfo->CreateInstance(0, 0)
                                      : nullptr;
                if (!object) {
                    ok = false;
                    break;
                }
                auto* part = static_cast<CLayerPart*>(object);
                if (!part->ReadBinary(stream)) {
                    delete part;
                    ok = false;
                    break;
                }
                part->SetMapRecursive(m_pMap);
                FilingCell(x, y).push_back(part);
            }
        }
    RefileReadParts();
    return ok;
}

void CSortList2D::RefileReadParts()
{
    std::vector<CLayerPart*> parts;
    for (std::size_t i = 0; m_pCells && i < m_nCellCount; ++i) {
        CSortCell& cell = m_pCells[i];
        auto kept = std::remove_if(cell.begin(), cell.end(), [&](CLayerPart* part) {
            if (!part->GetCellRange().IsEmpty()) return false;
            parts.push_back(part);
            return true;
        });
        cell.erase(kept, cell.end());
    }
    for (CLayerPart* part : parts) Insert(part, true);
}

void CSortList2D::ResetToDefaults()
{
    Clear();
    CObject::ResetToDefaults();
}
