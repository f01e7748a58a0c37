// MeshShaders — the GLSL ES 3.00 programs of the 3D view: instanced lit meshes with shadows, the shadow
// map's depth pass and the sky. Kept to what WebGL2 runs as well.
#pragma once

namespace ll::shaders {

// Per-vertex attributes 0-1, per-instance 2-7 (see MeshInstance).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace ll::shaders
