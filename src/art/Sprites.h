// The UI's pictures drawn by code: the steering wheel, the throttle's track and knob, and plain shapes
// (button, panel, circle) that an Image's colour tints, and the loading spinner.
#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class RenderSystem;
}

namespace art {

// A picture as the renderer takes it: width × height × 4 bytes, top row first, straight (not premultiplied)
// alpha. Fully transparent pixels carry the colour of the shape next to them, so filtering adds no dark fringe.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // Colour and alpha in 0..1 at a pixel, x from the left, y from the top.
    glm::vec4 At(int inX, int inY) const;
};

// Every UI picture, by the names scenes use: "wheel", "throttle_track", "throttle_knob", "button", "panel", "circle", "spinner".
std::vector<Sprite> BuildSprites();

// Adds every picture of BuildSprites to the render system, smooth and mipmapped so they stay clean when drawn small.
void RegisterSprites(eng::RenderSystem& ioRender);
// The same for pictures drawn before (the cache's).
void RegisterSprites(eng::RenderSystem& ioRender, const std::vector<Sprite>& inSprites);

} // namespace art
