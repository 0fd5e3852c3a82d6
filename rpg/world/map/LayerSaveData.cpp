#include "rpg/world/map/LayerSaveData.h"

#include "rpg/core/files/FileStream.h"
#include "rpg/core/objects/ObjectList.h"
#include "rpg/core/properties/BoolProperty.h"
#include "rpg/core/properties/FloatProperty.h"
#include "rpg/core/properties/IntProperty.h"
#include "rpg/core/properties/ObjectPointerProperty.h"
#include "rpg/core/properties/StringProperty.h"
#include "rpg/world/Layer.h"
#include "rpg/world/LayerHolder.h"
#include "rpg/world/map/PlasmaTileMap.h"
#include "rpg/world/map/WayPointMap.h"
#include "rpg/world/sorting/SortList2D.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_CLASS_INFO(CLayerSaveData, CObject, 7.0f)

namespace {

void SetWidth(CObject& object, std::int32_t value);
void SetHeight(CObject& object, std::int32_t value);

// Automap clipping: 0 (unclipped) or 1 .. 99999.
std::int32_t ClampClip(std::int32_t value) { return value == 0 ? 0 : std::clamp(value, 1, 99999); }

template <int Index>
void SetClip(CObject& object, std::int32_t value)
{
    static_cast<CLayerSaveData&>(object).m_AutoMapClip[Index] = ClampClip(value);
}

bool Overlap(const RECT& a, const RECT& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}


}  // namespace

