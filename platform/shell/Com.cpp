/*
 * Creates shell links, the one class known here, while the process-wide count of CoInitialize
 * calls is above zero.
 */
#include "platform/shell/Com.h"

#include "platform/shell/ShellLink.h"

#include <cstdlib>

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace {

int g_initialized = 0;

} // namespace

HRESULT CoInitialize(void* /*reserved*/)
{
    return g_initialized++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    // An extra call must not push the count below zero, or the next CoInitialize would not enable
    // creation.
    if (g_initialized > 0)
        --g_initialized;
}

HRESULT CoCreateInstance(const CLSID& classId, IUnknown* outer, DWORD /*context*/, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Comes after *object is nulled, so these early errors leave the caller a null pointer.
    if (g_initialized == 0)
        return CO_E_NOTINITIALIZED;
    if (outer)
        return E_INVALIDARG;  // no aggregation
    if (!(classId == CLSID_ShellLink))
        return REGDB_E_CLASSNOTREG;
    IUnknown* link = CreateShellLinkObject();
    const HRESULT status = link->QueryInterface(iid, object);
    // Drops the creation reference; on success the caller's own, from QueryInterface, remains.
    link->Release();
    return status;
}

void* CoTaskMemAlloc(std::size_t size) { return std::malloc(size); }

void CoTaskMemFree(void* memory) { std::free(memory); }
