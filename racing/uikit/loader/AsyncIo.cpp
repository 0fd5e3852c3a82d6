/*
 * Loads vehicles and textures on request and keeps them while they hold one of a few cache slots.
 * A request goes through Request, which answers a loaded record at once or takes a slot and starts
 * a read; the data then passes through DecodeBlock to Decode, either directly or, when paged,
 * through OnPaged, Update and FinishPaging. Records and slots point at each other, and evicting a
 * record unloads what it decoded. In the asynchronous mode Update must keep being called, or a
 * started read is never decoded and blocks further ones.
 */
#include "racing/uikit/loader/AsyncIo.h"

#include "racing/uikit/loader/AsyncArchive.h"
#include "racing/vlgame/services/ResourceLoader.h"
#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/file/LocalDevice.h"
#include "racing/zel/src/file/Pager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/file/ZipFile.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/model/ShaderRecord.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/memory/New.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <strings.h>

namespace {

constexpr int      kKindVehicle = 1, kKindTexture = 2;
constexpr int      kDecodeSlot = 9;   // the resource set a block is decoded as; given back at once
constexpr unsigned kModelFormat = 274;
vlUiAsyncIo*       g_instance = nullptr;

// Keeps at most 29 characters and needs no terminator within them. Names that agree in those
// characters count as the same texture.
std::string Cut(const char* name) { return std::string(name, strnlen(name, vlUiAsyncIo::kNameLength)); }

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct AlignedFree {
    void operator()(std::uint8_t* p) const { memFreeAligned(p); }
};

} // namespace

// One vehicle or texture and how far its loading has come. `loading` without `loaded` means that a
// read is under way or that an attempt failed; both keep Request from starting again. Unload
// clears them but keeps the name and the archive location, so an evicted record can be loaded
// anew.
struct vlUiAsyncIo::Record {
    int         kind = kKindVehicle;
    std::string name;   // the vehicle's or the texture's
    bool        loading = false;
    bool        loaded = false;
    int         slot = -1;
    datPageFile location{};
    bool        found = false;   // in the archive, with its name index beside it
    std::string indexName;       // the name index beside the archive

    // A vehicle: its models, and per texture name with variants the variants; per texture slot
    // of the body, the 1-based number of its name (0: none) and the texture it had before.
    vlUiModelPair models;
    struct Named {
        std::string name;
        gfxTexture* variants[kVariantCount] = {};   // owned: one reference each
    };
    std::vector<Named>       named;
    std::vector<int>         slotName;
    std::vector<gfxTexture*> slotBefore;   // borrowed: the body's own
    int                      variantCount = 0;

    gfxTexture* texture = nullptr;   // a texture record's, owned: one reference

    // Points the body's slots at the wanted variant, falling back to "-a" where a texture has
    // fewer. With "-a" to "-c" found, variants 3 and 4 show "-a". Slots numbered 0 keep the
    // texture they have.
    void ApplyVariant(int variant)
    {
        gfxModel* body = models.body;
        for (std::size_t i = 0; body && i < slotName.size(); ++i)
            if (slotName[i] > 0)
                body->shaders[i]->texture0 = named[slotName[i] - 1].variants[variant]
                                                 ? named[slotName[i] - 1].variants[variant]
                                                 : named[slotName[i] - 1].variants[0];
    }

    void Unload()
    {
        // The body gets back the textures it came with before it is released, because the variants
        // in its slots are references this record owns and gives up separately below.
        if (gfxModel* body = models.body)
            for (std::size_t i = 0; i < slotName.size(); ++i)
                if (slotName[i] > 0)
                    body->shaders[i]->texture0 = slotBefore[i];
        gfxModel::Release(models.body);
        gfxModel::Release(models.wheels);
        models = {};
        for (Named& n : named)
            for (gfxTexture* v : n.variants)
                gfxReleaseTexture(v);
        named.clear();
        slotName.clear();
        slotBefore.clear();
        variantCount = 0;
        gfxReleaseTexture(texture);
        texture = nullptr;
        loading = loaded = false;
        slot = -1;
    }
};

