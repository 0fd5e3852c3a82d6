/*
 * Keeps loaded models in one table keyed by name, counts their references and draws them. GetFrom
 * looks among preloaded resources first, then in the table, and only then calls Create, which has
 * Load fill a new model. Release finds the entry again by pointer and drops it together with the
 * last reference. The draw calls go through Bind, which sets the device state, and then DrawLists,
 * which pairs each packet list with the shader record of the same index.
 */
#include "racing/zel/src/gfx/model/Model.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/HashTable.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/gfx/model/CpvChannel.h"
#include "racing/zel/src/gfx/model/Geometry.h"
#include "racing/zel/src/gfx/model/ShaderRecord.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/Shaders.h"
#include "racing/zel/src/math/Vector.h"

#include <memory>

const char* gfxModelDrawLastSuffix = nullptr;
void (*gfxVertexFormatHook)(DWORD format) = nullptr;
const char* gfxModelExtension = "mod";
int gfxModelMatrixCount = 0;

namespace {

HashTable g_table(true);   // emptied with the engine heap

bool Resident(const gfxModel* model) { return model->refCount >= 15001 && model->refCount <= 24999; }

// The records run parallel to packetLists, so a caller's own array must follow the order that Read
// left the lists in. Null records draw the lists with whatever state is already bound.
template <class DrawList>
void DrawLists(const gfxModel& model, gfxShader* const* records, DrawList draw)
{
    for (int i = 0; i < model.packetListCount; ++i) {
        if (records)
            gfxBindShaderRecord(records[i]);
        draw(*model.packetLists[i]);
        if (records)
            gfxUnbindShaderRecord(records[i]);
    }
}

// Skinned drawing on a device without hardware vertex processing runs in software.
class SoftwareSkinning {
public:
    // The choice is kept in m_on, so the destructor switches software processing off only where
    // this constructor switched it on. Read asks for matching buffers when the model has matrices.
    SoftwareSkinning() : m_on(!PIPE.HardwareVertexProcessing())
    {
        if (m_on)
            PIPE.Device()->SetSoftwareVertexProcessing(TRUE);
    }
    ~SoftwareSkinning()
    {
        if (m_on)
            PIPE.Device()->SetSoftwareVertexProcessing(FALSE);
    }
    SoftwareSkinning(const SoftwareSkinning&) = delete;
    SoftwareSkinning& operator=(const SoftwareSkinning&) = delete;

private:
    bool m_on;
};

} // namespace

gfxModel::~gfxModel() { Destroy(); }

void gfxModelInitTable() { g_table.Init(101); }

void gfxStartModels()
{
    if (g_table.EntryCount() == 0)
        gfxModelInitTable();
}

void gfxModelPruneTable()
{
    // Entries with null data are names whose load failed. Once they are gone, the next Get of such
    // a name tries the file again.
    if (const int pruned = g_table.DeleteAllData(nullptr))
        coreDisplayf("Pruned %d null entries from gfxModel hashtable", pruned);
}

gfxModel* gfxModel::Get(const char* name, unsigned flags, DWORD format) { return GetFrom("model", name, flags, format); }

gfxModel* gfxModel::GetFrom(const char* folder, const char* name, unsigned flags, DWORD format)
{
    if (void* preloaded = datResourceIndex::Find(name, datFourCC('M', 'O', 'D', '0')))
        return static_cast<gfxModel*>(preloaded);
    if (g_table.SlotCount() == 0)
        gfxModelInitTable();
    void* found = nullptr;
    // The name alone is the key: a later call gets the model the first one made, whatever folder,
    // flags or format it passes. A null entry is a load that failed before, and the file is not
    // tried again.
    if (g_table.Lookup(name, &found)) {
        auto* model = static_cast<gfxModel*>(found);
        if (model)
            ++model->refCount;
        return model;
    }
    gfxModel* model = Create(folder, name, flags, format);
    // Inserted even when null, which is how a failed name is remembered.
    g_table.Insert(name, model);
    return model;
}

void gfxModel::Release(gfxModel* model)
{
    if (!model || Resident(model))
        return;
    // The model does not hold its name, so the table is searched by pointer. With a count of 2 the
    // entry stays and the count falls to 1; with a count of 1 the entry goes first, so the table
    // is not left pointing at a deleted model.
    HashIterator it;
    for (bool more = g_table.First(&it); more; more = g_table.Next(&it)) {
        if (it.data != model)
            continue;
        if (model->refCount == 1)
            g_table.DeleteData(model);
        model->RemoveRef();
        return;
    }
    // A model made directly through Create is in no table entry and ends here; its reference is
    // still dropped.
    coreWarningf("Failed to find model %p", static_cast<void*>(model));
    model->RemoveRef();
}

