#pragma once
// phMaterialMgr: owns the materials of the running game, finds them by name and hands out the
// default material.
//
// One manager is current at a time (the latest built; its destructor clears the pointer). The
// name table is program-wide: each name is entered once and the first material registered under
// it keeps it. The list has a fixed capacity; entry 0 is the default material, and the manager
// deletes every listed material when it goes. A material that would not fit the list is refused
// with an error line and the default material stands in for it. Main thread only.

#include <cstdint>

class datAsciiTokenizer;
class Stream;
class phMaterialBase;

class phMaterialMgr {
public:
    static constexpr int kDefaultCapacity = 100;

    // Takes ownership of the default material; without one a base material "default" (0.1, 0.5)
    // is built. The new manager becomes the current one; whoever deletes it ends it.
    phMaterialMgr(phMaterialBase* defaultMaterial, int capacity);
    virtual ~phMaterialMgr();
    phMaterialMgr(const phMaterialMgr&) = delete;
    phMaterialMgr& operator=(const phMaterialMgr&) = delete;

    // The current manager, of whatever class; a plain one is built only when there is none.
    static phMaterialMgr* GetInstance(phMaterialBase* defaultMaterial = nullptr, int capacity = kDefaultCapacity);
    static phMaterialMgr* GetCurrent();   // GetInstance with no default and room for 100
    static phMaterialMgr* Current();      // null while there is none
    // The default material of the current manager; null while there is no manager.
    static phMaterialBase* GetDefaultMaterial();

    // Exact, case-sensitive look-up; null when no material is registered under the name.
    phMaterialBase* Find(const char* name) const;
    // Enters the material under its name unless the name is taken; does not list it.
    void Register(phMaterialBase* material);

    // Reads one text entry and answers the material to use (borrowed: the manager keeps it, or
    // the material belongs to whoever registered it): the one registered under its name
    // (the entry's values are then dropped), else a new listed and registered material.
    virtual phMaterialBase* Load(datAsciiTokenizer& tokenizer);
    // Reads one binary record into a new listed material (registered when the name is free).
    // A record cut short by the end of the stream is reported; the default material stands in.
    virtual phMaterialBase* LoadBinary(Stream& stream);

    // A stored material ("PMT0" record, Material.h) of kind 0 or 1 made a material of its kind,
    // which then takes the values of the material registered under its name, when there is
    // one. The manager lists it (unregistered: the loaded files' materials keep their names)
    // and answers it. A record of another kind (the error line "Material type %d"), too short
    // for its kind or with a number that is not finite gives none.
    virtual phMaterialBase* FixupResource(const std::uint8_t* record, std::uint32_t size);

    // 0 base, 1 material with effect and sound (a "version: 100" line with "type: SOUND"),
    // -1 an unknown type word (left unread).
    static int ReadType(datAsciiTokenizer& tokenizer);

    int             Count() const { return m_count; }
    int             Capacity() const { return m_capacity; }
    phMaterialBase* Listed(int index) const { return m_list[index]; }

protected:
    // Lists a new material and registers it; when the list is full the material is deleted and
    // the default material answered instead.
    phMaterialBase* Adopt(phMaterialBase* material);
    // Lists a new material without registering it, as Adopt does when the list is full.
    phMaterialBase* List(phMaterialBase* material);
    // Fills a new material from its stored record and lists it (FixupResource); none, with the
    // material deleted, when the record does not hold one.
    phMaterialBase* KeepStored(phMaterialBase* material, const std::uint8_t* record, std::uint32_t size);
    // Refuses a record that ended early: deletes it and answers the default material.
    phMaterialBase* RefuseTruncated(phMaterialBase* material);

private:
    phMaterialBase** m_list = nullptr;  // owned
    int              m_count = 0;
    int              m_capacity = 0;
    phMaterialBase*  m_default = nullptr;  // owned
};
