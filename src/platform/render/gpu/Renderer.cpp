// The GL renderer: owns meshes, textures and render targets, queues a frame's 3D items and UI, draws them per camera.
#include "platform/render/gpu/Renderer.h"

#include "platform/render/gpu/FontAtlas.h"
#include "platform/render/gpu/HandlePool.h"
#include "platform/render/gpu/RenderLog.h"
#include "platform/render/gpu/Screenshot.h"
#include "platform/render/gpu/ShaderProgram.h"
#include "platform/render/gpu/Shaders.h"
#include "platform/render/gpu/TextLayout.h"
#include "platform/render/gpu/UiBatcher.h"
#include "platform/render/gpu/Window.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <functional>
#include <map>
#include <unordered_map>

namespace eng {

namespace {

struct GpuMesh
{
	GLuint vao = 0;
	GLuint vbo = 0;
	GLuint ibo = 0;
	std::vector<SubMesh> subMeshes;
	glm::vec3 boundsCenter{0.0f};
	float boundsRadius = 0.0f;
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

struct MeshUniforms
{
	int model, normalMatrix, viewProj, color, texture, unlit, fogOn;
	int lightDir, lightColor, ambient, cameraPos, fogColor, fogParams;
};

struct WaterUniforms
{
	int origin, size, top, amplitude, phase, waveNumber, dir01, dir2, viewProj, deepColor, shallowColor, amplitudeSum;
	int lightDir, lightColor, ambient, cameraPos, fogColor, fogParams;
};

constexpr int cMaxWaterCells = 512;

} // namespace

struct Renderer::Impl
{
	RendererSettings settings;
	ShaderProgram meshProgram, waterProgram, skyProgram, uiProgram;
	MeshUniforms meshU{};
	WaterUniforms waterU{};
	int skyInvViewProj = -1, skyTop = -1, skyHorizon = -1, skyExponent = -1;
	int uiScreenSize = -1, uiTexture = -1;

	HandlePool<GpuMesh, MeshTag> meshes;
	HandlePool<GpuTexture, TextureTag> textures;
	HandlePool<GpuTarget, RenderTargetTag> targets;

	GLuint whiteTexture = 0;
	GLuint emptyVao = 0;
	GLuint uiVao = 0;
	GLuint uiVbo = 0;
	size_t uiVboBytes = 0;
	std::map<int, WaterGrid> waterGrids;

	std::vector<MeshItem> items;
	std::vector<WaterDesc> waters;
	std::vector<const MeshItem*> drawList; // reused each camera
	UiBatcher ui;
	std::vector<GlyphQuad> glyphScratch;

	FontAtlas font;
	bool fontTried = false;
	std::unordered_map<uint32_t, GLuint> fontTextures; // by atlas serial

