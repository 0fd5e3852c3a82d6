#pragma once
// The basic Windows types, handles and constants that the programs' code is written against.
// Widths follow the 32-bit originals where a value is stored or sent (DWORD, LONG are 32 bits);
// handles and message parameters are pointer-sized, as on any Windows build.

#include <cstddef>
#include <cstdint>

using BOOL      = int;
using BYTE      = std::uint8_t;
using WORD      = std::uint16_t;
using DWORD     = std::uint32_t;
using UINT      = std::uint32_t;
using LONG      = std::int32_t;
using ULONG     = std::uint32_t;
using LONGLONG  = std::int64_t;
using ULONGLONG = std::uint64_t;
using WPARAM    = std::uintptr_t;
using LPARAM    = std::intptr_t;
using LRESULT   = std::intptr_t;
using ATOM      = std::uint16_t;

constexpr BOOL TRUE  = 1;
constexpr BOOL FALSE = 0;

// Handles are opaque pointers to distinct incomplete types, so they cannot be mixed up.
using HANDLE = void*;
#define WIN32_DECLARE_HANDLE(name) struct name##__; using name = name##__*
WIN32_DECLARE_HANDLE(HWND);
WIN32_DECLARE_HANDLE(HINSTANCE);
WIN32_DECLARE_HANDLE(HKEY);
WIN32_DECLARE_HANDLE(HICON);
WIN32_DECLARE_HANDLE(HCURSOR);
WIN32_DECLARE_HANDLE(HBRUSH);
WIN32_DECLARE_HANDLE(HMENU);
WIN32_DECLARE_HANDLE(HDC);
#undef WIN32_DECLARE_HANDLE
using HMODULE = HINSTANCE;

inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

constexpr DWORD MAX_PATH = 260;

inline WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
inline WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
inline BYTE LOBYTE(std::uintptr_t v) { return static_cast<BYTE>(v & 0xFF); }

// Rectangles and points: signed 32-bit coordinates; a rectangle's right and bottom are exclusive.
struct RECT  { LONG left; LONG top; LONG right; LONG bottom; };
struct POINT { LONG x; LONG y; };

// A time in 100-nanosecond intervals since 1601-01-01 UTC, split into two 32-bit halves.
struct FILETIME { DWORD dwLowDateTime; DWORD dwHighDateTime; };

// Accepted where Win32 takes it; only bInheritHandle has a meaning here.
struct SECURITY_ATTRIBUTES { DWORD nLength; void* lpSecurityDescriptor; BOOL bInheritHandle; };

// A signed 64-bit value, also readable as its two 32-bit halves.
union LARGE_INTEGER {
    struct { DWORD LowPart; LONG HighPart; } u;
    LONGLONG QuadPart;
};

// Window styles of dialog controls (the other window styles are in Window.h).
constexpr DWORD WS_GROUP         = 0x00020000;
constexpr DWORD WS_TABSTOP       = 0x00010000;
constexpr DWORD WS_VSCROLL       = 0x00200000;
constexpr DWORD WS_HSCROLL       = 0x00100000;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;

// The root of every user profile's keys (the other roots are in Registry.h).
inline const HKEY HKEY_USERS = reinterpret_cast<HKEY>(std::uintptr_t(0x80000003));