// A cache buffer with its current record. `stamp` orders the slots by last use. A slot that has
// been taken is not marked free again; Occupy simply replaces its occupant.
struct vlUiAsyncIo::Slot {
    std::uint64_t stamp = 0;
    int           kind = 0;   // 0 free
    std::unique_ptr<std::uint8_t, AlignedFree> buffer;
    Record*       occupant = nullptr;
};

namespace {

// While a block is decoded, the engine's readers open the block's files: a model or texture
// file named in the block's name index is read from the block's memory.
class BlockAssets : public datAssetManager {
public:
    // The default argument is read before the base's constructor makes this manager current.
    explicit BlockAssets(datAssetManager* previous = GetCurrent()) : m_previous(previous) {}
    ~BlockAssets() override { SetCurrent(m_previous); }

    void FullPath(char* out, int size, const char* name, const char* extension) override
    {
        AppendExtension(out, size, name, extension);
    }
    // Answers from the loaded name index only and does not turn to the previous manager, so a file
    // that is not in the block counts as missing.
    Stream* OpenFile(const char* name, const char* extension, bool, bool) override
    {
        // Textures are Targa files, models in the form the model reader is set to.
        if (!extension)
            return nullptr;
        const bool texture = !strcasecmp(extension, "tga");
        if (!texture && strcasecmp(extension, gfxModelExtension) != 0)
            return nullptr;
        std::uint32_t size = 0;
        void* bytes = datResourceIndex::Find(name, texture ? kUiTextureFile : kUiModelFile, &size);
        return bytes ? Stream::OpenMemory(bytes, int(size), false) : nullptr;
    }

private:
    datAssetManager* m_previous;
};

// The body's texture slots get variants "<name>-a" to "-e" of their texture where those exist.
void FindVariants(vlUiAsyncIo::Record& r);

} // namespace

// ---- records and decoding -------------------------------------------------------------------

