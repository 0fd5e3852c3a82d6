/*
 * Builds the path of a converted image from folder, name and colour depth, reads the frame stored
 * there, and creates frame objects from such files. CreateFrameFromFile first settles which object
 * to fill, from a property file or a class, then calls Load, which gets its path from
 * GetFrameFileName and its contents from ReadFrameRecord. When loading fails, Load answers false
 * and CreateFrameFromFile deletes the object and returns null.
 */
#include "rpg/graphics2d/files/FrameFiles.h"

#include "rpg/core/files/CurrentFileName.h"
#include "rpg/core/files/RefusedFile.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/loading/FrameFilter.h"

#include <cstring>

namespace {

// left + "/" + right, the separator only after non-empty text that does not end with one.
CStr JoinPath(const CStr& left, const char* right)
{
    CStr path(left);
    if (path.IsNotEmpty() && path.GetByteAt(path.GetLength() - 1) != '/')
        path.AppendChar('/');
    path.Append(right);
    return path;
}

}  // namespace

// With folder a and name b/c, 16 bits from the cache gives Cache/a/b/c.frm16 and 24 bits gives
// Cache/a/b/-c.frm24. For a depth other than these four, out is left as it was; Load passes an
// empty string and takes a still empty one as failure.
void CFrame::GetFrameFileName(CStr* out, const char* folder, const char* name, const CFrameFilter* chain,
                              bool fromCache)
{
    const std::uint32_t bits = chain != nullptr ? chain->GetBitsPerPixel() : GetScreenBitsPerPixel();
    const CStr          base = fromCache ? JoinPath(CStr("Cache"), folder) : CStr(folder);
    switch (bits) {
    case 8:
    case 16: {
        CStr path = JoinPath(base, name);
        path.Append(bits == 8 ? ".frm" : ".frm16");
        *out = path;
        break;
    }
    case 24:
    case 32: {
        // The file part of the name gets a "-" in front; a folder part stays as it is.
        const char* slash = std::strrchr(name, '/');
        CStr        path  = base;
        if (slash != nullptr)
            path = JoinPath(base, CStr(name, static_cast<int>(slash - name)).GetCString());
        CStr file("-");
        file.Append(slash != nullptr ? slash + 1 : name);
        file.Append(bits == 24 ? ".frm24" : ".frm32");
        *out = JoinPath(path, file.GetCString());
        break;
    }
    default: break;
    }
}

bool CFrame::Load(const char* folder, const char* name, const CFrameFilter* chain, bool fromCache, UINT openFlags)
{
    // The old palette and pixels go first, so the frame keeps neither of them when the file cannot
    // be opened.
    DeletePalette();
    FreePixels();
    CStr path;
    GetFrameFileName(&path, folder, name, chain, fromCache);
    CFileStream stream;
    if (path.IsEmpty() || !stream.Open(path.GetCString(), openFlags | kOpenRead))
        return false;
    // Must be in place before reading: a corrupt record is reported from inside ReadFrameRecord,
    // which asks for the current file name.
    const CCurrentFileNameScope current(path);
    const bool loaded = ReadFrameRecord(&stream);
    stream.Close();
    if (!loaded)
        ReportRefusedFile(path.GetCString(), "it is not a picture in this program's frame format");
    return loaded;
}

CFrame* CreateFrameFromFile(const char* folder, const char* name, const CFrameFilter* chain, bool fromCache,
                            UINT openFlags, const CClassInfo* frameClass)
{
    CStr propertyFile = JoinPath(CStr(folder), name);
    propertyFile.Append(".txt");
    CObject* object = LoadObjectFromFile(propertyFile, openFlags, false, nullptr);
    if (object != nullptr && !object->IsKindOf(CFrame::GetStaticClassInfo())) {
        // A property file that does not describe a frame cannot configure one.
        delete object;
        object = nullptr;
    }
    // Reached both without a property file and after a rejected object. Only this branch resets to
    // defaults, so properties read from a file are kept.
    if (object == nullptr) {
        const CClassInfo* type = frameClass != nullptr ? frameClass : CFrame::GetStaticClassInfo();
        object                 = type->CreateInstance(0, 0);
        if (object == nullptr || !object->IsKindOf(CFrame::GetStaticClassInfo())) {
            delete object;
            return nullptr;
        }
        object->ResetToDefaults();
    }
    auto* frame = static_cast<CFrame*>(object);
    if (!frame->Load(folder, name, chain, fromCache, openFlags)) {
        delete frame;
        return nullptr;
    }
    return frame;
}

CFrameFilter* GetStandardFrameFilter()
{
    static CFrameFilter chain;
    // One static chain serves all callers, so the old steps are removed first; otherwise each call
    // would append five more.
    chain.DeleteSteps();
    chain.AddStep(FrameFilterAlphaThreshold);
    chain.AddStep(FrameFilterTrim);
    chain.AddStep(FrameFilterUnpremultiply);
    chain.AddStep(GetScreenBitsPerPixel() == 8 ? FrameFilterConvertDepth : FrameFilterConvertDepthDither);
    chain.AddStep(FrameFilterRunLength);
    return &chain;
}

const char* GetFrameFileExtension()
{
    switch (GetScreenBitsPerPixel()) {
    case 8: return "frm";
    case 16: return "frm16";
    case 24: return "frm24";
    case 32: return "frm32";
    default: return nullptr;
    }
}
