#pragma once
// Processor identification: which instruction sets the drawing code may use.
//
// `GetCpuFeatures` fills one process-wide record on first use from CPUID: vendor, family,
// model, stepping, a name from the table of known processors, and the instruction sets the
// processor reports (1 MMX, 2 SSE, 4 SSE2, 8 3DNow!) together with those whose trial
// instruction ran. The graphics code asks `CCpuFeatures::HasMMX` once, when a blit type is
// built, to choose between its MMX and plain span functions.
// On a processor without CPUID (any non-x86 build) the record stays empty and nothing is usable.
// Main thread only.

#include <cstdint>

constexpr std::uint32_t kInstructionSetMMX    = 1;
constexpr std::uint32_t kInstructionSetSSE    = 2;
constexpr std::uint32_t kInstructionSetSSE2   = 4;
constexpr std::uint32_t kInstructionSet3DNow  = 8;

constexpr int kCpuVendorSize = 13;  // 12 characters and the terminating zero
constexpr int kCpuNameSize   = 32;

struct CCpuFeatures {
    std::uint8_t  m_bBuilt;
    std::uint8_t  m_bMMXUsable;
    std::uint8_t  m_bSSEUsable;
    char          m_szVendor[kCpuVendorSize];
    char          m_szName[kCpuNameSize];
    std::uint32_t m_nFamily;
    std::uint32_t m_nModel;
    std::uint32_t m_nStepping;
    std::uint32_t m_nReported;    // instruction sets the processor reports
    std::uint32_t m_nUsable;      // the reported sets whose trial instruction ran
    std::uint32_t m_nIdentified;  // 15 once CPUID has run

    static bool HasMMX();
    // Tests choose the answer of `HasMMX` to reach both the MMX and the plain drawing paths.
    static void SetMMXUsable(bool usable);
};

bool IsCpuidSupported();
// Runs one instruction of the set; false when the set cannot run here. Kinds other than the
// four sets succeed at once.
bool TryInstructionSet(std::uint32_t kind);
// Writes the processor's name for the known vendors and families; leaves `name` untouched
// for the AMD models that have none.
void GetCpuName(std::uint32_t family, std::uint32_t model, const char* vendor, char (&name)[kCpuNameSize]);
const CCpuFeatures& GetCpuFeatures();
// Speed class 1 … 8 of a family and model; without arguments, of this processor.
int GetCpuClass(std::uint32_t family, std::uint32_t model);
int GetCpuClass();
