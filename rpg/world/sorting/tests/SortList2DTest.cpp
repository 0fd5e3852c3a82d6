/*
 * Checks the grid of 64-pixel cells that files a map's parts, by comparing its answers with plain
 * scans over the same parts. The fixture loads a generated map, gathers its parts from the cells
 * into m_parts and flags them from a fixed seed; m_parts is then the reference while the queries
 * go through the grid. The tests without the fixture build small maps by hand for borders, extreme
 * positions, ownership and bad input. Area, radius and class results are compared as sets, name
 * results as ordered lists.
 */
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/memory/PooledAllocator.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/tests/WorldTestParts.h"

#include "platform/win32/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace LayerPartFlags;

namespace {

using PartSet = std::set<const CLayerPart*>;

// The map text of the hand-made map: 200 parts on 1024 x 768, the first spanning 3 x 2 cells,
// guards among them, a quarter of them of the marker class, categories 1 to 3 mixed.
std::string HandMadeTreeList()
{
    // The fixed seed gives the same map on every run. Each value depends on the number of draws
    // before it, so adding, removing or reordering a draw below changes all the parts that follow.
    std::mt19937 random(30);
    std::ostringstream text;
    text << "CSortList2D\r\n{\r\n";
    // "Guard 1" and "Guard1" differ by a space only, and name searches must keep them apart. The
    // three empty entries leave about three parts in seven unnamed.
    const char* names[] = {"Guard 1", "Guard 2", "Guard 3", "Guard1", "", "", ""};
    for (int i = 0; i < 200; ++i) {
        // Part 0 covers x 70 to 220 and y 70 to 150. With 64-pixel cells that is columns 1 to 3
        // and rows 1 to 2, six cells in all.
        const bool spanning = i == 0;
        text << "\tLevel Part=" << (i % 4 == 3 ? "CTestMarkerPart" : "CTestBoxPart") << "\r\n\t{\r\n";
        const char* name = names[random() % 7];
        if (*name) text << "\t\tName=" << name << "\r\n";
        // Gives -8 to 1031, so some parts start left of the map or beyond its right edge. The cast
        // comes before the subtraction because the generator's type is unsigned and small values
        // would wrap.
        text << "\t\tX=" << (spanning ? 70 : static_cast<int>(random() % 1040) - 8) << "\r\n";
        text << "\t\tY=" << (spanning ? 70 : static_cast<int>(random() % 780) - 8) << "\r\n";
        // Random widths end at 90, which leaves 150 as a mark by which part 0 can be recognised
        // after loading.
        text << "\t\tWidth=" << (spanning ? 150 : 1 + static_cast<int>(random() % 90)) << "\r\n";
        text << "\t\tHeight=" << (spanning ? 80 : 1 + static_cast<int>(random() % 90)) << "\r\n";
        text << "\t}\r\n";
    }
    text << "}\r\n";
    return text.str();
}

// Every part of the grid once.
std::vector<CLayerPart*> AllParts(const CSortList2D& list)
{
    // A part is listed in every cell it touches, so only its first appearance is kept. The result
    // runs down each column, then on to the next column; name queries are held to exactly this
    // order, which is why a vector is searched here instead of filling a set.
    std::vector<CLayerPart*> parts;
    for (int x = 0; x < list.GetCellsAcross(); ++x)
        for (int y = 0; y < list.GetCellsDown(); ++y)
            for (CLayerPart* part : list.GetCell(x, y))
                if (std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(part);
    return parts;
}

// Turns a query result into a set for comparison without regard to order. A set swallows
// duplicates, so its size is checked against the list's count to expose a part that was listed
// once per cell.
PartSet SetOf(const CObjectList& list)
{
    PartSet parts;
    for (std::uint32_t i = 0; i < list.GetCount(); ++i) parts.insert(static_cast<const CLayerPart*>(list[i]));
    EXPECT_EQ(parts.size(), list.GetCount()) << "a part was returned twice";
    return parts;
}

// Right and bottom edges are exclusive: spans 10 to 20 and 20 to 25 do not overlap, as 20 < 20 is
// false. A rectangle of no width or height overlaps nothing.
bool Overlaps(const RECT& a, const RECT& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// A search box with its right and bottom edges, which searches include.
RECT WithEdges(const RECT& box) { return {box.left, box.top, box.right + 1, box.bottom + 1}; }

// The reference for loose name matching: case is ignored, outer spaces are dropped and inner runs
// shrink to one space. " GUARD 2 " becomes "guard 2" and "   " becomes empty, but "guard3" never
// equals "guard 3".
std::string Folded(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == ' ') {
            // A space is added only after some other character, which removes leading spaces and
            // shortens runs in one test. At most one trailing space is left for the loop below.
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            // tolower is undefined for negative values other than EOF, and char may be signed,
            // hence the step through unsigned char.
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The reference for the flag filter that the queries take: all required bits, no excluded bit and,
// unless anyOf is zero, at least one bit of anyOf.
struct SMasks {
    std::uint32_t required, excluded, anyOf;
    bool Pass(std::uint32_t flags) const
    {
        // One comparison covers both masks. With required 1 and excluded 4, flags 3 leave 1 and
        // pass, while flags 5 leave 5 and fail.
        return (flags & (required | excluded)) == required && (anyOf == 0 || (flags & anyOf) != 0);
    }
};

// The parts belong to the map; m_parts only points at them. A test that deletes parts or hands
// them to another map must not use those entries afterwards.
class CHandMadeMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The grid needs its size before parts can be filed in it. A failed assertion in SetUp
        // also keeps the test body from running on a half-built map.
        ASSERT_TRUE(m_map.SetSize(1024, 768));
        ASSERT_TRUE(LoadText(m_map.GetSortList(), HandMadeTreeList()));
        m_parts = AllParts(m_map.GetSortList());
        // Categories and state bits to filter by.
        std::mt19937 random(7);
        // The walk order of AllParts decides which part gets which draw, so a change in how parts
        // are filed also changes their flags.
        for (CLayerPart* part : m_parts) {
            // Values 0 to 7 set any mix of bits 1, 2 and 4, the bits the search masks below pick
            // from. Flags a part already has are kept.
            part->AddFlags(random() % 8);
            if (random() % 5 == 0) part->RemoveFlags(kVisible);
        }
    }

    CLayer                   m_map;
    std::vector<CLayerPart*> m_parts;
};

TEST_F(CHandMadeMap, LoadsEveryPartOnceAndTheWidePartInSixCells)
{
    EXPECT_EQ(m_parts.size(), 200u);
    const CSortList2D& list = m_map.GetSortList();
    const CLayerPart* wide = *std::find_if(m_parts.begin(), m_parts.end(),
                                           [](CLayerPart* part) { return static_cast<CTestBoxPart*>(part)->m_nWidth == 150; });
    // Counts entries over all cells, repeats included, unlike AllParts, which would see the part
    // once.
    int cells = 0;
    for (int x = 0; x < list.GetCellsAcross(); ++x)
        for (int y = 0; y < list.GetCellsDown(); ++y)
            cells += static_cast<int>(std::count(list.GetCell(x, y).begin(), list.GetCell(x, y).end(), wide));
    EXPECT_EQ(cells, 6);
    // The range holds first column, first row, last column and last row, the last ones included.
    EXPECT_EQ(wide->GetCellRange(), (SCellRange{1, 1, 3, 2}));

    CObjectList found;
    // This box touches all six cells of the wide part, so the search meets it six times and has to
    // report it once.
    const RECT all{64, 64, 256, 192};
    m_map.GetSortList().AreaQuery(found, &all, RectKind::kSorting, 0, 0, 0);
    int listed = 0;
    for (std::uint32_t i = 0; i < found.GetCount(); ++i) listed += found[i] == wide;
    EXPECT_EQ(listed, 1);
    const std::string text = WriteText(m_map.GetSortList());
    std::size_t at = 0;
    // The step past each match in the loop below makes the next search start further on; without
    // it the same match would be found for ever. Writing visits cells as well, so a part in
    // several cells must still come out once.
    int written = 0;
    while ((at = text.find("Level Part=", at)) != std::string::npos) ++written, ++at;
    EXPECT_EQ(written, 200);
}

// Runs 200 queries of each of the five kinds with random places and flag masks, and works out
// every expected answer from the parts alone.
TEST_F(CHandMadeMap, QueriesEqualABruteForceScan)
{
    CSortList2D& list = m_map.GetSortList();
    std::mt19937 random(1000);
    // The sets cover no filter, each mask by itself, one and two any-of bits, and finally all
    // three masks together.
    const SMasks masks[] = {{0, 0, 0}, {kVisible, 0, 0}, {0, 0x0002, 0}, {0, 0, 0x0003}, {0, 0, 0x0004}, {0x0001, kMarkedForDeletion, 0x0006}};
    // The spellings test folding: "guard  1" should find "Guard 1", while "Guard3" matches no part
    // of this map. The blank ones must find nothing, although many parts have no name.
    const char* names[] = {"guard  1", " GUARD 2 ", "Guard3", "guard1", "", "   "};
    // One list serves all the queries, so each query has to replace what the previous one left; a
    // leftover part would show up in the comparison.
    CObjectList found;
    for (int i = 0; i < 1000; ++i) {
        const SMasks& m = masks[random() % std::size(masks)];
        // The points run from -40 to 1059 and from -40 to 799, so searches also begin outside the
        // grid.
        const int x = static_cast<int>(random() % 1100) - 40, y = static_cast<int>(random() % 840) - 40;
        switch (i % 5) {
        case 0: {  // area
            const RECT box{x, y, x + static_cast<int>(random() % 300), y + static_cast<int>(random() % 300)};
            const int kind = random() % 2 ? RectKind::kSorting : RectKind::kPosition;
            list.AreaQuery(found, &box, kind, m.required, m.excluded, m.anyOf);
            PartSet expected;
            for (CLayerPart* part : m_parts) {
                // The sorting rectangle must overlap the box whichever kind is asked for, and the
                // rectangle of that kind must overlap it as well. For kSorting the two tests are
                // the same.
                RECT sorting, own;
                part->GetScreenRect(sorting, RectKind::kSorting, nullptr);
                part->GetScreenRect(own, kind, nullptr);
                if (m.Pass(part->GetFlags()) && Overlaps(sorting, WithEdges(box)) && Overlaps(own, WithEdges(box)))
                    expected.insert(part);
            }
            ASSERT_EQ(SetOf(found), expected) << "area query " << i;
            break;
        }
        case 1: {  // radius
            const float r = static_cast<float>(random() % 200);
            const SFloatPoint c{static_cast<float>(x), static_cast<float>(y)};
            PartSet reached;
            // The callback captures nothing and gets its set through the user pointer, which
            // RadiusWalk hands back as the last argument.
            list.RadiusWalk([](CLayerPart* part, float, void* set) { static_cast<PartSet*>(set)->insert(part); },
                            &reached, c, nullptr, r, kMapVerticalScale, RectKind::kPosition, m.required, m.excluded,
                            m.anyOf, false, nullptr);
            PartSet expected;
            for (CLayerPart* part : m_parts) {
                // The vertical distance is scaled before it is squared, so on the map the reach is
                // an ellipse unless the scale is 1.
                const float dx = part->GetX() - c.x, dy = (part->GetY() - c.y) * kMapVerticalScale;
                RECT sorting, position;
                part->GetScreenRect(sorting, RectKind::kSorting, nullptr);
                part->GetScreenRect(position, RectKind::kPosition, nullptr);
                // The walk starts from the parts whose rectangles overlap its box.
                const RECT box{static_cast<LONG>(std::floor(c.x - r)), static_cast<LONG>(std::floor(c.y - r * kMapVerticalScale)),
                               static_cast<LONG>(std::ceil(c.x + r)), static_cast<LONG>(std::ceil(c.y + r * kMapVerticalScale))};
                // Three conditions must hold besides the flags: both rectangles overlap the box,
                // and the position lies within the radius. Comparing squares needs no root, and <=
                // keeps a part exactly on the rim.
                if (m.Pass(part->GetFlags()) && Overlaps(sorting, WithEdges(box)) && Overlaps(position, WithEdges(box)) &&
                    dx * dx + dy * dy <= r * r)
                    expected.insert(part);
            }
            ASSERT_EQ(reached, expected) << "radius walk " << i;
            break;
        }
        case 2: {  // name: the matching parts in walk order
            const char* name = names[random() % std::size(names)];
            list.NameQuery(found, name, m.required, m.excluded, m.anyOf);
            // Vectors, not sets: the query must return the right parts in the right order. The
            // empty-name test below matters because an unnamed part folds to the same empty text
            // as a blank search.
            std::vector<const CLayerPart*> expected, answered;
            for (CLayerPart* part : AllParts(list))
                if (m.Pass(part->GetFlags()) && !Folded(name).empty() && Folded(part->GetName()) == Folded(name))
                    expected.push_back(part);
            for (std::uint32_t k = 0; k < found.GetCount(); ++k) answered.push_back(static_cast<const CLayerPart*>(found[k]));
            ASSERT_EQ(answered, expected) << "name query '" << name << "'";
            break;
        }
        case 3: {  // class
            // The class must match exactly. A search for CTestBoxPart is not expected to return
            // CTestMarkerPart objects.
            const CClassInfo* cls = random() % 2 ? CTestBoxPart::GetStaticClassInfo() : CTestMarkerPart::GetStaticClassInfo();
            list.ClassQuery(found, cls, m.required, m.excluded, m.anyOf);
            PartSet expected;
            for (CLayerPart* part : m_parts)
                if (m.Pass(part->GetFlags()) && part->GetClassInfo() == cls) expected.insert(part);
            ASSERT_EQ(SetOf(found), expected) << "class query " << i;
            break;
        }
        default: {  // serial number, from a point near the part or anywhere
            // Draws -1 to 208; -1 becomes 0xFFFFFFFF, so numbers that no part bears are searched
            // for too.
            const std::uint32_t serial = static_cast<std::uint32_t>(static_cast<int>(random() % 210) - 1);
            const SFloatPoint p{static_cast<float>(x), static_cast<float>(y)};
            const CLayerPart* expected = nullptr;
            // The point is clamped to the map before it becomes a cell: x = -40 gives column 0 and
            // x = 1059 gives 1024 >> 6 = 16, the last column.
            const int cx = std::clamp(x, 0, 1024) >> 6, cy = std::clamp(y, 0, 768) >> 6;
            for (CLayerPart* part : m_parts) {
                // The search covers the point's cell and its direct neighbours. With cx = 5, a
                // part counts if its columns touch 4 to 6; one with the right number but further
                // away must not be found.
                const SCellRange& r = part->GetCellRange();
                if (part->GetSerialNumber() == serial && r.lastX >= cx - 1 && r.firstX <= cx + 1 && r.lastY >= cy - 1 &&
                    r.firstY <= cy + 1)
                    expected = part;
            }
            ASSERT_EQ(list.FindBySerialNumber(p, serial), expected) << "serial " << serial;
        }
        }
    }
    // The guards are found by a loose name.
    list.NameQuery(found, "guard  1", 0, 0, 0);
    EXPECT_GT(found.GetCount(), 0u);
}

TEST_F(CHandMadeMap, NameQueriesFollowRenamesMovesAndRemovals)
{
    CSortList2D& list = m_map.GetSortList();
    // The parts named as the name query should answer them: in walk order.
    auto walkOrder = [&](const char* name) {
        // Worked out anew on each call, since moving a part changes its cells and with them its
        // place in the order.
        std::vector<const CLayerPart*> parts;
        for (CLayerPart* part : AllParts(list))
            if (Folded(part->GetName()) == Folded(name)) parts.push_back(part);
        return parts;
    };
    auto answer = [&](const char* name) {
        CObjectList found;
        list.NameQuery(found, name, 0, 0, 0);
        std::vector<const CLayerPart*> parts;
        for (std::uint32_t i = 0; i < found.GetCount(); ++i) parts.push_back(static_cast<const CLayerPart*>(found[i]));
        found.Clear();
        return parts;
    };
    std::mt19937 random(5);
    for (int round = 0; round < 4; ++round) {
        for (CLayerPart* part : m_parts) {
            if (random() % 7 == 0) {
                // Both ways of setting a name are used, and "Scout" and "  scout " must both be
                // found as "scout". One in three of the SetName calls takes the name away, so old
                // names have to vanish from searches as well.
                if (random() % 2)
                    part->SetName(random() % 3 ? "Scout" : "");
                else
                    part->SetNameFromString(CStr("  scout "));
            }
            if (random() % 3 == 0)
                part->SetPosition(static_cast<float>(random() % 1000), static_cast<float>(random() % 740));
        }
        // "guard2" has no match, as the map's own name is spelt "Guard 2"; the others must follow
        // every rename and move made so far.
        for (const char* name : {"scout", "Guard 1", "guard2", "GUARD  3"})
            ASSERT_EQ(answer(name), walkOrder(name)) << "round " << round << ", name '" << name << "'";
    }
    // A part taken off the map is no longer found; on another map it is found there.
    ASSERT_FALSE(answer("scout").empty());
    CLayerPart* scout = const_cast<CLayerPart*>(answer("scout").front());
    // Taken before the move, because the part leaves the first map without any explicit removal
    // when the second one adds it.
    const std::size_t scouts = answer("scout").size();
    CLayer other;
    ASSERT_TRUE(other.SetSize(1024, 768));
    other.AddLayerPart(scout);
    EXPECT_EQ(answer("scout").size(), scouts - 1);
    CObjectList found;
    other.GetSortList().NameQuery(found, "SCOUT", 0, 0, 0);
    EXPECT_EQ(SetOf(found), (PartSet{scout}));
    found.Clear();
    // The second map goes at the end of this test and takes the part with it, so the fixture must
    // not keep the pointer.
    m_parts.erase(std::find(m_parts.begin(), m_parts.end(), scout));
}

TEST_F(CHandMadeMap, TextRoundTripIsByteIdenticalAndBinaryReadRefilesEveryPart)
{
    // The reference is the grid's own output, not the hand-made text, so only what reading and
    // writing lose can make a difference.
    const std::string first = WriteText(m_map.GetSortList());
    CLayer copy;
    ASSERT_TRUE(copy.SetSize(1024, 768));
    ASSERT_TRUE(LoadText(copy.GetSortList(), first));
    const std::string second = WriteText(copy.GetSortList());
    // The form with both ends is needed because the texts may differ in length. If the first is
    // merely a prefix of the second, the offset equals its size and substr yields an empty string
    // instead of throwing.
    const auto differs = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
    EXPECT_TRUE(second == first) << "first difference at " << (differs.first - first.begin()) << ": "
                                 << first.substr(differs.first - first.begin(), 80);

    const std::string binary = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& s) { m_map.GetSortList().WriteBinary(s); });
    CLayer restored;
    ASSERT_TRUE(restored.SetSize(1024, 768));
    ASSERT_TRUE(ReadFromMemory(binary, StreamMode::SavedGame,
                               [&](CObjectFileStream& s) { return restored.GetSortList().ReadBinary(s); }));
    std::vector<CLayerPart*> parts = AllParts(restored.GetSortList());
    ASSERT_EQ(parts.size(), 200u);
    // Each part is filed by its rectangle again, so removal and deletion leave no cell behind.
    for (CLayerPart* part : parts) EXPECT_TRUE(restored.GetSortList().Contains(part, true));
    // AllParts compares pointers, so an entry left behind in any cell would still be counted and
    // give 200 instead of 199. parts[0] must not be used after this.
    restored.GetSortList().RemoveAndDelete(parts[0]);
    EXPECT_EQ(AllParts(restored.GetSortList()).size(), 199u);
    restored.GetSortList().Clear();
    EXPECT_TRUE(AllParts(restored.GetSortList()).empty());
}