void CLayerSaveData::RegisterProperties(CClassInfo& info)
{
    using C = CLayerSaveData;
    info.SetReportUnknownProperties(true);
    for (const char* obsolete : {"Environment Type", "Rolloff", "Environment Size"}) info.AddIgnoredPropertyName(obsolete);
    info.AddProperty(new CIntProperty("Width", MemberOffset(&C::m_nWidth), 4, 1, kDefaultSize, &SetWidth, 0, 0));
    info.AddProperty(new CIntProperty("Height", MemberOffset(&C::m_nHeight), 4, 1, kDefaultSize, &SetHeight, 0, 0));
    info.AddProperty(new CBoolProperty("Has Begin Been Called", MemberOffset(&C::m_bHasBegun), 1, 0, false, nullptr));
    info.AddProperty(new CFloatPointProperty("View Position", MemberOffset(&C::m_ViewPosition), 8, 0, nullptr, nullptr));
    info.AddProperty(new CIntPairProperty("Int View Position", MemberOffset(&C::m_IntViewPosition), 8, 0, nullptr,
                                          nullptr));
    info.AddProperty(new CStringProperty("Partial File Name", MemberOffset(&C::m_PartialFileName), sizeof(CStr), 1, "",
                                         nullptr));
    info.AddProperty(new CFloatProperty("Shake Time", MemberOffset(&C::m_fShakeTime), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(
        new CFloatProperty("Max Shake Time", MemberOffset(&C::m_fMaxShakeTime), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(
        new CFloatPointProperty("Last Shake Delta", MemberOffset(&C::m_LastShakeDelta), 8, 1, nullptr, nullptr));
    auto* pathData = new CObjectPointerProperty("Path Data", MemberOffset(&C::m_pPathData), sizeof(CObject*), 0,
                                                CWayPointMap::GetStaticClassInfo(), nullptr, nullptr);
    pathData->SetBlockForm(true);
    info.AddProperty(pathData);
    info.AddProperty(
        new CBoolProperty("AutoMap/Disable AutoMap", MemberOffset(&C::m_bDisableAutoMap), 1, 1, false, nullptr));
    const std::uint32_t clip = MemberOffset(&C::m_AutoMapClip);
    info.AddProperty(new CIntProperty("AutoMap/Left AutoMap Clipping", "pixels", clip, 4, 1, 0, &SetClip<0>, 0, 0));
    info.AddProperty(new CIntProperty("AutoMap/Top AutoMap Clipping", "pixels", clip + 4, 4, 1, 0, &SetClip<1>, 0, 0));
    info.AddProperty(new CIntProperty("AutoMap/Right AutoMap Clipping", "pixels", clip + 8, 4, 1, 0, &SetClip<2>, 0, 0));
    info.AddProperty(
        new CIntProperty("AutoMap/Bottom AutoMap Clipping", "pixels", clip + 12, 4, 1, 0, &SetClip<3>, 0, 0));
    info.AddProperty(new CFloatProperty("Debug/AutoMap X Offset", MemberOffset(&C::m_fAutoMapXOffset), 4, 1, 0.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Debug/AutoMap X Scale", MemberOffset(&C::m_fAutoMapXScale), 4, 1, 0.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Debug/AutoMap Y Offset", MemberOffset(&C::m_fAutoMapYOffset), 4, 1, 0.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Debug/AutoMap Y Scale", MemberOffset(&C::m_fAutoMapYScale), 4, 1, 0.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CIntProperty("SkeletonAI/Max Allowed To Roam Anywhere", "num of LayerParts",
                                      MemberOffset(&C::m_nMaxRoamers), 4, 1, 1, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("SkeletonAI/Allowed To Roam Anywhere", "num of LayerParts",
                                      MemberOffset(&C::m_nRoamers), 4, 1, 0, nullptr, 0, 0));
}

namespace {

void SetWidth(CObject& object, std::int32_t value)
{
    auto& data = static_cast<CLayerSaveData&>(object);
    data.SetSize(CLayerSaveData::RoundMapSize(value), data.GetHeight());
}

void SetHeight(CObject& object, std::int32_t value)
{
    auto& data = static_cast<CLayerSaveData&>(object);
    data.SetSize(data.GetWidth(), CLayerSaveData::RoundMapSize(value));
}

}  // namespace

std::int32_t CLayerSaveData::RoundMapSize(std::int32_t value)
{
    const std::int64_t rounded = (static_cast<std::int64_t>(value) + 63) / 64 * 64;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(rounded, 0, kMaxSize));
}

CLayerSaveData::CLayerSaveData() : m_pTree(new CSortList2D), m_pTerrain(new CPlasmaTileMap)
{
    RemakeGrid();
    SizeTerrain();
}

CLayerSaveData::~CLayerSaveData()
{
    DestroyOwnFields();
    delete m_pTree;
    delete m_pTerrain;
}

void CLayerSaveData::SetOwner(CLayer* map)
{
    m_pOwner = map;
    m_pTree->SetMap(map);
    m_pTerrain->SetMap(map);
}

CWayPointMap* CLayerSaveData::GetPathData()
{
    if (!m_pPathData) {
        m_pPathData = new CWayPointMap;
        m_pPathData->ResetToDefaults();
    }
    return m_pPathData;
}

void CLayerSaveData::SetSize(std::int32_t width, std::int32_t height)
{
    m_nWidth = width;
    m_nHeight = height;
}

bool CLayerSaveData::Resize(std::int32_t width, std::int32_t height)
{
    if (width < 0 || height < 0 || width > CSortList2D::kMaxMapSize || height > CSortList2D::kMaxMapSize) return false;
    SetSize(width, height);
    RemakeGrid();
    SizeTerrain();
    return true;
}

void CLayerSaveData::RemakeGrid()
{
    // Sizes set by code (the default 4097 among them) stay as they are when they fit the grid.
    m_nWidth = std::clamp(m_nWidth, 0, CSortList2D::kMaxMapSize);
    m_nHeight = std::clamp(m_nHeight, 0, CSortList2D::kMaxMapSize);
    m_pTree->Clear();
    m_pTree->Init(m_nWidth, m_nHeight);
}

void CLayerSaveData::SizeTerrain()
{
    m_nWidth = std::clamp(m_nWidth, 0, CSortList2D::kMaxMapSize);
    m_nHeight = std::clamp(m_nHeight, 0, CSortList2D::kMaxMapSize);
    m_pTerrain->SetMapSize(m_nWidth, m_nHeight);
}

void CLayerSaveData::ResetToDefaults()
{
    m_pTree->Clear();
    CObject::ResetToDefaults();
    m_fPixelsToShake = 0.0f;
    m_bTreeLoaded = false;
    m_pTerrain->ResetToDefaults();
    RemakeGrid();
    SizeTerrain();
}

std::uint32_t CLayerSaveData::GetUpdateMask() const
{
    return CLayerHolder::IsNetworkClient() ? LayerPartFlags::kActive | LayerPartFlags::kUpdatesOnClient
                                           : LayerPartFlags::kActive;
}

void CLayerSaveData::Begin()
{
    CObjectList* parts = AcquireTempObjectList();
    m_pTree->AreaQuery(*parts, nullptr, RectKind::kSorting, GetUpdateMask(), 0, 0);
    for (std::uint32_t i = 0; i < parts->GetCount(); ++i) static_cast<CLayerPart*>((*parts)[i])->Activate();
    parts->Clear();
    ReleaseTempObjectList(parts);
    m_fAutoMapXOffset = m_fAutoMapXScale = m_fAutoMapYOffset = m_fAutoMapYScale = 0.0f;
}

void CLayerSaveData::Update(const std::vector<RECT>& activeRects, float seconds)
{
    if (!m_bHasBegun) {
        Begin();
        m_bHasBegun = true;
    }
    const std::uint32_t mask = GetUpdateMask();
    CObjectList* parts = AcquireTempObjectList();
    CObjectList* found = AcquireTempObjectList();
    for (std::size_t r = 0; r < activeRects.size(); ++r) {
        found->Clear();
        m_pTree->CollectInArea(*found, &activeRects[r], RectKind::kSorting, mask, 0, 0, false);
        for (std::uint32_t i = 0; i < found->GetCount(); ++i) {
            // A part that an earlier rectangle reached is listed already.
            auto* part = static_cast<CLayerPart*>((*found)[i]);
            RECT own;
            part->GetScreenRect(own, RectKind::kSorting, nullptr);
            bool listed = false;
            for (std::size_t e = 0; e < r && !listed; ++e) listed = Overlap(own, activeRects[e]);
            if (!listed) parts->Append(part);
        }
    }
    m_pTree->UpdateParts(*parts, seconds);
    found->Clear();
    parts->Clear();
    ReleaseTempObjectList(found);
    ReleaseTempObjectList(parts);
}

bool CLayerSaveData::TryAddRoamer()
{
    if (m_nRoamers >= m_nMaxRoamers) return false;
    ++m_nRoamers;
    return true;
}

void CLayerSaveData::RemoveRoamer() { --m_nRoamers; }

void CLayerSaveData::ResolveReferences()
{
    CObject::ResolveReferences();
    m_pTerrain->ResolveReferences();
    m_pTree->ResolveReferences();
}

void CLayerSaveData::WriteCustomProperties(CFileStream& stream) const
{
    stream.WriteText("Tree List=");
    m_pTree->WriteText(stream, true);
    stream.WriteText("Plasma Ground=");
    m_pTerrain->WriteText(stream, true);
}

void CLayerSaveData::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    const bool isTree = std::strcmp(name, "Tree List") == 0;
    const bool isGround = std::strcmp(name, "Plasma Ground") == 0;
    if (isTree || isGround) {
        CObject& target = isTree ? static_cast<CObject&>(*m_pTree) : static_cast<CObject&>(*m_pTerrain);
        if (!stream) return;
        if (std::strcmp(value, target.GetClassInfo()->GetName()) != 0) {
            SkipObjectBlock(*stream);
            return;
        }
        if (isTree) {
            m_bTreeLoaded = true;
            RemakeGrid();
        }
        SizeTerrain();
        target.ReadText(*stream, false);
        return;
    }
    if (m_pOwner && CLayerHolder::GetSession() &&
        CLayerHolder::GetSession()->HandleUnknownMapProperty(m_pOwner, name, value, stream))
        return;
    CObject::ReadCustomProperties(name, value, stream);
}

void CLayerSaveData::OnLoaded(CLoadContext* context)
{
    // A file without "Tree List" or "Plasma Ground" still gets a grid and a terrain of its size.
    if (!m_bTreeLoaded) RemakeGrid();
    if (!m_pTerrain->HasMaps()) SizeTerrain();
    CObject::OnLoaded(context);
}

void CLayerSaveData::WriteCustomBinary(CFileStream& stream) const
{
    m_pTree->WriteBinary(stream);
    m_pTerrain->WriteBinary(stream);
}

bool CLayerSaveData::ReadCustomBinary(CFileStream& stream)
{
    m_nWidth = RoundMapSize(m_nWidth);
    m_nHeight = RoundMapSize(m_nHeight);
    m_AutoMapClip[0] = ClampClip(m_AutoMapClip[0]);
    m_AutoMapClip[1] = ClampClip(m_AutoMapClip[1]);
    m_AutoMapClip[2] = ClampClip(m_AutoMapClip[2]);
    m_AutoMapClip[3] = ClampClip(m_AutoMapClip[3]);
    RemakeGrid();
    SizeTerrain();
    m_bTreeLoaded = true;
    return m_pTree->ReadBinary(stream) && m_pTerrain->ReadBinary(stream);
}
