// MeshShaders — the GLSL ES 3.00 programs of the 3D view.
#include "platform/view/MeshShaders.h"

namespace ll::shaders {

// The instance's model matrix arrives as its top three rows; the normal matrix is rebuilt from its
// columns (the inverse transpose up to scale), so non-uniform scales light correctly.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aRow0;
layout(location = 3) in vec4 aRow1;
layout(location = 4) in vec4 aRow2;
layout(location = 5) in vec4 aSizeScroll;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aParams;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec4 vShadow;
out vec4 vColor;
flat out vec4 vParams;
flat out float vScroll;
void main() {
  vec4 p = vec4(aPosition, 1.0);
  vec3 world = vec3(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p));
  vec3 c0 = vec3(aRow0.x, aRow1.x, aRow2.x);
  vec3 c1 = vec3(aRow0.y, aRow1.y, aRow2.y);
  vec3 c2 = vec3(aRow0.z, aRow1.z, aRow2.z);
  vNormal = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1)) * aNormal;
  vWorld = world;
  vLocal = aPosition * aSizeScroll.xyz;
  vShadow = uShadowMatrix * vec4(world, 1.0);
  vColor = aColor;
  vParams = aParams;
  vScroll = aSizeScroll.w;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The colour is built in steps: pattern, light, rim, glint, haze. Only the light is skipped for
// unlit instances. Pattern, flags and axis arrive as floats; adding 0.5 before int() rounds them,
// so 0.9999 still reads as 1. Flags are bits: 6 asks for rim and glint on a lit surface. Points
// outside the shadow map or past its far depth count as sunlit, so missing coverage never darkens
// them. With two of four taps fully lit and strength 0.5, the sun keeps 0.75. The two ends of
// uFogRange must differ, since their difference divides; a range of 40 to 80 at distance 60 mixes
// in 0.3 fog.
const char* const kMeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec4 vShadow;
in vec4 vColor;
flat in vec4 vParams;  // pattern, shininess, flags (1 unlit, 2 rim, 4 glint), long axis
flat in float vScroll;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uEye;
uniform vec3 uFog;
uniform vec2 uFogRange;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uShadowStrength;
uniform vec4 uRim;  // colour, strength
uniform float uGlint;  // 0..1 across the glint's period
out vec4 fragColor;

float hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x),
                 mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x),
                 mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}

// Surface detail in the mesh's own units, so it keeps its size however the mesh is scaled.
vec3 surface(vec3 base, int pattern, int axis) {
  vec3 p = vLocal;
  float along = axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
  vec2 across = axis == 0 ? p.yz : (axis == 1 ? p.xz : p.xy);
  if (pattern == 1) {  // wood: growth rings around the long axis, grain along it
    float r = length(across) + noise(p * 1.7) * 0.12;
    float ring = fract(r * 4.5);
    float grain = noise(vec3(along * 0.5, across * 7.0));
    float band = smoothstep(0.0, 0.25, ring) * smoothstep(1.0, 0.7, ring);
    return base * (0.8 + 0.2 * band) * (0.92 + 0.12 * grain);
  }
  if (pattern == 2) {  // stone: mottled at three scales
    float n = noise(p * 1.3) * 0.55 + noise(p * 3.9) * 0.3 + noise(p * 11.0) * 0.15;
    return base * (0.7 + 0.55 * n);
  }
  if (pattern == 3) {  // stripes across the long axis
    float s = smoothstep(0.4, 0.6, abs(fract(along * 0.5) - 0.5) * 2.0);
    return mix(base, min(base * 1.3 + 0.1, vec3(1.0)), s);
  }
  if (pattern == 4) {  // belt: ridges across the long axis, carried towards its negative end
    float t = fract((along + vScroll) * 0.7);
    float ridge = smoothstep(0.0, 0.05, t) * smoothstep(0.22, 0.16, t);
    return base * (1.0 - 0.32 * ridge);
  }
  return base;
}