// The blocks of a cleared map's parts are taken again lowest address first, so that the parts of
// a map loaded next lie in memory in the order they are read, not all over the old map's blocks.
TEST_F(CHandMadeMap, ClearLeavesThePartsBlocksToBeTakenInAddressOrder)
{
    // The test takes blocks of one size only. Were the marker parts of another size, their blocks
    // could not be expected among them.
    static_assert(sizeof(CTestMarkerPart) == sizeof(CTestBoxPart));
    // The addresses are copied before Clear deletes the parts; afterwards they are compared as
    // plain values and never followed.
    std::vector<void*> blocks(m_parts.begin(), m_parts.end());
    // std::less<> orders any two pointers consistently, which the built-in < does not promise for
    // separate blocks.
    std::sort(blocks.begin(), blocks.end(), std::less<>());
    m_map.GetSortList().Clear();
    std::vector<void*> taken;
    // Nothing may take a pooled block of this size between Clear and this loop, or the sequence
    // would shift.
    for (std::size_t i = 0; i < blocks.size(); ++i) taken.push_back(PooledAlloc(sizeof(CTestBoxPart)));
    EXPECT_EQ(taken, blocks);
    for (void* block : taken) PooledFree(block, sizeof(CTestBoxPart));
}

TEST_F(CHandMadeMap, FlaggedPartsAreGoneAfterOneUpdate)
{
    CObjectList all;
    for (CLayerPart* part : m_parts) all.Append(part);
    // Indices 0, 3, up to 198 make 67 parts, the number subtracted below.
    for (std::size_t i = 0; i < m_parts.size(); i += 3) m_parts[i]->FlagForDeletion();
    m_map.GetSortList().UpdateParts(all, 1.0f / 30);
    EXPECT_EQ(AllParts(m_map.GetSortList()).size(), 200u - 67u);
}

