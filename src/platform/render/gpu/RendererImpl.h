// The renderer's inside, shared by its files: GPU resource pools (RendererResources.cpp), the frame queue and
// culling (RendererQueue.cpp), the 3D pass (ScenePass.cpp), the sea (SeaPass.cpp), the UI pass (UiPass.cpp);
// creation, the frame's start and end and screenshots stay in Renderer.cpp. Only those files include this.
#pragma once
#include "platform/render/gpu/FontAtlas.h"
#include "platform/base/Pool.h"
#include "platform/render/gpu/Renderer.h"
#include "platform/render/gpu/ShaderProgram.h"
#include "platform/render/gpu/TextLayout.h"
#include "platform/render/gpu/UiBatcher.h"

#include <epoxy/gl.h>

#include <array>
#include <map>
#include <unordered_map>
#include <vector>

namespace eng {

// A sphere around what a sub-mesh draws, in the mesh's space, for leaving out what a camera cannot see.
struct MeshBounds
{
	glm::vec3 center{0.0f};
	float radius = 0.0f;
};

struct GpuMesh
{
	GLuint vao = 0;
	GLuint vbo = 0;
	GLuint ibo = 0;
	std::vector<SubMesh> subMeshes;
	std::vector<MeshBounds> bounds; // one per sub-mesh
};

struct GpuTexture
{
	GLuint id = 0;
	glm::ivec2 size{0};
	bool ownedByTarget = false;
};

struct GpuTarget
{
	GLuint fbo = 0;
	GLuint depth = 0;
	TextureId color;
	glm::ivec2 size{0};
};

struct WaterGrid
{
	GLuint vao = 0;
	GLuint vbo = 0;
	GLuint ibo = 0;
	GLsizei indexCount = 0;
};

struct MeshItem
{
	MeshId mesh;
	int subMesh = 0;
	MaterialDesc material;
	glm::mat4 model{1.0f};
	uint32_t layers = 1;
	size_t nameHash = 0;
	float distance = 0.0f; // to the current camera, for transparent ordering
};

// The light and fog uniforms the mesh and water programs share.
struct LightingUniforms
{
	int lightDir, lightColor, ambient, cameraPos, fogColor, fogParams;

	void Find(ShaderProgram& inProgram);
	// The program must be in use.
	void Set(const LightDesc& inLight, const FogDesc& inFog, const glm::vec3& inCameraPos) const;
};

struct MeshUniforms
{
	int model, normalMatrix, viewProj, color, texture, unlit, fogOn;
	LightingUniforms lighting;
};

struct WaterUniforms
{
	int origin, size, top, amplitude, phase, waveNumber, dir01, dir2, viewProj, deepColor, shallowColor, amplitudeSum;
	LightingUniforms lighting;
};

// GL state the mesh draws of one camera leave behind, so repeated binds are skipped.
struct MeshDrawState
{
	GLuint texture = ~0u;
	GLuint vao = ~0u;
	int cull = -1; // 1 back faces culled, 0 not, -1 unknown
};

// One camera's view of the queue.
struct CameraView
{
	glm::ivec4 viewport{0};
	glm::mat4 viewProj{1.0f};
	std::array<glm::vec4, 6> planes{}; // inward normals of the view volume
};

constexpr int cMaxWaterCells = 512;

struct Renderer::Impl
{
	RendererSettings settings;
	RenderStats stats; // of the frame being drawn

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
	std::vector<const MeshItem*> opaqueList; // reused each camera
	std::vector<MeshItem*> transparentList;  // reused each camera

	// The sea's grids by cell count (SeaPass.cpp).
	std::map<int, WaterGrid> waterGrids;

	// The UI pass and its font (UiPass.cpp).
	GLuint uiVao = 0;
	GLuint uiVbo = 0;
	size_t uiVboBytes = 0;
	UiBatcher ui;
	std::vector<GlyphQuad> glyphScratch;
	FontAtlas font;
	bool fontTried = false;
	std::unordered_map<uint32_t, GLuint> fontTextures; // by atlas serial

	~Impl();
	bool Build(std::string* outError);

	// Resources.
	GLuint GlTexture(TextureId inTexture) const;

	// Queue: fills opaqueList (grouped by texture, material, mesh) and transparentList (far to near) with the
	// queued items this camera sees.
	void CollectVisible(const CameraDesc& inCamera, const CameraView& inView);

	// 3D pass.
	bool BindCameraTarget(const CameraDesc& inCamera, glm::ivec2 inScreen, CameraView& outView);
	// Draws inItem's index range, or the run of inCount opaque items from inItems that continue it in the
	// index list with the same state (regions of a combined mesh), in one call.
	void DrawMeshItems(const MeshItem* const* inItems, size_t inCount, MeshDrawState& ioState);
	// How many of the inCount items from inItems continue the first one's index range in one call.
	size_t RunLength(const MeshItem* const* inItems, size_t inCount) const;
	void DrawSky(const CameraView& inView, const SkyDesc& inSky);

	// Sea: draws the queued water of one kind (blended or not) the camera sees.
	void DrawWaters(const CameraDesc& inCamera, const CameraView& inView, const LightDesc& inLight, const FogDesc& inFog,
		bool inBlendedPass);
	const WaterGrid& Grid(int inCells);

	// UI.
	bool EnsureFont();
	GLuint FontTexture(const BakedFont& inFont);
	void DrawUi(glm::ivec2 inScreen);
};

} // namespace eng
