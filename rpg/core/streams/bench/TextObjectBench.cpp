// Text object files: loading a large generated file (a world of 4000 items, each with numbers,
// strings, a nested part and an array of three parts; about 2 MB) in MB/s, against a plain scan
// of the same bytes for line ends, the upper bound of any line reader; and property look-up by
// the file-order cursor against a look-up by name from the first property. The load against the
// scan also reports each side's time per iteration (our_ms, scan_ms).

#include "bench/PairTimer.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/classes/ClassRegistry.h"
#include "rpg/core/properties/arrays/ObjectArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/streams/TextObjectReader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The leaf object of the generated world. Each item holds four of them: one through its Child
// pointer and three in its Parts array, so both ways of nesting objects are part of the measured
// load.
class CBenchPart : public CObject {
    DECLARE_CLASS_INFO(CBenchPart)
public:
    ~CBenchPart() override { DestroyOwnFields(); }
    CStr m_label;
    int  m_nX = 0;
    int  m_nY = 0;
};

// One world entry, mixing strings, numbers, a flag, a nested object and an array. The members are
// filled through the offsets given in RegisterProperties, so a member's type and its registration
// have to change together.
class CBenchItem : public CObject {
    DECLARE_CLASS_INFO(CBenchItem)
public:
    ~CBenchItem() override { DestroyOwnFields(); }
    CStr          m_name;
    float         m_Weight = 0;
    int           m_nCount = 0;
    std::uint8_t  m_bEnabled = 0;
    CStr          m_description;
    int           m_nValue = 0;
    int           m_nLevel = 0;
    CObject*      m_pChild = nullptr;
    // The array is a pointer and a separate count. Its registration gives the offset of each and
    // the size of both together, 8 + 4 = 12 bytes with 64-bit pointers.
    CBenchPart*   m_pParts = nullptr;
    std::uint32_t m_nParts = 0;
};

class CBenchWorld : public CObject {
    DECLARE_CLASS_INFO(CBenchWorld)
public:
    ~CBenchWorld() override { DestroyOwnFields(); }
    CBenchItem*   m_pItems = nullptr;
    std::uint32_t m_nItems = 0;
};

}  // namespace

