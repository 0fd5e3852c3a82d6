/*
 * Reads a city's prop file into one list of types and three lists of placements, and keeps a
 * fourth list for the race's bangers. Placements hold plain pointers into the type list, so types
 * are read first and freed last. The types sit behind unique_ptr, which keeps those pointers valid
 * while the list grows. Each use of a type by a placement counts as a reference on it. Loading a
 * city also drops the race bangers, so these must be allocated after Load.
 */
#include "racing/vlgame/world/BangerManager.h"

#include "racing/vlgame/career/UserData.h"
#include "racing/vlgame/world/BangerType.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

vlBangerManager* g_bangers = nullptr;

// Applied to squared lengths and to dot products: a row may be about 0.9995 to 1.0005 long.
constexpr float kRotationTolerance = 1e-3f;   // files keep a few decimals

// The count after the key, or -1 (with a report) when it lies outside 0..limit.
int ReadCount(datAsciiTokenizer& tokenizer, const char* key, int limit)
{
    // The key is matched before the range test, so the tokenizer has moved on even when the count
    // is refused. For example, 70000 props are over the limit of 65535 and give -1.
    const int count = tokenizer.MatchInt(key);
    if (count >= 0 && count <= limit)
        return count;
    coreErrorf("%s(%d): %s %d outside 0..%d", tokenizer.GetName(), tokenizer.GetLineNumber(), key, count, limit);
    return -1;
}

// Stops at the first refused count, which leaves -1 in that field and the later fields untouched.
bool ReadCountsFrom(datAsciiTokenizer& tokenizer, vlBangerManager::Counts& counts)
{
    counts.dynamic = ReadCount(tokenizer, "prop_count:", vlBangerManager::kMaxProps);
    if (counts.dynamic < 0)
        return false;
    counts.fixed = ReadCount(tokenizer, "fixed_prop_count:", vlBangerManager::kMaxProps);
    if (counts.fixed < 0)
        return false;
    counts.gfx = ReadCount(tokenizer, "gfx_prop_count:", vlBangerManager::kMaxProps);
    return counts.gfx >= 0;
}

// The city's prop file, or null (with a report) when the name has a folder part or the file
// cannot be opened.
Stream* OpenPropFile(const char* cityName)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    char folder[300];
    std::snprintf(folder, sizeof folder, "city/%s", cityName);
    // The name goes into a path, so it must pass the plain name test before anything is opened. A
    // missing asset manager ends in the same report as a missing file.
    Stream* stream = assets && vlIsPlainFileName(cityName) ? assets->Open(folder, cityName, "prop") : nullptr;
    if (!stream)
        coreErrorf("could not open prop file: city/%s.prop", cityName);
    return stream;
}

} // namespace

vlBangerManager* vlBangerManager::CreateInstance()
{
    if (!g_bangers)
        g_bangers = new ("vlBangerManager", 1) vlBangerManager;
    return g_bangers;
}

void vlBangerManager::DestroyInstance()
{
    delete g_bangers;
    g_bangers = nullptr;
}

vlBangerManager* vlBangerManager::GetInstance() { return g_bangers; }

// Constructor and destructor are defined here, where vlBangerType is a complete type; the header
// only declares it, and unique_ptr needs the full type to delete it.
vlBangerManager::vlBangerManager() = default;
vlBangerManager::~vlBangerManager() = default;

bool vlBangerManager::Load(const char* cityName, const vlPropModelList& models)
{
    // Unloading before the file is opened means that a failed load leaves the manager empty, not
    // holding the previous city.
    Unload();
    // Closed however the read ends, a fatal report included.
    const StreamHolder stream(OpenPropFile(cityName));
    if (!stream)
        return false;
    datAsciiTokenizer tokenizer;
    tokenizer.Init(cityName, stream.get());
    return Read(tokenizer, models);
}

bool vlBangerManager::ReadCounts(const char* cityName, Counts& counts)
{
    const StreamHolder stream(OpenPropFile(cityName));
    if (!stream)
        return false;
    datAsciiTokenizer tokenizer;
    tokenizer.Init(cityName, stream.get());
    return ReadCountsFrom(tokenizer, counts);
}

bool vlBangerManager::Read(datAsciiTokenizer& tokenizer, const vlPropModelList& models)
{
    Unload();
    Counts counts;
    // All four counts are checked before the first resize, so a refused file leaves every list
    // empty.
    if (!ReadCountsFrom(tokenizer, counts))
        return false;
    const int types = ReadCount(tokenizer, "num_prop_types:", kMaxTypes);
    if (types < 0)
        return false;
    ReadTypes(tokenizer, types, models);
    ReadProps(tokenizer, m_dynamic, counts.dynamic);
    ReadProps(tokenizer, m_fixed, counts.fixed);
    ReadProps(tokenizer, m_gfx, counts.gfx);
    return true;
}