TEST(SortList2D, GridLimitsRangesAndEdges)
{
    CLayer map;
    EXPECT_FALSE(map.SetSize(32768, 10));
    EXPECT_FALSE(map.SetSize(-1, 10));
    ASSERT_TRUE(map.SetSize(256, 256));
    CSortList2D& list = map.GetSortList();
    // 256 >> 6 is 4, plus one: the extra column holds positions exactly on the right edge.
    EXPECT_EQ(list.GetCellsAcross(), 5);

    auto* a = new CTestBoxPart;
    a->ResetToDefaults();
    a->SetPosition(10, 10);
    map.AddLayerPart(a);
    auto* b = new CTestBoxPart;
    b->ResetToDefaults();
    b->SetPosition(20, 10);  // a's right edge touches b's left edge
    b->AddFlags(0x0004);
    map.AddLayerPart(b);

    CObjectList found;
    // The left edge 20 is a's exclusive right edge, so a stays out and only b is found.
    const RECT touching{20, 0, 25, 30};
    list.AreaQuery(found, &touching, RectKind::kSorting, 0, 0, 0);
    EXPECT_EQ(SetOf(found), (PartSet{b}));
    // The box has no height and lies at y 5, above both parts at y 10.
    const RECT flat{0, 5, 100, 5};
    list.AreaQuery(found, &flat, RectKind::kSorting, 0, 0, 0);
    EXPECT_EQ(found.GetCount(), 0u);
    // One any-of bit is the same as that bit required; twice in a row answers the same.
    const RECT box{0, 0, 100, 100};
    list.AreaQuery(found, &box, RectKind::kSorting, 0, 0, 0x0004);
    PartSet anyOf = SetOf(found);
    list.AreaQuery(found, &box, RectKind::kSorting, 0x0004, 0, 0);
    EXPECT_EQ(SetOf(found), anyOf);
    // The repeat guards the walk stamps: marks left by the previous query must not make this one
    // skip the parts.
    list.AreaQuery(found, &box, RectKind::kSorting, 0x0004, 0, 0);
    EXPECT_EQ(SetOf(found), anyOf);
    // A null box means no limit by area, so both parts come back.
    list.AreaQuery(found, nullptr, RectKind::kSorting, 0, 0, 0);
    EXPECT_EQ(found.GetCount(), 2u);

    // Moving across a cell border moves the part between cells.
    b->SetPosition(100, 130);
    // 100 >> 6 is 1 and 130 >> 6 is 2, and the part is small enough to stay within that one cell.
    EXPECT_EQ(b->GetCellRange(), (SCellRange{1, 2, 1, 2}));
    EXPECT_TRUE(std::find(list.GetCell(0, 0).begin(), list.GetCell(0, 0).end(), b) == list.GetCell(0, 0).end());
    EXPECT_TRUE(list.Contains(b, true));

    // A stored range that reaches past the grid is taken out of the cells that exist only.
    list.Remove(b);
    // b is already out of the grid, so this only plants a false range. The second Remove has to
    // limit -5 to 400 to the five columns and rows that exist, and leave the range empty.
    b->SetCellRange(SCellRange{-5, -5, 400, 400});
    list.Remove(b);
    EXPECT_TRUE(b->GetCellRange().IsEmpty());
    // A removed part belongs to the caller again, so the map will not delete it.
    delete b;
    EXPECT_EQ(list.FindBySerialNumber({250, 250}, 12345), nullptr);

    // Positions far beyond any map (from a damaged file) land in the border cells.
    auto* far = new CTestBoxPart;
    far->ResetToDefaults();
    // Such values do not fit an int, and converting them directly is undefined, so they have to be
    // limited while still floating point.
    far->SetPosition(3e38f, -3e38f);
    map.AddLayerPart(far);
    EXPECT_EQ(far->GetCellRange(), (SCellRange{4, 0, 4, 0}));
    // The centre plus the radius is 4e38, beyond the largest float. No result is checked; the walk
    // just has to come to an end.
    list.RadiusWalk([](CLayerPart*, float, void*) {}, nullptr, {3e38f, 0.0f}, nullptr, 1e38f, 1.0f,
                    RectKind::kPosition, 0, 0, 0, true, nullptr);
    // The point falls into column 0, row 4. The remaining parts are filed in rows 0, out of reach
    // of its neighbours, so null is right whatever their numbers.
    EXPECT_EQ(list.FindBySerialNumber({-3e38f, 3e38f}, 0), nullptr);
}

