// The demo's resource files in the form the game writes them back in. The game reads each named
// resource (below "Resources" and "Death Behaviors") and saves it again in its own text form: a
// tab-indented body, CRLF line ends, every property it keeps. Files left in the generator's short
// form would be rewritten by the first run; read and saved here by the same code, once every file
// exists (a resource names others), they hold that form already and a run leaves them alone.

#include "rpg/models/compiler/main/DemoFiles.h"

#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/classes/ClassRegistry.h"
#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/objects/resources/ResourceListIndex.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/core/text/Str.h"
#include "rpg/core/text/StringList.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/graphics2d/fonts/FrameOverlayOptions.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/granny/GrannyModelFile.h"
#include "rpg/models/granny/animation/GrannyAnimationFile.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/rules/damage/DamageTypeDefinition.h"
#include "rpg/rules/damage/DeathBehaviors.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/world/map/MapFileList.h"
#include "rpg/world/textures/SurfaceType.h"
#include "rpg/world/textures/TextureLists.h"
#include "rpg/world/textures/WaterWarpEffectFrame.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether the file opens with the name of a class the game can make: a text object file.
bool IsTextObjectFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string   line;
    while (std::getline(in, line) && line.find_first_not_of(" \t\r") == std::string::npos) {}
    const std::size_t first = line.find_first_not_of(" \t");
    const std::size_t last = line.find_last_not_of(" \t\r");
    if (first == std::string::npos) return false;
    const CClassInfo* classInfo = CClassRegistry::GetInstance().FindClass(line.substr(first, last - first + 1).c_str());
    return classInfo && !classInfo->IsAbstract();
}

// The faces the demo's fonts name ("Font Family"), and the default face. The run copies the font
// files in later; a font names its face only, so the names are all its form needs.
void RegisterDemoFontFaces(const fs::path& data)
{
    std::vector<std::string> faces{"!default.ttf"};
    std::error_code          error;
    for (fs::directory_iterator it(data / "Resources" / "Fonts", error), end; !error && it != end; it.increment(error)) {
        std::ifstream in(it->path(), std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            const std::size_t at = line.find("Font Family=");
            if (at == std::string::npos) continue;
            std::string face = line.substr(at + std::strlen("Font Family="));
            face.erase(face.find_last_not_of(" \t\r") + 1);
            if (std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(face);
        }
    }
    RegisterFontFiles();
    for (const std::string& face : faces)
        if (GetFontFileList()->FindIndexByName(face.c_str(), 0) == kNoIndex) GetFontFileList()->AddItem(face.c_str());
}

// The folders of the resource lists, as the game's start-up gives them.
void SetUpResourceFolders(const fs::path& data)
{
    RegisterDemoFontFaces(data);
    GetFontList()->SetFolder("Fonts", "Resources|Fonts", 0);
    GetFrameOverlayOptionsList()->SetFolder("Frame Overlay Options", "Resources", 0);
    GetResourceListIndex().ApplyEditorPaths();
    GetGeneralObjectList().SetFolder("General Object and Rules", "Resources", 0);
    GetCannedObjectList().SetFolder("Canned Object", "Resources", 0);
    GetSurfaceTypeList().SetFolder("Surface Types", "Surface Types", 0);
    GetDeathBehaviorList().SetFolder("Death Behaviors", "Death Behaviors", 0);
    GetDamageTypeList().SetFolder("Damage Types", "Damage Types", 0);
    GetCharacterSlotTypeList().SetFolder("Character Slot Types", "Resources|Character Slot Types", 0);
    SetUpTextureLists();
    GetAnimatedTextureList().SetFolder("Animated Textures", "Animated Textures", 0);
    GetWaterWarpList().SetFolder("Water Warp Effects", "Water Warp Effects", 0);
    GetGrannyAnimationList().SetFolder("Granny Animations", "Resources|Models3D", 0);
    GetGrannyModelList().SetFolder("Granny Models", "Resources|Models3D", 0);
    GetModelList().SetFolder("Models", "Models", 0);
    GetSequenceList().SetFolder("Sequences", "Resources", 0);
    GetMapFileList().Fill();
    CQURNLayerHolder::RegisterResourceFolders();
    // Lists the writers touched were scanned while their folders were still filling.
    GetResourceListIndex().RefreshAll();
}

// The entry of the item list whose file is `path`; kNoIndex for other files.
std::uint32_t ItemEntryOf(const std::string& path)
{
    CInventoryItemList& items = GetInventoryItemList();
    CStr                source;
    for (std::uint32_t i = 0; i < items.GetCount(); ++i) {
        items.GetItemSourceFile(i, source);
        if (source.CompareNoCase(path.c_str()) == 0) return i;
    }
    return kNoIndex;
}

// Reads the file and writes it back as the game does: an item through its list, which completes
// what it reads (its original) before writing; false when the file cannot be read.
bool ReadAndWriteBack(const std::string& path)
{
    const std::uint32_t item = ItemEntryOf(path);
    if (item != kNoIndex) {
        GetInventoryItemList().UnloadItem(item);  // read afresh on every pass
        return GetInventoryItemList().GetAt(item) != nullptr;
    }
    return std::unique_ptr<CObject>(LoadObjectFromFile(CStr(path.c_str()), 0, true, nullptr)) != nullptr;
}

}  // namespace

void WriteDemoCanonicalForms(const fs::path& data)
{
    SetUpResourceFolders(data);
    std::vector<std::string> paths;
    for (const char* folder : {"Resources", "Death Behaviors"}) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(data / folder, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file() && IsTextObjectFile(it->path()))
                paths.push_back(fs::relative(it->path(), data).generic_string());
    }
    std::sort(paths.begin(), paths.end());  // the same order, so the same bytes, on every run
    // A form read back may read otherwise than it was written (a name no list holds is written
    // empty and read as the list's first entry), so files are read and saved until none changes.
    constexpr int kMostPasses = 4;
    for (int pass = 0; pass < kMostPasses; ++pass) {
        bool changed = false;
        for (const std::string& path : paths) {
            const std::string before = FileBytes(data / path);
            if (!ReadAndWriteBack(path)) {
                NoteDemoFailure("cannot read back " + path);
                return;
            }
            changed = changed || FileBytes(data / path) != before;
        }
        if (!changed) return;
    }
    NoteDemoFailure("the resources' text form does not settle");
}