namespace {

void Decode(vlUiAsyncIo::Record& r)
{
    // Set before the attempt and left set when it fails, so a missing model is not tried again
    // every frame.
    r.loading = true;
    if (r.kind == kKindTexture) {
        r.texture = gfxGetTexture(r.name.c_str(), true, false);
        r.loaded = r.texture != nullptr;
        return;
    }
    // The body is required, the wheels are not: a vehicle without wheels still counts as loaded,
    // with `wheels` null.
    r.models.body = gfxModel::Get((r.name + "_BODY_UI_H").c_str(), 0, kModelFormat);
    if (!r.models.body)
        return;
    FindVariants(r);
    r.models.wheels = gfxModel::Get((r.name + "_WHEELS_UI_H").c_str(), 0, kModelFormat);
    r.loaded = true;
}

// Numbers the body's texture slots by texture name and puts variant "-a" in place. If the slots
// use "paint", "glass", "paint" and only "paint" has variants, slotName becomes {1, 0, 1} and
// `named` holds one item.
void FindVariants(vlUiAsyncIo::Record& r)
{
    gfxModel* body = r.models.body;
    r.slotName.assign(body->packetListCount, 0);
    r.slotBefore.assign(body->packetListCount, nullptr);
    for (int i = 0; i < body->packetListCount; ++i) {
        gfxShader* shader = body->shaders ? body->shaders[i] : nullptr;
        if (!shader || !shader->texture0)
            continue;
        const char* own = shader->texture0Name ? shader->texture0Name : shader->texture0->name;
        if (!own || !*own)
            continue;
        const std::string name = Cut(own);
        auto known = std::find_if(r.named.begin(), r.named.end(), [&](const auto& n) { return n.name == name; });
        if (known == r.named.end()) {
            vlUiAsyncIo::Record::Named named{name, {}};
            int found = 0;
            // The letters must follow without a gap: with "-a", "-b" and "-d" present, the search
            // ends at "-c" and two variants are found.
            for (; found < vlUiAsyncIo::kVariantCount; ++found) {
                const std::string variant = name + "-" + char('a' + found);
                if (!(named.variants[found] = gfxGetTexture(variant.c_str(), true, true)))
                    break;
            }
            if (found == 0)
                continue;
            if (r.named.size() == vlUiAsyncIo::kMaxNames) {
                coreErrorf("vlUiAsyncIo: '%s' has more than %d textures with variants; '%s' keeps its own",
                           r.name.c_str(), vlUiAsyncIo::kMaxNames, name.c_str());
                // The references just taken go back here, since this name gets no item in `named`
                // that Unload could release them from.
                for (gfxTexture* v : named.variants)
                    gfxReleaseTexture(v);
                continue;
            }
            r.variantCount = found;
            // The copy takes over the references; Named releases nothing itself. `known` is then
            // set anew, because growing the vector invalidates its iterators.
            r.named.push_back(named);
            known = r.named.end() - 1;
        }
        r.slotName[i] = int(known - r.named.begin()) + 1;
        // Remembered before the slot is overwritten, as Unload needs it to restore the body.
        r.slotBefore[i] = shader->texture0;
        shader->texture0 = known->variants[0];
    }
}

// The resource file in `bytes` decoded under its name index (when one is named).
void DecodeBlock(vlUiAsyncIo::Record& r, std::uint8_t* bytes, std::uint32_t size, const char* indexName)
{
    r.loading = true;
    if (!vlUiCheckBlock(bytes, size)) {
        coreErrorf("vlUiAsyncIo: the data of '%s' is not a front-end resource file", r.name.c_str());
        return;
    }
    // The decode slot is only borrowed: whatever was bound there is bound again as soon as the
    // header is made.
    datResourceHeader* previous = datResourceHeader::InSlot(kDecodeSlot);
    std::unique_ptr<datResourceHeader> header(datResourceHeader::FromBytes(bytes, size, kDecodeSlot));
    datResourceHeader::Bind(kDecodeSlot, previous);
    // The index leaves the look-ups however the decoding ends (a reader's fatal report unwinds
    // in tests), before the header it points into goes.
    struct IndexUnload {
        void operator()(datResourceIndex* index) const { index->Unload(); }
    };
    std::unique_ptr<datResourceIndex, IndexUnload> index(header ? datResourceIndex::Load(indexName, header.get())
                                                                : nullptr);
    if (!index)
        return;
    // Declared last, so it goes first: the previous asset manager is current again before the
    // index that OpenFile searches is unloaded.
    BlockAssets assets;
    Decode(r);
}

} // namespace

// ---- construction ---------------------------------------------------------------------------

vlUiAsyncIo::vlUiAsyncIo(const std::vector<std::string>& vehicleNames, bool frontEndResources)
    : m_names(vehicleNames), m_frontEndResources(frontEndResources)
{
    // Chooses the mode first, then makes the buffers, then the records, because
    // CreateVehicleRecords searches the archive or decodes depending on the mode.
    const auto start = std::chrono::steady_clock::now();
    g_instance = this;
    // A longer list is cut to 32 names; a shorter one is filled with empty names, which get no
    // record.
    m_names.resize(kVehicleCount);
    if (!m_frontEndResources) {
        m_upFront = true;
        coreDisplayf("vlUiAsyncIo: loading all data upfront");
    } else {
        char        archive[datAssetManager::kPathSize];
        const char* path = nullptr;
        if (argGetString("path", 0, &path) && path) {
            const std::size_t length = std::strlen(path);
            // A separator is added only where the option lacks one: "data" and "data/" both give
            // "data/ui_asyncx.dat".
            const bool separated = length > 0 && (path[length - 1] == '/' || path[length - 1] == '\\');
            coreFormatf(archive, sizeof archive, "%s%sui_asyncx.dat", path, separated ? "" : "/");
        } else {
            coreFormatf(archive, sizeof archive, "%sui_asyncx.dat", datAssetManager::GetBasePath());
        }
        if (!argIsSet("rfs")) {
            m_archive.reset(new ("vlUiAsyncIo", 1) zipFile);
            if (m_archive->Mount(archive, &fiLocalDevice(), false)) {
                m_asynchronous = true;
                coreDisplayf("vlUiAsyncIo: Using asynchronous mode");
            } else {
                // The archive is dropped, but the cache is still made below, since the synchronous
                // mode reads into the same buffers.
                coreDisplayf("vlUiAsyncIo: Unable to open archive (%s), using synchronous mode", archive);
                m_archive.reset();
            }
        }
    }
    coreDisplayf("%.2fms spent in vlUiAsyncIo::vlUiAsyncIo mounting archive", MillisecondsSince(start));
    if (!m_upFront) {
        m_cache.reset(new ("vlUiAsyncIo", 1) Slot[kSlotCount]);
        for (int i = 0; m_frontEndResources && i < kSlotCount; ++i)
            m_cache[i].buffer.reset(static_cast<std::uint8_t*>(memAllocAligned(kSlotSize, 64, "vlUiAsyncIo", 1)));
    }
    CreateVehicleRecords();
    coreDisplayf("%.2fms spent in vlUiAsyncIo::vlUiAsyncIo", MillisecondsSince(start));
}