TEST(SortList2D, SearchesReachPartsOnEveryEdgeOfTheirArea)
{
    CLayer map;
    ASSERT_TRUE(map.SetSize(512, 512));
    // Four one-pixel parts exactly 40 from (200, 200), one in each direction.
    const POINT around[] = {{240, 200}, {160, 200}, {200, 240}, {200, 160}};
    PartSet all;
    for (const POINT& at : around) {
        auto* part = new CTestBoxPart;
        part->ResetToDefaults();
        // One pixel makes the part cover its position and nothing more, so edges decide whether it
        // is found.
        part->m_nWidth = part->m_nHeight = 1;
        part->SetPosition(static_cast<float>(at.x), static_cast<float>(at.y));
        map.AddLayerPart(part);
        all.insert(part);
    }
    PartSet reached;
    // With a vertical scale of 1 all four distances are exactly 40, which the radius must include.
    map.GetSortList().RadiusWalk([](CLayerPart* part, float, void* set) { static_cast<PartSet*>(set)->insert(part); },
                                 &reached, {200.0f, 200.0f}, nullptr, 40.0f, 1.0f, RectKind::kPosition, 0, 0, 0,
                                 false, nullptr);
    EXPECT_EQ(reached, all);
    CObjectList found;
    // The parts at 240 are found only because the right and bottom edges count as inside.
    const RECT box{160, 160, 240, 240};
    map.FindLayerPartsInArea(found, box, RectKind::kPosition, 0, 0, 0);
    EXPECT_EQ(SetOf(found), all);
    // Including its edges this box covers 161 to 239, which leaves each part one pixel outside.
    const RECT inside{161, 161, 239, 239};
    map.FindLayerPartsInArea(found, inside, RectKind::kPosition, 0, 0, 0);
    EXPECT_EQ(found.GetCount(), 0u);
}

