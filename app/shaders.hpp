/*
 * Holds the shader programs as string constants: meshes, coloured vertices, outlines, sky,
 * post-processing and interface. The mesh and colour fragment shaders come in pieces that must be
 * joined as head, kFogFunction, body, because the body calls ApplyFog and reads uFogMode. Each
 * vertex shader's outputs have to match the inputs of its fragment shader by name and type, and
 * attribute locations must match the vertex buffers. The post pass works in a fixed order:
 * distort, split the channels, blacken what falls outside the scene, then exposure and filter,
 * contrast, saturation, vignette and a final clamp.
 */
#pragma once
// GLSL 3.30 sources of the front end's programs.

namespace frontend::shaders {

// Meshes: attributes 0-3 per vertex, 4-10 per instance (model matrix, normal matrix).
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
uniform mat4 uViewProj;
uniform vec4 uTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// Here f is the share of the surface colour that remains: 1 is clear, 0 is pure fog. Mode 1 falls
// linearly, so with start 10, end 50 and distance 20 it gives (50 - 20) / 40 = 0.75; the 1e-4
// floor avoids dividing by zero when start equals end. Mode 2 decays exponentially with density
// times distance, and mode 3 squares that product, which keeps near surfaces clearer. Any other
// mode leaves the colour unchanged. There is no #version line because a head comes before it.
inline constexpr const char* kFogFunction = R"(
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // density, start, end
vec3 ApplyFog(vec3 rgb, float distance) {
    float f = 1.0;
    if (uFogMode == 1) f = clamp((uFogParams.z - distance) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFogParams.x * distance);
    else if (uFogMode == 3) { float d = uFogParams.x * distance; f = exp(-d * d); }
    return mix(uFogColor, rgb, f);
}
)";

// GLSL wants #version ahead of all other code, so this piece goes first. The light arrays have
// four entries, so uPointCount must not exceed 4, and each counted light needs a range above zero
// because the body divides by its square. uLightDir and the spot directions are used without
// normalising, so they have to arrive at unit length.
inline constexpr const char* kMeshFragmentHead = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uEmission;
uniform int uUnlit;
uniform float uGloss;
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform vec3 uLightDir;    // towards the light
uniform vec3 uLightColor;
uniform int uPointCount;
uniform vec4 uPointPos[4];    // xyz, range
uniform vec4 uPointColor[4];  // rgb
uniform vec4 uSpotDir[4];     // xyz forward, w cos of the half angle (-2: a point light)
out vec4 oColor;
)";

// Blinn-Phong lighting. Diffuse and specular are summed apart so the surface colour tints only the
// diffuse part, and back faces flip their normal so both sides are lit. Point light falls to zero
// at its range: at half of it r is 1 - 0.25 = 0.75 and att 0.5625. A spot fades in over the first
// fifth from its edge cosine to 1, so w = 0.5 is dark at c = 0.5 and full at 0.6. The test against
// -1.5 works because no cosine goes below -1. Unlit surfaces still get emission and fog.
inline constexpr const char* kMeshFragmentBody = R"(
void main() {
    vec4 base = texture(uMainTex, vUv) * uColor * vColor;
    vec3 rgb = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 v = normalize(uEye - vWorld);
        vec3 diffuse = uAmbient;
        vec3 specular = vec3(0.0);
        float shininess = mix(8.0, 256.0, uGloss);
        float ndl = max(dot(n, uLightDir), 0.0);
        diffuse += uLightColor * ndl;
        if (ndl > 0.0) specular += uLightColor * pow(max(dot(n, normalize(uLightDir + v)), 0.0), shininess) * uGloss;
        for (int i = 0; i < uPointCount; ++i) {
            vec3 l = uPointPos[i].xyz - vWorld;
            float d = length(l);
            l /= max(d, 1e-4);
            float r = clamp(1.0 - (d * d) / (uPointPos[i].w * uPointPos[i].w), 0.0, 1.0);
            float att = r * r;
            if (uSpotDir[i].w > -1.5) {
                float c = dot(-l, uSpotDir[i].xyz);
                att *= smoothstep(uSpotDir[i].w, mix(uSpotDir[i].w, 1.0, 0.2), c);
            }
            float pl = max(dot(n, l), 0.0);
            diffuse += uPointColor[i].rgb * pl * att;
            if (pl > 0.0) specular += uPointColor[i].rgb * att * pow(max(dot(n, normalize(l + v)), 0.0), shininess) * uGloss;
        }
        rgb = rgb * diffuse + specular * 0.5;
    }
    rgb += uEmission;
    if (uFogMode != 0) rgb = ApplyFog(rgb, length(uEye - vWorld));
    oColor = vec4(rgb, base.a);
}
)";

// Lines, trails and particles: streamed vertices with colour and uv.
inline constexpr const char* kColorVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
void main() {
    vColor = aColor;
    vUv = aUv;
    vWorld = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Declarations only, like the mesh head. The world position from kColorVertex and uEye are needed
// just for the fog distance.
inline constexpr const char* kColorFragmentHead = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
uniform sampler2D uTex;
uniform vec4 uTint;
uniform vec3 uEye;
out vec4 oColor;
)";

