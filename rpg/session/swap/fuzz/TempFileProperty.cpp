// Feeds arbitrary bytes to the temporary-file property as a mapping's text form (when they start
// with its class line) or binary form: whatever arrives, the read ends, every file the mapping
// holds was made by this program, and it writes itself again. The files go with the mapping.
// Inputs up to 64 KiB: a mapping with a small file, as the size check below.
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/streams/ObjectReadingMode.h"
#include "rpg/session/swap/SwappedLayerFilenameMapping.h"
#include "rpg/session/swap/TempFile.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    static const char kClassLine[] = "CSwappedLayerFilenameMapping";
    const bool text = size >= sizeof kClassLine - 1 && std::memcmp(data, kClassLine, sizeof kClassLine - 1) == 0;
    CSwappedLayerFilenameMapping mapping;
    {
        CObjectFileStream in;
        in.OpenOnBuffer(new CFileBuf(const_cast<std::uint8_t*>(data), static_cast<int>(size), false), kOpenRead, false);
        // As a saved game is read: faults are refused, never fatal.
        const CRefusingReadScope refusing;
        if (text)
            mapping.LoadFromStream(in);
        else
            mapping.ReadBinary(in);
    }
    for (const char* file : {mapping.m_pszCurrentTempFile, mapping.m_pszMissionTempFile})
        if (file && !IsTempFilePath(file)) std::abort();
    CObjectFileStream out;
    out.OpenOnBuffer(new CFileBuf, kOpenCreate | kOpenWrite, false);
    mapping.WriteText(out, true);
    mapping.WriteBinary(out);
    return 0;
}