namespace {

// A character (no model, so no sorting rectangle) that counts its deletions.
class CCountedCharacter : public CEntityCharacter {
public:
    // The counter is held by reference so that it can be read after the character is gone; it must
    // outlive the character.
    explicit CCountedCharacter(int& deleted) : m_Deleted(deleted) {}
    ~CCountedCharacter() override { ++m_Deleted; }

private:
    int& m_Deleted;
};

}  // namespace

TEST(SortList2D, APartWithoutASortingRectangleIsFiledAtItsPositionAndGoesWithTheMap)
{
    int deleted = 0;
    // Held by pointer so that the test can destroy the map before its own end and look at the
    // counter.
    auto map = std::make_unique<CLayer>();
    ASSERT_TRUE(map->SetSize(256, 256));
    CSortList2D& list = map->GetSortList();
    auto* character = new CCountedCharacter(deleted);
    character->ResetToDefaults();
    character->SetName("hero");
    character->SetPosition(130, 70);
    map->AddLayerPart(character);
    EXPECT_EQ(character->GetMap(), map.get());
    // 130 >> 6 is 2 and 70 >> 6 is 1; without a rectangle the range is the single cell of the
    // position.
    EXPECT_EQ(character->GetCellRange(), (SCellRange{2, 1, 2, 1}));
    EXPECT_TRUE(list.Contains(character, true));

    CObjectList found;
    list.NameQuery(found, "hero", 0, 0, 0);
    EXPECT_EQ(SetOf(found), (PartSet{character}));
    const RECT whole{0, 0, 256, 256};
    list.AreaQuery(found, &whole, RectKind::kSorting, 0, 0, 0);  // it has no rectangle to overlap
    EXPECT_EQ(found.GetCount(), 0u);

    character->SetPosition(10, 200);
    // Moving files it again: 10 >> 6 is 0 and 200 >> 6 is 3.
    EXPECT_EQ(character->GetCellRange(), (SCellRange{0, 3, 0, 3}));
    EXPECT_TRUE(list.Contains(character, true));

    // A saved game keeps it, and reading one files it again.
    const std::string binary = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& s) { list.WriteBinary(s); });
    CLayer restored;
    ASSERT_TRUE(restored.SetSize(256, 256));
    ASSERT_TRUE(ReadFromMemory(binary, StreamMode::SavedGame,
                               [&](CObjectFileStream& s) { return restored.GetSortList().ReadBinary(s); }));
    restored.GetSortList().NameQuery(found, "hero", 0, 0, 0);
    ASSERT_EQ(found.GetCount(), 1u);
    EXPECT_TRUE(restored.GetSortList().Contains(static_cast<CLayerPart*>(found[0]), true));
    // The list was declared before the restored map and so outlives it; it is emptied while the
    // part it points at still exists.
    found.Clear();

    map.reset();
    // Exactly one deletion, by the map. The restored map is still alive here, so its part cannot
    // have added to the count.
    EXPECT_EQ(deleted, 1);
}

