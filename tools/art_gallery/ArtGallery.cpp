// art_gallery OUTPUT_DIR [NAME...]: renders the code-made models offscreen over a sunlit sea, a grid of all
// of them (gallery.png) and a four-view sheet of each (NAME.png), for checking the art by eye.
#include "art/ModelRegistry.h"
#include "platform/render/gpu/OffscreenGpu.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int cWidth = 1920;
constexpr int cHeight = 960;
constexpr int cColumns = 6;

struct Uploaded {
    std::string name;
    art::Model model;
    eng::MeshId mesh;
    glm::vec3 offset{0.0f}; // where the gallery stands the model
    bool sea = true;
    glm::vec3 view{1.0f, 0.4f, 1.1f}; // the usual three-quarter view from ahead and to the right
};

// Boats float with their origin 0.5 above the water; props out of the water show best without it.
void Stage(Uploaded& ioItem)
{
    const std::string& n = ioItem.name;
    if (n.rfind("boat", 0) == 0)
        ioItem.offset.y = 0.5f;
    if (n == "shark" || n == "fish" || n == "fishpile" || n == "net" || n == "pulley" || n == "steeringwheel")
        ioItem.sea = false;
    if (n == "coast")
        ioItem.view = {0.7f, 0.45f, -1.1f}; // its beach faces -z
}

// A camera at inEye looking at inTarget, the world's y up.
glm::quat LookRotation(glm::vec3 inEye, glm::vec3 inTarget)
{
    const glm::vec3 forward = glm::normalize(inTarget - inEye);
    const glm::vec3 ref = std::abs(forward.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 right = glm::normalize(glm::cross(ref, forward));
    const glm::vec3 up = glm::cross(forward, right);
    return glm::quat_cast(glm::mat3(right, up, forward));
}

// Frames the model's bounds from inDirection (target towards the eye) in the given viewport: the eye backs
// off until every corner of the bounds is inside the view, plus a margin.
eng::CameraDesc Frame(const Uploaded& inItem, glm::vec3 inDirection, glm::vec4 inViewport)
{
    const art::ModelBounds bounds = art::MeshBounds(inItem.model.mesh);
    const glm::vec3 target = bounds.Centre() + inItem.offset;
    eng::CameraDesc camera;
    camera.fovY = 35.0f;
    const float aspect = (inViewport.z * cWidth) / (inViewport.w * cHeight);
    const float tanY = std::tan(glm::radians(0.5f * camera.fovY)), tanX = tanY * aspect;
    const glm::vec3 back = glm::normalize(inDirection);
    camera.rotation = LookRotation(target + back, target);
    const glm::mat3 axes = glm::mat3_cast(camera.rotation);
    float distance = 0.5f;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner(
            (i & 1) ? bounds.max.x : bounds.min.x, (i & 2) ? bounds.max.y : bounds.min.y, (i & 4) ? bounds.max.z : bounds.min.z);
        const glm::vec3 c = corner - bounds.Centre();
        const float x = glm::dot(c, axes[0]), y = glm::dot(c, axes[1]), z = glm::dot(c, axes[2]);
        distance = std::max(distance, std::max(std::abs(x) / tanX, std::abs(y) / tanY) - z);
    }
    distance *= 1.12f;
    const float radius = 0.5f * glm::length(bounds.Size());
    camera.position = target + back * distance;
    camera.nearZ = std::max(0.05f, distance - 2.0f * radius);
    camera.farZ = distance + 1000.0f;
    camera.viewport = inViewport;
    return camera;
}

void DrawItem(eng::Renderer& ioRenderer, const Uploaded& inItem, const eng::CameraDesc& inCamera)
{
    ioRenderer.ClearQueue();
    const glm::mat4 model = glm::translate(glm::mat4(1.0f), inItem.offset);
    for (size_t i = 0; i < inItem.model.materials.size(); ++i)
        ioRenderer.DrawMesh(inItem.mesh, int(i), art::ToMaterialDesc(inItem.model.materials[i]), model);
    if (inItem.sea) {
        eng::WaterDesc water;
        // Centred between the eye and the model and wide enough to reach the horizon behind it.
        const glm::vec3 target = art::MeshBounds(inItem.model.mesh).Centre() + inItem.offset;
        water.center = 0.5f * (glm::vec2(inCamera.position.x, inCamera.position.z) + glm::vec2(target.x, target.z));
        water.extent = glm::vec2(std::max(400.0f, 4.0f * glm::distance(inCamera.position, target)));
        water.cells = 80;
        water.swellScale = 0.6f;
        ioRenderer.DrawWater(water);
    }
    eng::FogDesc fog;
    fog.start = 250.0f;
    fog.end = 600.0f;
    // Sun from over the viewer's shoulder so the faces we look at are lit.
    eng::LightDesc light;
    const glm::vec3 view = glm::normalize(glm::vec3(inItem.view.x, 0.0f, inItem.view.z));
    light.direction = glm::normalize(glm::vec3(-0.5f * view.x, -0.8f, -0.45f * view.z));
    eng::CameraDesc camera = inCamera;
    if (!inItem.sea) {
        camera.clear = eng::CameraClear::Color;
        camera.clearColor = {0.72f, 0.84f, 0.92f, 1.0f};
    }
    ioRenderer.RenderScene(camera, light, fog, eng::SkyDesc{});
}

