/*
 * Holds the GLSL text for two programs: one shades the world, the other fills the shadow maps it
 * reads. kVertex and kFragment carry no #version line, so it must go in front of them along with
 * the defines, while the shadow pair brings its own. Both world stages need the same SHADOWS
 * value, because at 0 the vertex stage leaves the map coordinates unwritten. Otherwise the
 * fragment stage takes the darker of the two maps, with a bias that grows as the surface turns
 * from the light: 6 units when dot(n, l) is 1, 10 at 0.5. Full shadow still keeps 0.15 of the
 * direct term.
 */
#pragma once
// Sources of the world shaders: toon (lit, rim, glow, dissolve) or unlit.
namespace GLShaders {

// Both shadow maps are orthographic along the light, so a point's place in them is an affine function of
// the world position: worked out per vertex and interpolated, exactly, instead of per pixel.
inline constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProj;  // moving casters, around the camera
uniform mat4 uStillViewProj;  // still casters, cached
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vLocal;
out vec3 vMovingCoord;
out vec3 vStillCoord;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
#if SHADOWS != 0
    vMovingCoord = (uLightViewProj * w).xyz * 0.5 + 0.5;
    vStillCoord = (uStillViewProj * w).xyz * 0.5 + 0.5;
#endif
    vWorld = w.xyz;
    vLocal = aPos;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * w;
}
)";

// Compiled once per variant with UNLIT, DISSOLVE, SHADOWS (0 none, 1 one tap, 2 a 3x3 filter), RIM and GLOW
// defined in front: the software renderer runs every branch of a shader, so what a draw does not need is
// left out.
inline constexpr const char* kFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vLocal;
in vec3 vMovingCoord;
in vec3 vStillCoord;
out vec4 fragColor;
uniform int uHasTex;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _ShadeColor;
uniform vec4 _RimColor;
uniform float _RimSize;
uniform vec4 _IridescenceColor;
uniform float _IridescenceSize;
uniform float _DissolveAmount;
uniform vec4 _DissolveEdgeColor;
uniform vec3 uLightDir;   // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform sampler2DShadow uShadowMap;  // moving casters
uniform float uMovingDepthRange;
uniform sampler2DShadow uStillMap;  // still casters
uniform float uStillDepthRange;

#if SHADOWS != 0
// 1 lit .. 0 in shadow in one map; the bias is in world units so both maps agree.
float Tap(sampler2DShadow map, vec3 c, float depthRange, float biasUnits) {
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float bias = biasUnits / depthRange;
#if SHADOWS == 1
    return texture(map, vec3(c.xy, c.z - bias));
#else
    vec2 texel = 1.0 / vec2(textureSize(map, 0));
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            sum += texture(map, vec3(c.xy + vec2(x, y) * texel, c.z - bias));
    return sum / 9.0;
#endif
}
#endif

float ShadowFactor(vec3 n, vec3 l) {
#if SHADOWS == 0
    return 1.0;
#else
    float biasUnits = max(20.0 * (1.0 - dot(n, l)), 6.0);
    return min(Tap(uShadowMap, vMovingCoord, uMovingDepthRange, biasUnits),
               Tap(uStillMap, vStillCoord, uStillDepthRange, biasUnits));
#endif
}

#if DISSOLVE
float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash(i + vec3(0, 0, 0)), hash(i + vec3(1, 0, 0)), f.x),
                   mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x),
                   mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
#endif

void main() {
    vec4 base = _Color * vColor;
    if (uHasTex == 1) base *= texture(_MainTex, vUv);
#if UNLIT
    if (base.a <= 0.002) discard;
    fragColor = base;
#else
    vec3 edge = vec3(0.0);
#if DISSOLVE
    // Noise fixed to the model so the pattern does not swim as it moves.
    float n = noise(vLocal * 6.0) * 0.7 + noise(vLocal * 17.0) * 0.3;
    if (n < _DissolveAmount * 1.02) discard;
    edge = _DissolveEdgeColor.rgb * (1.0 - smoothstep(0.0, 0.06, n - _DissolveAmount));
#endif
    // Inside faces (seen through dissolve holes) are lit as if facing the viewer.
    vec3 N = normalize(vNormal);
    if (!gl_FrontFacing) N = -N;
    vec3 L = normalize(-uLightDir);
    float ndl = dot(N, L);
    float lit = smoothstep(-0.02, 0.08, ndl) * mix(1.0, ShadowFactor(N, L), 0.85);
    vec3 shade = mix(_ShadeColor.rgb, vec3(1.0), lit);
    vec3 col = base.rgb * shade * uLightColor + base.rgb * uAmbient;
#if RIM || GLOW
    vec3 V = normalize(uEye - vWorld);
    float fres = 1.0 - clamp(dot(N, V), 0.0, 1.0);
    float logFres = log2(max(fres, 1e-6));  // both powers of fres from one logarithm
#endif
#if RIM
    // Rim light on the lit side; a larger size is a thinner rim.
    float rim = smoothstep(0.55, 0.75, exp2(max(_RimSize, 0.05) * logFres)) * _RimColor.a * (0.4 + 0.6 * lit);
    col += _RimColor.rgb * rim;
#endif
#if GLOW
    // Glow: the colour spreads in from the silhouette as its size falls from 5 (none) to 0 (widest).
    float strength = clamp((5.0 - _IridescenceSize) / 5.0, 0.0, 1.0);
    float glow = strength * exp2((0.35 + _IridescenceSize * 0.6) * logFres) * _IridescenceColor.a;
    col = mix(col, _IridescenceColor.rgb, clamp(glow * 1.6, 0.0, 1.0));
#endif
    fragColor = vec4(col + edge, base.a);
#endif
}
)";

// Depth only, for the shadow map.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";
// The body can be empty because the rasteriser supplies the depth itself, and with no output
// declared a colour attachment would get undefined values. With the default depth range, a clip
// depth of 0 is stored as 0.5, which is what the * 0.5 + 0.5 in kVertex yields for the same point,
// so the two compare directly. That holds only if the uLightViewProj given to this program is the
// matrix the map is later read with: for the still map, the one kVertex receives as
// uStillViewProj. Nothing is discarded here, so a caster's shadow keeps its full outline whatever
// _DissolveAmount is.
inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

}  // namespace GLShaders
