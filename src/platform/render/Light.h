// The scene's sun: a directional light shining along its object's forward axis, with an ambient term.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/gpu/SceneEnvironment.h"

#include <string>

namespace eng {

class Light : public Component {
public:
    // The only kind drawn; others are reported once and drawn as directional. A scene sets it on a component
    // named by "component": {"component": "Light", "type": "directional"}.
    std::string type = "directional";
    Vec3 color{0.85f, 0.82f, 0.75f};
    float intensity = 1.0f;
    Vec3 ambient{0.42f, 0.45f, 0.5f}; // used unless the scene's render environment sets it

    LightDesc Describe() const;
};

} // namespace eng