// Texture, vertex colour and tint are multiplied with no lighting. Fog shifts only rgb, so a
// translucent particle keeps its opacity as it fades into the fog colour.
inline constexpr const char* kColorFragmentBody = R"(
void main() {
    vec4 c = texture(uTex, vUv) * vColor * uTint;
    vec3 rgb = c.rgb;
    if (uFogMode != 0) rgb = ApplyFog(rgb, length(uEye - vWorld));
    oColor = vec4(rgb, c.a);
}
)";

// The highlight: the mesh pushed out along its normals by a width in pixels.
inline constexpr const char* kOutlineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
uniform mat4 uViewProj;
uniform float uWidth;
uniform vec2 uViewport;
void main() {
    vec4 clip = uViewProj * (iModel * vec4(aPosition, 1.0));
    if (uWidth > 0.0) {
        vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
        vec2 dir = (uViewProj * vec4(n, 0.0)).xy;
        float len = length(dir);
        if (len > 1e-6) clip.xy += dir / len * uWidth * 2.0 / uViewport * clip.w;
    }
    gl_Position = clip;
}
)";

inline constexpr const char* kOutlineFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; }
)";

// One triangle over the whole viewport.
inline constexpr const char* kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Goes with kFullscreenVertex, whose vertex ids 0, 1 and 2 give uv (0,0), (2,0) and (0,2), so the
// visible part runs from 0 to 1. Each pixel is taken back to the far plane, divided by w, and the
// eye is subtracted to get the view ray. Below the horizon the ground colour is complete from
// dir.y = -0.25 down. The power of 900 draws the small sun disc and the power of 12 its wide glow;
// uSunDir must be unit length and point towards the sun.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vUv;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 oColor;
void main() {
    vec4 far = uInvViewProj * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    vec3 sky = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(clamp(dir.y, 0.0, 1.0), 0.6))
                            : mix(uHorizon, uGround, clamp(-dir.y * 4.0, 0.0, 1.0));
    float sun = max(dot(dir, uSunDir), 0.0);
    sky += uSunColor * (pow(sun, 900.0) * 2.0 + pow(sun, 12.0) * 0.12);
    oColor = vec4(sky, 1.0);
}
)";

// The final pass from the scene target: lens distortion, chromatic aberration,
// colour adjustments and vignette.
inline constexpr const char* kPostFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uSize;
uniform float uAberration;
uniform float uLensIntensity;
uniform vec2 uLensMultiplier;
uniform vec2 uLensCenter;
uniform float uLensScale;
uniform float uVignette;
uniform float uVignetteSmoothness;
uniform vec4 uVignetteColor;
uniform vec2 uVignetteCenter;
uniform int uVignetteRounded;
uniform float uExposure;
uniform float uContrast;
uniform float uSaturation;
uniform vec3 uColorFilter;
out vec4 oColor;

vec2 Distort(vec2 uv) {
    vec2 d = (uv - uLensCenter) / uLensScale;
    float aspect = uSize.x / max(uSize.y, 1.0);
    vec2 r = d * vec2(aspect, 1.0);
    float r2 = dot(r, r);
    // Positive intensity draws from nearer the centre towards the edges: a bulge.
    vec2 k = uLensIntensity * 0.6 * uLensMultiplier;
    return uLensCenter + d * (vec2(1.0) - k * r2);
}

void main() {
    vec2 uv = Distort(vUv);
    vec2 shift = (uv - 0.5) * uAberration * 0.035;
    vec4 c;
    if (uAberration > 0.0) {
        c.r = texture(uScene, uv - shift).r;
        c.ga = texture(uScene, uv).ga;
        c.b = texture(uScene, uv + shift).b;
    } else {
        c = texture(uScene, uv);
    }
    if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) c = vec4(0.0, 0.0, 0.0, 1.0);
    vec3 rgb = c.rgb * exp2(uExposure) * uColorFilter;
    rgb = (rgb - 0.5) * (1.0 + uContrast / 100.0) + 0.5;
    float luma = dot(rgb, vec3(0.2126, 0.7152, 0.0722));
    rgb = mix(vec3(luma), rgb, 1.0 + uSaturation / 100.0);
    if (uVignette > 0.0) {
        vec2 d = abs(vUv - uVignetteCenter) * uVignette;
        if (uVignetteRounded == 1) d.x *= uSize.x / max(uSize.y, 1.0);
        float f = pow(clamp(1.0 - dot(d, d), 0.0, 1.0), uVignetteSmoothness * 5.0);
        rgb = mix(uVignetteColor.rgb, rgb, f);
    }
    oColor = vec4(clamp(rgb, 0.0, 1.0), 1.0);
}
)";

// Interface: positions already in the canvas's space, a matrix to clip space.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// With uAlphaOnly at 1 the red channel becomes the opacity and the colour is white, so a
// single-channel texture takes its colour wholly from the vertices. The rgb is then not multiplied
// by that opacity, so blending has to do it.
inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaOnly;
out vec4 oColor;
void main() {
    vec4 t = texture(uTex, vUv);
    if (uAlphaOnly == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    oColor = t * vColor;
}
)";

}  // namespace frontend::shaders
