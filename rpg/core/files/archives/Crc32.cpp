#include "rpg/core/files/archives/Crc32.h"

#include <zlib.h>

std::uint32_t Crc32Update(std::uint32_t crc, const void* bytes, std::size_t count)
{
    // zlib conditions the value itself on entry and exit; undo both so updates chain raw.
    return ~static_cast<std::uint32_t>(crc32_z(~crc & 0xFFFFFFFFu, static_cast<const Bytef*>(bytes), count));
}
