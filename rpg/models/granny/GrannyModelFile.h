#pragma once
// CGrannyModelFile and the model list
//
// One skinned 3D model: the file "<name>.MODEL.GR2" (one model) with its optional settings file
// "<name>.MODEL.TXT". Loading instantiates the model, binds every mesh (a rigid copy of its
// vertices, or a deformer), converts the file's textures to 32-bit pixels and uploads them to
// the software renderer, and adds the skeleton's bone names to the program-wide bone-name list.
// At draw time UpdatePose poses the model from an animation frame, DeformAndTransform writes its
// vertices into the renderer's screen vertices, and DrawMeshes draws its triangle groups from
// them; the running screen-vertex counter ties the two passes together, so callers reset it
// (ResetScreenVertexCounter) before each pass and visit the models in the same order.
//
// Contract: faults in the file end the program with the "Granny Wrapper Error" box (no model,
// several, no meshes and bones, a texture that is not one colour image, a mesh that cannot be
// deformed). A pose whose matrices leave +-9e9 is refused (UpdatePose answers false). Posing
// and drawing share one local pose, one deformation buffer and one conversion buffer, and
// allocate nothing once they have grown. Main thread only.
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/models/granny/GrannyFile.h"

#include <cstdint>
#include <memory>
#include <vector>

struct granny_mesh;
struct granny_mesh_binding;
struct granny_mesh_deformer;
struct granny_model_instance;
struct granny_texture;
struct granny_world_pose;
struct PNT332Vertex;
class CGrannyAnimationFile;
class CNamedValueArray;

class CGrannyModelFile : public CGrannyFile {
    DECLARE_CLASS_INFO(CGrannyModelFile)

public:
    enum EPass : std::uint32_t { kLitPass = 0, kShadowPass = 1 };

    CGrannyModelFile() = default;
    ~CGrannyModelFile() override;

    const char* GetFileName() const override { return "MODEL.GR2"; }

    // Opens the file and builds the model; false only when it cannot be opened.
    bool Load(const char* folder, const char* name);
    // Poses the model at the animation's image frame; false when it is not renderable or the
    // matrices are out of range.
    bool UpdatePose(CGrannyAnimationFile& animation, std::uint32_t frame);
    void DeformAndTransform(std::uint32_t pass);
    void DrawMeshes(std::uint32_t pass);
    // The bone's matrix in the current pose; null before the first pose or for an unknown bone.
    const float* GetBoneWorldMatrix(const char* boneName) const;
    float        GetRenderScaling() const { return m_fRenderScaling; }

    granny_model_instance* GetModelInstance() const { return m_pModelInstance; }
    std::uint32_t          GetTextureCount() const { return static_cast<std::uint32_t>(m_Textures.size()); }
    // The renderer's index of the texture (0 when it was not uploaded).
    std::uint32_t          GetTextureIndex(std::uint32_t texture) const;
    std::uint32_t          GetMeshCount() const { return static_cast<std::uint32_t>(m_Meshes.size()); }
    bool                   IsRenderable() const { return m_bIsRenderable != 0; }

    // The index of the renderer's screen vertex that the next mesh uses.
    static void          ResetScreenVertexCounter();
    static std::uint32_t GetScreenVertexCounter();

    std::uint8_t  m_bIsRenderable = 1;
    std::uint8_t  m_bSpecularLighting = 0;
    std::int32_t  m_nNumTextures = 1;
    std::int32_t  m_nNumMeshes = 1;
    float         m_fRenderScaling = 1.0f;
    std::uint8_t  m_bHueRemapTextures = 0;

private:
    struct STexture {
        CStr          m_name;
        std::uint32_t m_nIndex = 0;
    };
    struct SMesh {
        granny_mesh*                m_pMesh = nullptr;
        granny_mesh_binding*        m_pBinding = nullptr;
        granny_mesh_deformer*       m_pDeformer = nullptr;
        std::uint32_t               m_nVertices = 0;
        std::vector<PNT332Vertex>   m_Rigid;
        std::vector<const STexture*> m_MaterialTextures;  // per material: its texture, or null
    };

    void LoadTexturesAndInstantiate();
    void CopyTexture(STexture& record, const granny_texture& texture);
    void Instantiate();
    void BindMesh(SMesh& entry, granny_mesh* mesh);
    void RegisterBoneNames();
    // Sets the states of the pass; false when the model draws nothing.
    bool BeginPass(std::uint32_t pass) const;

    std::vector<STexture>  m_Textures;
    std::vector<SMesh>     m_Meshes;
    granny_model_instance* m_pModelInstance = nullptr;
    granny_world_pose*     m_pWorldPose = nullptr;
    const float*           m_pCompositeMatrices = nullptr;  // of the world pose, once posed
};

// The model list's loader: the settings file, then the model file through the game's reader.
CGrannyModelFile* LoadGrannyModel(const char* folder, const char* name);

class CGrannyModelList : public CNamedResourceList<CGrannyModelFile> {
public:
    CGrannyModelList() : CNamedResourceList<CGrannyModelFile>("MODEL.GR2", nullptr) {}

protected:
    CObject*    LoadItem(const char* folder, const char* name, CObject** slot) override;
    const char* GetSourceExtension() const override { return "MODEL.TXT"; }
};

// "Granny Models" in "Resources|Models3D".
CGrannyModelList& GetGrannyModelList();
// Every bone name of every model loaded, after "!None"; it only grows.
CNamedValueArray& GetGrannyBoneNameList();
