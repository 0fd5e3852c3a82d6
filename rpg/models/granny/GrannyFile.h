#pragma once
// CGrannyFile: the base of a resource backed by one skeletal file (".GR2"). It builds the file's
// path from a folder, the resource name and the kind's ending (GetFileName), reads it through
// the skeletal runtime and keeps the runtime's file and file info.
//
// Failures the game cannot recover from end the program: a file the runtime cannot read, a file
// without file info, and any runtime log message other than a warning show the "Granny Wrapper
// Error" box and exit with -1. The game file reader (OpenGameFileReader and its read and close
// calls) lets the runtime read through the game's file system, archives included; loaders
// install it around each load. Main thread only.
#include "platform/granny/Granny.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/Str.h"

class CGrannyFile : public CObject {
    DECLARE_CLASS_INFO(CGrannyFile)

public:
    CGrannyFile() = default;
    ~CGrannyFile() override;
    CGrannyFile(const CGrannyFile&) = delete;
    CGrannyFile& operator=(const CGrannyFile&) = delete;

    // The fixed ending of the kind's file names ("ANIMATION.GR2", "MODEL.GR2").
    virtual const char* GetFileName() const = 0;

    // Opens folder + "/" + name + "." + GetFileName(); true, or the program ends.
    bool Open(const char* folder, const char* name);
    // The read step of Open.
    bool ReadGrannyFile(const char* folder, const char* name);

    std::int32_t GetModelCount() const { return m_pFileInfo ? m_pFileInfo->ModelCount : 0; }
    std::int32_t GetAnimationCount() const { return m_pFileInfo ? m_pFileInfo->AnimationCount : 0; }
    // Releases the mesh and texture source sections once their data has been copied.
    void FreeSections();

    const CStr&       GetShortName() const { return m_ShortName; }
    granny_file*      GetGrannyFile() const { return m_pGrannyFile; }
    granny_file_info* GetFileInfo() const { return m_pFileInfo; }

    // The game file reader for the runtime's default-reader slot.
    static granny_file_reader* OpenGameFileReader(const char* sourceFile, granny_int32 sourceLine, const char* path);

    CStr m_ShortName{"undefined"};

private:
    void BuildPath(const char* folder, const char* name, CStr& path) const;

    granny_file*      m_pGrannyFile = nullptr;
    granny_file_info* m_pFileInfo = nullptr;  // the file's own, not owned
};

// Installs the game file reader as the runtime's default reader for its lifetime, then puts the
// previous reader back.
class CGrannyGameReaderScope {
public:
    CGrannyGameReaderScope() : m_previous(GrannyGetDefaultFileReaderOpenCallback())
    {
        GrannySetDefaultFileReaderOpenCallback(&CGrannyFile::OpenGameFileReader);
    }
    ~CGrannyGameReaderScope() { GrannySetDefaultFileReaderOpenCallback(m_previous); }
    CGrannyGameReaderScope(const CGrannyGameReaderScope&) = delete;
    CGrannyGameReaderScope& operator=(const CGrannyGameReaderScope&) = delete;

private:
    granny_open_file_reader_callback m_previous;
};

// The path of the skeletal file opened last, for the fatal log message.
const CStr& GetLastGrannyFileOpened();
// Shows the "Granny Wrapper Error" box with the text.
void ShowGrannyError(const char* text);
// Shows the box, then ends the program with exit code -1.
[[noreturn]] void FatalGrannyError(const char* text);
