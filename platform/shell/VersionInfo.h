#pragma once
// Version information of program files: the version resource's fixed part.
//
// Windows programs (PE files) carry it as a resource of type RT_VERSION; our Linux programs
// carry the very same block in an ELF section named ".rsrc_version" (VersionRecord.h puts it
// there). `GetFileVersionInfoA` copies the block out of either kind of file; `VerQueryValueA`
// with the root block "\" finds its VS_FIXEDFILEINFO. Files are read through the Windows file
// layer. Every offset read from a file is checked, so a damaged or hostile file gives "no
// version", never a read out of bounds. Thread-safe (no state).

#include "platform/win32/Win32Types.h"

#include <cstdint>
#include <optional>
#include <span>

constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;

struct VS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;     // major << 16 | minor
    DWORD dwFileVersionLS;     // release << 16 | build
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

// The size of the file's version block, 0 when it has none (last error set).
DWORD GetFileVersionInfoSizeA(const char* fileName, DWORD* handle);
// Copies the block (at most `size` bytes); FALSE when the file has none.
BOOL  GetFileVersionInfoA(const char* fileName, DWORD handle, DWORD size, void* data);
// `subBlock` "\" answers the block's VS_FIXEDFILEINFO (pointing into `block`). Other
// sub-blocks (string tables) are not offered. FALSE when the block is not a valid one.
BOOL  VerQueryValueA(const void* block, const char* subBlock, void** value, UINT* length);

// The version block inside a file's bytes (a PE resource or the ELF section), if any.
std::optional<std::span<const std::uint8_t>> FindVersionBlock(std::span<const std::uint8_t> file);
