/*
 * Gives live stream devices a text path and finds them again through one process-wide table of
 * handle and device pairs. MakeDevicePath adds an entry and writes its handle into the path;
 * FindEntry reads the handle back for the parse, take and release calls. The table does not own
 * its devices: taking a path drops the entry and leaves the device to the caller.
 */
#include "rpg/core/files/devices/MemoryDevicePath.h"

#include "rpg/core/files/devices/FileDevice.h"
#include "rpg/core/memory/PooledArray.h"
#include "rpg/core/text/Str.h"
#include "rpg/core/text/TextRoutines.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr const char kPrefix[] = "~CFileBuf 0x";
constexpr int kPrefixLength = sizeof(kPrefix) - 1;
constexpr int kDigits = 8;

struct NamedDevice {
    std::uint32_t m_nHandle;
    CFileDevice*  m_pDevice;
};

struct DeviceTable {
    CPooledArray<NamedDevice> m_entries;
    std::uint32_t             m_nNextHandle = 1;
};

// Never destroyed: devices destroyed during exit still unregister themselves.
DeviceTable& GetTable()
{
    static DeviceTable* table = new DeviceTable;
    return *table;
}

// The index of the entry for the path's handle, or -1.
int FindEntry(const char* path)
{
    if (!path || std::strncmp(path, kPrefix, kPrefixLength) != 0) return -1;
    const char* digits = path + kPrefixLength;
    // The copy below takes eight characters, so a shorter tail is refused first. The '/' and the
    // name after the digits are not compared.
    if (std::strlen(digits) < kDigits) return -1;
    char hex[kDigits + 1];
    std::memcpy(hex, digits, kDigits);
    hex[kDigits] = 0;
    std::uint8_t bytes[4];
    HexToBytes(bytes, hex, sizeof bytes);
    // The top byte is widened before the shift because 0x80 or more, moved up by 24 bits, does not
    // fit a signed int.
    const std::uint32_t handle = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t(bytes[3]) << 24);
    const CPooledArray<NamedDevice>& entries = GetTable().m_entries;
    for (std::uint32_t i = 0; i < entries.GetCount(); ++i)
        if (entries[i].m_nHandle == handle) return static_cast<int>(i);
    return -1;
}

} // namespace

void MakeDevicePath(CFileDevice* device, CStr& out, const char* name)
{
    DeviceTable& table = GetTable();
    std::uint32_t handle = table.m_nNextHandle++;
    if (table.m_nNextHandle == 0) table.m_nNextHandle = 1;
    table.m_entries.Append(NamedDevice{handle, device});

    // Handle 0x1234 gives the bytes 34 12 00 00, and so the digits "34120000".
    const std::uint8_t bytes[4] = {std::uint8_t(handle), std::uint8_t(handle >> 8), std::uint8_t(handle >> 16),
                                   std::uint8_t(handle >> 24)};
    char digits[2 * sizeof bytes + 1];
    BytesToHex(digits, bytes, sizeof bytes);
    out.Assign(kPrefix);
    out.Concat(digits);
    out.AppendChar('/');
    out.Append(name);
}

CFileDevice* ParseDevicePath(const char* path)
{
    const int at = FindEntry(path);
    return at < 0 ? nullptr : GetTable().m_entries[static_cast<std::uint32_t>(at)].m_pDevice;
}

CFileDevice* TakeDevicePath(const char* path)
{
    const int at = FindEntry(path);
    if (at < 0) return nullptr;
    CPooledArray<NamedDevice>& entries = GetTable().m_entries;
    CFileDevice* device = entries[static_cast<std::uint32_t>(at)].m_pDevice;
    entries.RemoveAt(static_cast<std::uint32_t>(at));
    return device;
}

void ReleaseDevicePath(const char* path) { delete TakeDevicePath(path); }

void ForgetDevicePath(CFileDevice* device)
{
    CPooledArray<NamedDevice>& entries = GetTable().m_entries;
    // A device may have been named more than once, so the whole table is walked, backwards so that
    // a removal cannot make the loop skip an entry.
    for (std::uint32_t i = entries.GetCount(); i-- > 0;)
        if (entries[i].m_pDevice == device) entries.RemoveAt(i);
}