void vlBangerManager::ReadTypes(datAsciiTokenizer& tokenizer, int count, const vlPropModelList& models)
{
    for (int i = 0; i < count; ++i) {
        // A refused template is freed with this pointer, so TypeCount may be lower than the file's
        // count. Two templates of the same name are both kept, and FindType returns the first.
        auto type = std::make_unique<vlBangerType>();
        if (!type->ReadTemplate(tokenizer, models))
            continue;
        type->LoadData("tune", "banger");
        // The file's own reference, on top of one for each placement; a type that no prop uses
        // still has 1.
        ++type->references;
        m_types.push_back(std::move(type));
    }
}

void vlBangerManager::ReadProps(datAsciiTokenizer& tokenizer, std::vector<Placement>& props, int count)
{
    // Sized from the file's count, so a refused prop keeps its slot and later props keep their
    // indices.
    props.resize(static_cast<std::size_t>(count));
    for (Placement& prop : props) {
        tokenizer.MatchToken("prop");
        tokenizer.GetInt();   // the prop's index, unused
        tokenizer.MatchToken("{");
        tokenizer.MatchToken("matrix");
        tokenizer.MatchToken("{");
        tokenizer.GetVector3(prop.matrix.a);
        tokenizer.GetVector3(prop.matrix.b);
        tokenizer.GetVector3(prop.matrix.c);
        tokenizer.GetVector3(prop.matrix.d);
        tokenizer.MatchToken("}");
        char name[vlBangerType::kNameSize];
        tokenizer.MatchToken("prop_template:");
        tokenizer.GetToken(name, sizeof name);
        tokenizer.MatchToken("}");
        // Tested only after the closing brace is read, so that a refused prop leaves the tokenizer
        // at the start of the next one.
        if (!vlIsRotationMatrix(prop.matrix)) {
            coreErrorf("%s(%d): prop %s refused: its matrix is not a rotation", tokenizer.GetName(),
                       tokenizer.GetLineNumber(), name);
            continue;
        }
        // An unknown name gives null and leaves the prop inert without a report.
        prop.type = FindType(name);
        if (prop.type)
            ++prop.type->references;
    }
}

bool vlBangerManager::AllocRaceBangers(int count)
{
    // Earlier race bangers go even if the new count is then refused.
    FreeRaceBangers();
    if (count < 0 || count > kMaxProps) {
        coreErrorf("vlBangerManager: %d race bangers outside 0..%d", count, kMaxProps);
        return false;
    }
    m_race.resize(static_cast<std::size_t>(count));
    return true;
}

bool vlBangerManager::AddRaceBanger(int index, const Matrix34& matrix, const char* name)
{
    if (index < 0 || index >= static_cast<int>(m_race.size()) || !vlIsRotationMatrix(matrix)) {
        coreErrorf("vlBangerManager: race banger %d (%s) refused", index, name);
        return false;
    }
    vlBangerType* type = FindType(name);
    if (!type) {
        // The new type gets no reference of its own here, only those of the bangers that use it.
        // It stays in the list after FreeRaceBangers, until Unload, so a later banger of that name
        // finds it again.
        auto made = std::make_unique<vlBangerType>();
        made->InitFromName(name);
        made->LoadData("tune", "banger");
        type = made.get();
        m_types.push_back(std::move(made));
    }
    Placement& banger = m_race[static_cast<std::size_t>(index)];
    // An index may be filled twice: the type it held gives its reference back first. With the same
    // type again, the count goes down and up by one and ends unchanged.
    if (banger.type)
        --banger.type->references;
    ++type->references;
    banger.matrix = matrix;
    banger.type = type;
    return true;
}

void vlBangerManager::FreeRaceBangers()
{
    for (Placement& banger : m_race)
        if (banger.type)
            --banger.type->references;
    m_race.clear();
}

void vlBangerManager::Unload()
{
    // Placements go before the types they point to. Their references are not counted down, since
    // the types are freed a few lines on.
    m_race.clear();
    m_dynamic.clear();
    m_fixed.clear();
    m_gfx.clear();
    m_types.clear();
}

vlBangerType* vlBangerManager::FindType(const char* name) const
{
    for (const auto& type : m_types)
        if (std::strcmp(type->GetName(), name) == 0)
            return type.get();
    return nullptr;
}

bool vlIsRotationMatrix(const Matrix34& matrix)
{
    const Vector3* rows[] = {&matrix.a, &matrix.b, &matrix.c};
    for (int i = 0; i < 3; ++i) {
        // The finite test is needed beside the tolerance: a comparison with NaN is false and would
        // let the row through.
        if (!rows[i]->IsFinite() || std::fabs(rows[i]->Mag2() - 1.0f) > kRotationTolerance)
            return false;
        // The pairs are a and b, b and c, c and a. A next row that is not finite may slip past
        // here, but its own turn refuses it.
        if (std::fabs(rows[i]->Dot(*rows[(i + 1) % 3])) > kRotationTolerance)
            return false;
    }
    // A mirror passes the length and angle tests; rows (1,0,0), (0,1,0), (0,0,-1) have determinant
    // -1 and are refused here.
    return matrix.d.IsFinite() && matrix.Determinant3x3() > 0.0f;
}
