// The renderer's inside, shared by its files: GPU resource pools and the UI atlas's texture
// (RendererResources.cpp), the frame queue, culling and batching into instanced draws (RendererQueue.cpp), the
// 3D pass (ScenePass.cpp), the sea (SeaPass.cpp), the UI pass (UiPass.cpp; the atlas's packing in UiAtlas.cpp);
// creation, the frame's start and end and screenshots stay in Renderer.cpp. Only those files include this.
#pragma once
#include "platform/render/gpu/FontAtlas.h"
#include "platform/base/Pool.h"
#include "platform/render/gpu/Renderer.h"
#include "platform/render/gpu/ShaderProgram.h"
#include "platform/render/gpu/TextLayout.h"
#include "platform/render/gpu/UiAtlas.h"
#include "platform/render/gpu/UiBatcher.h"

#include <epoxy/gl.h>

#include <array>
#include <map>
#include <unordered_map>
#include <vector>

namespace eng {

// A sphere around what a sub-mesh draws, in the mesh's space, for leaving out what a camera cannot see.
struct MeshBounds {
    glm::vec3 center{0.0f};
    float radius = 0.0f;
};

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    std::vector<SubMesh> subMeshes;
    // Each uploaded vertex's sub-mesh (-1: none), for colouring neighbouring sub-meshes apart in one draw.
    std::vector<int> subMeshOf;
    // Per-vertex colours for runs of sub-meshes, by the run's first sub-mesh and colours; a few are kept, the
    // least recently used is written over.
    struct ColorSet {
        int firstSubMesh = 0;
        std::vector<glm::vec4> colors;
        GLuint vbo = 0;
        uint64_t lastUse = 0;
    };
    std::vector<ColorSet> colorSets;
    std::vector<MeshBounds> bounds; // one per sub-mesh
};

struct GpuTexture {
    GLuint id = 0;
    glm::ivec2 size{0};
    bool ownedByTarget = false;
    bool inAtlas = false; // a copy sits in the UI atlas
    glm::ivec2 atlasCorner{0}; // of its cell there
};

struct GpuTarget {
    GLuint fbo = 0;
    GLuint depth = 0;
    TextureId color;
    glm::ivec2 size{0};
};

struct WaterGrid {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
};

struct MeshItem {
    MeshId mesh;
    int subMesh = 0;
    MaterialDesc material;
    glm::mat4 model{1.0f};
    uint32_t layers = 1;
    size_t nameHash = 0;
    float distance = 0.0f; // to the current camera, for transparent ordering
};

// The light and fog uniforms the mesh and water programs share.
struct LightingUniforms {
    int lightDir, lightColor, ambient, cameraPos, fogColor, fogParams;

    void Find(ShaderProgram& inProgram);
    // The program must be in use.
    void Set(const LightDesc& inLight, const FogDesc& inFog, const glm::vec3& inCameraPos) const;
};

struct MeshUniforms {
    int viewProj, texture, unlit, fogOn;
    LightingUniforms lighting;
};

// Vertex attribute locations of the mesh program's per-instance data and each vertex's sub-mesh.
constexpr GLuint cModelAttrib = 4, cTintAttrib = 8, cSubColorAttrib = 9;
// The most neighbouring sub-meshes one draw spans, and the colour sets a mesh keeps.
constexpr int cMaxBatchSubMeshes = 16;
constexpr size_t cMaxColorSets = 8;

// One instance of a batch, as the mesh program reads it from the instance buffer.
struct InstanceData {
    glm::mat4 model;
    glm::vec4 tint;
};
static_assert(sizeof(InstanceData) == (16 + 4) * sizeof(float), "instance data is read as packed floats");

// Neighbouring sub-meshes of one mesh item drawn with the same state, as queued for one object.
struct MeshRun {
    const MeshItem* const* items = nullptr; // count items, sub-meshes in index order
    int count = 0;
    GLuint texture = 0;
};

// One instanced draw: the same index range of one mesh in the same state for every run it holds. Runs of one
// sub-mesh carry their colour in the instance tint; longer runs share one colour per sub-mesh.
struct MeshBatch {
    const MeshItem* const* items = nullptr; // the first run's: mesh, sub-meshes, state and shared colours
    int subMeshCount = 0;
    GLuint texture = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    size_t firstInstance = 0;
    size_t instanceCount = 0;
    int itemCount = 0; // mesh items drawn
};

struct WaterUniforms {
    int origin, size, top, amplitude, phase, waveNumber, dir01, dir2, viewProj, deepColor, shallowColor, amplitudeSum;
    LightingUniforms lighting;
};

// GL state the mesh draws of one camera leave behind, so repeated binds are skipped.
struct MeshDrawState {
    GLuint texture = ~0u;
    GLuint vao = ~0u;
    int cull = -1; // 1 back faces culled, 0 not, -1 unknown
};

