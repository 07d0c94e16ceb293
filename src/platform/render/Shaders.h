#pragma once

// GLSL ES 3.00 sources of the renderer's programs.
namespace hoyo::shaders {

// Attribute slots shared by the mesh programs: 0..2 per vertex, 3..10 per instance.
inline constexpr unsigned kModel = 3, kNormalMatrix = 7, kColor = 10;

// Three travelling sine waves: height and slope at a point of the water plane.
#define HOYO_WAVES                                                                  \
    "const vec3 kWaveA = vec3(0.030, 2.6, 1.10);\n" /* amplitude, wavenumber, speed */ \
    "const vec3 kWaveB = vec3(0.018, 4.9, 1.70);\n"                                    \
    "const vec3 kWaveC = vec3(0.010, 9.3, 2.60);\n"                                    \
    "const vec2 kDirA = vec2(0.80, 0.60);\n"                                           \
    "const vec2 kDirB = vec2(-0.45, 0.89);\n"                                          \
    "const vec2 kDirC = vec2(0.20, -0.98);\n"                                          \
    "float wave(vec3 w, vec2 d, vec2 p, float t) { return w.x * sin(dot(d, p) * w.y + t * w.z); }\n" \
    "vec2 waveSlope(vec3 w, vec2 d, vec2 p, float t) { return w.x * w.y * d * cos(dot(d, p) * w.y + t * w.z); }\n" \
    "float waveHeight(vec2 p, float t) { return wave(kWaveA, kDirA, p, t) + wave(kWaveB, kDirB, p, t) + wave(kWaveC, kDirC, p, t); }\n" \
    "vec3 waveNormal(vec2 p, float t) {\n"                                             \
    "    vec2 s = waveSlope(kWaveA, kDirA, p, t) + waveSlope(kWaveB, kDirB, p, t) + waveSlope(kWaveC, kDirC, p, t);\n" \
    "    return normalize(vec3(-s.x, 1.0, -s.y));\n"                                    \
    "}\n"

// The mesh program's sources without their first lines: each variant is compiled with
// "#version 300 es" and its LIT, SHADOWED, WATER, TEXTURED and FOG defines (0 or 1) in
// front, so a pixel runs only what its material uses (a software rasteriser would run
// both sides of a branch on a uniform).
inline constexpr const char* kMeshVertex =
    "layout(location = 0) in vec3 aPosition;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec2 aUv;\n"
    "layout(location = 3) in mat4 aModel;\n"
    "layout(location = 7) in mat3 aNormalMatrix;\n"
    "layout(location = 10) in vec4 aColor;\n"
    "uniform mat4 uViewProjection;\n"
    "uniform float uTime;\n"
    "out vec3 vWorld;\n"
    "out vec3 vNormal;\n"
    "out vec2 vUv;\n"
    "out vec4 vColor;\n"
    HOYO_WAVES
    "void main() {\n"
    "    vec4 world = aModel * vec4(aPosition, 1.0);\n"
    "#if WATER\n"
    "    world.y += waveHeight(world.xz, uTime);\n"
    "#endif\n"
    "    vWorld = world.xyz;\n"
    "    vNormal = aNormalMatrix * aNormal;\n"
    "    vUv = aUv;\n"
    "    vColor = aColor;\n"
    "    gl_Position = uViewProjection * world;\n"
    "}\n";

inline constexpr const char* kMeshFragment =
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2DShadow;\n"
    "in vec3 vWorld;\n"
    "in vec3 vNormal;\n"
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "uniform mat4 uShadowMatrix;\n"  // world to the shadow map's texture space
    "uniform vec3 uLightDirection;\n"  // the way the light travels
    "uniform vec3 uLightColor;\n"
    "uniform vec3 uAmbient;\n"
    "uniform vec3 uCameraPosition;\n"
    "uniform float uTime;\n"
    "uniform vec3 uFogColor;\n"
    "uniform vec2 uFogRange;\n"  // start and end distance
    "uniform sampler2D uTexture;\n"
    "uniform sampler2DShadow uShadowMap;\n"
    "out vec4 fragColor;\n"
    HOYO_WAVES
    "#if SHADOWED\n"
    "float lightReaching(vec3 n, vec3 l) {\n"
    "    vec3 p = (uShadowMatrix * vec4(vWorld, 1.0)).xyz;\n"
    "    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;\n"
    "    p.z -= max(0.004 * (1.0 - dot(n, l)), 0.0015);\n"
    // One filtered tap: four depth compares blended, an edge a texel soft. Four taps made
    // it about three texels soft, at the price of the costliest part of a pixel on a
    // software renderer (0.5 ms of an 8 ms frame in level 1).
    "    return texture(uShadowMap, p);\n"
    "}\n"
    "#endif\n"
    "vec4 hazed(vec4 c) {\n"
    "#if FOG\n"
    "    float f = smoothstep(uFogRange.x, uFogRange.y, distance(vWorld, uCameraPosition));\n"
    "    return vec4(mix(c.rgb, uFogColor, f), mix(c.a, 1.0, f));\n"
    "#else\n"
    "    return c;\n"
    "#endif\n"
    "}\n"
    "void main() {\n"
    "    vec4 albedo = vColor;\n"
    "#if TEXTURED\n"
    "    albedo *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));\n"
    "#endif\n"
    "#if !LIT\n"
    "    fragColor = hazed(albedo);\n"
    "#else\n"
    "#if WATER\n"
    "    vec3 n = waveNormal(vWorld.xz, uTime);\n"
    "    const float shininess = 120.0, strength = 1.2;\n"
    "#else\n"
    "    vec3 n = normalize(vNormal);\n"
    "    const float strength = 0.15;\n"
    "#endif\n"
    "    vec3 l = -uLightDirection;\n"
    "    vec3 v = normalize(uCameraPosition - vWorld);\n"
    "    float ndl = max(dot(n, l), 0.0);\n"
    "#if SHADOWED\n"
    "    float lightSeen = ndl > 0.0 ? lightReaching(n, l) : 1.0;\n"
    "#else\n"
    "    float lightSeen = 1.0;\n"
    "#endif\n"
    "    float facing = max(dot(n, normalize(l + v)), 0.0);\n"
    "#if WATER\n"
    "    float highlight = pow(facing, shininess);\n"
    "#else\n"
    // The 32nd power by squaring: five products instead of a logarithm and an exponential.
    "    float f2 = facing * facing, f4 = f2 * f2, f8 = f4 * f4, f16 = f8 * f8, highlight = f16 * f16;\n"
    "#endif\n"
    "    float specular = ndl > 0.0 ? highlight * strength : 0.0;\n"
    "    vec3 color = albedo.rgb * (uAmbient + uLightColor * ndl * lightSeen) + uLightColor * specular * lightSeen;\n"
    "#if WATER\n"
    "    float crest = smoothstep(0.02, 0.06, waveHeight(vWorld.xz, uTime));\n"
    "    float grazing = pow(1.0 - max(dot(n, v), 0.0), 3.0);\n"
    "    color = mix(color, uAmbient + uLightColor * 0.35, 0.5 * grazing) + vec3(0.15) * crest * lightSeen;\n"
    "#endif\n"
    "    fragColor = hazed(vec4(color, albedo.a));\n"
    "#endif\n"
    "}\n";

inline constexpr const char* kShadowVertex =
    "#version 300 es\n"
    "layout(location = 0) in vec3 aPosition;\n"
    "layout(location = 3) in mat4 aModel;\n"
    "uniform mat4 uLightViewProjection;\n"
    "void main() { gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0); }\n";

inline constexpr const char* kShadowFragment =
    "#version 300 es\n"
    "precision mediump float;\n"
    "void main() {}\n";

inline constexpr const char* kCanvasVertex =
    "#version 300 es\n"
    "layout(location = 0) in vec2 aPosition;\n"
    "layout(location = 1) in vec2 aUv;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "uniform vec2 uScreen;\n"
    "out vec2 vUv;\n"
    "out vec4 vColor;\n"
    "void main() {\n"
    "    vUv = aUv;\n"
    "    vColor = aColor;\n"
    "    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

inline constexpr const char* kCanvasFragment =
    "#version 300 es\n"
    "precision mediump float;\n"
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "uniform sampler2D uTexture;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y)) * vColor; }\n";

#undef HOYO_WAVES

}  // namespace hoyo::shaders