	~Impl();
	bool Build(std::string* outError);
	bool EnsureFont();
	GLuint FontTexture(const BakedFont& inFont);
	const WaterGrid& Grid(int inCells);
	GLuint GlTexture(TextureId inTexture) const;
};

namespace {

void SetLighting(int inLightDir, int inLightColor, int inAmbient, int inCameraPosUniform, int inFogColor, int inFogParams,
	const LightDesc& inLight, const FogDesc& inFog, const glm::vec3& inCameraPos)
{
	glm::vec3 dir = glm::length(inLight.direction) > 0.0f ? glm::normalize(inLight.direction) : glm::vec3(0, -1, 0);
	glUniform3fv(inLightDir, 1, glm::value_ptr(dir));
	glUniform3fv(inLightColor, 1, glm::value_ptr(inLight.color));
	glUniform3fv(inAmbient, 1, glm::value_ptr(inLight.ambient));
	glUniform3fv(inCameraPosUniform, 1, glm::value_ptr(inCameraPos));
	glUniform3fv(inFogColor, 1, glm::value_ptr(inFog.color));
	bool on = inFog.enabled && inFog.end > inFog.start;
	glUniform3f(inFogParams, inFog.start, on ? 1.0f / (inFog.end - inFog.start) : 0.0f, on ? 1.0f : 0.0f);
}

// Planes (inward normals) of the view volume, for skipping meshes the camera cannot see.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& inViewProj)
{
	auto row = [&](int i) { return glm::vec4(inViewProj[0][i], inViewProj[1][i], inViewProj[2][i], inViewProj[3][i]); };
	std::array<glm::vec4, 6> planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
	for (glm::vec4& p : planes)
	{
		float len = glm::length(glm::vec3(p));
		if (len > 0.0f)
			p /= len;
	}
	return planes;
}

bool SphereVisible(const std::array<glm::vec4, 6>& inPlanes, const glm::vec3& inCenter, float inRadius)
{
	for (const glm::vec4& p : inPlanes)
		if (glm::dot(glm::vec3(p), inCenter) + p.w < -inRadius)
			return false;
	return true;
}

} // namespace

Renderer::Impl::~Impl()
{
	meshes.ForEach([](GpuMesh& m) {
		glDeleteVertexArrays(1, &m.vao);
		glDeleteBuffers(1, &m.vbo);
		glDeleteBuffers(1, &m.ibo);
	});
	textures.ForEach([](GpuTexture& t) { glDeleteTextures(1, &t.id); });
	targets.ForEach([](GpuTarget& t) {
		glDeleteFramebuffers(1, &t.fbo);
		glDeleteRenderbuffers(1, &t.depth);
	});
	for (auto& [cells, grid] : waterGrids)
	{
		glDeleteVertexArrays(1, &grid.vao);
		glDeleteBuffers(1, &grid.vbo);
		glDeleteBuffers(1, &grid.ibo);
	}
	for (auto& [serial, id] : fontTextures)
		glDeleteTextures(1, &id);
	glDeleteTextures(1, &whiteTexture);
	glDeleteVertexArrays(1, &emptyVao);
	glDeleteVertexArrays(1, &uiVao);
	glDeleteBuffers(1, &uiVbo);
}

bool Renderer::Impl::Build(std::string* outError)
{
	if (!meshProgram.Build("mesh", shaders::cMeshVertex, shaders::cMeshFragment, outError) ||
		!waterProgram.Build("water", shaders::cWaterVertex, shaders::cWaterFragment, outError) ||
		!skyProgram.Build("sky", shaders::cSkyVertex, shaders::cSkyFragment, outError) ||
		!uiProgram.Build("ui", shaders::cUiVertex, shaders::cUiFragment, outError))
		return false;

	ShaderProgram& m = meshProgram;
	meshU = {m.Uniform("uModel"), m.Uniform("uNormalMatrix"), m.Uniform("uViewProj"), m.Uniform("uColor"), m.Uniform("uTexture"),
		m.Uniform("uUnlit"), m.Uniform("uFogOn"), m.Uniform("uLightDir"), m.Uniform("uLightColor"), m.Uniform("uAmbient"),
		m.Uniform("uCameraPos"), m.Uniform("uFogColor"), m.Uniform("uFogParams")};
	ShaderProgram& w = waterProgram;
	waterU = {w.Uniform("uOrigin"), w.Uniform("uSize"), w.Uniform("uTop"), w.Uniform("uAmplitude"), w.Uniform("uPhase"),
		w.Uniform("uWaveNumber"), w.Uniform("uDir01"), w.Uniform("uDir2"), w.Uniform("uViewProj"), w.Uniform("uDeepColor"),
		w.Uniform("uShallowColor"), w.Uniform("uAmplitudeSum"), w.Uniform("uLightDir"), w.Uniform("uLightColor"),
		w.Uniform("uAmbient"), w.Uniform("uCameraPos"), w.Uniform("uFogColor"), w.Uniform("uFogParams")};
	skyInvViewProj = skyProgram.Uniform("uInvViewProj");
	skyTop = skyProgram.Uniform("uTop");
	skyHorizon = skyProgram.Uniform("uHorizon");
	skyExponent = skyProgram.Uniform("uExponent");
	uiScreenSize = uiProgram.Uniform("uScreenSize");
	uiTexture = uiProgram.Uniform("uTexture");

	// Samplers always read unit 0.
	meshProgram.Use();
	glUniform1i(meshU.texture, 0);
	uiProgram.Use();
	glUniform1i(uiTexture, 0);
	glUseProgram(0);

	const uint8_t white[4] = {255, 255, 255, 255};
	glGenTextures(1, &whiteTexture);
	glBindTexture(GL_TEXTURE_2D, whiteTexture);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

	glGenVertexArrays(1, &emptyVao);

	glGenVertexArrays(1, &uiVao);
	glGenBuffers(1, &uiVbo);
	glBindVertexArray(uiVao);
	glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
	glEnableVertexAttribArray(1);
	glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
	glEnableVertexAttribArray(2);
	glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
	glBindVertexArray(0);
	return true;
}

bool Renderer::Impl::EnsureFont()
{
	if (fontTried)
		return font.IsLoaded();
	fontTried = true;
	std::string error;
	std::string path = settings.fontPath;
	if (path.empty())
		path = FontAtlas::FindFontFile(settings.fontFamily, &error);
	if (path.empty() || !font.LoadFile(path, &error))
	{
		RenderLog("render: no font, text is not drawn: " + error);
		return false;
	}
	return true;
}

GLuint Renderer::Impl::FontTexture(const BakedFont& inFont)
{
	auto it = fontTextures.find(inFont.serial);
	if (it != fontTextures.end())
		return it->second;
	// White with coverage as alpha, so text shares the UI program and batches with nothing else.
	std::vector<uint8_t> rgba(inFont.coverage.size() * 4);
	for (size_t i = 0; i < inFont.coverage.size(); ++i)
	{
		rgba[i * 4 + 0] = 255;
		rgba[i * 4 + 1] = 255;
		rgba[i * 4 + 2] = 255;
		rgba[i * 4 + 3] = inFont.coverage[i];
	}
	GLuint id = 0;
	glGenTextures(1, &id);
	glBindTexture(GL_TEXTURE_2D, id);
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, inFont.width, inFont.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	fontTextures.emplace(inFont.serial, id);
	return id;
}

const WaterGrid& Renderer::Impl::Grid(int inCells)
{
	auto it = waterGrids.find(inCells);
	if (it != waterGrids.end())
		return it->second;
	std::vector<glm::vec2> points;
	points.reserve(size_t(inCells + 1) * size_t(inCells + 1));
	for (int z = 0; z <= inCells; ++z)
		for (int x = 0; x <= inCells; ++x)
			points.emplace_back(float(x) / float(inCells), float(z) / float(inCells));
	std::vector<uint32_t> indices;
	indices.reserve(size_t(inCells) * size_t(inCells) * 6);
	const uint32_t row = uint32_t(inCells + 1);
	for (uint32_t z = 0; z < uint32_t(inCells); ++z)
		for (uint32_t x = 0; x < uint32_t(inCells); ++x)
		{
			uint32_t a = z * row + x, b = a + 1, c = a + row + 1, d = a + row;
			indices.insert(indices.end(), {a, b, c, a, c, d});
		}
	WaterGrid grid;
	glGenVertexArrays(1, &grid.vao);
	glGenBuffers(1, &grid.vbo);
	glGenBuffers(1, &grid.ibo);
	glBindVertexArray(grid.vao);
	glBindBuffer(GL_ARRAY_BUFFER, grid.vbo);
	glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(points.size() * sizeof(glm::vec2)), points.data(), GL_STATIC_DRAW);
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, grid.ibo);
	glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
	glBindVertexArray(0);
	grid.indexCount = GLsizei(indices.size());
	return waterGrids.emplace(inCells, grid).first->second;
}

