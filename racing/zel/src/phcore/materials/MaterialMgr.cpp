/*
 * Keeps the list that owns materials apart from the name table that finds them. Text and binary
 * entries go through Adopt, which lists and then registers a material, while stored records go
 * through KeepStored, which lists without registering. The current manager, its default material
 * and the name table are static state shared by all managers. Whenever List has no room it deletes
 * the material it was given, so callers must go on with the pointer it returns.
 */
#include "racing/zel/src/phcore/materials/MaterialMgr.h"

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/HashTable.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phcore/materials/Material.h"

namespace {

phMaterialMgr*  s_current = nullptr;
phMaterialBase* s_defaultMaterial = nullptr;

HashTable& Names()
{
    static HashTable names;
    // The static initializer runs Init just once, on the first call, before the table is used.
    static const bool sized = (names.Init(101), true);
    (void)sized;
    return names;
}

} // namespace

phMaterialMgr::phMaterialMgr(phMaterialBase* defaultMaterial, int capacity)
    : m_capacity(capacity > 0 ? capacity : 0), m_default(defaultMaterial ? defaultMaterial : memNew phMaterialBase)
{
    if (m_capacity > 0) {
        // The parentheses fill the list with null pointers. With capacity 0 there is no list and
        // m_count stays 0, which the destructor uses to tell that it must delete the default
        // material separately.
        m_list = memNew phMaterialBase*[m_capacity]();
        m_list[m_count++] = m_default;
    }
    s_current = this;
    s_defaultMaterial = m_default;
    Register(m_default);
}

phMaterialMgr::~phMaterialMgr()
{
    for (int i = 0; i < m_count; ++i)
        delete m_list[i];
    if (m_count == 0)   // no list: the default material was never listed
        delete m_default;
    delete[] m_list;
    // The table's entries point to materials deleted above, so it goes with them.
    Names().Kill();
    // A manager built later has taken over both static pointers, and they must then survive this
    // one's end.
    if (s_current == this)
        s_current = nullptr;
    // The default material went with the list; nobody may reach it any more.
    if (s_defaultMaterial == m_default)
        s_defaultMaterial = nullptr;
}

phMaterialMgr* phMaterialMgr::GetInstance(phMaterialBase* defaultMaterial, int capacity)
{
    // The constructor stores the new manager in s_current, so the result of memNew can be dropped.
    // While a manager exists both arguments are ignored, and a passed default material stays the
    // caller's.
    if (!s_current)
        memNew phMaterialMgr(defaultMaterial, capacity);
    return s_current;
}

phMaterialMgr* phMaterialMgr::GetCurrent() { return GetInstance(nullptr, kDefaultCapacity); }

phMaterialMgr* phMaterialMgr::Current() { return s_current; }

phMaterialBase* phMaterialMgr::GetDefaultMaterial() { return s_defaultMaterial; }

phMaterialBase* phMaterialMgr::Find(const char* name) const
{
    // The cast back is valid because Register enters phMaterialBase pointers; entering a derived
    // pointer type directly would break that.
    return static_cast<phMaterialBase*>(Names().Access(name));
}

void phMaterialMgr::Register(phMaterialBase* material) { Names().Insert(material->Name(), material); }

phMaterialBase* phMaterialMgr::List(phMaterialBase* material)
{
    if (m_count >= m_capacity) {
        coreErrorf("phMaterialMgr: no room for material '%s' (%d listed), the default material stands in.",
                   material->Name(), m_count);
        delete material;
        return m_default;
    }
    m_list[m_count++] = material;
    return material;
}

phMaterialBase* phMaterialMgr::Adopt(phMaterialBase* material)
{
    phMaterialBase* listed = List(material);
    // A different pointer means the material was refused and is already deleted, so it must not be
    // registered.
    if (listed == material)
        Register(material);
    return listed;
}

phMaterialBase* phMaterialMgr::FixupResource(const std::uint8_t* record, std::uint32_t size)
{
    // The kind occupies bytes 4 to 7, so a record under 8 bytes is not read and counts as kind -1.
    const std::int32_t kind = size >= 8 ? coreLoadS32(record + 4) : -1;
    if (kind == 0)
        return KeepStored(memNew phMaterialBase, record, size);
    if (kind == 1)
        return KeepStored(memNew phMaterial, record, size);
    coreErrorf("Material type %d\n", kind);
    return nullptr;
}

phMaterialBase* phMaterialMgr::KeepStored(phMaterialBase* material, const std::uint8_t* record, std::uint32_t size)
{
    if (!material->ReadStored(record, size)) {
        coreErrorf("phMaterialMgr: stored material of kind %d in %u bytes is damaged", material->Kind(), size);
        delete material;
        return nullptr;
    }
    // This comes after ReadStored, which supplies the name to look up, so registered values
    // replace the stored ones.
    material->CopyFromRegistered();
    return List(material);
}

phMaterialBase* phMaterialMgr::RefuseTruncated(phMaterialBase* material)
{
    coreErrorf("phMaterialMgr: material record cut short, the default material stands in.");
    delete material;
    return m_default;
}

// Consumes what it recognises: after "version: 100 type: SOUND" the next word is "mtl", where
// phMaterialBase::Load carries on. Without a version line nothing is consumed.
int phMaterialMgr::ReadType(datAsciiTokenizer& t)
{
    if (!t.CheckToken("version:", true))
        return 0;
    if (t.GetInt() != 100)
        return 0;
    t.MatchToken("type:");
    if (t.CheckIToken("BASE", true))
        return 0;
    if (t.CheckIToken("SOUND", true))
        return 1;
    return -1;
}

phMaterialBase* phMaterialMgr::Load(datAsciiTokenizer& t)
{
    const int type = ReadType(t);
    // Whatever the type, the entry is read as a base material: only the name, elasticity and
    // friction are taken from it.
    phMaterialBase entry;
    entry.Load(t);
    if (phMaterialBase* registered = Find(entry.Name()))
        return registered;
    phMaterialBase* material = type != 0 ? memNew phMaterial : memNew phMaterialBase;
    material->CopyFrom(entry);
    // CopyFrom leaves the name out, and Adopt registers under it, so it must be set before.
    material->SetName(entry.Name());
    return Adopt(material);
}

phMaterialBase* phMaterialMgr::LoadBinary(Stream& stream)
{
    // No look-up comes first: a record whose name is taken is still listed and returned, but Find
    // keeps answering the earlier material.
    auto* material = memNew phMaterial;
    if (!material->LoadBinary(stream))
        return RefuseTruncated(material);
    return Adopt(material);
}
