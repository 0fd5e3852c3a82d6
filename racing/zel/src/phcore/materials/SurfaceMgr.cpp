/*
 * Makes surfaces of the entries it reads, using a phSurface on the stack as the reader and copying
 * it to the heap only when its name is new. Listing, registering and refusal stay with
 * phMaterialMgr. The default surface is the base class's default material, published a second time
 * under its own type.
 */
#include "racing/zel/src/phcore/materials/SurfaceMgr.h"

#include <cstring>

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/phcore/materials/Surface.h"

namespace {

phSurface* s_defaultSurface = nullptr;

phSurface* NewSurface(const phMaterialBase& values, const char* name)
{
    auto* surface = memNew phSurface;
    surface->SetName(name);
    surface->CopyFrom(values);
    return surface;
}

} // namespace

phSurfaceMgr::phSurfaceMgr(int capacity) : phMaterialMgr(memNew phSurface, capacity)
{
    // The base constructor has just published the phSurface passed to it, which makes this
    // downcast valid.
    s_defaultSurface = static_cast<phSurface*>(GetDefaultMaterial());
}

phSurfaceMgr::~phSurfaceMgr()
{
    // The base destructor deletes the default surface with the other listed materials.
    if (s_defaultSurface == GetDefaultMaterial())
        s_defaultSurface = nullptr;
}

phMaterialMgr* phSurfaceMgr::Create(int capacity)
{
    // Any earlier call to phMaterialMgr::GetInstance without a manager builds a plain one, which
    // would then stay current here, so this has to run first.
    if (!Current())
        memNew phSurfaceMgr(capacity);
    return Current();
}

phMaterialMgr* phSurfaceMgr::GetCurrent() { return Create(kDefaultCapacity); }

void phSurfaceMgr::Delete() { delete Current(); }

phSurface* phSurfaceMgr::GetDefaultSurface() { return s_defaultSurface; }

phMaterialBase* phSurfaceMgr::Load(datAsciiTokenizer& t)
{
    // Groups missing from the text keep the values of a fresh phSurface.
    phSurface entry;
    entry.Load(t);
    phMaterialBase* registered = Find(entry.Name());
    if (!registered)
        return Adopt(NewSurface(entry, entry.Name()));
    if (std::strcmp(entry.Name(), "_default") == 0) {
        // The name table keeps the key "_default" for it.
        registered->CopyFrom(entry);
        // Only the material's own name changes: Find("_default") still reaches it, so a further
        // "_default" entry updates it again.
        registered->SetName("default");
    }
    return registered;
}

phMaterialBase* phSurfaceMgr::LoadBinary(Stream& stream)
{
    phSurface entry;
    // The entry lives on the stack, so null is passed for deletion.
    if (!entry.LoadBinary(stream))
        return RefuseTruncated(nullptr);
    if (phMaterialBase* registered = Find(entry.Name()))
        return registered;
    return Adopt(NewSurface(entry, entry.Name()));
}

phMaterialBase* phSurfaceMgr::FixupResource(const std::uint8_t* record, std::uint32_t size)
{
    // The size test must come first, as the kind is read from bytes 4 to 7.
    if (size >= 8 && coreLoadS32(record + 4) == 2)
        return KeepStored(memNew phSurface, record, size);
    return phMaterialMgr::FixupResource(record, size);
}