TEST(SortList2D, ALevelPartOfAnUnusableClassIsReportedAndTheRestOfTheMapLoads)
{
    const struct {
        const char* className;
        const char* report;
    } cases[] = {
        {"CNoSuchPart", "Tried to use an unknown class \"CNoSuchPart\" for a \"Level Part\""},
        {"CSortList2D", "Tried to use a CSortList2D for a Level Part when a concrete CLayerPart is expected"},
        {"CSimpleLayerPart", "Tried to use a CSimpleLayerPart for a Level Part when a concrete CLayerPart"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        // The unusable part contains a nested object, so skipping it must pair the braces.
        // Stopping at the inner closing brace would leave the rest of the block to be misread, and
        // the part named "kept" would be lost.
        const std::string text = std::string("CSortList2D\r\n{\r\n\tLevel Part=") + c.className +
                                 "\r\n\t{\r\n\t\tX=10\r\n\t\tNested=CTestBoxPart\r\n\t\t{\r\n\t\t}\r\n\t}\r\n"
                                 "\tLevel Part=CTestBoxPart\r\n\t{\r\n\t\tName=kept\r\n\t\tX=20\r\n\t\tY=20\r\n"
                                 "\t\tWidth=4\r\n\t\tHeight=4\r\n\t}\r\n}\r\n";
        CLayer map;
        ASSERT_TRUE(map.SetSize(256, 256));
        // Cleared for each case, so the count below covers this load only: one message for the bad
        // part and none for its nested object.
        ResetMessageBoxRecord();
        ASSERT_TRUE(LoadText(map.GetSortList(), text));
        EXPECT_EQ(LastMessageBox().count, 1u);
        EXPECT_NE(LastMessageBox().text.find(c.report), std::string::npos) << LastMessageBox().text;
        const std::vector<CLayerPart*> parts = AllParts(map.GetSortList());
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_STREQ(parts[0]->GetName(), "kept");
    }
}

TEST(SortList2D, DamagedSavesFailTheLoad)
{
    // A saved grid of one cell (a 63 x 63 map): a count, then per part a class name and body.
    auto save = [](std::uint32_t count, const std::string& className, std::uint32_t nameLength) {
        // Writes no body after the class name, so even a usable class runs out of data. The name
        // length is passed separately from the name and has to be kept in step with it by hand.
        return WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& s) {
            s.WriteDword(count);
            s.WriteDword(nameLength);
            s.Write(className.data(), static_cast<int>(className.size()));
        });
    };
    struct SCase { const char* what; std::string bytes; };
    const SCase cases[] = {
        {"count beyond the bytes left", save(0x40000000u, "CTestBoxPart", 12)},
        {"class name longer than 255", save(1, std::string(300, 'C'), 300)},
        {"unknown class", save(1, "CNoSuchPart", 11)},
        {"abstract class", save(1, "CSimpleLayerPart", 16)},
        {"not a layer part", save(1, "CSortList2D", 11)},
        {"truncated body", save(1, "CTestBoxPart", 12)},
    };
    for (const SCase& c : cases) {
        CLayer map;
        // 63 >> 6 is 0, so there is one cell and the stream starts with its count. A side of 64
        // would already make two columns and two rows.
        ASSERT_TRUE(map.SetSize(63, 63));
        EXPECT_FALSE(ReadFromMemory(c.bytes, StreamMode::SavedGame,
                                    [&](CObjectFileStream& s) { return map.GetSortList().ReadCustomBinary(s); }))
            << c.what;
    }
}

}  // namespace

