#pragma once
// The basics of COM that the platform layers' objects stand on: status codes, interface and
// class ids, IUnknown, creating an object by class id, and the task allocator.
//
// Objects stand on one base (`ComObject`): it counts references, frees the object at the last
// `Release` and answers `QueryInterface` from the ids that each of its interfaces declares.
// `CoCreateInstance` needs `CoInitialize` first (else CO_E_NOTINITIALIZED) and creates only the
// classes that a platform layer registered with `RegisterComClass` (REGDB_E_CLASSNOTREG for
// others).
// OLE strings are 8-bit here (paths in the program's code page), so no wide conversion is
// needed on the way to the file layer. Main thread only, but for `CoInitialize` and
// `CoUninitialize`, which any thread may call for itself.

#include "platform/win32/Win32Types.h"

#include <cstddef>
#include <cstdint>
#include <tuple>

using HRESULT = std::int32_t;

constexpr HRESULT S_OK                 = 0;
constexpr HRESULT S_FALSE              = 1;
constexpr HRESULT E_NOINTERFACE        = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_POINTER            = static_cast<HRESULT>(0x80004003);
constexpr HRESULT E_FAIL               = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_INVALIDARG         = static_cast<HRESULT>(0x80070057);
constexpr HRESULT REGDB_E_CLASSNOTREG  = static_cast<HRESULT>(0x80040154);
constexpr HRESULT CO_E_NOTINITIALIZED  = static_cast<HRESULT>(0x800401F0);

constexpr bool SUCCEEDED(HRESULT status) { return status >= 0; }
constexpr bool FAILED(HRESULT status) { return status < 0; }
// A Win32 error code as a status.
constexpr HRESULT HRESULT_FROM_WIN32(DWORD error)
{
    return error == 0 ? S_OK : static_cast<HRESULT>((error & 0xFFFF) | 0x80070000u);
}

struct GUID {
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::uint8_t  data4[8];

    bool operator==(const GUID&) const = default;
};
using IID   = GUID;
using CLSID = GUID;

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

class IUnknown {
public:
    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
    virtual ULONG   AddRef() = 0;
    virtual ULONG   Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

extern const IID IID_IUnknown;

// The ids that an interface answers to in QueryInterface. A layer declares them beside the
// interface, so that every object implementing it answers alike:
//   template <>
//   struct ComInterfaceIds<IShellLinkA> {
//       static constexpr const IID* ids[] = {&IID_IShellLinkA};
//   };
template <typename Interface>
struct ComInterfaceIds;

template <>
struct ComInterfaceIds<IUnknown> {
    static constexpr const IID* ids[] = {&IID_IUnknown};
};

// The one base of the platform layers' COM objects, implementing `Interfaces`. It counts
// references: one (its creator's) at first, freed by the last `Release`. QueryInterface answers
// the first interface for IID_IUnknown and each interface for the ids of its ComInterfaceIds,
// adding a reference; anything else is E_NOINTERFACE with a null object, a null `object`
// E_POINTER.
template <typename... Interfaces>
class ComObject : public Interfaces... {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        void* found = iid == IID_IUnknown ? static_cast<First*>(this) : nullptr;
        ((found = found ? found : Answer<Interfaces>(iid)), ...);   // the first interface that answers
        *object = found;
        if (!found)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

private:
    using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;

    template <typename Interface>
    void* Answer(const IID& iid)
    {
        for (const IID* id : ComInterfaceIds<Interface>::ids)
            if (*id == iid)
                return static_cast<Interface*>(this);
        return nullptr;
    }

    ULONG m_references = 1;
};

// S_OK on the first call, S_FALSE on later ones.
HRESULT CoInitialize(void* reserved);
void    CoUninitialize();
HRESULT CoCreateInstance(const CLSID& classId, IUnknown* outer, DWORD context, const IID& iid, void** object);

void* CoTaskMemAlloc(std::size_t size);
void  CoTaskMemFree(void* memory);

// For the platform layers: makes `classId` creatable; `create` answers a new object holding one
// reference. A layer registers its classes from a namespace-scope `ComClassRegistration` in the
// file that defines the class id, so any program that names the id has the class.
using ComClassFactory = IUnknown* (*)();
void RegisterComClass(const CLSID& classId, ComClassFactory create);

struct ComClassRegistration {
    ComClassRegistration(const CLSID& classId, ComClassFactory create) { RegisterComClass(classId, create); }
};
