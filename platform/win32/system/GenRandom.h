#pragma once
// Win32's RtlGenRandom (SystemFunction036): fills a buffer from the system's cryptographic
// random source (Linux's getrandom, waiting for the source to be seeded on an early boot).
// FALSE only when the source fails, which the caller must not paper over. Thread-safe.

#include "platform/win32/Win32Types.h"

BOOL RtlGenRandom(void* buffer, ULONG length);
