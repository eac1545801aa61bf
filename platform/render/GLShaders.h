#pragma once
// Sources of the world shaders. One program: toon (lit, rim, glow, dissolve) or unlit, chosen by a uniform.
namespace GLShaders {

inline constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vLocal;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vLocal = aPos;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vLocal;
out vec4 fragColor;
uniform int uMode;  // 0 toon, 1 unlit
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
uniform int uShadows;
uniform mat4 uLightViewProj;
uniform sampler2DShadow uShadowMap;

// 1 lit .. 0 in shadow: one tap for hard shadows, a 3x3 filter for soft ones.
float ShadowFactor(vec3 worldPos, vec3 n, vec3 l) {
    if (uShadows == 0) return 1.0;
    float bias = max(0.002 * (1.0 - dot(n, l)), 0.0006);
    vec4 p = uLightViewProj * vec4(worldPos + n * 0.03, 1.0);
    vec3 c = p.xyz / p.w * 0.5 + 0.5;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    if (uShadows == 1) return texture(uShadowMap, vec3(c.xy, c.z - bias));
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            sum += texture(uShadowMap, vec3(c.xy + vec2(x, y) * texel, c.z - bias));
    return sum / 9.0;
}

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

void main() {
    vec4 base = _Color * vColor;
    if (uHasTex == 1) base *= texture(_MainTex, vUv);
    if (uMode == 1) {
        if (base.a <= 0.002) discard;
        fragColor = base;
        return;
    }
    // Dissolve: noise fixed to the model so the pattern does not swim as it moves.
    vec3 edge = vec3(0.0);
    if (_DissolveAmount > 0.0) {
        float n = noise(vLocal * 6.0) * 0.7 + noise(vLocal * 17.0) * 0.3;
        if (n < _DissolveAmount * 1.02) discard;
        edge = _DissolveEdgeColor.rgb * (1.0 - smoothstep(0.0, 0.06, n - _DissolveAmount)) * step(0.001, _DissolveAmount);
    }
    // Inside faces (seen through dissolve holes) are lit as if facing the viewer.
    vec3 N = normalize(vNormal);
    if (!gl_FrontFacing) N = -N;
    vec3 L = normalize(-uLightDir);
    vec3 V = normalize(uEye - vWorld);
    float ndl = dot(N, L);
    float lit = smoothstep(-0.02, 0.08, ndl) * mix(1.0, ShadowFactor(vWorld, N, L), 0.85);
    vec3 shade = mix(_ShadeColor.rgb, vec3(1.0), lit);
    vec3 col = base.rgb * shade * uLightColor + base.rgb * uAmbient;
    float fres = 1.0 - clamp(dot(N, V), 0.0, 1.0);
    // Rim light on the lit side; a larger size is a thinner rim.
    float rim = smoothstep(0.55, 0.75, pow(fres, max(_RimSize, 0.05))) * _RimColor.a * (0.4 + 0.6 * lit);
    col += _RimColor.rgb * rim;
    // Glow: the colour spreads in from the silhouette as its size falls from 5 (none) to 0 (widest).
    float strength = clamp((5.0 - _IridescenceSize) / 5.0, 0.0, 1.0);
    float glow = strength * pow(fres, 0.35 + _IridescenceSize * 0.6) * _IridescenceColor.a;
    col = mix(col, _IridescenceColor.rgb, clamp(glow * 1.6, 0.0, 1.0));
    fragColor = vec4(col + edge, base.a);
}
)";

// Depth only, for the shadow map.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";
inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

}  // namespace GLShaders