IMPLEMENT_CLASS_INFO(CBenchPart, CObject, 1.0f)
void CBenchPart::RegisterProperties(CClassInfo& info)
{
    // The text name is what ties a line of the file to the member. If it differs from the name in
    // GetWorldFile, the reader finds no property and hands the line to ReadCustomProperties,
    // leaving the member unfilled.
    info.AddProperty(new CStringProperty("Label", MemberOffset(&CBenchPart::m_label), sizeof(CStr), 1, nullptr, nullptr));
    info.AddProperty(new CIntProperty("X", MemberOffset(&CBenchPart::m_nX), sizeof(int), 0, 0, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("Y", MemberOffset(&CBenchPart::m_nY), sizeof(int), 0, 0, nullptr, 0, 0));
}

IMPLEMENT_CLASS_INFO(CBenchItem, CObject, 1.0f)
void CBenchItem::RegisterProperties(CClassInfo& info)
{
    // The order here is the order in which GetWorldFile writes an item's lines. Keep the two in
    // step: the look-up by cursor is built for names arriving in file order, so a different order
    // would change what the load benchmark measures.
    info.AddProperty(new CStringProperty("Name", MemberOffset(&CBenchItem::m_name), sizeof(CStr), 1, nullptr, nullptr));
    // The generated weights fit the 0 to 1000 given here: the last item, 3999, has 3999 * 0.25 =
    // 999.75. Counts likewise stay within 0 to 99, being i % 100.
    info.AddProperty(new CFloatProperty("Weight", MemberOffset(&CBenchItem::m_Weight), sizeof(float), 0, 1.0f, nullptr,
                                        0.0f, 1000.0f));
    info.AddProperty(new CIntProperty("Count", MemberOffset(&CBenchItem::m_nCount), sizeof(int), 0, 1, nullptr, 0, 99));
    info.AddProperty(new CBoolProperty("Enabled", MemberOffset(&CBenchItem::m_bEnabled), 1, 0, true, nullptr));
    info.AddProperty(new CStringProperty("Description", MemberOffset(&CBenchItem::m_description), sizeof(CStr), 0,
                                         nullptr, nullptr));
    info.AddProperty(new CIntProperty("Value", MemberOffset(&CBenchItem::m_nValue), sizeof(int), 0, 0, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("Level", MemberOffset(&CBenchItem::m_nLevel), sizeof(int), 0, 0, nullptr, 0, 0));
    info.AddProperty(new CObjectPointerProperty("Child", MemberOffset(&CBenchItem::m_pChild), sizeof(CObject*), 0,
                                                CBenchPart::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CObjectArrayProperty("Parts", MemberOffset(&CBenchItem::m_nParts),
                                              sizeof(CBenchPart*) + sizeof(std::uint32_t),
                                              MemberOffset(&CBenchItem::m_pParts), CBenchPart::GetStaticClassInfo(), 0,
                                              nullptr));
}

IMPLEMENT_CLASS_INFO(CBenchWorld, CObject, 1.0f)
void CBenchWorld::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CObjectArrayProperty("Items", MemberOffset(&CBenchWorld::m_nItems),
                                              sizeof(CBenchItem*) + sizeof(std::uint32_t),
                                              MemberOffset(&CBenchWorld::m_pItems), CBenchItem::GetStaticClassInfo(), 0,
                                              nullptr));
}

namespace {

// Used for the written array count, the generating loop and the check of the loaded world, so the
// three cannot drift apart.
constexpr int kItems = 4000;

// The file: generated text laid out as the object writer lays it out.
const std::vector<std::uint8_t>& GetWorldFile()
{
    // Built on the first call and kept for the whole run, so the loads and the scans work on
    // identical bytes and the reference stays valid.
    static const std::vector<std::uint8_t> bytes = [] {
        std::string text = "CBenchWorld\r\n{\r\n\tItems=Array\r\n\t{\r\n\t\tArray Count=" + std::to_string(kItems) + "\r\n";
        // Each formatted piece must fit here, since snprintf cuts off what does not. The longest
        // is the item's opening piece, under 190 characters for the largest values; a longer
        // description or more properties eat into the rest.
        char line[256];
        for (int i = 0; i < kItems; ++i) {
            // Values follow from the index, so each run gets the same file. Item 137, for example,
            // has Weight=34.25, Count=37, Enabled=1, Value=959 and Level=17.
            std::snprintf(line, sizeof line,
                          "\t\tArray Item=CBenchItem\r\n\t\t{\r\n\t\t\tName=Item number %d\r\n\t\t\tWeight=%g\r\n"
                          "\t\t\tCount=%d\r\n\t\t\tEnabled=%d\r\n\t\t\tDescription=A generated item of the benchmark, %d\r\n"
                          "\t\t\tValue=%d\r\n\t\t\tLevel=%d\r\n",
                          i, i * 0.25, i % 100, i & 1, i, i * 7, i % 30);
            text += line;
            // The piece ends inside the Parts block, which the loop below fills. The written count
            // of 3 must match that loop's bound.
            std::snprintf(line, sizeof line, "\t\t\tChild=CBenchPart\r\n\t\t\t{\r\n\t\t\t\tLabel=Child %d\r\n\t\t\t\tX=%d\r\n"
                                             "\t\t\t\tY=%d\r\n\t\t\t}\r\n\t\t\tParts=Array\r\n\t\t\t{\r\n\t\t\t\tArray Count=3\r\n",
                          i, i, -i);
            text += line;
            for (int p = 0; p < 3; ++p) {
                // For item 5 the three parts get X = 0, 5, 10 and Y = -5, -4, -3, so negative
                // numbers are parsed too.
                std::snprintf(line, sizeof line, "\t\t\t\tArray Item=CBenchPart\r\n\t\t\t\t{\r\n\t\t\t\t\tLabel=Part %d\r\n"
                                                 "\t\t\t\t\tX=%d\r\n\t\t\t\t\tY=%d\r\n\t\t\t\t}\r\n",
                              p, p * i, p - i);
                text += line;
            }
            // Closes the Parts block, then the item. The Items block and the world's body are
            // closed once, after the last item.
            text += "\t\t\t}\r\n\t\t}\r\n";
        }
        text += "\t}\r\n}\r\n";
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }();
    return bytes;
}

// One full round trip: parse the text, create the objects and delete them again, so the timings
// include the destruction. The item count is returned as a cheap sign of success, and is 0 when
// the load fails.
std::size_t LoadWorld()
{
    const std::vector<std::uint8_t>& bytes = GetWorldFile();
    // With false the buffer does not free the bytes, which belong to the static vector and serve
    // every later load.
    CFileBuf buffer(const_cast<std::uint8_t*>(bytes.data()), static_cast<int>(bytes.size()), false);
    CObject* world = LoadObjectFromBuffer(buffer, 0, nullptr);
    // The cast holds because the first line of the text names CBenchWorld, the class that the
    // loader creates. The count is taken before the world is deleted.
    const std::size_t items = world ? static_cast<CBenchWorld*>(world)->m_nItems : 0;
    delete world;
    return items;
}

std::size_t CountLineEnds()
{
    const std::vector<std::uint8_t>& bytes = GetWorldFile();
    std::size_t lines = 0;
    const std::uint8_t* at = bytes.data();
    const std::uint8_t* end = at + bytes.size();
    // After a hit the pointer steps past the line end, so the search always advances. The text
    // ends in a line end, so the last search has length zero, finds nothing and ends the loop.
    while ((at = static_cast<const std::uint8_t*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at))))) {
        ++lines;
        ++at;
    }
    return lines;
}