GLuint Renderer::Impl::GlTexture(TextureId inTexture) const
{
	const GpuTexture* t = textures.Get(inTexture);
	return t != nullptr ? t->id : whiteTexture;
}

// ---------------------------------------------------------------------------------------------------------------

Renderer::Renderer(Window& inWindow) : mWindow(inWindow), mImpl(std::make_unique<Impl>()) {}

Renderer::~Renderer()
{
	SDL_GL_MakeCurrent(mWindow.Handle(), mWindow.Context());
	mImpl.reset();
}

std::unique_ptr<Renderer> Renderer::Create(Window& inWindow, std::string* outError)
{
	return Create(inWindow, RendererSettings{}, outError);
}

std::unique_ptr<Renderer> Renderer::Create(Window& inWindow, const RendererSettings& inSettings, std::string* outError)
{
	if (inWindow.Context() == nullptr || SDL_GL_MakeCurrent(inWindow.Handle(), inWindow.Context()) != 0)
	{
		if (outError != nullptr)
			*outError = "render: the window has no usable GL context";
		return nullptr;
	}
	if (epoxy_is_desktop_gl() && epoxy_gl_version() < 33)
	{
		if (outError != nullptr)
			*outError = "render: OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
				std::to_string(epoxy_gl_version() % 10);
		return nullptr;
	}
	std::unique_ptr<Renderer> renderer(new Renderer(inWindow));
	renderer->mImpl->settings = inSettings;
	if (!renderer->mImpl->Build(outError))
		return nullptr;
	return renderer;
}

