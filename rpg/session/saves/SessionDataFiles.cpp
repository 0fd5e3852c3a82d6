#include "rpg/session/saves/SessionDataFiles.h"

#include "rpg/core/objects/classes/Describer.h"
#include "rpg/core/objects/classes/StaticInitializer.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/rules/Rules.h"

#include <cstring>

namespace {

bool NeverDecides(CObject*, bool&) { return false; }

const CStaticInitializer s_Hooks([] {
    RegisterFileNameDescriber(&GetSessionDataFileName);
    RegisterSaveHandler(&IsMapSavedData);
    RegisterExistenceChecker(&NeverDecides);
});

}  // namespace

namespace {

// The folder of a loaded model: the list's folder and the model's entry, its last part with its
// dash ("Models/Monsters/-Goblin" for "Monsters/Goblin").
CStr ModelFolder(CModelList& models, std::uint32_t index)
{
    const char* name = models.GetItemName(index);
    const char* slash = std::strrchr(name, '/');
    const char* last = slash ? slash + 1 : name;
    CStr folder(models.GetFolder());
    folder.Append(CStr(name, static_cast<int>(last - name)).GetCString()).Append("-").Append(last);
    return folder;
}

// The "Properties.txt" of the sequence's folder inside the first loaded model that holds it.
// Models not loaded are not loaded for the question.
bool GetSequenceDataFileName(const CRotationSequence* sequence, CStr& path)
{
    CModelList& models = GetModelList();
    for (std::uint32_t i = 0; i < models.GetCount(); ++i) {
        if (!models.IsItemLoaded(i)) continue;
        const CModel* model = models.GetAt(i);
        const std::int32_t at = model ? model->IndexOfSequence(sequence) : -1;
        if (at < 0) continue;
        path = ModelFolder(models, i);
        path.Append("/-").Append(model->GetSequenceName(static_cast<std::uint32_t>(at))).Append("/Properties.txt");
        return true;
    }
    return false;
}

}  // namespace

bool GetSessionDataFileName(CObject* object, CStr& path)
{
    if (auto* model = dynamic_cast<CModel*>(object)) {
        CModelList& models = GetModelList();
        for (std::uint32_t i = 0; i < models.GetCount(); ++i)
            if (models.IsItemLoaded(i) && models.GetAt(i) == model) {
                path = ModelFolder(models, i);
                path.Append("/Properties.txt");
                return true;
            }
        return false;
    }
    if (dynamic_cast<CLayerSaveData*>(object)) {
        path = "";
        if (CLayerHolder* session = CLayerHolder::GetSession()) session->GetCurrentMapFilePath(path);
        return true;
    }
    if (auto* sequence = dynamic_cast<CRotationSequence*>(object)) {
        path = "";
        return GetSequenceDataFileName(sequence, path);
    }
    if (dynamic_cast<CRules*>(object)) {
        path = "Rules.txt";
        return true;
    }
    // A listed font: the file it was read from.
    if (dynamic_cast<CFont*>(object)) return GetFontList()->GetSourceFileOf(object, path);
    return false;
}

bool IsMapSavedData(CObject* object, bool& flag)
{
    if (!dynamic_cast<CLayerSaveData*>(object)) return false;
    flag = true;
    return true;
}