void Label(eng::Renderer& ioRenderer, const std::string& inText, glm::vec4 inViewport)
{
    eng::UiText text;
    text.text = inText;
    text.pixelSize = 18.0f;
    text.color = {0.05f, 0.05f, 0.1f, 1.0f};
    text.pivot = {0.0f, 1.0f};
    text.position = {inViewport.x * cWidth + 8.0f, (inViewport.y + inViewport.w) * cHeight - 6.0f};
    text.size = {inViewport.z * cWidth - 16.0f, 24.0f};
    text.alignH = eng::TextAlignH::Left;
    text.alignV = eng::TextAlignV::Top;
    ioRenderer.DrawUiText(text);
}

bool Save(eng::Renderer& ioRenderer, const std::filesystem::path& inPath)
{
    ioRenderer.EndFrame();
    std::string error;
    if (!ioRenderer.SaveScreenshot(inPath.string(), &error)) {
        std::fprintf(stderr, "art_gallery: cannot write %s: %s\n", inPath.string().c_str(), error.c_str());
        return false;
    }
    std::printf("%s\n", inPath.string().c_str());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: art_gallery OUTPUT_DIR [NAME...]\n");
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "art_gallery: cannot create %s: %s\n", outDir.string().c_str(), ec.message().c_str());
        return 1;
    }
    std::vector<std::string> names;
    for (int i = 2; i < argc; ++i)
        names.emplace_back(argv[i]);
    if (names.empty())
        names = art::ModelNames();

    eng::OffscreenGpu gpu = eng::OffscreenGpu::Open(cWidth, cHeight);
    if (!gpu) {
        std::fprintf(stderr, "art_gallery: no offscreen GL: %s\n", gpu.error.c_str());
        return 1;
    }
    eng::Renderer* renderer = gpu.renderer.get();

    std::vector<Uploaded> items;
    for (const std::string& name : names) {
        Uploaded item;
        item.name = name;
        if (!art::BuildModel(name, item.model)) {
            std::fprintf(stderr, "art_gallery: no model named '%s'\n", name.c_str());
            continue;
        }
        item.mesh = renderer->CreateMesh(item.model.mesh);
        Stage(item);
        items.push_back(std::move(item));
    }
    if (items.empty())
        return 1;

    bool ok = true;
    const int rows = (int(items.size()) + cColumns - 1) / cColumns;
    renderer->BeginFrame();
    for (size_t i = 0; i < items.size(); ++i) {
        const int col = int(i) % cColumns, row = int(i) / cColumns;
        const glm::vec4 viewport(float(col) / cColumns, 1.0f - float(row + 1) / float(rows), 1.0f / cColumns, 1.0f / float(rows));
        DrawItem(*renderer, items[i], Frame(items[i], items[i].view, viewport));
        Label(*renderer, items[i].name + "  " + std::to_string(items[i].model.mesh.TriangleCount()) + " tris", viewport);
    }
    // Cells past the last model get plain sky colour rather than black.
    renderer->ClearQueue();
    for (int i = int(items.size()); i < rows * cColumns; ++i) {
        eng::CameraDesc blank;
        blank.viewport = glm::vec4(
            float(i % cColumns) / cColumns, 1.0f - float(i / cColumns + 1) / float(rows), 1.0f / cColumns, 1.0f / float(rows));
        blank.clear = eng::CameraClear::Color;
        blank.clearColor = {0.72f, 0.84f, 0.92f, 1.0f};
        renderer->RenderScene(blank, eng::LightDesc{}, eng::FogDesc{}, eng::SkyDesc{});
    }
    ok = Save(*renderer, outDir / "gallery.png") && ok;

    const glm::vec3 views[3] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.2f, 0.0f}, {0.0f, 1.0f, 0.02f}};
    const char* viewNames[4] = {"front", "back", "side", "top"};
    for (const Uploaded& item : items) {
        renderer->BeginFrame();
        for (int v = 0; v < 4; ++v) {
            const glm::vec4 viewport(0.5f * float(v % 2), v < 2 ? 0.5f : 0.0f, 0.5f, 0.5f);
            // Front, the same from the opposite side, side on, and from above.
            const glm::vec3 view
                = v == 0 ? item.view : (v == 1 ? glm::vec3(-item.view.x, item.view.y, -item.view.z) : views[v - 1]);
            DrawItem(*renderer, item, Frame(item, view, viewport));
            Label(*renderer, item.name + " " + viewNames[v], viewport);
        }
        ok = Save(*renderer, outDir / (item.name + ".png")) && ok;
    }
    for (const Uploaded& item : items)
        renderer->DestroyMesh(item.mesh);
    return ok ? 0 : 1;
}
