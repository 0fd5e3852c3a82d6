// Archive directories (zip, "QWIB" and "Qwib") from memory, then every member looked up by its
// decoded name and read whole. Damaged member data ends in a caught fatal report.
// Inputs up to 1 MiB: an archive with its directory and members.

#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/file/ZipFile.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsoleCapture console;
    std::vector<std::uint8_t> bytes(data, data + size);
    CatchProcessExit([&] {
        auto* archive = new zipFile;
        if (archive->MountMemory("fuzz", bytes.data(), static_cast<std::uint32_t>(bytes.size()))) {
            for (int i = 0; i < archive->MemberCount() && i < 64; ++i) {
                const char* name = archive->MemberName(i);
                if (!name || archive->Find(name) < 0)
                    continue;
                Stream* member = Stream::OpenOn(name, &zipFile::GetDevice(), true);
                if (!member)
                    continue;
                std::uint8_t buffer[1024];
                int total = 0;
                for (int n; (n = member->Read(buffer, sizeof buffer)) > 0 && total < (1 << 20);)
                    total += n;
                member->Seek(0);
                member->Close();
            }
        }
    });
    zipFile::CloseAll();
    return 0;
}