vlUiAsyncIo::~vlUiAsyncIo()
{
    // A read under way writes into a cache buffer and its callback carries this object, so the
    // pager is reset before either goes.
    if (m_asynchronous)
        datPager::Reset();
    for (int i = 0; m_cache && i < kSlotCount; ++i)
        if (m_cache[i].occupant)
            m_cache[i].occupant->Unload();
    m_cache.reset();
    m_archive.reset();
    // Reaches the records that have no slot, such as those loaded up front. Those unloaded through
    // their slot are already empty.
    for (auto& v : m_vehicles)
        if (v)
            v->Unload();
    for (auto& t : m_textures)
        t->Unload();
    // A newer instance may have registered itself since, and then stays registered.
    if (g_instance == this)
        g_instance = nullptr;
}

vlUiAsyncIo* vlUiAsyncIo::GetInstance() { return g_instance; }

const char* vlUiAsyncIo::GetVehicleName(int index) const
{
    if (index < 0 || index >= kVehicleCount || m_names[static_cast<std::size_t>(index)].empty())
        return nullptr;
    return m_names[static_cast<std::size_t>(index)].c_str();
}

void vlUiAsyncIo::CreateVehicleRecords()
{
    if (argIsSet("logresources"))
        return;
    // In the synchronous mode a record is only made here; its file is read at the first request.
    for (int i = 0; i < kVehicleCount; ++i) {
        m_vehicles[i].reset();
        if (m_names[i].empty())
            continue;
        auto record = std::make_unique<Record>();
        record->kind = kKindVehicle;
        record->name = m_names[i];
        if (m_asynchronous)
            Locate(*record, "vehicle", ("frontend_" + m_names[i]).c_str());
        else if (m_upFront)
            Decode(*record);
        m_vehicles[i] = std::move(record);
    }
}

void vlUiAsyncIo::LocateTextures()
{
    if (argIsSet("logresources"))
        return;
    for (auto& t : m_textures) {
        // Records that were already tried are skipped when loading up front, so a later call
        // decodes only textures registered since.
        if (m_asynchronous)
            Locate(*t, "fetextures", t->name.c_str());
        else if (m_upFront && !t->loaded && !t->loading)
            Decode(*t);
    }
}

// Looks up both halves of a resource. "frontend_x" in folder "vehicle" needs the member
// "frontend_x.rsc" and the index "resource/vehicle/frontend_x.rnt"; with either missing, `found`
// is false and Request does not page it. The index name is kept without its extension for
// DecodeBlock.
void vlUiAsyncIo::Locate(Record& r, const char* folder, const char* name)
{
    char member[256], index[256];
    coreFormatf(member, sizeof member, "%s.rsc", name);
    coreFormatf(index, sizeof index, "resource/%s/%s", folder, name);
    datAssetManager* assets = datAssetManager::GetCurrent();
    r.found = datPager::FindFind(member, &r.location, &zipFile::GetDevice()) && assets &&
              assets->Exists("", index, "rnt");
    r.indexName = index;
}