gfxModel* gfxModel::Create(const char* folder, const char* name, unsigned flags, DWORD format)
{
    auto model = std::make_unique<gfxModel>();
    // On failure the unique_ptr destroys the half-read model, so Destroy must cope with whatever
    // Read had filled in by then.
    if (!model->Load(folder, name, flags, format, gfxDefaultShaderFactory()))
        return nullptr;
    return model.release();
}

int gfxModel::RemoveRef()
{
    // Returns the references left; after 0 the model is deleted and must not be touched.
    if (--refCount != 0)
        return refCount;
    delete this;
    return 0;
}

// Also runs on a model whose reading stopped midway: either array may be null, and lists not yet
// read are null entries. Fields are reset so that the destructor can follow an explicit call. The
// shader and declaration are borrowed and stay untouched.
void gfxModel::Destroy()
{
    for (int i = 0; i < packetListCount; ++i) {
        if (shaders)
            gfxShaderRelease(shaders[i]);
        if (packetLists)
            delete packetLists[i];
    }
    delete[] shaders;
    delete[] packetLists;
    shaders = nullptr;
    packetLists = nullptr;
    packetListCount = 0;
    if (vertexBuffer) {
        PIPE.ReleaseResource(vertexBuffer);
        --gfxLiveModelVertexBuffers();
    }
    PIPE.ReleaseResource(indexBuffer);
    vertexBuffer = nullptr;
    indexBuffer = nullptr;
}

// With setDeviceState false only the current buffers are recorded, which is enough for vertex
// queries and leaves the device as it was.
void gfxModel::Bind(bool setDeviceState) const
{
    IDirect3DDevice9* device = PIPE.Device();
    if (setDeviceState) {
        // The hook takes precedence over both the declaration and the vertex format; streams and
        // indices are still set below.
        if (gfxVertexFormatHook) {
            gfxVertexFormatHook(format);
        } else if (!declaration) {
            gfxSetVertexShader(nullptr);
            device->SetVertexDeclaration(nullptr);
            device->SetFVF(format);
        } else {
            gfxSetVertexShader(vertexShader);
            device->SetVertexDeclaration(declaration);
        }
        device->SetStreamSource(0, vertexBuffer, 0, stride);
    }
    gfxSetCurrentModelBuffers(vertexBuffer, indexBuffer);
    if (setDeviceState)
        device->SetIndices(indexBuffer);
}

void gfxModel::Draw(gfxShader* const* records) const
{
    Bind(true);
    DrawLists(*this, records, [](const gfxGeometry& list) { list.Draw(); });
}

void gfxModel::DrawCpv(const gfxCPVChannel& channel, gfxShader* const* records) const
{
    Bind(true);
    // Stream 0 holds the model's own vertices; stream 1 adds one 4-byte colour a vertex, starting
    // at the channel's offset in the shared colour buffer.
    PIPE.Device()->SetStreamSource(1, gfxCPVBuffer(), channel.offset, 4);
    DrawLists(*this, records, [](const gfxGeometry& list) { list.Draw(); });
}

void gfxModel::DrawSkinned(const Matrix34* bones, gfxShader* const* records) const
{
    // Declared before Bind so that the mode covers the binding and every list, and ends when the
    // function returns.
    SoftwareSkinning software;
    Bind(true);
    DrawLists(*this, records, [bones](const gfxGeometry& list) { list.DrawSkinned(bones); });
}

void gfxModel::DrawSkinned44(const Matrix44* bones, gfxShader* const* records) const
{
    SoftwareSkinning software;
    Bind(true);
    DrawLists(*this, records, [bones](const gfxGeometry& list) { list.DrawSkinned44(bones); });
}

int gfxModel::GetVertexCount() const
{
    int count = 0;
    for (int i = 0; i < packetListCount; ++i)
        count += packetLists[i]->VertexCount();
    return count;
}

void gfxModel::GetVertexComponent(void* out, int size, int index, DWORD component) const
{
    // The lists read from the current buffers, so this model's must be recorded first. The index
    // then counts through the lists in order: with lists of 100 and 50 vertices, index 120 becomes
    // vertex 20 of the second.
    Bind(false);
    for (int i = 0; i < packetListCount; ++i) {
        if (index < packetLists[i]->VertexCount()) {
            packetLists[i]->GetVertexComponent(out, size, index, component);
            return;
        }
        index -= packetLists[i]->VertexCount();
    }
}

Vector3 gfxModel::GetVertexPosition(int index) const
{
    // Stays at the origin when the index lies beyond the vertices, since nothing is copied then.
    Vector3 position(0, 0, 0);
    GetVertexComponent(&position, 12, index, D3DFVF_XYZ);
    return position;
}
