/*
 * Keeps the single city level: it reads the world text and the road text, then answers queries
 * about hoods and lights and draws the city. Load resets the old state, takes the world's words in
 * a fixed order, and only then builds the router over the roads and the obstacle grid over the
 * router's bounds. Lights sit in a flat table that FindNearestLights scans for GetLightColor. Cull
 * lists are linked through their own next pointers, so inserting and removing them allocates
 * nothing.
 */
#include "racing/vlgame/world/city/CityWorld.h"

#include "platform/win32/files/paths/WindowsPath.h"
#include "racing/vlgame/world/city/Cullable.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

vlCityLevel* g_cityLevel = nullptr;

// An optional "key: count" whose count must lie in 0..kMaxCount.
void ReadCount(datAsciiTokenizer& tokenizer, const char* key, int& out)
{
    if (!tokenizer.CheckToken(key, true))
        return;
    const int value = tokenizer.GetInt();
    if (value < 0 || value > vlCityWorldFile::kMaxCount) {
        coreErrorf("vlCityLevel:Load - '%s' %d is out of range in '%s'", key, value, tokenizer.GetName());
        return;
    }
    out = value;
}

} // namespace

void vlCityWorldFile::Read(datAsciiTokenizer& tokenizer)
{
    if (tokenizer.CheckToken("extents:", true)) {
        Vector3 low, high;
        tokenizer.GetVector3(low);
        tokenizer.GetVector3(high);
        // The whole box is accepted or the defaults stay. Width and depth must be above zero,
        // while low.y may equal high.y, so a flat city passes. A city from x = 999000 to 1001000
        // is only 2000 wide but is refused, because its far edge lies beyond kMaxReach.
        const bool sound = low.IsFinite() && high.IsFinite() && low.x < high.x && low.y <= high.y && low.z < high.z &&
                           high.x - low.x <= kMaxSide && high.z - low.z <= kMaxSide && low.x >= -kMaxReach &&
                           low.z >= -kMaxReach && high.x <= kMaxReach && high.z <= kMaxReach;
        if (sound) {
            worldMin = low;
            worldMax = high;
        } else {
            coreErrorf("vlCityLevel:Load - bad extents in '%s'", tokenizer.GetName());
        }
    }
    if (tokenizer.CheckToken("start:", true)) {
        Vector3 start;
        tokenizer.GetVector3(start);
        // A start that is infinite or NaN is dropped without a report and the default start stays.
        if (start.IsFinite())
            carStart = start;
    }
    ReadCount(tokenizer, "fixedProps:", fixedProps);
    ReadCount(tokenizer, "staticProps:", staticProps);
    ReadCount(tokenizer, "rails:", rails);
    ReadCount(tokenizer, "pickups:", pickups);
    if (tokenizer.CheckToken("model:", true)) {
        char name[kModelNameSize] = {};
        tokenizer.GetToken(name, sizeof name);
        // The name later picks a file to load, so anything but a plain file name is refused. The
        // buffer starts zeroed and has the same size as model, so copying all of it is within
        // bounds.
        if (IsPlainFileName(name))
            std::memcpy(model, name, sizeof model);
        else
            coreErrorf("vlCityLevel:Load - bad model name in '%s'", tokenizer.GetName());
    }
}

vlCityLevel* vlCityLevel::Create()
{
    // Repeated calls return the same level, until Destroy clears the pointer and the next call
    // makes a new one.
    if (!g_cityLevel)
        g_cityLevel = new ("vlCityLevel", 1) vlCityLevel;
    return g_cityLevel;
}

void vlCityLevel::Destroy()
{
    delete g_cityLevel;
    g_cityLevel = nullptr;
}

vlCityLevel* vlCityLevel::GetInstance() { return g_cityLevel; }

vlCityLevel::~vlCityLevel() { gfxModel::Release(m_model); }

void vlCityLevel::Draw() const
{
    if (!m_model)
        return;
    // Only the cull mode is saved and put back; lighting, blending, depth write, fog and the world
    // matrix stay as set here for whatever draws next.
    const DWORD cull = gfxState().cullMode;
    Matrix34    origin;
    origin.Identity();
    gfxSetLighting(true);
    gfxSetCullMode(D3DCULL_NONE);
    gfxSetAlphaBlend(false);
    gfxSetZWrite(true);
    gfxSetFog(true);
    gfxSetWorldMatrix(origin);
    m_model->Draw(m_model->shaders);
    gfxSetCullMode(cull);
}

void vlCityLevel::AddLight(const vlCityLight& light)
{
    if (m_lightCount == kMaxLights) {
        coreErrorf("vlCityLevel:AddLight - more than %d lights, the rest dropped", kMaxLights);
        return;
    }
    m_lights[m_lightCount++] = light;
}

void vlCityLevel::FindNearestLights(const Vector3& point, const vlCityLight** out, int count) const
{
    for (int slot = 0; slot < count; ++slot)
        out[slot] = nullptr;
    // Insertion into the sorted slots: the counts are one or two, the table small.
    for (int i = 0; i < m_lightCount; ++i) {
        const vlCityLight* light = &m_lights[i];
        const float        d2 = point.Dist2(light->position);
        for (int slot = 0; slot < count; ++slot) {
            // The slots stay sorted by squared distance, which orders lights as the distance
            // would. With two slots and lights at 9, 4 and 1, they go from 9, to 4 and 9, to 1 and
            // 4. The strict comparison leaves the earlier light in front on a tie.
            if (out[slot] == nullptr || d2 < point.Dist2(out[slot]->position)) {
                for (int k = count - 1; k > slot; --k)
                    out[k] = out[k - 1];
                out[slot] = light;
                break;
            }
        }
    }
}