// ---- requests -------------------------------------------------------------------------------

int vlUiAsyncIo::ChooseSlot() const
{
    int oldest = 0;
    for (int i = 0; i < kSlotCount; ++i) {
        if (m_cache[i].kind == 0)
            return i;
        if (m_cache[i].stamp < m_cache[oldest].stamp)
            oldest = i;
    }
    return oldest;
}

void vlUiAsyncIo::Stamp(int slot) { m_cache[slot].stamp = m_counter++; }

// Hands the slot to `record`. The old occupant is unloaded first, which ends the pointers
// GetVehicle or GetTexture gave out for it and lets it be requested again.
void vlUiAsyncIo::Occupy(int slot, Record& record, int kind)
{
    Slot& s = m_cache[slot];
    if (s.occupant)
        s.occupant->Unload();
    s.occupant = &record;
    s.kind = kind;
    record.slot = slot;
    Stamp(slot);
}

// Returns the record only if it was loaded before the call. Starting a load answers null even in
// the synchronous mode, where the result is there for the next call.
vlUiAsyncIo::Record* vlUiAsyncIo::Request(Record& r, int kind)
{
    if (r.loaded) {
        // Use renews the stamp, so what is asked for every frame is evicted last. Records loaded
        // up front have slot -1 and nothing to renew.
        if (r.slot >= 0)
            Stamp(r.slot);
        return &r;
    }
    if (r.loading || !m_cache || !m_frontEndResources)
        return nullptr;
    const int slot = ChooseSlot();
    // One read at a time. This also protects the slot being filled, as no other record can take it
    // until FinishPaging; the caller just asks again.
    if (m_asynchronous && m_paging)
        return nullptr;
    coreDisplayf("GetVehicle: %s asked for: %s, cache slot: %d", kind == kKindVehicle ? "vehicle" : "texture",
                 r.name.c_str(), slot);
    if (!m_asynchronous) {
        Occupy(slot, r, kind);
        LoadSynchronous(r, m_cache[slot].buffer.get());
        return nullptr;
    }
    if (!r.found)
        return nullptr;
    // Multiplied in 64 bits so that a huge sector count cannot wrap below the limit. With
    // 2048-byte sectors a slot holds 0x5F000 / 2048 = 190 of them.
    if (std::uint64_t(r.location.sectorCount) * datPager::kSectorSize > kSlotSize) {
        coreErrorf("vlUiAsyncIo: '%s' has %u sectors, more than a cache slot holds", r.name.c_str(),
                   r.location.sectorCount);
        r.loading = true;   // never asked for again
        return nullptr;
    }
    Occupy(slot, r, kind);
    std::uint8_t* buffer = m_cache[slot].buffer.get();
    // Wipes the tag and count of the block that was here, so that old contents cannot pass
    // vlUiCheckBlock as the new file.
    std::memset(buffer, 0, 8);
    // Cleared before scheduling, so that a result reported from then on is not lost.
    m_arrived = m_failed = false;
    if (!datPager::Schedule(&r.location, 0, r.location.sectorCount, buffer, OnPaged, this)) {
        // The record keeps the slot and is not retried until another record evicts it, which
        // clears `loading`.
        r.loading = true;
        return nullptr;
    }
    r.loading = true;
    m_paging = &r;
    return nullptr;
}

void vlUiAsyncIo::LoadSynchronous(Record& r, void* buffer)
{
    char name[256];
    // One name without extension serves twice: for the resource file read here and for the name
    // index DecodeBlock loads.
    coreFormatf(name, sizeof name, r.kind == kKindVehicle ? "resource_x/vehicle/frontend_%s" : "resource_x/fetextures/%s",
                r.name.c_str());
    r.loading = true;
    vlResourceLoader*   loader = vlResourceLoader::GetInstance();
    const std::uint32_t size = loader ? loader->Read(buffer, kSlotSize, name) : 0;
    if (size)
        DecodeBlock(r, static_cast<std::uint8_t*>(buffer), size, name);
}

