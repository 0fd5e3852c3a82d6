#pragma once
// vlUiAsyncIo: the front end's loader of its 3-D vehicles (32, by the game's vehicle index) and
// of the textures the screens register. Their data comes into one of three cache buffers of
// 0x5F000 bytes on demand, least recently used out, in one of three modes chosen at
// construction: asynchronous (the archive "ui_asyncx.dat" is mounted and a vehicle's or
// texture's resource file is paged into a buffer in the background, then decoded), synchronous
// (the option rfs, or no archive: the resource file under "resource_x" is read into a buffer
// when asked for) or up front (front-end resources off: everything is loaded from loose files
// at construction and no cache exists). Requests answer null while data is on its way; callers
// ask again every frame.
//
// The loader owns its records, the cache buffers, the mounted archive and the models and
// textures it made; what GetVehicle and GetTexture answer is borrowed until the record leaves
// its slot (a later request may evict it) or the loader ends. One instance at a time
// (GetInstance). Bad data never reaches past a buffer: a file larger than a slot is refused, a
// block that is not a resource file of model and texture files leaves its record unavailable
// with a report, a ninth texture name with variants is ignored with a report. Main thread only;
// the pager reads in the background and Update polls it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class gfxModel;
class gfxTexture;
class zipFile;

struct vlUiModelPair {
    gfxModel* body = nullptr;
    gfxModel* wheels = nullptr;   // null when the vehicle has none
};

class vlUiAsyncIo {
public:
    static constexpr int           kVehicleCount = 32;
    static constexpr int           kSlotCount = 3;
    static constexpr std::uint32_t kSlotSize = 0x5F000;
    static constexpr int           kMaxNames = 8;      // texture names with variants per vehicle
    static constexpr int           kVariantCount = 5;  // "-a" to "-e"
    static constexpr int           kNameLength = 29;   // characters kept of a texture's name

    // `vehicleNames` gives the names of vehicle indexes 0.. (the game's car table; an index
    // without a name has no data). `frontEndResources`: the game's packed resources are on and
    // the option noferesources is not given. Reads the options path, rfs and logresources.
    vlUiAsyncIo(const std::vector<std::string>& vehicleNames, bool frontEndResources);
    ~vlUiAsyncIo();
    vlUiAsyncIo(const vlUiAsyncIo&) = delete;
    vlUiAsyncIo& operator=(const vlUiAsyncIo&) = delete;

    static vlUiAsyncIo* GetInstance();

    // Once per front-end frame: polls the pager and decodes a block that has arrived.
    void Update();

    // The vehicle's models with variant `variant` (0..4, held there) of its textures applied,
    // or null while they are not available.
    const vlUiModelPair* GetVehicle(int index, int variant);
    bool                 IsVehicleLoaded(int index) const;
    // 0 without a record, else the number of variants found, at least 1.
    int                  GetVariantCount(int index) const;
    // The car table's identifier of vehicle `index`; null outside the table or for an empty entry.
    const char*          GetVehicleName(int index) const;

    // Makes the 32 vehicle records (none with the option logresources): found in the archive,
    // or loaded when loading up front.
    void        CreateVehicleRecords();
    void        RegisterTexture(const char* name);
    gfxTexture* GetTexture(const char* name);
    // Once the screens registered their textures: finds them in the archive, or loads them all
    // when loading up front.
    void        LocateTextures();

    bool IsAsynchronous() const { return m_asynchronous; }
    bool LoadsUpFront() const { return m_upFront; }
    bool IsPaging() const { return m_paging != nullptr; }

    struct Record;
    struct Slot;

private:
    Record* FindTexture(const char* name) const;
    Record* Request(Record& record, int kind);
    int     ChooseSlot() const;
    void    Occupy(int slot, Record& record, int kind);
    void    Stamp(int slot);
    void    Locate(Record& record, const char* folder, const char* name);
    void    LoadSynchronous(Record& record, void* buffer);
    void    FinishPaging();
    static void OnPaged(void* buffer, void* user);

    std::vector<std::string>             m_names;
    std::unique_ptr<Record>              m_vehicles[kVehicleCount];
    std::vector<std::unique_ptr<Record>> m_textures;   // sorted by name
    std::unique_ptr<Slot[]>              m_cache;      // null when loading up front
    std::uint64_t                        m_counter = 0;
    bool                                 m_frontEndResources = false;
    bool                                 m_asynchronous = false;
    bool                                 m_upFront = false;
    std::unique_ptr<zipFile>             m_archive;
    Record*                              m_paging = nullptr;   // the record being paged in
    bool                                 m_arrived = false;
    bool                                 m_failed = false;
};