MeshId Renderer::CreateMesh(const MeshData& inMesh)
{
	std::string error;
	if (inMesh.vertices.empty() || inMesh.indices.empty())
		error = "no triangles";
	else
		ValidateMesh(inMesh, &error);
	if (!error.empty())
	{
		RenderLogOnce("mesh:" + error, "render: mesh not created: " + error);
		return {};
	}

	GpuMesh gpu;
	gpu.subMeshes = inMesh.subMeshes.empty() ? std::vector<SubMesh>{SubMesh{0, uint32_t(inMesh.indices.size())}} : inMesh.subMeshes;
	glm::vec3 lo(inMesh.vertices[0].position), hi(lo);
	for (const Vertex& v : inMesh.vertices)
	{
		lo = glm::min(lo, v.position);
		hi = glm::max(hi, v.position);
	}
	gpu.boundsCenter = 0.5f * (lo + hi);
	gpu.boundsRadius = 0.5f * glm::length(hi - lo);

	glGenVertexArrays(1, &gpu.vao);
	glGenBuffers(1, &gpu.vbo);
	glGenBuffers(1, &gpu.ibo);
	glBindVertexArray(gpu.vao);
	glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
	glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(inMesh.vertices.size() * sizeof(Vertex)), inMesh.vertices.data(), GL_STATIC_DRAW);
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
	glEnableVertexAttribArray(1);
	glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
	glEnableVertexAttribArray(2);
	glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
	glEnableVertexAttribArray(3);
	glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
	glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(inMesh.indices.size() * sizeof(uint32_t)), inMesh.indices.data(), GL_STATIC_DRAW);
	glBindVertexArray(0);
	return mImpl->meshes.Add(std::move(gpu));
}

void Renderer::DestroyMesh(MeshId inMesh)
{
	GpuMesh gpu;
	if (!mImpl->meshes.Remove(inMesh, &gpu))
		return;
	glDeleteVertexArrays(1, &gpu.vao);
	glDeleteBuffers(1, &gpu.vbo);
	glDeleteBuffers(1, &gpu.ibo);
}

bool Renderer::IsAlive(MeshId inMesh) const
{
	return mImpl->meshes.Get(inMesh) != nullptr;
}

TextureId Renderer::CreateTexture(int inWidth, int inHeight, const uint8_t* inRgba, const TextureSettings& inSettings)
{
	GLint maxSize = 0;
	glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
	if (inWidth <= 0 || inHeight <= 0 || inWidth > maxSize || inHeight > maxSize)
	{
		RenderLog("render: texture not created: size " + std::to_string(inWidth) + "x" + std::to_string(inHeight) +
			" is outside 1.." + std::to_string(maxSize));
		return {};
	}
	// Pictures arrive top row first; GL wants the bottom row first so uv (0, 0) is the bottom-left.
	std::vector<uint8_t> flipped;
	if (inRgba != nullptr)
	{
		const size_t rowBytes = size_t(inWidth) * 4;
		flipped.resize(rowBytes * size_t(inHeight));
		for (int y = 0; y < inHeight; ++y)
			std::copy_n(inRgba + size_t(inHeight - 1 - y) * rowBytes, rowBytes, flipped.data() + size_t(y) * rowBytes);
	}
	GpuTexture tex;
	tex.size = {inWidth, inHeight};
	glGenTextures(1, &tex.id);
	glBindTexture(GL_TEXTURE_2D, tex.id);
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, inWidth, inHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.empty() ? nullptr : flipped.data());
	GLint mag = inSettings.smooth ? GL_LINEAR : GL_NEAREST;
	GLint min = inSettings.mipmaps ? (inSettings.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
	GLint wrap = inSettings.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
	if (inSettings.mipmaps)
		glGenerateMipmap(GL_TEXTURE_2D);
	return mImpl->textures.Add(tex);
}

void Renderer::DestroyTexture(TextureId inTexture)
{
	const GpuTexture* t = mImpl->textures.Get(inTexture);
	assert((t == nullptr || !t->ownedByTarget) && "a render target's texture goes with DestroyRenderTarget");
	if (t == nullptr || t->ownedByTarget)
		return;
	GpuTexture tex;
	mImpl->textures.Remove(inTexture, &tex);
	glDeleteTextures(1, &tex.id);
}

bool Renderer::IsAlive(TextureId inTexture) const
{
	return mImpl->textures.Get(inTexture) != nullptr;
}

