/*
 * Builds compiled sequence and model files from authored folders. Both entry points first work out
 * the cache path, then turn the entry into its dashed source folder and build the whole object in
 * memory. They share CompileSequenceFolder, which reads the properties into an object and appends
 * the folder's frames to it; a model calls it once per sub-folder. The output file is opened only
 * after everything has been built, so a source that fails leaves an earlier compiled file as it
 * was.
 */
#include "rpg/models/compiler/ModelCompiler.h"

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/files/lists/FileSearch.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/core/text/StringList.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/files/Tga.h"
#include "rpg/graphics2d/loading/FrameFilter.h"
#include "rpg/models/Model.h"
#include "rpg/models/sequences/RotationSequence.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The names of what a folder holds (files of the extension, or sub-folders), sorted.
std::vector<std::string> ListFolder(const CStr& folder, const char* extension)
{
    CStr prefix(folder);
    prefix.AppendChar('/');
    CFileSearchSpec spec;
    // An extension asks for files, a null one for sub-folders; CompileModel uses the second form
    // to find its sequences.
    if (extension != nullptr)
        spec.SetFolderAndExtension(prefix.GetCString(), extension);
    else
        spec.SetFolder(prefix.GetCString(), false);
    spec.SetMode(CFileSearchSpec::kModeFolderOnly);
    spec.SetNamesOnly(true);
    CStringList found;
    found.Fill(spec, 0);
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < found.GetCount(); ++i) {
        std::string name = found.GetText(i);
        // A trailing slash is cut off, since the names go on to serve as sequence names and as
        // path parts.
        while (!name.empty() && name.back() == '/')
            name.pop_back();
        names.push_back(name);
    }
    // This order becomes the order of the frames and of a model's sequences. It compares
    // characters, not numbers: "10.tga" comes before "2.tga", so numbered frames need leading
    // zeros.
    std::sort(names.begin(), names.end());
    return names;
}

std::unique_ptr<CFrame> ReadFrame(const std::string& path, std::uint32_t bits, bool centre)
{
    CFileStream stream;
    if (!stream.Open(path.c_str(), kOpenRead))
        return nullptr;
    const int size = stream.GetSize();
    if (size <= 0)
        return nullptr;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A short read counts as a failure, so the decoder gets either the whole file or nothing.
    if (stream.Read(bytes.data(), size) != size)
        return nullptr;
    auto frame = std::make_unique<CFrame>();
    if (TgaReadImage(frame.get(), bytes.data(), static_cast<std::uint32_t>(size), nullptr, bits) == 0)
        return nullptr;
    // A 16-bit sprite is drawn from a run-length stream, which leaves its transparent pixels out
    // for every blit type (a hue remap's too).
    CFrameFilter pack;
    pack.AddStep(FrameFilterRunLength);
    // Frames of other depths skip the packing; for a 16-bit one a failed packing fails the frame.
    if (frame->GetBitsPerPixel() == 16 && !pack.Run(frame.get()))
        return nullptr;
    // The halves are made signed before they are negated, as unsigned values would wrap. A frame
    // 65 wide and 40 high gets the offset -32, -20.
    if (centre)
        frame->SetOffset(static_cast<std::int16_t>(-static_cast<std::int32_t>(frame->GetWidth() / 2)),
                         static_cast<std::int16_t>(-static_cast<std::int32_t>(frame->GetHeight() / 2)));
    return frame;
}

bool WriteObject(const CObject& object, const CStr& path)
{
    CFileStream stream;
    if (!stream.Open(path.GetCString(), kOpenCreate | kOpenWrite | kOpenMakeFolders))
        return false;
    object.WriteBinary(stream);
    return true;
}

CStr SourceFolder(const char* listFolder, const char* entry)
{
    // The dash goes before the last part only: "Models" with "Monsters/Goblin" gives
    // "Models/Monsters/-Goblin", and "Sequences" with "Walk" gives "Sequences/-Walk".
    CStr folder, last;
    CStr::SplitPath(entry, &folder, &last);
    CStr path(listFolder);
    // path is both source and target here, so the left part is taken from a temporary copy that
    // lasts until the statement ends.
    if (folder.GetLength() > 0)
        path.AssignConcat(CStr(path).GetCString(), folder.GetCString());
    last.Insert(0, "-");
    path.AssignConcat(CStr(path).GetCString(), last.GetCString());
    return path;
}

}  // namespace

