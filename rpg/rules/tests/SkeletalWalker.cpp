/*
 * Builds a complete skeletal model out of generated sample data and registers it with the model
 * lists, so that tests can look it up by index. The work runs from the bottom up: raw Granny
 * files, then the Granny lists, then a CModel whose plug-in refers to those list entries by name,
 * then the model list itself. An early kNoIndex undoes nothing, so files written and folders set
 * up to that point stay.
 */
#include "rpg/rules/tests/SkeletalWalker.h"

#include "platform/granny/GlbSamples.h"

#include "rpg/core/maths/MathTables.h"
#include "rpg/core/objects/dynamic/DynamicPropertyList.h"
#include "rpg/core/properties/arrays/ObjectArrayProperty.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/granny/GrannyModelFile.h"
#include "rpg/models/granny/animation/GrannyAnimationFile.h"
#include "rpg/models/granny/plugins/GrannyPluginForCModel.h"
#include "rpg/models/granny/render/GrannyRenderPath.h"
#include "rpg/rules/actions/CharacterScriptActions.h"
#include "rpg/world/entities/EntityBase.h"

#include <string>
#include <vector>

namespace {

// Copies by range, so zero bytes inside the binary data are kept; building from a C string would
// stop at the first.
std::string Bytes(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

std::uint32_t InstallSkeletalWalker(const FileWriter& put)
{
    // The program builds its tables before it draws a character: the render path keeps the view's
    // elevation taken from them at its first use, for the life of the process.
    BuildMathTables();
    ResetGrannyRenderState();
    const std::string hero = Bytes(MakeSampleHeroModel());
    put("Resources/Models3D/!None.MODEL.GR2", hero);  // index 0, drawn by slots without a model
    put("Resources/Models3D/Hero.MODEL.GR2", hero);
    put("Resources/Models3D/Walk01.ANIMATION.GR2", Bytes(MakeSampleWalkAnimation()));
    // The lists are pointed at the folder only after its files exist, because the look-ups below
    // need to find them.
    GetGrannyModelList().SetFolder("Granny Models", "Resources|Models3D", 0);
    GetGrannyAnimationList().SetFolder("Granny Animations", "Resources|Models3D", 0);
    // Asks for the object and not just its index, so a hero that cannot be had ends the
    // installation here.
    if (!GetGrannyModelList().GetAt(GetGrannyModelList().FindIndexByName("Models3D/Hero", 0))) return kNoIndex;
    CGrannyAnimationFile* walk =
        GetGrannyAnimationList().GetAt(GetGrannyAnimationList().FindIndexByName("Models3D/Walk01", 0));
    if (!walk) return kNoIndex;
    walk->m_NumRotations = 1;
    walk->m_ImageFramesPerSecond = 20.0f;
    // The array is reached through its property by name. Resize has to come first, as it makes the
    // element that GetTrigger(0) returns.
    auto* triggers = static_cast<CObjectArrayProperty*>(walk->GetClassInfo()->FindProperty("Triggers/Triggers"));
    triggers->Resize(walk, 1);
    // Half of the 20 frames, which is frame 10.
    walk->GetTrigger(0)->m_fTriggerTimePercentage = 50.0f;
    walk->GetTrigger(0)->SetAction(new CActionExecutePlugInBehaviorMethod);

    CModel model;
    model.ResetToDefaults();
    model.SetCompiledName("-Walker");
    // The plug-in is stored in the model's dynamic value before its text is loaded. Both pointers
    // name the same object, so what LoadText fills in is part of what WriteBinary writes later.
    auto* plugin = new CGrannyPluginForCModel;
    *static_cast<CObject**>(
        model.GetOrCreateDynamicValue(*CModel::GetStaticClassInfo()->GetDynamicProperties().Find("Plugin/Plugin"))) =
        plugin;
    // The hero and the walk are named exactly as in the look-ups above.
    if (!LoadText(*plugin, "CGrannyPluginForCModel\n{\n"
                           "Assigned Models=Array\n{\nItem Count=1\nGranny Index=Models3D/Hero\n}\n"
                           "Render List=Array\n{\nItem Count=1\nModel Name=Hero\n}\n"
                           "Granny Animations=Array\n{\nItem Count=1\nGranny Index=Models3D/Walk01\n}\n}\n"))
        return kNoIndex;
    CStr path;
    if (!MakeModelFileName(path, "Models", "Walker", nullptr)) return kNoIndex;
    put(path.GetCString(), WriteToMemory(StreamMode::File, [&](CObjectFileStream& s) { model.WriteBinary(s); }));
    // Set after the compiled file is written, so that the name "Walker" can be found.
    GetModelList().SetFolder("Models", "Models", 0);
    return GetModelList().FindIndexByName("Walker", kNoIndex);
}

void UnloadSkeletalWalker()
{
    // The current plug-in and entity are cleared before anything is unloaded, and the models go
    // before the Granny files they refer to.
    CGrannyPluginForCModel::SetCurrent(nullptr);
    CEntityBase::SetCurrentEntity(nullptr);
    GetModelList().UnloadAll();
    GetGrannyModelList().UnloadAll();
    GetGrannyAnimationList().UnloadAll();
}
