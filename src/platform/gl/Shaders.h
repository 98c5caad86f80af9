#pragma once

// The renderer's shaders, in GLSL ES 3.00 so that the same text runs on GLES3 and WebGL2.

namespace sizeway::shaders {

// Lit meshes: one directional light, a sky-to-ground ambient, a highlight scaled by glossiness,
// an unlit share by emission, and distance fog towards the sky colour (the track is long). Drawn
// instanced: what differs between objects comes per instance, so one call draws every object of
// one primitive.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
// Per instance: the world matrix, the normal matrix, the colour, emission and glossiness.
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec2 aSurface;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
flat out vec4 vColor;
flat out vec2 vSurface;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vColor = aColor;
    vSurface = aSurface;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
flat in vec4 vColor;
flat in vec2 vSurface;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 lit = vColor.rgb * (ambient + uLightColor * diffuse);
    vec3 toEye = uCameraPosition - vWorld;
    float distance = length(toEye);
    vec3 halfway = normalize(toEye / max(distance, 1e-6) + uToLight);
    // The highlight's power of 40 as products (x^32 * x^8): pow costs several times as much
    // where fragments are shaded in software.
    float h = max(dot(n, halfway), 0.0);
    float h2 = h * h;
    float h8 = (h2 * h2) * (h2 * h2);
    float h32 = (h8 * h8) * (h8 * h8);
    lit += uLightColor * (0.6 * vSurface.y * (h32 * h8));
    vec3 color = mix(lit, vColor.rgb, vSurface.x);
    float fog = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), vColor.a);
}
)";

// Interface quads in screen pixels: text coverage from the font bitmap, or a rounded rectangle
// measured from its centre (radius 0: a plain rectangle; half the short side: a disc or pill).
inline constexpr const char* kInterfaceVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vLocal;
out vec4 vColor;
out vec4 vShape;
void main() {
    vLocal = aLocal;
    vColor = aColor;
    vShape = aShape;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kInterfaceFragment = R"(#version 300 es
precision highp float;
in vec2 vLocal;
in vec4 vColor;
in vec4 vShape;
uniform sampler2D uFont;
out vec4 fragColor;
// vShape.x is the kind (InterfaceBatch's shape_kind): 0 rounded rectangle, 1 text, 2 triangle,
// 3 dome, 4 outline. Distances are in pixels, so every edge is smoothed over one pixel.
float roundedBox(vec2 p, vec2 extent, float radius) {
    vec2 q = abs(p) - (extent - vec2(radius));
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
void main() {
    float kind = vShape.x;
    if (kind > 0.5 && kind < 1.5) {
        fragColor = vec4(vColor.rgb, vColor.a * texture(uFont, vLocal).r);
        return;
    }
    vec2 extent = vShape.yz;
    float radius = min(vShape.w, min(extent.x, extent.y));
    float distance;
    if (kind > 3.5) {
        // A line a sixth of the shorter half-size thick (at least two pixels) along the edge.
        float width = max(2.0, min(extent.x, extent.y) / 6.0);
        distance = abs(roundedBox(vLocal, extent, radius) + width * 0.5) - width * 0.5;
    } else if (kind > 2.5) {
        vec2 p = vec2(vLocal.x, vLocal.y + extent.y) / vec2(extent.x, 2.0 * extent.y);
        float ellipse = (length(p) - 1.0) * min(extent.x, 2.0 * extent.y);
        distance = max(ellipse, -(vLocal.y + extent.y));
    } else if (kind > 1.5) {
        vec2 normal = normalize(vec2(2.0 * extent.y, extent.x));
        float side = dot(vec2(abs(vLocal.x), vLocal.y - extent.y), normal);
        distance = max(side, -(vLocal.y + extent.y));
    } else {
        distance = roundedBox(vLocal, extent, radius);
    }
    fragColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - distance, 0.0, 1.0));
}
)";

}  // namespace sizeway::shaders
