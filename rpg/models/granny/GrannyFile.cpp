/*
 * Opens skeletal files through the Granny runtime and ends the program with an error box when that
 * fails. Open notes the path, reads the file and fetches its file info, in that order; the path
 * sits in a global because the log callback reports it. The reader callbacks serve the runtime's
 * reads from a game stream and release that stream when the runtime closes it.
 */
#include "rpg/models/granny/GrannyFile.h"

#include "platform/win32/system/processes/Process.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/shell/system/HostServices.h"

#include <new>

IMPLEMENT_ABSTRACT_CLASS_INFO(CGrannyFile, CObject, 1.0f)

void CGrannyFile::RegisterProperties(CClassInfo& classInfo)
{
    classInfo.AddProperty(new CStringProperty("Short Name", MemberOffset(&CGrannyFile::m_ShortName), sizeof(CStr), 0,
                                              "undefined", nullptr));
}

namespace {

constexpr const char* kErrorTitle = "Granny Wrapper Error";

CStr g_lastOpened;
bool g_logInstalled = false;

void OnGrannyLog(granny_log_message_type type, granny_int32, const char* message, void*)
{
    if (type == GrannyWarningLogMessage) return;
    CStr text("Granny (not the wrapper) generated the following message:\n\n");
    text.Append(message ? message : "")
        .Append("\n\nThe message is a fatal granny error, the GrannyWrapper will not allow the game to continue until "
                "the problem is fixed.")
        .Append("\n\nThe last granny file opened was:\n\n    ")
        .Append(g_lastOpened.GetCString());
    FatalGrannyError(text.GetCString());
}

// A reader record: the runtime's header, then the game stream it reads.
struct GameFileReader {
    // Stays the first member: the runtime hands back the header's address and the callbacks cast
    // it to the whole record.
    granny_file_reader header;
    CFileStream        stream;
};

granny_int32 ReadGameFile(const char*, granny_int32, granny_file_reader* reader, granny_int32 position,
                          granny_int32 count, void* buffer)
{
    auto* record = reinterpret_cast<GameFileReader*>(reader);
    // A failed seek or read reports 0 bytes, never a negative count.
    if (!record->stream.Seek(position)) return 0;
    const int read = record->stream.Read(buffer, count);
    return read > 0 ? read : 0;
}

void CloseGameFileReader(const char*, granny_int32, granny_file_reader* reader)
{
    auto* record = reinterpret_cast<GameFileReader*>(reader);
    record->stream.Close();
    // The header lies inside the record, so it is unlinked before the delete frees both.
    GrannyUnlinkFileReader(reader);
    delete record;
}

}  // namespace

const CStr& GetLastGrannyFileOpened() { return g_lastOpened; }

void ShowGrannyError(const char* text) { ShowErrorBox(kErrorTitle, text); }

void FatalGrannyError(const char* text)
{
    ShowGrannyError(text);
    ExitProcess(static_cast<UINT>(-1));
}

granny_file_reader* CGrannyFile::OpenGameFileReader(const char* sourceFile, granny_int32 sourceLine, const char* path)
{
    auto* record = new GameFileReader{};
    if (!record->stream.Open(path, kOpenIntoMemory | kOpenRead)) {
        delete record;
        return nullptr;
    }
    GrannyInitializeFileReader(sourceFile, sourceLine, &CloseGameFileReader, &ReadGameFile, &record->header);
    return &record->header;
}

CGrannyFile::~CGrannyFile()
{
    // The file info lies inside the file and goes with it.
    if (m_pGrannyFile) GrannyFreeFile(m_pGrannyFile);
    DestroyOwnFields();
}

void CGrannyFile::BuildPath(const char* folder, const char* name, CStr& path) const
{
    path = folder ? folder : "";
    // Folder Resources/Models3D, name Fuzz and the ending ANIMATION.GR2 give
    // Resources/Models3D/Fuzz.ANIMATION.GR2.
    path.Append("/").Append(name ? name : "").Append(".").Append(GetFileName());
}

bool CGrannyFile::Open(const char* folder, const char* name)
{
    if (!g_logInstalled) {
        // OnGrannyLog ignores its user data, so one installation serves files opened later through
        // other objects.
        const granny_log_callback log{&OnGrannyLog, this};
        GrannySetLogCallback(&log);
        g_logInstalled = true;
    }
    // Set before the read, so that a message logged during it names this file and not the one
    // before.
    BuildPath(folder, name, g_lastOpened);
    ReadGrannyFile(folder, name);
    m_pFileInfo = GrannyGetFileInfo(m_pGrannyFile);
    if (!m_pFileInfo) {
        CStr text("Granny file contains an error but the nature of the problem could not be determined.  Try re "
                  "exporting the file.\nFile in error:\n\n");
        text.Append(g_lastOpened.GetCString());
        FatalGrannyError(text.GetCString());
    }
    m_ShortName = name ? name : "";
    return true;
}

bool CGrannyFile::ReadGrannyFile(const char* folder, const char* name)
{
    CStr path;
    BuildPath(folder, name, path);
    granny_file* file = GrannyReadEntireFile(path.GetCString());
    if (!file) {
        CStr text("Unable to open Granny file:\n\n    ");
        text.Append(path.GetCString());
        FatalGrannyError(text.GetCString());
    }
    // The old file goes only once the new one is in. The file info points into the old file, which
    // is why Open fetches it again after this step.
    if (m_pGrannyFile) GrannyFreeFile(m_pGrannyFile);
    m_pGrannyFile = file;
    return true;
}

void CGrannyFile::FreeSections()
{
    GrannyFreeFileSection(m_pGrannyFile, 1);
    GrannyFreeFileSection(m_pGrannyFile, 5);
}