// The walk stamp is program-wide and wraps after 0xEFFFFFFF walks: parts stamped just before
// the wrap are still found by queries and written to saves after it.
TEST_F(CHandMadeMap, AfterTheWalkStampWrapsQueriesAndSavesStillHoldEveryPart)
{
    CSortList2D& list = m_map.GetSortList();
    const RECT all{0, 0, 1024, 768};
    // Saves the grid, loads it into a fresh map and counts the parts there. It uses EXPECT because
    // gtest's ASSERT macros can only return from a void function.
    const auto saved = [&] {
        const std::string binary = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& s) { list.WriteBinary(s); });
        CLayer restored;
        EXPECT_TRUE(restored.SetSize(1024, 768));
        EXPECT_TRUE(ReadFromMemory(binary, StreamMode::SavedGame,
                                   [&](CObjectFileStream& s) { return restored.GetSortList().ReadBinary(s); }));
        return AllParts(restored.GetSortList()).size();
    };
    // Sets the stamp 15 short of its last value, so that the parts get high stamps here.
    CSortList2D::SetWalkStamp(0xEFFFFFF0u);
    CObjectList found;
    list.AreaQuery(found, &all, RectKind::kSorting, 0, 0, 0);
    // Not necessarily 200, since some parts may lie wholly outside the map's area; the answer
    // after the wrap is therefore compared with this one.
    const std::uint32_t before = found.GetCount();
    found.Clear();
    EXPECT_EQ(saved(), 200u);

    CSortList2D::SetWalkStamp(0xEFFFFFFFu);  // the next walk wraps to 1
    // The parts still bear stamps close to the limit while the counter restarts at 1. Those old,
    // larger stamps must not pass for parts already visited.
    EXPECT_EQ(saved(), 200u);
    list.AreaQuery(found, &all, RectKind::kSorting, 0, 0, 0);
    EXPECT_EQ(found.GetCount(), before);
    found.Clear();
}
