// The UI's picture atlas on the CPU side: packing, padded cells and their mip levels, uv rects.
#include "platform/render/gpu/UiAtlas.h"

#include "platform/render/gpu/MipChain.h"

#include <algorithm>

namespace eng {

namespace {

int RoundUp(int inValue, int inStep) { return (inValue + inStep - 1) / inStep * inStep; }

} // namespace

glm::ivec2 AtlasCellSize(int inWidth, int inHeight)
{
    return {RoundUp(inWidth + 2 * cAtlasPad, cAtlasAlign), RoundUp(inHeight + 2 * cAtlasPad, cAtlasAlign)};
}

bool AtlasPacker::Place(int inWidth, int inHeight, glm::ivec2& outCorner)
{
    if (!AtlasTakes(inWidth, inHeight))
        return false;
    const glm::ivec2 cell = AtlasCellSize(inWidth, inHeight);
    // A freed cell of the same size first (a picture made again, as when the renderer changes).
    for (size_t i = 0; i < mFreed.size(); ++i)
        if (mFreed[i].second == cell) {
            outCorner = mFreed[i].first;
            mFreed.erase(mFreed.begin() + long(i));
            return true;
        }
    // The shelf that wastes the least height; a new one when that would waste more than half the cell.
    Shelf* best = nullptr;
    for (Shelf& shelf : mShelves)
        if (shelf.height >= cell.y && shelf.x + cell.x <= mSize.x && (best == nullptr || shelf.height < best->height))
            best = &shelf;
    const bool roomBelow = mTop + cell.y <= mSize.y;
    if (roomBelow && (best == nullptr || best->height - cell.y > cell.y / 2)) {
        mShelves.push_back(Shelf{mTop, cell.y, 0});
        mTop += cell.y;
        best = &mShelves.back();
    }
    if (best == nullptr)
        return false;
    outCorner = {best->x, best->y};
    best->x += cell.x;
    return true;
}

void AtlasPacker::Free(glm::ivec2 inCorner, int inWidth, int inHeight)
{
    mFreed.emplace_back(inCorner, AtlasCellSize(inWidth, inHeight));
}

void AtlasPacker::Reset() { *this = AtlasPacker(mSize); }

bool AtlasTakes(int inWidth, int inHeight)
{
    return inWidth > 0 && inHeight > 0 && inWidth <= cAtlasMaxSide && inHeight <= cAtlasMaxSide && inWidth % cAtlasExactAlign == 0
        && inHeight % cAtlasExactAlign == 0;
}

std::vector<std::vector<uint8_t>> AtlasCellLevels(const uint8_t* inRgba, int inWidth, int inHeight)
{
    const glm::ivec2 cell = AtlasCellSize(inWidth, inHeight);
    std::vector<std::vector<uint8_t>> levels;
    // Each level is the picture's own level (halved as its own texture is) with that level's edges repeated
    // around it, which is what clamping reads at that level.
    std::vector<uint8_t> own(inRgba, inRgba + size_t(inWidth) * size_t(inHeight) * 4);
    int w = inWidth, h = inHeight;
    for (int level = 0; level < cAtlasLevels; ++level) {
        const int cw = cell.x >> level, ch = cell.y >> level, pad = cAtlasPad >> level;
        std::vector<uint8_t>& out = levels.emplace_back(size_t(cw) * size_t(ch) * 4);
        for (int y = 0; y < ch; ++y) {
            const int sy = std::clamp(y - pad, 0, h - 1);
            for (int x = 0; x < cw; ++x) {
                const int sx = std::clamp(x - pad, 0, w - 1);
                std::copy_n(own.data() + (size_t(sy) * size_t(w) + size_t(sx)) * 4, 4,
                    out.data() + (size_t(y) * size_t(cw) + size_t(x)) * 4);
            }
        }
        int nw = 0, nh = 0;
        own = HalveRgba(own.data(), w, h, nw, nh);
        w = nw;
        h = nh;
    }
    return levels;
}

glm::vec4 AtlasUvRect(glm::ivec2 inAtlasSize, glm::ivec2 inCorner, glm::ivec2 inSize, const glm::vec4& inUvRect)
{
    const glm::vec2 origin = glm::vec2(inCorner + glm::ivec2(cAtlasPad));
    const glm::vec2 size = glm::vec2(inSize);
    const glm::vec2 s = glm::vec2(inAtlasSize);
    return {(origin.x + inUvRect.x * size.x) / s.x, (origin.y + inUvRect.y * size.y) / s.y, inUvRect.z * size.x / s.x,
        inUvRect.w * size.y / s.y};
}

} // namespace eng
