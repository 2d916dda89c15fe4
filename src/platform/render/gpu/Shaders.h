// GLSL bodies of the renderer's programs, written to compile as both GLSL 3.30 core and GLSL ES 3.00.
#pragma once

namespace eng::shaders {

extern const char* const cMeshVertex;
extern const char* const cMeshFragment;
extern const char* const cWaterVertex;
extern const char* const cWaterFragment;
extern const char* const cSkyVertex;
extern const char* const cSkyFragment;
extern const char* const cUiVertex;
extern const char* const cUiFragment;

} // namespace eng::shaders