void BM_LoadTextObjectFile(benchmark::State& state)
{
    CClassRegistry::GetInstance().Sort();  // as the game sorts it once every class has registered
    // This trial load also builds the static text before timing starts. On a mismatch
    // SkipWithError keeps the timed loop from running, so a failed load is not reported as a fast
    // one.
    if (LoadWorld() != kItems) state.SkipWithError("the generated world did not load");
    for (auto _ : state) benchmark::DoNotOptimize(LoadWorld());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * GetWorldFile().size()));
}
BENCHMARK(BM_LoadTextObjectFile)->Unit(benchmark::kMillisecond);

void BM_ScanLineEnds(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(CountLineEnds());
    // The same byte count per iteration as in the load benchmark, so the two throughputs can be
    // compared directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * GetWorldFile().size()));
}
BENCHMARK(BM_ScanLineEnds)->Unit(benchmark::kMillisecond);

// How many times longer the load takes than the scan for line ends (the counter's reciprocal
// is the share of the upper bound that the loader reaches). Each side's own time per iteration
// is reported beside it (our_ms for the load, scan_ms for the scan), so a change in the ratio
// can be put down to the side that moved.
void BM_LoadAgainstLineScan(benchmark::State& state)
{
    CClassRegistry::GetInstance().Sort();
    const double scanSeconds =
        ReportSpeedRatio(state, "LineScanTimesFaster", [] { benchmark::DoNotOptimize(CountLineEnds()); },
                         [] { benchmark::DoNotOptimize(LoadWorld()); });
    // The measured seconds cover all iterations, hence the division: 0.5 s over 100 iterations
    // gives 5 ms per scan.
    const double scanMs = scanSeconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["scan_ms"] = scanMs;
    // Reads the counter that ReportSpeedRatio has set, so it must come after that call and use the
    // same name; an absent counter would be created as 0. With 5 ms per scan and a ratio of 20 it
    // gives 100 ms.
    state.counters["our_ms"] = scanMs * state.counters["LineScanTimesFaster"];
}
BENCHMARK(BM_LoadAgainstLineScan)->Unit(benchmark::kMillisecond);

// ---- property look-up -----------------------------------------------------------------------------

std::vector<std::string> ItemPropertyNames()
{
    const CClassInfo* info = CBenchItem::GetStaticClassInfo();
    std::vector<std::string> names;
    // Names are collected in property index order, the order that favours the cursor; shuffled
    // names would measure something else.
    for (std::uint32_t i = 0; i < info->GetPropertyCount(); ++i) names.push_back(info->GetItemName(i));
    return names;
}

std::size_t FindByCursor(const std::vector<std::string>& names)
{
    const CClassInfo* info = CBenchItem::GetStaticClassInfo();
    std::size_t found = 0;
    // Adds 1 for each name found. Returning the sum gives the caller a result to pass to
    // DoNotOptimize, so the look-ups cannot be dropped as unused.
    for (const std::string& name : names) found += info->FindProperty(name.c_str()) != nullptr;
    return found;
}

std::size_t FindByName(const std::vector<std::string>& names)
{
    const CClassInfo* info = CBenchItem::GetStaticClassInfo();
    std::size_t found = 0;
    for (const std::string& name : names) found += info->FindIndexByName(name.c_str(), kNoIndex) != kNoIndex;
    return found;
}

void BM_PropertyLookUpCursorAgainstName(benchmark::State& state)
{
    // The names are gathered outside both lambdas, so neither side's time includes building the
    // strings. Both sides then make 1000 passes over the same list.
    const std::vector<std::string> names = ItemPropertyNames();
    ReportSpeedRatio(state, "CursorTimesFaster",
                     [&] {
                         for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(FindByCursor(names));
                     },
                     [&] {
                         for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(FindByName(names));
                     });
}
BENCHMARK(BM_PropertyLookUpCursorAgainstName)->Unit(benchmark::kMillisecond);

}  // namespace
