#include "rpg/core/shell/system/CpuInfo.h"

#include "platform/win32/system/memory/FaultGuard.h"

#include <cstring>
#include <type_traits>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#define RPG_HAS_CPUID 1
#else
#define RPG_HAS_CPUID 0
#endif

namespace {

CCpuFeatures s_Features;

struct SCpuidResult {
    std::uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

SCpuidResult Cpuid(std::uint32_t leaf)
{
    SCpuidResult r;
#if RPG_HAS_CPUID
    __cpuid(leaf, r.eax, r.ebx, r.ecx, r.edx);
#else
    (void)leaf;
#endif
    return r;
}

constexpr std::uint32_t kExtendedLeaf = 0x80000000u;

void EndMMXState()
{
#if RPG_HAS_CPUID
    asm volatile("emms");
#endif
}

// Runs one trial under the fault guard: false when the processor refused it.
template <typename Trial>
bool RunGuarded(Trial)
{
    static_assert(std::is_empty_v<Trial>, "a trial captures nothing");
    int         result = 0;
    FaultRecord fault;
    return RunFaultGuarded([]() { Trial{}(); return 0; }, &result, &fault);
}

struct SCpuNameRow {
    const char*   vendor;
    std::uint32_t family;
    std::uint32_t firstModel, lastModel;
    const char*   name;  // null: no name is written
};

constexpr std::uint32_t kAnyModel = 0xFFFFFFFFu;

// Searched in order; the first row whose vendor, family and model range match decides.
// The rows with a null vendor are the fall-backs for each vendor's remaining cases.
constexpr SCpuNameRow kCpuNames[] = {
    {"AuthenticAMD", 4, 0, kAnyModel, "AMD Am486"},
    {"AuthenticAMD", 5, 0, 3, "AMD K5"},
    {"AuthenticAMD", 5, 4, 5, nullptr},
    {"AuthenticAMD", 5, 6, 7, "AMD K6"},
    {"AuthenticAMD", 5, 8, 8, "AMD K6-2"},
    {"AuthenticAMD", 5, 9, 15, "AMD K6-3"},
    {"AuthenticAMD", 5, 0, kAnyModel, "Unknown"},
    {"AuthenticAMD", 6, 0, kAnyModel, "AMD ATHLON"},
    {"AuthenticAMD", kAnyModel, 0, kAnyModel, nullptr},
    {"GenuineIntel", 4, 0, 1, "INTEL 486DX"},
    {"GenuineIntel", 4, 2, 2, "INTEL 486SX"},
    {"GenuineIntel", 4, 3, 3, "INTEL 486DX2"},
    {"GenuineIntel", 4, 4, 4, "INTEL 486SL"},
    {"GenuineIntel", 4, 5, 5, "INTEL 486SX2"},
    {"GenuineIntel", 4, 7, 7, "INTEL 486DX2E"},
    {"GenuineIntel", 4, 8, 8, "INTEL 486DX4"},
    {"GenuineIntel", 5, 1, 3, "INTEL Pentium"},
    {"GenuineIntel", 5, 4, 4, "INTEL Pentium-MMX"},
    {"GenuineIntel", 6, 1, 1, "INTEL Pentium-Pro"},
    {"GenuineIntel", 6, 3, 3, "INTEL Pentium-II model 3"},
    {"GenuineIntel", 6, 5, 5, "INTEL Pentium-II model 5"},
    {"GenuineIntel", 6, 6, 6, "INTEL Celeron"},
    {"GenuineIntel", 6, 7, 7, "INTEL Pentium-III model 7"},
    {"GenuineIntel", 6, 8, 8, "INTEL Pentium-III model 8"},
    {"GenuineIntel", 6, 10, 10, "INTEL Pentium-III Xeon model A"},
    {"GenuineIntel", 6, 11, 11, "INTEL Pentium-III model B"},
    {"GenuineIntel", 15, 0, kAnyModel, "INTEL Pentium 4"},
    {nullptr, kAnyModel, 0, kAnyModel, "Unknown"},
};

bool NameRowMatches(const SCpuNameRow& row, std::uint32_t family, std::uint32_t model, const char* vendor)
{
    if (row.vendor && std::strcmp(row.vendor, vendor) != 0)
        return false;
    if (row.family != kAnyModel && row.family != family)
        return false;
    return model >= row.firstModel && (row.lastModel == kAnyModel || model <= row.lastModel);
}

void FillFeatures(CCpuFeatures& f)
{
    f = CCpuFeatures{};
    f.m_bBuilt = 1;
    if (!IsCpuidSupported())
        return;
    SCpuidResult vendor = Cpuid(0);
    std::memcpy(f.m_szVendor + 0, &vendor.ebx, 4);
    std::memcpy(f.m_szVendor + 4, &vendor.edx, 4);
    std::memcpy(f.m_szVendor + 8, &vendor.ecx, 4);
    f.m_szVendor[12] = '\0';

    SCpuidResult signature = Cpuid(1);
    struct { std::uint32_t bit, kind; } const sets[] = {
        {1u << 23, kInstructionSetMMX},
        {1u << 25, kInstructionSetSSE},
        {1u << 26, kInstructionSetSSE2},
    };
    for (const auto& set : sets)
        if (signature.edx & set.bit)
            f.m_nReported |= set.kind;
    if (Cpuid(kExtendedLeaf).eax > kExtendedLeaf && (Cpuid(kExtendedLeaf + 1).edx & (1u << 31)))
        f.m_nReported |= kInstructionSet3DNow;
    for (std::uint32_t kind = 1; kind <= kInstructionSet3DNow; kind <<= 1)
        if ((f.m_nReported & kind) && TryInstructionSet(kind))
            f.m_nUsable |= kind;

    f.m_nFamily   = (signature.eax >> 8) & 0xF;
    f.m_nModel    = (signature.eax >> 4) & 0xF;
    f.m_nStepping = signature.eax & 0xF;
    GetCpuName(f.m_nFamily, f.m_nModel, f.m_szVendor, f.m_szName);
    f.m_nIdentified = 15;
    EndMMXState();
    f.m_bMMXUsable = (f.m_nReported & f.m_nUsable & kInstructionSetMMX) != 0;
    f.m_bSSEUsable = (f.m_nReported & f.m_nUsable & kInstructionSetSSE) != 0;
}

}  // namespace

bool IsCpuidSupported()
{
#if RPG_HAS_CPUID
    return RunGuarded([] { Cpuid(0); });
#else
    return false;
#endif
}

bool TryInstructionSet(std::uint32_t kind)
{
#if RPG_HAS_CPUID
    switch (kind) {
    case kInstructionSetMMX:
        return RunGuarded([] { asm volatile("pxor %%mm0, %%mm0" ::: "mm0"); EndMMXState(); });
    case kInstructionSetSSE:
        return RunGuarded([] { asm volatile("xorps %%xmm0, %%xmm0" ::: "xmm0"); });
    case kInstructionSetSSE2:
        return RunGuarded([] { asm volatile("xorpd %%xmm0, %%xmm0" ::: "xmm0"); });
    case kInstructionSet3DNow:
        return RunGuarded([] { asm volatile("pfrcp %%mm0, %%mm0" ::: "mm0"); EndMMXState(); });
    default:
        return true;
    }
#else
    switch (kind) {
    case kInstructionSetMMX: case kInstructionSetSSE: case kInstructionSetSSE2: case kInstructionSet3DNow:
        return false;
    default:
        return true;
    }
#endif
}

void GetCpuName(std::uint32_t family, std::uint32_t model, const char* vendor, char (&name)[kCpuNameSize])
{
    for (const SCpuNameRow& row : kCpuNames) {
        if (!NameRowMatches(row, family, model, vendor))
            continue;
        if (row.name) {
            std::strncpy(name, row.name, kCpuNameSize - 1);
            name[kCpuNameSize - 1] = '\0';
        }
        return;
    }
}

const CCpuFeatures& GetCpuFeatures()
{
    if (!s_Features.m_bBuilt)
        FillFeatures(s_Features);
    return s_Features;
}

int GetCpuClass(std::uint32_t family, std::uint32_t model)
{
    if (family >= 1 && family <= 5)
        return 1;
    if (family == 6) {
        switch (model) {
        case 1: return 2;
        case 3: return 3;
        case 5: return 4;
        case 7: return 5;
        default: return 6;
        }
    }
    if (family == 15)
        return model <= 2 ? 8 : 7;
    return 6;
}

int GetCpuClass()
{
    const CCpuFeatures& f = GetCpuFeatures();
    return GetCpuClass(f.m_nFamily, f.m_nModel);
}

bool CCpuFeatures::HasMMX() { return GetCpuFeatures().m_bMMXUsable != 0; }

void CCpuFeatures::SetMMXUsable(bool usable)
{
    GetCpuFeatures();
    s_Features.m_bMMXUsable = usable ? 1 : 0;
}