CSequence* CompileSequenceFolder(const char* folder, std::uint32_t bits, CClassInfo* required)
{
    CStr properties;
    properties.AssignConcat(folder, "Properties.txt");
    CObject* object = LoadObjectFromFile(properties, 0, false, nullptr);
    // The class check must come before the casts below. The object may be null here, and deleting
    // null does nothing.
    if (object == nullptr || !object->IsKindOf(required)) {
        delete object;
        return nullptr;
    }
    auto* sequence = static_cast<CSequence*>(object);
    // The count from the properties is kept aside before any frame is appended, then applied when
    // all the frames are in.
    const std::uint32_t rotations =
        sequence->IsKindOf(CRotationSequence::GetStaticClassInfo()) ? static_cast<CRotationSequence*>(sequence)->GetRotationCount() : 1;
    const bool centre = (sequence->GetLoadFlags() & SequenceLoadCenterHotSpot) != 0;
    std::vector<std::string> frames = ListFolder(CStr(folder), "tga");
    for (const std::string& name : frames) {
        std::string path = std::string(folder) + "/" + name;
        auto        frame = ReadFrame(path, bits, centre);
        // One bad frame gives up the whole folder, as leaving it out would shift every later
        // frame.
        if (frame == nullptr) {
            delete sequence;
            return nullptr;
        }
        // The sequence takes the frame over; on success the caller in turn owns the sequence.
        sequence->AppendFrame(frame.release());
    }
    if (sequence->IsKindOf(CRotationSequence::GetStaticClassInfo())) {
        auto* rotation = static_cast<CRotationSequence*>(sequence);
        // The count is read back to learn whether it was accepted: 32 frames make 8 rotations of
        // 4, while 30 cannot.
        rotation->SetRotationCount(rotations);
        if (rotation->GetRotationCount() != rotations) {  // the frames do not split evenly
            delete sequence;
            return nullptr;
        }
        rotation->RebuildTriggersIfNeeded();
    }
    // Comes after the last frame, whose hot spot ReadFrame has already set.
    sequence->ComputeBounds();
    return sequence;
}

bool CompileSequence(const char* listFolder, const char* entry, std::uint32_t bits)
{
    CStr path;
    if (!MakeCacheFileName(path, listFolder, entry, "seq", bits))
        return false;
    std::unique_ptr<CSequence> sequence(
        CompileSequenceFolder(SourceFolder(listFolder, entry).GetCString(), bits, CSequence::GetStaticClassInfo()));
    // The null test runs first, so WriteObject is not reached without a sequence.
    return sequence != nullptr && WriteObject(*sequence, path);
}

bool CompileModel(const char* listFolder, const char* entry, std::uint32_t bits)
{
    CStr path;
    if (!MakeCacheFileName(path, listFolder, entry, "mdl", bits))
        return false;
    const CStr folder = SourceFolder(listFolder, entry);
    CStr       properties;
    properties.AssignConcat(folder.GetCString(), "Properties.txt");
    // Owned by the pointer, so each early return below also frees the partly built model.
    std::unique_ptr<CObject> object(LoadObjectFromFile(properties, 0, false, nullptr));
    if (object == nullptr || !object->IsKindOf(CModel::GetStaticClassInfo()))
        return false;
    auto* model = static_cast<CModel*>(object.get());
    model->SetCompiledName(GetFileNamePart(folder.GetCString()));
    const std::vector<std::string> sequences = ListFolder(folder, nullptr);
    // A model without a single sequence folder is refused.
    if (sequences.empty())
        return false;
    for (const std::string& name : sequences) {
        CStr sequenceFolder;
        sequenceFolder.AssignConcat(folder.GetCString(), name.c_str());
        CSequence* sequence =
            CompileSequenceFolder(sequenceFolder.GetCString(), bits, CRotationSequence::GetStaticClassInfo());
        if (sequence == nullptr)
            return false;
        // The cast holds because CompileSequenceFolder was told to require CRotationSequence.
        model->AddSequence(name.c_str(), static_cast<CRotationSequence*>(sequence));
    }
    return WriteObject(*model, path);
}