RenderTargetId Renderer::CreateRenderTarget(int inWidth, int inHeight)
{
	TextureId color = CreateTexture(inWidth, inHeight, nullptr);
	if (color.IsEmpty())
		return {};
	GpuTexture* tex = mImpl->textures.Get(color);
	tex->ownedByTarget = true;

	GpuTarget target;
	target.color = color;
	target.size = {inWidth, inHeight};
	glGenRenderbuffers(1, &target.depth);
	glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
	glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, inWidth, inHeight);
	glGenFramebuffers(1, &target.fbo);
	glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
	glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex->id, 0);
	glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
	GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	if (status != GL_FRAMEBUFFER_COMPLETE)
	{
		RenderLog("render: render target " + std::to_string(inWidth) + "x" + std::to_string(inHeight) + " is incomplete (status " +
			std::to_string(status) + ")");
		glDeleteFramebuffers(1, &target.fbo);
		glDeleteRenderbuffers(1, &target.depth);
		tex->ownedByTarget = false;
		DestroyTexture(color);
		return {};
	}
	return mImpl->targets.Add(target);
}

void Renderer::DestroyRenderTarget(RenderTargetId inTarget)
{
	GpuTarget target;
	if (!mImpl->targets.Remove(inTarget, &target))
		return;
	glDeleteFramebuffers(1, &target.fbo);
	glDeleteRenderbuffers(1, &target.depth);
	if (GpuTexture* tex = mImpl->textures.Get(target.color))
		tex->ownedByTarget = false;
	DestroyTexture(target.color);
}

TextureId Renderer::RenderTargetTexture(RenderTargetId inTarget) const
{
	const GpuTarget* target = mImpl->targets.Get(inTarget);
	return target != nullptr ? target->color : TextureId{};
}

glm::ivec2 Renderer::ScreenSize() const
{
	return mWindow.DrawableSize();
}

