// The UI pass: quads and text in drawable pixels, batched by texture in submission order and drawn over
// everything at the frame's end; the font and its atlas textures.
#include "platform/base/Report.h"
#include "platform/render/gpu/RendererImpl.h"

#include <algorithm>
#include <cmath>

namespace eng {

bool Renderer::Impl::EnsureFont()
{
    if (fontTried)
        return font.IsLoaded();
    fontTried = true;
    std::string error;
    std::string path = settings.fontPath;
    if (path.empty())
        path = FontAtlas::FindFontFile(settings.fontFamily, &error);
    if (path.empty() || !font.LoadFile(path, &error)) {
        base::Report("render: no font, text is not drawn: " + error);
        return false;
    }
    return true;
}

const Renderer::Impl::FontPage& Renderer::Impl::FontTexture(const BakedFont& inFont)
{
    auto it = fontTextures.find(inFont.serial);
    if (it != fontTextures.end())
        return it->second;
    // White with coverage as alpha, so text shares the UI program and batches with nothing else.
    std::vector<uint8_t> rgba(inFont.coverage.size() * 4);
    for (size_t i = 0; i < inFont.coverage.size(); ++i) {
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
    FontPage page;
    page.id = id;
    page.size = {inFont.width, inFont.height};
    // Rows stay top first in the atlas too, as the glyph uvs expect.
    page.inAtlas = AddToAtlas(rgba.data(), inFont.width, inFont.height, page.atlasCorner);
    return fontTextures.emplace(inFont.serial, page).first->second;
}

void Renderer::DrawUiQuad(const UiQuad& inQuad)
{
    const float fill = std::clamp(inQuad.fill, 0.0f, 1.0f);
    if (!(fill > 0.0f) || !(inQuad.size.x > 0.0f) || !(inQuad.size.y > 0.0f))
        return;
    // Rect corners relative to the pivot, cut to the fill, then turned about the pivot.
    float x0 = 0.0f, x1 = fill;
    if (inQuad.fillFromRight) {
        x0 = 1.0f - fill;
        x1 = 1.0f;
    }
    const glm::vec2 local[4] = {{x0, 0.0f}, {x1, 0.0f}, {x1, 1.0f}, {x0, 1.0f}};
    // A picture with a copy in the atlas is drawn from there, so quads of different pictures share a draw;
    // only uvs inside the picture, since past its edges the atlas holds its neighbours.
    GLuint texture = mImpl->GlTexture(inQuad.texture);
    glm::vec4 uvRect = inQuad.uvRect;
    const GpuTexture* t = mImpl->textures.Get(inQuad.texture);
    const bool inside = mImpl->batching && uvRect.x >= 0.0f && uvRect.y >= 0.0f && uvRect.x + uvRect.z <= 1.0f
        && uvRect.y + uvRect.w <= 1.0f && uvRect.z >= 0.0f && uvRect.w >= 0.0f;
    if (inside && t != nullptr && t->inAtlas) {
        uvRect = AtlasUvRect(mImpl->atlasPacker.Size(), t->atlasCorner, t->size, uvRect);
        texture = mImpl->atlasTexture;
    } else if (inside && t == nullptr && mImpl->EnsureWhiteInAtlas()) {
        uvRect = AtlasUvRect(mImpl->atlasPacker.Size(), mImpl->whiteCorner, glm::ivec2(cAtlasAlign), uvRect);
        texture = mImpl->atlasTexture;
    }
    const float radians = glm::radians(inQuad.rotation);
    const float c = std::cos(radians), s = std::sin(radians);
    glm::vec2 corners[4];
    glm::vec2 uvs[4];
    for (int i = 0; i < 4; ++i) {
        glm::vec2 p = (local[i] - inQuad.pivot) * inQuad.size;
        corners[i] = inQuad.position + glm::vec2(c * p.x - s * p.y, s * p.x + c * p.y);
        uvs[i] = glm::vec2(uvRect.x, uvRect.y) + local[i] * glm::vec2(uvRect.z, uvRect.w);
    }
    mImpl->ui.AddQuad(texture, corners, uvs, inQuad.color);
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
    const Impl::FontPage& page = mImpl->FontTexture(*font);
    const bool fromAtlas = page.inAtlas && mImpl->batching;
    const GLuint tex = fromAtlas ? mImpl->atlasTexture : page.id;
    for (const GlyphQuad& q : quads) {
        const glm::vec2 corners[4] = {{q.min.x, q.min.y}, {q.max.x, q.min.y}, {q.max.x, q.max.y}, {q.min.x, q.max.y}};
        // The font's picture is stored top row first, so a glyph's top edge has the smaller v.
        glm::vec4 uvRect(q.uvMin, q.uvMax - q.uvMin);
        if (fromAtlas)
            uvRect = AtlasUvRect(mImpl->atlasPacker.Size(), page.atlasCorner, page.size, uvRect);
        const glm::vec2 lo(uvRect.x, uvRect.y), hi = lo + glm::vec2(uvRect.z, uvRect.w);
        const glm::vec2 uvs[4] = {{lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}};
        mImpl->ui.AddQuad(tex, corners, uvs, inText.color);
    }
}

glm::vec2 Renderer::MeasureText(const std::string& inText, float inPixelSize)
{
    if (!mImpl->EnsureFont())
        return glm::vec2(0.0f);
    return eng::MeasureText(mImpl->font, inText, inPixelSize);
}

bool Renderer::HasFont() const { return mImpl->EnsureFont(); }

void Renderer::Impl::DrawUi(glm::ivec2 inScreen)
{
    if (ui.Batches().empty())
        return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    uiProgram.Use();
    glUniform2f(uiScreenSize, float(inScreen.x), float(inScreen.y));
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    const size_t bytes = ui.Vertices().size() * sizeof(UiVertex);
    // A fresh store each frame lets the driver keep drawing last frame's data meanwhile.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(std::max(bytes, uiVboBytes)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), ui.Vertices().data());
    uiVboBytes = std::max(bytes, uiVboBytes);
    glActiveTexture(GL_TEXTURE0);
    for (const UiBatch& batch : ui.Batches()) {
        glBindTexture(GL_TEXTURE_2D, batch.glTexture);
        glDrawArrays(GL_TRIANGLES, GLint(batch.firstVertex), GLsizei(batch.vertexCount));
        ++stats.drawCalls;
        ++stats.uiBatches;
        stats.triangles += batch.vertexCount / 3;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

} // namespace eng