// One camera's view of the queue.
struct CameraView {
    glm::ivec4 viewport{0};
    glm::mat4 viewProj{1.0f};
    std::array<glm::vec4, 6> planes{}; // inward normals of the view volume
};

constexpr int cMaxWaterCells = 512;

struct Renderer::Impl {
    RendererSettings settings;
    RenderStats stats; // of the frame being drawn
    bool batching = true;

    // Programs, built once (Renderer.cpp).
    ShaderProgram meshProgram, waterProgram, skyProgram, uiProgram;
    MeshUniforms meshU{};
    WaterUniforms waterU{};
    int skyInvViewProj = -1, skyTop = -1, skyHorizon = -1, skyExponent = -1;
    int uiScreenSize = -1, uiTexture = -1;
    GLuint emptyVao = 0;

    // GPU resources behind the public ids (RendererResources.cpp).
    base::Pool<GpuMesh, MeshTag> meshes;
    base::Pool<GpuTexture, TextureTag> textures;
    base::Pool<GpuTarget, RenderTargetTag> targets;
    GLuint whiteTexture = 0;

    // The frame queue (RendererQueue.cpp).
    std::vector<MeshItem> items;
    std::vector<WaterDesc> waters;
    std::vector<const MeshItem*> opaqueList; // reused each camera, as the rest below
    std::vector<const MeshItem*> transparentList;
    std::vector<MeshRun> runs;
    std::vector<MeshBatch> opaqueBatches;
    std::vector<MeshBatch> transparentBatches;
    std::vector<InstanceData> instances; // of both batch lists, uploaded once per camera
    GLuint instanceVbo = 0;
    size_t instanceVboBytes = 0;

    // The sea's grids by cell count (SeaPass.cpp).
    std::map<int, WaterGrid> waterGrids;

    // The UI pass and its font (UiPass.cpp).
    GLuint uiVao = 0;
    GLuint uiVbo = 0;
    size_t uiVboBytes = 0;
    UiBatcher ui;
    GLuint atlasTexture = 0; // made with the first picture that goes in
    AtlasPacker atlasPacker;
    int atlasPictures = 0; // live textures with a copy in the atlas; none left frees its space
    bool whiteInAtlas = false;
    glm::ivec2 whiteCorner{0};
    std::vector<GlyphQuad> glyphScratch;
    FontAtlas font;
    bool fontTried = false;
    struct FontPage {
        GLuint id = 0;
        bool inAtlas = false; // a copy sits in the UI atlas, so text batches with the pictures
        glm::ivec2 atlasCorner{0};
        glm::ivec2 size{0};
    };
    std::unordered_map<uint32_t, FontPage> fontTextures; // by the baked font's serial

    ~Impl();
    bool Build(std::string* outError);

    // Resources.
    GLuint GlTexture(TextureId inTexture) const;
    // Copies a picture (rows in GL order) into the UI atlas, made on first use; false when it does not fit.
    bool AddToAtlas(const uint8_t* inRgba, int inWidth, int inHeight, glm::ivec2& outCorner);
    bool PlaceInAtlas(const uint8_t* inRgba, int inWidth, int inHeight, glm::ivec2& outCorner);
    // The white picture plain-colour quads read; false when the atlas has no room for it.
    bool EnsureWhiteInAtlas();

    // Queue: fills opaqueList (in queue order) and transparentList (far to near) with the queued items this
    // camera sees, then batches them: opaque runs that match in mesh, index range and state are instances of one
    // batch (grouped by texture, state and mesh); transparent ones only when they are neighbours far to near.
    void CollectVisible(const CameraDesc& inCamera, const CameraView& inView);
    void BuildBatches();

    // 3D pass.
    bool BindCameraTarget(const CameraDesc& inCamera, glm::ivec2 inScreen, CameraView& outView);
    // Uploads the instances of both batch lists.
    void UploadInstances();
    void DrawBatch(const MeshBatch& inBatch, MeshDrawState& ioState);
    // Points the sub-mesh colour attribute at per-vertex colours for the batch's run (a constant white for
    // one sub-mesh, whose colour rides on the instances).
    void BindSubMeshColors(GpuMesh& ioMesh, const MeshBatch& inBatch);
    uint64_t colorUse = 0; // counts colour-set uses, for dropping the least recent
    void DrawSky(const CameraView& inView, const SkyDesc& inSky);

    // Sea: draws the queued water of one kind (blended or not) the camera sees.
    void DrawWaters(
        const CameraDesc& inCamera, const CameraView& inView, const LightDesc& inLight, const FogDesc& inFog, bool inBlendedPass);
    const WaterGrid& Grid(int inCells);

    // UI.
    bool EnsureFont();
    const FontPage& FontTexture(const BakedFont& inFont);
    void DrawUi(glm::ivec2 inScreen);
};

} // namespace eng
