// The animation list: finding, loading and naming skeletal animations.
#include "platform/granny/Granny.h"
#include "rpg/core/files/CurrentFileName.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/objects/classes/ClassRegistry.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/streams/TextObjectWriter.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/models/granny/animation/GrannyAnimationFile.h"
#include "rpg/models/granny/animation/QURNGrannyAnimationFile.h"

namespace {

// Joined to "folder/name" when the settings are read and cut off again in GetEntryName, so both
// directions must use the same ending.
constexpr const char* kSettingsEnding = ".ANIMATION.TXT";

// The animation being read by LoadAnimation: its setters leave the sequences alone.
const CObject* g_pLoading = nullptr;

// The settings file's object, of the class the name selects; null when it cannot be read.
CObject* ReadSettings(const CStr& path, const char* name, CObject** out)
{
    CObjectFileStream stream;
    if (!stream.Open(path.GetCString(), kOpenRead | kOpenIntoMemory, true)) return nullptr;
    CStr line;
    if (!stream.ReadNonBlankLine(line)) return nullptr;
    // The first non-blank line holds the class name and is consumed here; LoadFromStream continues
    // from the line after it. A file that says CGrannyAnimationFile but belongs to "Walk01" is
    // created as CQURNGrannyAnimationFile, because the name wins over the stored class.
    const char* className = ChooseAnimationClass(name, SkipWhitespace(line.GetCString()));
    CObject* object = CClassRegistry::GetInstance().CreateObject(className, 0, static_cast<std::uint32_t>(-1));
    if (!object) return nullptr;
    // Filled before the load, so the caller's slot already holds the object while its properties
    // are being read; a failed read sets it back to null.
    if (out) *out = object;
    g_pLoading = object;
    const bool read = object->LoadFromStream(stream);
    // Closed before SaveObjectToFile writes to the same path.
    stream.Close();
    if (!read) {
        delete object;
        if (out) *out = nullptr;
        return nullptr;
    }
    // Runs before ApplyGameKindDefaults, so a default expression added later in LoadAnimation is
    // not part of what is written here.
    SaveObjectToFile(*object, path.GetCString(), 0);
    return object;
}

}  // namespace

CGrannyAnimationFile* CGrannyAnimationList::LoadAnimation(const char* folder, const char* name, CObject** out)
{
    CStr path(folder);
    path.Append("/").Append(name).Append(kSettingsEnding);
    // Kept and put back at the end, so a load started from within another load does not lose the
    // outer one's marker.
    const CObject* outerLoading = g_pLoading;
    CObject* object = nullptr;
    {
        CCurrentFileNameScope fileName(path);
        object = ReadSettings(path, name, out);
    }
    // The stored class name may select an object outside this family. It is dropped, and the
    // fallback below overwrites the slot that still points to it.
    if (object && !object->IsKindOf(CGrannyAnimationFile::GetStaticClassInfo())) {
        delete object;
        object = nullptr;
    }
    if (!object) {
        object = new CGrannyAnimationFile;
        object->ResetToDefaults();
        if (out) *out = object;
    }
    auto* animation = static_cast<CGrannyAnimationFile*>(object);
    g_pLoading = animation;
    // Needs the settings to be loaded already, since an expression they supplied must take
    // precedence over the default.
    ApplyGameKindDefaults(*animation, name);
    {
        CGrannyGameReaderScope reader;
        animation->LoadGrannyData(folder, name);
    }
    g_pLoading = outerLoading;
    return animation;
}

CObject* CGrannyAnimationList::LoadItem(const char* folder, const char* name, CObject** slot)
{
    CStr base(folder);
    // The list hands over the folder with its separator; the files are named from the folder.
    base.RemoveSuffixNoCase("/");
    return LoadAnimation(base.GetCString(), name, slot);
}

bool CGrannyAnimationList::IsLoadingOrAbsent(const CObject* object)
{
    CStr path;
    return object == g_pLoading || !GetSourceFileOf(const_cast<CObject*>(object), path);
}

bool CGrannyAnimationList::GetEntryName(const CObject* object, CStr& name)
{
    if (!GetSourceFileOf(const_cast<CObject*>(object), name)) return false;
    // The order matters: the folder goes first, then the separator it leaves in front. With the
    // category folder "Resources", "Resources/Models3D/Walk01.ANIMATION.TXT" becomes
    // "Models3D/Walk01".
    name.RemovePrefixNoCase(GetCategoryFolder());
    name.RemovePrefixNoCase("/");
    name.RemoveSuffixNoCase(kSettingsEnding);
    return true;
}

CGrannyAnimationList& GetGrannyAnimationList()
{
    static CGrannyAnimationList list;
    return list;
}
