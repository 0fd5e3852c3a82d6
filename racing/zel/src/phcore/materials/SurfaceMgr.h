#pragma once
// phSurfaceMgr: the material manager under which every material read becomes a surface. The
// game makes one when it loads a city and deletes it when it unloads the city; its default
// material is a phSurface, published as the default surface for the wheels. Main thread only.

#include "racing/zel/src/phcore/materials/MaterialMgr.h"

class phSurface;

class phSurfaceMgr : public phMaterialMgr {
public:
    explicit phSurfaceMgr(int capacity);
    ~phSurfaceMgr() override;

    // The current manager, of whatever class; a phSurfaceMgr is built only when there is none.
    static phMaterialMgr* Create(int capacity);
    static phMaterialMgr* GetCurrent();   // Create with room for 100
    // Deletes the current manager, of whatever class, with every material it listed.
    static void Delete();
    // The default surface of the current surface manager; null while there is none.
    static phSurface* GetDefaultSurface();

    // The first entry of a name wins; a later entry named "_default" gives its values to the
    // material registered under that name and renames it "default".
    phMaterialBase* Load(datAsciiTokenizer& tokenizer) override;
    // A new surface with the record's material values and default surface values, unless the
    // name is registered: then the registered material.
    phMaterialBase* LoadBinary(Stream& stream) override;
    // A stored surface (kind 2) becomes a phSurface; other kinds as the plain manager does.
    phMaterialBase* FixupResource(const std::uint8_t* record, std::uint32_t size) override;
};
