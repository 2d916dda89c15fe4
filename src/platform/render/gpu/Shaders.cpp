// GLSL bodies of the renderer's programs, written to compile as both GLSL 3.30 core and GLSL ES 3.00.
#include "platform/render/gpu/Shaders.h"

namespace eng::shaders {

// Fog and the light are shared by meshes and water.
#define BG_LIGHTING_GLSL                                                                  \
    "uniform vec3 uLightDir;\n"                                                           \
    "uniform vec3 uLightColor;\n"                                                         \
    "uniform vec3 uAmbient;\n"                                                            \
    "uniform vec3 uCameraPos;\n"                                                          \
    "uniform vec3 uFogColor;\n"                                                           \
    "uniform vec3 uFogParams;\n" /* start, 1 / (end - start), on (0 or 1) */              \
    "vec3 Light(vec3 n, vec3 c) {\n"                                                      \
    "  float d = max(dot(n, -uLightDir), 0.0);\n"                                         \
    "  return c * (uAmbient + uLightColor * d);\n"                                        \
    "}\n"                                                                                 \
    "vec3 Fog(vec3 worldPos, vec3 c) {\n"                                                 \
    "  float dist = length(worldPos - uCameraPos);\n"                                     \
    "  float f = clamp((dist - uFogParams.x) * uFogParams.y, 0.0, 1.0) * uFogParams.z;\n" \
    "  return mix(c, uFogColor, f);\n"                                                    \
    "}\n"

// Every mesh draw is instanced: each instance brings its model matrix and a tint. One draw may span neighbouring
// sub-meshes that differ only in colour, each vertex then bringing its sub-mesh's colour. Normals turn by the
// model's cofactor matrix, the inverse transpose but for a positive factor the fragment's normalize takes out
// (cheaper per vertex than reading a normal matrix as three more attributes on software GL).
const char* const cMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
layout(location = 9) in vec4 aSubColor;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
flat out vec4 vTint;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vec3 c0 = aModel[0].xyz, c1 = aModel[1].xyz, c2 = aModel[2].xyz;
  mat3 cofactor = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
  vNormal = (dot(c0, cofactor[0]) < 0.0 ? -1.0 : 1.0) * (cofactor * aNormal);
  vColor = aColor;
  vUv = aUv;
  vTint = aTint * aSubColor;
  gl_Position = uViewProj * world;
}
)";

// The interpolated normal is normalized here because blending between vertices and the model's
// scale both change its length. On back faces it is turned round, so a sheet seen from behind is
// lit on the side that shows. Unlit meshes skip the light but can still take fog, which needs both
// uFogOn and the z of uFogParams to be on. Alpha passes through light and fog unchanged.
const char* const cMeshFragment = BG_LIGHTING_GLSL R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
flat in vec4 vTint;
uniform sampler2D uTexture;
uniform int uUnlit;
uniform float uFogOn;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 base = vTint * vColor * texture(uTexture, vUv);
  vec3 c = base.rgb;
  if (uUnlit == 0) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    c = Light(n, c);
  }
  if (uFogOn > 0.5) c = Fog(vWorldPos, c);
  fragColor = vec4(c, base.a);
}
)";

// Stretches grid points from 0..1 over the water's rect and adds three sine waves to the height.
// The waves are taken at the world position p, not at the grid coordinate, so they do not slide
// along when the origin moves. Amplitudes 0.5, 0.3 and 0.2 keep the swell within -1 and 1 around
// uTop. The swell goes on alone in vSwell for the colour.
const char* const cWaterVertex = R"(
layout(location = 0) in vec2 aGrid;
uniform vec2 uOrigin;
uniform vec2 uSize;
uniform float uTop;
uniform vec3 uAmplitude;
uniform vec3 uPhase;
uniform vec3 uWaveNumber;
uniform vec4 uDir01;
uniform vec2 uDir2;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out float vSwell;
void main() {
  vec2 p = uOrigin + aGrid * uSize;
  float h = uAmplitude.x * sin(uPhase.x + uWaveNumber.x * dot(uDir01.xy, p))
          + uAmplitude.y * sin(uPhase.y + uWaveNumber.y * dot(uDir01.zw, p))
          + uAmplitude.z * sin(uPhase.z + uWaveNumber.z * dot(uDir2, p));
  vSwell = h;
  vWorldPos = vec3(p.x, uTop + h, p.y);
  gl_Position = uViewProj * vec4(vWorldPos, 1.0);
}
)";

const char* const cWaterFragment = BG_LIGHTING_GLSL R"(
in vec3 vWorldPos;
in float vSwell;
uniform vec4 uDeepColor;
uniform vec4 uShallowColor;
uniform float uAmplitudeSum;
layout(location = 0) out vec4 fragColor;
void main() {
  // Facets from the screen-space slope give the flat low-poly look without duplicated vertices.
  vec3 n = normalize(cross(dFdx(vWorldPos), dFdy(vWorldPos)));
  if (n.y < 0.0) n = -n;
  float k = uAmplitudeSum > 0.0 ? smoothstep(-uAmplitudeSum, uAmplitudeSum, vSwell) : 0.5;
  vec4 base = mix(uDeepColor, uShallowColor, k);
  vec3 c = Fog(vWorldPos, Light(n, base.rgb));
  fragColor = vec4(c, base.a);
}
)";

// Takes no attributes: vertex ids 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), so the draw
// must start at vertex 0 and have three vertices. Depth comes out as exactly 1, so over a depth
// buffer cleared to 1 the test has to pass on equal. The direction is left unnormalized, since
// normalizing per vertex would bend the interpolation.
const char* const cSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vDirection;
void main() {
  // One triangle that covers the viewport, at the far plane so anything drawn before stays in front.
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  // Near and far points are affine in screen position, so their difference interpolates exactly.
  vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
  vDirection = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Blends by the height of the view direction; everything below the horizon clamps to the horizon
// colour. At a height of 0.25 an exponent of 0.5 gives an even mix, while 2 gives only 0.0625 of
// the top colour. The exponent must be above 0, because pow(0, 0) is undefined.
const char* const cSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform float uExponent;
layout(location = 0) out vec4 fragColor;
void main() {
  float t = pow(clamp(normalize(vDirection).y, 0.0, 1.0), uExponent);
  fragColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

// Maps pixels to clip space with the origin at the bottom left and y up: on a screen 800 wide, x
// 200 becomes -0.5. uScreenSize must not be zero in either direction.
const char* const cUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const cUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = vColor * texture(uTexture, vUv);
}
)";

#undef BG_LIGHTING_GLSL

} // namespace eng::shaders
