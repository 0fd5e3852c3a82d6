// What loading does to the parts of a map after reading them: saved maps get entities of the
// class their model now makes and lose parts that lie outside the map; a network client keeps
// only the parts every machine has from the map file.
#include "rpg/core/files/LoadingProgressSink.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/shell/AppShell.h"
#include "rpg/models/Model.h"
#include "rpg/models/polygons/RenderablePolygon.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/parts/FreeRangePoly.h"
#include "rpg/world/parts/WayPointsPolygon.h"
#include "rpg/world/sorting/SortList2D.h"

#include <algorithm>

namespace {

// The class the entity's model makes now, when the entity is not of it (or of a class derived
// from it); else null.
const CClassInfo* OutdatedEntityClass(const CEntityBase& entity)
{
    const CModel* model = entity.GetModel();
    const CEntityBase* prototype = model ? model->GetDefaultEntity() : nullptr;
    const CClassInfo* wanted = prototype ? prototype->GetClassInfo() : nullptr;
    return wanted && !entity.IsKindOf(wanted) ? wanted : nullptr;
}

bool LiesOutside(const CLayerPart& part, std::int32_t width, std::int32_t height)
{
    RECT rect;
    if (!part.GetScreenRect(rect, RectKind::kSorting, nullptr)) return false;  // a part without a place stays
    const LONG left = std::max<LONG>(rect.left, 0), top = std::max<LONG>(rect.top, 0);
    const LONG right = std::min<LONG>(rect.right, width), bottom = std::min<LONG>(rect.bottom, height);
    return right <= left || bottom <= top;
}

// Exactly one of the classes that every machine reads from the map file (derived classes are not).
bool IsClientSideClass(const CLayerPart& part)
{
    const CClassInfo* type = part.GetClassInfo();
    return type == CEntityBase::GetStaticClassInfo() || type == CRenderablePolygon::GetStaticClassInfo() ||
           type == CFreeRangePoly::GetStaticClassInfo() || type == CWayPointsPolygon::GetStaticClassInfo();
}

}  // namespace

bool CLayerSaveData::InsertReplacement(const CEntityBase& entity, const CClassInfo& type)
{
    auto* replacement = static_cast<CEntityBase*>(type.CreateInstance(0, 0));
    replacement->ResetToDefaults();
    replacement->CopyPropertiesFrom(entity);
    replacement->SetModel(entity.GetModelIndex());
    m_pTree->Insert(replacement, false);
    // One the grid cannot file (it has no place) would be lost with the entity it replaces.
    if (replacement->GetCellRange().IsEmpty()) {
        delete replacement;
        return false;
    }
    return true;
}

void CLayerSaveData::FixEntityTypes()
{
    LogLoadingText("Fixing entity types");
    CObjectList* parts = AcquireTempObjectList();
    m_pTree->AreaQuery(*parts, nullptr, RectKind::kSorting, 0, 0, 0);
    for (std::uint32_t i = 0; i < parts->GetCount(); ++i) {
        auto* part = static_cast<CLayerPart*>((*parts)[i]);
        bool replaced = false;
        if (part->IsKindOf(CEntityBase::GetStaticClassInfo())) {
            auto* entity = static_cast<CEntityBase*>(part);
            if (const CClassInfo* wanted = OutdatedEntityClass(*entity)) {
                LogLoadingText("Fixed a %s to use %s.", entity->GetModelName(), wanted->GetName());
                replaced = InsertReplacement(*entity, *wanted);
                PumpMessages();
            }
            if (CModel* model = entity->GetModel()) model->RebuildPluginSequences();
        }
        if (replaced || LiesOutside(*part, m_nWidth, m_nHeight)) m_pTree->RemoveAndDelete(part);
    }
    parts->Clear();
    ReleaseTempObjectList(parts);
    LogLoadingText("Done fixing entity types");
}

void CLayerSaveData::PrepareClientSideData()
{
    if (CLayerHolder::IsNetworkClient()) m_bClientCopy = true;
    CObjectList* parts = AcquireTempObjectList();
    m_pTree->AreaQuery(*parts, nullptr, RectKind::kSorting, 0, 0, 0);
    for (std::uint32_t i = 0; i < parts->GetCount(); ++i) {
        auto* part = static_cast<CLayerPart*>((*parts)[i]);
        part->SaveFlagCopy();
        if (IsClientSideClass(*part))
            part->AddFlags(LayerPartFlags::kClientSideData);
        else if (m_bClientCopy)
            part->FlagForDeletion();
    }
    if (m_bClientCopy) m_pTree->DeleteMarkedParts(*parts);
    parts->Clear();
    ReleaseTempObjectList(parts);
}
