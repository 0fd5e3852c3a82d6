// Feeds arbitrary bytes to the archive reader as a zip file: the end record, the central
// directory and the members. Every member that the directory admits must read back exactly its
// size, a scan must list only members below the folder asked for, and rewriting a member must
// leave an archive that reads again. A member stored with compression ends the process by
// design; that exit is caught.
// Inputs up to 1 MiB: an archive with its directory and members, as the size check below.
#include "rpg/core/files/archives/ZipArchive.h"
#include "rpg/core/files/devices/FileDevice.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/lists/FileListSink.h"
#include "rpg/core/files/lists/FileSearch.h"

#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "platform/win32/system/processes/Process.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr UINT kLiteral = kOpenLiteralPath;
const char*    kPrefix  = "Fuzz/";

class CheckingList : public CFileListSink {
public:
    int  GetCount() const override { return m_nCount; }
    void Add(const char* name, const CFileListInfo&) override
    {
        if (std::strncmp(name, kPrefix, std::strlen(kPrefix)) != 0) std::abort();
        ++m_nCount;
    }
    bool Contains(const char*) const override { return false; }

private:
    int m_nCount = 0;
};

// The archive of the current input, in a folder of this process's own that goes at exit.
const std::string& ArchivePath()
{
    static const PrivateScratchFolder folder("rpg-zip-fuzz");
    static const std::string path = (folder.Path() / "Fuzz.zip").string();
    return path;
}

void ReadEveryMember(CZipArchive& archive)
{
    std::uint8_t buffer[4096];
    for (std::uint32_t i = 0; i < archive.GetEntryCount(); ++i) {
        CZipEntry& entry = archive.GetRow(i);
        if (entry.m_bHidden) continue;
        std::unique_ptr<CFileDevice> device(archive.OpenMember(entry.m_pszName, kOpenRead));
        if (!device) continue;
        int total = 0;
        for (int got; (got = device->Read(buffer, sizeof buffer)) > 0;) total += got;
        if (total != device->GetSize()) std::abort();
    }
}

void Search(CZipArchive& archive, bool folders)
{
    CFileSearchSpec spec;
    if (folders)
        spec.SetFolder(kPrefix, false);
    else
        spec.SetFolderAndExtension(kPrefix, "");
    spec.SetMode(CFileSearchSpec::kModeAllFolders);
    CheckingList list;
    archive.Search(list, spec);
}

void RewriteFirstMember()
{
    std::string name;
    std::uint32_t count = 0;
    {
        CZipArchive archive;
        if (!archive.Open(ArchivePath().c_str(), true, kPrefix, false, kLiteral)) return;
        count = archive.GetEntryCount();
        for (std::uint32_t i = 0; i < count && name.empty(); ++i)
            if (!archive.GetRow(i).m_bHidden) name = archive.GetRow(i).m_pszName;
        if (name.empty()) return;
        std::unique_ptr<CFileDevice> device(archive.OpenMember(name.c_str(), kOpenCreate | kOpenWrite));
        if (!device) return;
        device->Write("rewritten", 9);
        if (!device->Close()) return;
    }
    // The archive reads again with every member; a member whose name is unique holds the new
    // bytes.
    CZipArchive archive;
    if (!archive.Open(ArchivePath().c_str(), false, kPrefix, false, kLiteral) || archive.GetEntryCount() != count)
        std::abort();
    std::uint32_t sameName = 0;
    for (std::uint32_t i = 0; i < count; ++i)
        if (CompareZipNames(archive.GetRow(i).m_pszName, name.c_str()) == 0) ++sameName;
    if (sameName != 1) return;
    std::unique_ptr<CFileDevice> device(archive.OpenMember(name.c_str(), kOpenRead));
    char back[16] = {};
    if (!device || device->Read(back, sizeof back) != 9 || std::memcmp(back, "rewritten", 9) != 0) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20)) return 0;
    if (std::FILE* file = std::fopen(ArchivePath().c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    CatchProcessExit([] {
        CZipArchive archive;
        if (!archive.Open(ArchivePath().c_str(), false, kPrefix, false, kLiteral)) return;
        ReadEveryMember(archive);
        Search(archive, false);
        Search(archive, true);
    });
    CatchProcessExit(RewriteFirstMember);
    return 0;
}