Vector3 vlCityLevel::GetLightColor(const Vector3& point, int count) const
{
    constexpr int      kMaxCount = 16;
    const vlCityLight* nearest[kMaxCount];
    // Clamped to the local array: a count of 0 asks for one light and 40 asks for 16.
    const int          wanted = count < 1 ? 1 : count > kMaxCount ? kMaxCount : count;
    FindNearestLights(point, nearest, wanted);
    Vector3 sum(0.0f, 0.0f, 0.0f);
    int     found = 0;
    // Unfilled slots come last, so the first null ends the sum. The division uses the number
    // found: one red and one blue light give 0.5, 0, 0.5 even when 16 were wanted.
    for (; found < wanted && nearest[found] != nullptr; ++found)
        sum.Add(Vector3(nearest[found]->colour[0], nearest[found]->colour[1], nearest[found]->colour[2]));
    if (found == 0)
        return Vector3(1.0f, 1.0f, 1.0f);
    return sum * (1.0f / static_cast<float>(found));
}

void vlCityLevel::InsertCullList(vlCullList& list)
{
    // Walks the address of each next pointer, so the head needs no special case. Passing equal
    // keys puts a new 3 among 1, 3, 5 between the old 3 and the 5.
    vlCullList** link = &m_cullLists;
    while (*link != nullptr && (*link)->SortKey() <= list.SortKey())
        link = &(*link)->m_nextList;
    list.m_nextList = *link;
    *link = &list;
}

void vlCityLevel::RemoveCullList(vlCullList& list)
{
    // A list that is not linked here is left untouched.
    for (vlCullList** link = &m_cullLists; *link != nullptr; link = &(*link)->m_nextList) {
        if (*link == &list) {
            *link = list.m_nextList;
            list.m_nextList = nullptr;
            return;
        }
    }
}

void vlCityLevel::DrawCullLists(int pass)
{
    for (vlCullList* list = m_cullLists; list != nullptr; list = list->m_nextList) {
        // The pass is a bit: flags of 6 draw in passes 2 and 4 but not in 1.
        if (!list->enabled || (list->PassFlags() & static_cast<std::uint32_t>(pass)) == 0)
            continue;
        list->BeginPass(pass);
        list->DrawAttached(pass);
        list->EndPass(pass);
    }
}

void vlCityLevel::Load(const char* city)
{
    // World, model and roads are cleared before the file is opened, so a missing file leaves an
    // empty default city. The router is rebuilt over the emptied network here because the early
    // return skips the later build.
    m_world = vlCityWorldFile();
    gfxModel::Release(m_model);
    m_model = nullptr;
    m_roads = aiRailNetwork();
    m_router.Build(m_roads);
    char folder[128];
    std::snprintf(folder, sizeof folder, "city/%s", city);
    datAssetManager* assets = datAssetManager::GetCurrent();
    Stream* stream = assets ? assets->Open(folder, city, "world") : nullptr;
    if (!stream) {
        coreWarningf("vlCityLevel:Load - no world file for city '%s'", city);
        return;
    }
    datAsciiTokenizer tokenizer(city, stream);
    m_world.Read(tokenizer);
    m_hoods.clear();
    if (tokenizer.CheckToken("hoods:", true)) {
        const int count = tokenizer.GetInt();
        char name[64];
        for (int i = 0; i < count && i < kMaxHoods; ++i) {
            tokenizer.GetToken(name, sizeof name);
            m_hoods.emplace_back(name);
        }
    }
    m_soundRefs = vlSoundRefList();
    if (tokenizer.CheckToken("soundRefs:", true)) {
        char soundFolder[128];
        std::snprintf(soundFolder, sizeof soundFolder, "city\\%s", city);
        m_soundRefs.Load(tokenizer, soundFolder, tokenizer.GetInt());
    }
    stream->Close();
    if (m_world.model[0])
        m_model = gfxModel::Get(m_world.model);

    if (Stream* roads = assets->Open(folder, city, "roads")) {
        datAsciiTokenizer roadTokenizer(city, roads);
        m_roads.Read(roadTokenizer);
        roads->Close();
    }
    // The order matters: the router needs the roads that were just read, and the grid takes its
    // bounds from the finished router.
    m_router.Build(m_roads);
    m_obstacles.Build(m_router.Minimum(), m_router.Maximum());
    coreDisplayf("vlCityLevel:Load - %d roads", m_roads.RoadCount());
}

int vlCityLevel::HoodAt(const Vector3& point) const
{
    std::uint16_t road = aiRailNetwork::kNone;
    // Asks for one road only, so where roads overlap the first one reported decides the hood.
    if (m_roads.RoadsAtPoint(point, &road, 1) == 0)
        return -1;
    const aiRoad* record = m_roads.GetRoad(road);
    return record ? record->hood : -1;
}

void vlCityLevel::LoadVertexColours(const char* city)
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    Stream* stream = assets ? assets->Open("", city, "cpv") : nullptr;
    // Only the file's presence is recorded; its contents are not read here.
    m_coloursFromFile = stream != nullptr;
    if (stream)
        stream->Close();
}

void vlCityLevel::AddDynamicLight(const Vector3&, const float*, float, int) { ++m_dynamicLights; }