// Only notes the outcome, a null buffer meaning failure. Decoding waits for Update, which finds
// the flag after servicing the pager.
void vlUiAsyncIo::OnPaged(void* buffer, void* user)
{
    auto* self = static_cast<vlUiAsyncIo*>(user);
    self->m_arrived = true;
    self->m_failed = buffer == nullptr;
}

void vlUiAsyncIo::Update()
{
    if (!m_asynchronous)
        return;
    datPager::Service();
    if (m_paging && m_arrived)
        FinishPaging();
}

void vlUiAsyncIo::FinishPaging()
{
    Record& r = *m_paging;
    // Cleared before the outcome is looked at, so a failed read or block does not keep other
    // records from being paged.
    m_paging = nullptr;
    m_arrived = false;
    if (m_failed) {
        coreErrorf("vlUiAsyncIo: '%s' could not be read from the archive", r.name.c_str());
        return;
    }
    coreDisplayf("ASynchronousLoadingFixUp: %s asked for: %s", r.kind == kKindVehicle ? "vehicle" : "texture",
                 r.name.c_str());
    // The size is in whole sectors and so includes the padding: a 3000-byte file arrives as 4096
    // bytes. The slot is still this record's, as nothing is evicted during a read.
    DecodeBlock(r, m_cache[r.slot].buffer.get(), r.location.sectorCount * datPager::kSectorSize,
                r.indexName.c_str());
}

const vlUiModelPair* vlUiAsyncIo::GetVehicle(int index, int variant)
{
    if (index < 0 || index >= kVehicleCount || !m_vehicles[index])
        return nullptr;
    Record& r = *m_vehicles[index];
    if (!Request(r, kKindVehicle))
        return nullptr;
    // The variant is set on the one shared body at every call, so two callers wanting different
    // variants of a vehicle both see the last one set.
    r.ApplyVariant(std::clamp(variant, 0, kVariantCount - 1));
    return &r.models;
}

bool vlUiAsyncIo::IsVehicleLoaded(int index) const
{
    return index >= 0 && index < kVehicleCount && m_vehicles[index] && m_vehicles[index]->loaded;
}

int vlUiAsyncIo::GetVariantCount(int index) const
{
    if (index < 0 || index >= kVehicleCount || !m_vehicles[index])
        return 0;
    // Gives 1 for a vehicle that is not loaded yet, was evicted or has no variants; the real count
    // is known only while it is loaded.
    return std::max(1, m_vehicles[index]->variantCount);
}

vlUiAsyncIo::Record* vlUiAsyncIo::FindTexture(const char* name) const
{
    // Cut as RegisterTexture cuts, so a long name finds its shortened record. The binary search
    // relies on the order that RegisterTexture keeps.
    const std::string key = Cut(name);
    auto at = std::lower_bound(m_textures.begin(), m_textures.end(), key,
                               [](const auto& t, const std::string& k) { return t->name < k; });
    return at != m_textures.end() && (*at)->name == key ? at->get() : nullptr;
}

void vlUiAsyncIo::RegisterTexture(const char* name)
{
    if (!name || FindTexture(name))
        return;
    auto record = std::make_unique<Record>();
    record->kind = kKindTexture;
    record->name = Cut(name);
    auto at = std::lower_bound(m_textures.begin(), m_textures.end(), record->name,
                               [](const auto& t, const std::string& k) { return t->name < k; });
    // Inserting moves the owning pointers, not the records, so a slot's occupant and `m_paging`
    // stay valid. In the asynchronous mode the new record cannot be paged until LocateTextures has
    // run.
    m_textures.insert(at, std::move(record));
}

gfxTexture* vlUiAsyncIo::GetTexture(const char* name)
{
    // A name that was not registered gives null; asking does not register it.
    Record* r = name ? FindTexture(name) : nullptr;
    return r && Request(*r, kKindTexture) ? r->texture : nullptr;
}