void Renderer::BeginFrame()
{
	mStats = {};
	ClearQueue();
	mImpl->ui.Clear();
	const glm::ivec2 screen = ScreenSize();
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	glViewport(0, 0, screen.x, screen.y);
	glDisable(GL_SCISSOR_TEST);
	glDepthMask(GL_TRUE);
	glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
	glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::ClearQueue()
{
	mImpl->items.clear();
	mImpl->waters.clear();
}

void Renderer::DrawMesh(MeshId inMesh, int inSubMesh, const MaterialDesc& inMaterial, const glm::mat4& inModel, uint32_t inLayers)
{
	const GpuMesh* mesh = mImpl->meshes.Get(inMesh);
	if (mesh == nullptr)
		return;
	assert(inSubMesh >= 0 && inSubMesh < int(mesh->subMeshes.size()) && "sub-mesh index out of range");
	if (inSubMesh < 0 || inSubMesh >= int(mesh->subMeshes.size()))
		return;
	MeshItem& item = mImpl->items.emplace_back();
	item.mesh = inMesh;
	item.subMesh = inSubMesh;
	item.material = inMaterial;
	item.model = inModel;
	item.layers = inLayers;
	item.nameHash = std::hash<std::string>{}(inMaterial.name);
}

void Renderer::DrawWater(const WaterDesc& inWater)
{
	mImpl->waters.push_back(inWater);
}

void Renderer::RenderScene(const CameraDesc& inCamera, const LightDesc& inLight, const FogDesc& inFog, const SkyDesc& inSky)
{
	Impl& im = *mImpl;

	// Where to draw.
	GLuint fbo = 0;
	glm::ivec2 targetSize = ScreenSize();
	if (!inCamera.target.IsEmpty())
	{
		const GpuTarget* target = im.targets.Get(inCamera.target);
		if (target == nullptr)
			return; // the target is gone; the camera has nothing to draw into
		fbo = target->fbo;
		targetSize = target->size;
	}
	const glm::ivec4 vp = CameraPixelViewport(inCamera, targetSize);
	glBindFramebuffer(GL_FRAMEBUFFER, fbo);
	glViewport(vp.x, vp.y, vp.z, vp.w);
	glScissor(vp.x, vp.y, vp.z, vp.w);
	glEnable(GL_SCISSOR_TEST);
	glDepthMask(GL_TRUE);
	glDisable(GL_BLEND);

	const glm::mat4 view = CameraViewMatrix(inCamera);
	const glm::mat4 proj = CameraProjectionMatrix(inCamera, float(vp.z) / float(vp.w));
	const glm::mat4 viewProj = proj * view;

	switch (inCamera.clear)
	{
	case CameraClear::Sky: // the sky itself is drawn after the opaque things, only where they left the far plane
		glClear(GL_DEPTH_BUFFER_BIT);
		break;
	case CameraClear::Color:
		glClearColor(inCamera.clearColor.r, inCamera.clearColor.g, inCamera.clearColor.b, inCamera.clearColor.a);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		break;
	case CameraClear::DepthOnly:
		glClear(GL_DEPTH_BUFFER_BIT);
		break;
	case CameraClear::None:
		break;
	}

	glEnable(GL_DEPTH_TEST);
	glDepthFunc(GL_LESS);
	// The view mirrors z, which turns outward-facing triangles clockwise on screen.
	glFrontFace(GL_CW);
	glCullFace(GL_BACK);

	// Pick what this camera sees.
	const auto planes = FrustumPlanes(viewProj);
	std::vector<const MeshItem*>& opaque = im.drawList;
	opaque.clear();
	std::vector<MeshItem*> transparent;
	for (MeshItem& item : im.items)
	{
		if ((item.layers & inCamera.cullingMask) == 0)
			continue;
		const GpuMesh* mesh = im.meshes.Get(item.mesh);
		if (mesh == nullptr)
			continue;
		const glm::vec3 center = glm::vec3(item.model * glm::vec4(mesh->boundsCenter, 1.0f));
		const float scale = std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
			glm::length(glm::vec3(item.model[2]))});
		if (!SphereVisible(planes, center, mesh->boundsRadius * scale))
			continue;
		if (item.material.transparent)
		{
			item.distance = glm::length(center - inCamera.position);
			transparent.push_back(&item);
		}
		else
			opaque.push_back(&item);
	}

	// Grouping by texture, then material, then mesh keeps state changes few.
	std::sort(opaque.begin(), opaque.end(), [&](const MeshItem* a, const MeshItem* b) {
		GLuint ta = im.GlTexture(a->material.texture), tb = im.GlTexture(b->material.texture);
		if (ta != tb)
			return ta < tb;
		if (a->nameHash != b->nameHash)
			return a->nameHash < b->nameHash;
		return a->mesh.index < b->mesh.index;
	});
	std::stable_sort(transparent.begin(), transparent.end(), [](const MeshItem* a, const MeshItem* b) { return a->distance > b->distance; });

	im.meshProgram.Use();
	glUniformMatrix4fv(im.meshU.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
	SetLighting(im.meshU.lightDir, im.meshU.lightColor, im.meshU.ambient, im.meshU.cameraPos, im.meshU.fogColor, im.meshU.fogParams,
		inLight, inFog, inCamera.position);
	glActiveTexture(GL_TEXTURE0);

	GLuint boundTexture = ~0u;
	GLuint boundVao = ~0u;
	int cullState = -1;
	auto drawItem = [&](const MeshItem& item) {
		const GpuMesh* mesh = im.meshes.Get(item.mesh);
		const MaterialDesc& mat = item.material;
		GLuint tex = im.GlTexture(mat.texture);
		if (tex != boundTexture)
		{
			glBindTexture(GL_TEXTURE_2D, tex);
			boundTexture = tex;
		}
		if (mesh->vao != boundVao)
		{
			glBindVertexArray(mesh->vao);
			boundVao = mesh->vao;
		}
		int cull = mat.doubleSided ? 0 : 1;
		if (cull != cullState)
		{
			if (cull != 0)
				glEnable(GL_CULL_FACE);
			else
				glDisable(GL_CULL_FACE);
			cullState = cull;
		}
		const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
		glUniformMatrix4fv(im.meshU.model, 1, GL_FALSE, glm::value_ptr(item.model));
		glUniformMatrix3fv(im.meshU.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
		glUniform4fv(im.meshU.color, 1, glm::value_ptr(mat.color));
		glUniform1i(im.meshU.unlit, mat.unlit ? 1 : 0);
		glUniform1f(im.meshU.fogOn, mat.fog ? 1.0f : 0.0f);
		const SubMesh& range = mesh->subMeshes[size_t(item.subMesh)];
		if (range.indexCount == 0)
			return;
		glDrawElements(GL_TRIANGLES, GLsizei(range.indexCount), GL_UNSIGNED_INT,
			reinterpret_cast<void*>(size_t(range.firstIndex) * sizeof(uint32_t)));
		++mStats.drawCalls;
		++mStats.meshDraws;
		mStats.triangles += range.indexCount / 3;
	};

	for (const MeshItem* item : opaque)
		drawItem(*item);

	auto drawWater = [&](const WaterDesc& water, bool inBlendedPass) {
		const bool blended = water.deepColor.a < 1.0f || water.shallowColor.a < 1.0f;
		if ((water.layers & inCamera.cullingMask) == 0 || blended != inBlendedPass)
			return;
		const int cells = std::clamp(water.cells, 1, cMaxWaterCells);
		const glm::vec2 extent = glm::max(water.extent, glm::vec2(1e-3f));
		const WaterGrid& grid = im.Grid(cells);
		im.waterProgram.Use();
		glUniformMatrix4fv(im.waterU.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
		SetLighting(im.waterU.lightDir, im.waterU.lightColor, im.waterU.ambient, im.waterU.cameraPos, im.waterU.fogColor,
			im.waterU.fogParams, inLight, inFog, inCamera.position);
		glDisable(GL_CULL_FACE);
		cullState = 0;
		// Snapping the grid to whole cells keeps vertices on the same world spots while it follows the camera.
		const glm::vec2 cell = extent / float(cells);
		const glm::vec2 origin = glm::floor((water.center - 0.5f * extent) / cell) * cell;
		const WaveTerms waves = ComputeWaveTerms(water);
		glUniform2fv(im.waterU.origin, 1, glm::value_ptr(origin));
		glUniform2fv(im.waterU.size, 1, glm::value_ptr(extent));
		glUniform1f(im.waterU.top, water.top);
		glUniform3f(im.waterU.amplitude, waves.amplitude[0], waves.amplitude[1], waves.amplitude[2]);
		glUniform3f(im.waterU.phase, waves.phase[0], waves.phase[1], waves.phase[2]);
		glUniform3f(im.waterU.waveNumber, water.waveNumber[0], water.waveNumber[1], water.waveNumber[2]);
		glUniform4f(im.waterU.dir01, waves.direction[0].x, waves.direction[0].y, waves.direction[1].x, waves.direction[1].y);
		glUniform2f(im.waterU.dir2, waves.direction[2].x, waves.direction[2].y);
		glUniform4fv(im.waterU.deepColor, 1, glm::value_ptr(water.deepColor));
		glUniform4fv(im.waterU.shallowColor, 1, glm::value_ptr(water.shallowColor));
		glUniform1f(im.waterU.amplitudeSum, waves.amplitude[0] + waves.amplitude[1] + waves.amplitude[2]);
		glBindVertexArray(grid.vao);
		boundVao = grid.vao;
		glDrawElements(GL_TRIANGLES, grid.indexCount, GL_UNSIGNED_INT, nullptr);
		++mStats.drawCalls;
		mStats.triangles += uint64_t(grid.indexCount / 3);
	};

	for (const WaterDesc& water : im.waters)
		drawWater(water, false);

	// Sky last among opaque things: at the far plane with the depth test, it only shades what nothing covers.
	if (inCamera.clear == CameraClear::Sky)
	{
		glDepthFunc(GL_LEQUAL);
		glDepthMask(GL_FALSE);
		im.skyProgram.Use();
		const glm::mat4 inv = glm::inverse(viewProj);
		glUniformMatrix4fv(im.skyInvViewProj, 1, GL_FALSE, glm::value_ptr(inv));
		glUniform3fv(im.skyTop, 1, glm::value_ptr(inSky.top));
		glUniform3fv(im.skyHorizon, 1, glm::value_ptr(inSky.horizon));
		glUniform1f(im.skyExponent, std::max(inSky.exponent, 0.01f));
		glBindVertexArray(im.emptyVao);
		boundVao = im.emptyVao;
		glDrawArrays(GL_TRIANGLES, 0, 3);
		++mStats.drawCalls;
		++mStats.triangles;
		glDepthMask(GL_TRUE);
		glDepthFunc(GL_LESS);
	}

	// Blended sea over what lies below it, then transparent meshes far to near.
	glEnable(GL_BLEND);
	glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
	for (const WaterDesc& water : im.waters)
		drawWater(water, true);
	glDisable(GL_BLEND);

	if (!transparent.empty())
	{
		im.meshProgram.Use();
		boundVao = ~0u;
		cullState = -1;
		glEnable(GL_BLEND);
		glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
		glDepthMask(GL_FALSE);
		for (const MeshItem* item : transparent)
			drawItem(*item);
		glDepthMask(GL_TRUE);
		glDisable(GL_BLEND);
	}

	glBindVertexArray(0);
	glDisable(GL_SCISSOR_TEST);
	glDisable(GL_CULL_FACE);
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::DrawUiQuad(const UiQuad& inQuad)
{
	const float fill = std::clamp(inQuad.fill, 0.0f, 1.0f);
	if (!(fill > 0.0f) || !(inQuad.size.x > 0.0f) || !(inQuad.size.y > 0.0f))
		return;
	// Rect corners relative to the pivot, cut to the fill, then turned about the pivot.
	float x0 = 0.0f, x1 = fill;
	if (inQuad.fillFromRight)
	{
		x0 = 1.0f - fill;
		x1 = 1.0f;
	}
	const glm::vec2 local[4] = {{x0, 0.0f}, {x1, 0.0f}, {x1, 1.0f}, {x0, 1.0f}};
	const float radians = glm::radians(inQuad.rotation);
	const float c = std::cos(radians), s = std::sin(radians);
	glm::vec2 corners[4];
	glm::vec2 uvs[4];
	for (int i = 0; i < 4; ++i)
	{
		glm::vec2 p = (local[i] - inQuad.pivot) * inQuad.size;
		corners[i] = inQuad.position + glm::vec2(c * p.x - s * p.y, s * p.x + c * p.y);
		uvs[i] = glm::vec2(inQuad.uvRect.x, inQuad.uvRect.y) + local[i] * glm::vec2(inQuad.uvRect.z, inQuad.uvRect.w);
	}
	mImpl->ui.AddQuad(mImpl->GlTexture(inQuad.texture), corners, uvs, inQuad.color);
}

void Renderer::DrawUiText(const UiText& inText)
{
	if (inText.text.empty() || !mImpl->EnsureFont())
		return;
	std::vector<GlyphQuad>& quads = mImpl->glyphScratch;
	quads.clear();
	const BakedFont* font = LayoutText(mImpl->font, inText, quads);
	if (font == nullptr || quads.empty())
		return;
	const GLuint tex = mImpl->FontTexture(*font);
	for (const GlyphQuad& q : quads)
	{
		const glm::vec2 corners[4] = {{q.min.x, q.min.y}, {q.max.x, q.min.y}, {q.max.x, q.max.y}, {q.min.x, q.max.y}};
		// The atlas is stored top row first, so a glyph's top edge has the smaller v.
		const glm::vec2 uvs[4] = {{q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMin.x, q.uvMin.y}};
		mImpl->ui.AddQuad(tex, corners, uvs, inText.color);
	}
}

glm::vec2 Renderer::MeasureText(const std::string& inText, float inPixelSize)
{
	if (!mImpl->EnsureFont())
		return glm::vec2(0.0f);
	return eng::MeasureText(mImpl->font, inText, inPixelSize);
}

bool Renderer::HasFont() const
{
	return mImpl->EnsureFont();
}

void Renderer::EndFrame()
{
	Impl& im = *mImpl;
	const glm::ivec2 screen = ScreenSize();
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	glViewport(0, 0, screen.x, screen.y);
	if (!im.ui.Batches().empty())
	{
		glDisable(GL_DEPTH_TEST);
		glDisable(GL_CULL_FACE);
		glDisable(GL_SCISSOR_TEST);
		glEnable(GL_BLEND);
		glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
		im.uiProgram.Use();
		glUniform2f(im.uiScreenSize, float(screen.x), float(screen.y));
		glBindVertexArray(im.uiVao);
		glBindBuffer(GL_ARRAY_BUFFER, im.uiVbo);
		const size_t bytes = im.ui.Vertices().size() * sizeof(UiVertex);
		// A fresh store each frame lets the driver keep drawing last frame's data meanwhile.
		glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(std::max(bytes, im.uiVboBytes)), nullptr, GL_STREAM_DRAW);
		glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), im.ui.Vertices().data());
		im.uiVboBytes = std::max(bytes, im.uiVboBytes);
		glActiveTexture(GL_TEXTURE0);
		for (const UiBatch& batch : im.ui.Batches())
		{
			glBindTexture(GL_TEXTURE_2D, batch.glTexture);
			glDrawArrays(GL_TRIANGLES, GLint(batch.firstVertex), GLsizei(batch.vertexCount));
			++mStats.drawCalls;
			++mStats.uiBatches;
			mStats.triangles += batch.vertexCount / 3;
		}
		glBindVertexArray(0);
		glDisable(GL_BLEND);
	}
	im.ui.Clear();
	mLastStats = mStats;
}

void Renderer::Finish()
{
	glFinish();
}

bool Renderer::SaveScreenshot(const std::string& inPngPath, std::string* outError)
{
	const glm::ivec2 screen = ScreenSize();
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	RgbImage image = ReadFramebuffer({0, 0, screen.x, screen.y});
	std::string error;
	if (!WritePng(inPngPath, image, &error))
	{
		RenderLog("render: " + error);
		if (outError != nullptr)
			*outError = error;
		return false;
	}
	return true;
}

} // namespace eng