// Four taps of the hardware's 2x2 comparison: a soft edge for one texture read per tap.
float sunlight() {
  if (uShadowStrength <= 0.0) return 1.0;
  vec3 s = vShadow.xyz / vShadow.w;
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  float d = uShadowTexel * 0.75;
  float lit = texture(uShadowMap, s + vec3(-d, -d, 0)) + texture(uShadowMap, s + vec3(d, -d, 0)) +
              texture(uShadowMap, s + vec3(-d, d, 0)) + texture(uShadowMap, s + vec3(d, d, 0));
  return mix(1.0, lit * 0.25, uShadowStrength);
}

void main() {
  int flags = int(vParams.z + 0.5);
  vec3 base = surface(vColor.rgb, int(vParams.x + 0.5), int(vParams.w + 0.5));
  vec3 color = base;
  vec3 v = normalize(uEye - vWorld);
  vec3 n = normalize(vNormal);
  if ((flags & 1) == 0) {
    vec3 l = normalize(-uLightDir);
    float sun = sunlight();
    float diffuse = max(dot(n, l), 0.0) * sun;
    vec3 ambient = mix(vec3(0.72, 0.68, 0.66), vec3(1.0, 1.0, 1.04), n.y * 0.5 + 0.5) * uAmbient;
    // A weak fill from the eye keeps faces turned from the sun readable, as casual games light them.
    float fill = 0.22 * max(dot(n, v), 0.0);
    color = base * (ambient * (0.8 + 0.2 * sun) + diffuse * uLightColor * (1.0 - 0.35 * uAmbient) + fill);
    float shininess = vParams.y;
    if (shininess > 0.0) {
      float s = pow(max(dot(n, normalize(l + v)), 0.0), shininess);
      color += s * sun * uLightColor * 0.3 * (shininess / (shininess + 8.0));
    }
  }
  if ((flags & 2) != 0) color += uRim.rgb * uRim.a * pow(1.0 - max(dot(n, v), 0.0), 2.5);
  if ((flags & 4) != 0) {
    float across = (vLocal.x + vLocal.z) * 0.35;
    color += vec3(1.0, 0.97, 0.8) * 0.9 * (1.0 - smoothstep(0.0, 0.12, abs(across - (uGlint * 3.0 - 1.5))));
  }
  float haze = clamp((length(vWorld - uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  fragColor = vec4(mix(color, uFog, haze * 0.6), vColor.a);
}
)";

// Positions are rebuilt from the same three rows at the same locations as in kMeshVertex, so one
// instance layout serves both passes; a change to one transform has to be made in the other, or
// shadows drift off their meshes. Normals and colours are left out because only depth matters
// here. uLightViewProj ends in clip space, from -1 to 1, while kMeshFragment uses vShadow after
// the division directly as 0 to 1 map coordinates. uShadowMatrix therefore has to include the
// halving and the shift by one half: -1 becomes 0 and 1 becomes 1.
const char* const kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aRow0;
layout(location = 3) in vec4 aRow1;
layout(location = 4) in vec4 aRow2;
uniform mat4 uLightViewProj;
void main() {
  vec4 p = vec4(aPosition, 1.0);
  gl_Position = uLightViewProj * vec4(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p), 1.0);
}
)";

// The empty body is enough: the rasteriser supplies the depth by itself, and no colour output is
// declared. The stage still has to exist, because an ES 3.00 program does not link without a
// fragment shader.
const char* const kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// One oversized triangle covers the screen without any vertex buffer; the draw has to be three
// vertices starting at 0. IDs 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), and clipping cuts
// that down to the window. vHeight is 0 at the bottom edge and 1 at the top; its value of 2 at the
// third corner lies off screen. With z and w both 1 the sky sits exactly on the far plane, so
// against a depth buffer cleared to 1 a strict less-than test would reject it, while less-or-equal
// lets it through.
const char* const kSkyVertex = R"(#version 300 es
out float vHeight;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vHeight = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// smoothstep flattens the gradient near both edges, so most of the change falls around mid-height:
// a quarter of the way up only about 0.16 of uTop is mixed in, halfway up exactly 0.5. Alpha is
// fixed at 1, so the sky is opaque wherever it is drawn with blending on source alpha.
const char* const kSkyFragment = R"(#version 300 es
precision mediump float;
in float vHeight;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
  fragColor = vec4(mix(uBottom, uTop, smoothstep(0.0, 1.0, vHeight)), 1.0);
}
)";

}  // namespace ll::shaders
