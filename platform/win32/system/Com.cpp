#include "platform/win32/system/Com.h"

#include <atomic>
#include <cstdlib>
#include <vector>

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace {

struct ComClass {
    CLSID           id;
    ComClassFactory create;
};

// Built on first use: layers register from their static initialisers.
std::vector<ComClass>& Classes()
{
    static std::vector<ComClass> classes;
    return classes;
}

// Counted across threads: a worker thread initialises COM for itself as the main thread does.
std::atomic<int> g_initialized = 0;

} // namespace

void RegisterComClass(const CLSID& classId, ComClassFactory create)
{
    Classes().push_back({classId, create});
}

HRESULT CoInitialize(void* /*reserved*/)
{
    return g_initialized++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    int count = g_initialized.load();
    while (count > 0 && !g_initialized.compare_exchange_weak(count, count - 1)) {
    }
}

HRESULT CoCreateInstance(const CLSID& classId, IUnknown* outer, DWORD /*context*/, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (g_initialized == 0)
        return CO_E_NOTINITIALIZED;
    if (outer)
        return E_INVALIDARG;  // no aggregation
    for (const ComClass& known : Classes()) {
        if (known.id == classId) {
            IUnknown* created = known.create();
            const HRESULT status = created->QueryInterface(iid, object);
            created->Release();
            return status;
        }
    }
    return REGDB_E_CLASSNOTREG;
}

void* CoTaskMemAlloc(std::size_t size) { return std::malloc(size); }

void CoTaskMemFree(void* memory) { std::free(memory); }
