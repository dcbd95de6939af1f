/*
 * Holds the renderer's GLSL as strings and joins the pieces that programs share onto the bodies
 * that need them. Fragment bodies that call lightSurface or finishColor must go through lit, and
 * vertex bodies that call shadowCoordinates through shadowed; the rest stand on their own. Both
 * helpers put a SHADOWS switch ahead of the text, and the two stages of one program need the same
 * setting, because the fragment stage reads the shadow coordinates that the vertex stage writes.
 * Attribute locations and the names passed between stages are fixed in the text, so a change to
 * one has to be made on its counterpart too.
 */
#include "app/Shaders.h"

namespace app::shaders {

// Light and haze for lit fragment bodies. A point outside a shadow map counts as lit, and a face
// turned from the sun skips the lookup, since it gets no direct light anyway. Ambient light goes
// from the ground's colour for a face looking down to the sky's for one looking up. Haze with
// uHaze at (100, 400, 0.5) is 0.25 at a distance of 200; uHaze.y divides, so it must not be zero.
// The haze goes in before the shoulder, which brings 1.2 down to 0.8 + 0.4 / 2 = 1.0.
const char* const kLighting = R"(
#ifdef GL_ES
precision highp sampler2DShadow;
precision highp sampler2D;
#endif
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uHazeColor;
uniform vec3 uEye;
uniform vec3 uHaze;
#if SHADOWS
uniform sampler2DShadow uStaticShadow;
uniform sampler2DShadow uDynamicShadow;
// Where the fragment lies in the two shadow maps (0 to 1 each way), from the vertex stage's
// shadowCoordinates.
in vec3 vStaticShadow;
in vec3 vDynamicShadow;

float shadowAt(sampler2DShadow map, vec3 s) {
    if (s.x <= 0.0 || s.y <= 0.0 || s.x >= 1.0 || s.y >= 1.0 || s.z >= 1.0) {
        return 1.0;
    }
    // One filtered lookup: the share of the four nearest texels that are lit.
    return texture(map, s);
}

float sunVisibility() {
    return min(shadowAt(uStaticShadow, vStaticShadow), shadowAt(uDynamicShadow, vDynamicShadow));
}
#else
float sunVisibility() {
    return 1.0;
}
#endif

vec3 lightSurface(vec3 albedo, vec3 n, vec3 p) {
    float facing = dot(n, uToSun);
    float direct = facing > 0.0 ? facing * sunVisibility() : 0.0;
    vec3 ambient = mix(uGroundLight, uSkyLight, 0.5 + 0.5 * n.y);
    return albedo * (ambient + uSunColor * direct);
}

vec3 finishColor(vec3 c, vec3 p) {
    // x: where the haze begins, y: over how far it thickens, z: its most.
    float haze = clamp((length(p - uEye) - uHaze.x) / uHaze.y, 0.0, uHaze.z);
    c = mix(c, uHazeColor, haze);
    // A soft shoulder over 0.8, so the sun's brightest faces do not clip flat.
    vec3 over = max(c - 0.8, 0.0);
    return min(c, 0.8) + over / (1.0 + over * 2.5);
}
)";

// The lift is measured in texels of each map, since a coarser map needs a larger push to clear its
// own steps. The last step takes clip coordinates from -1..1 to the 0..1 of a texture; there is no
// divide by w, so the light matrices must be orthographic. With shadows off the function stays,
// empty, so the bodies can call it either way.
const char* const kShadowVertex = R"(
#if SHADOWS
uniform mat4 uStaticLight;
uniform mat4 uDynamicLight;
uniform vec3 uToSun;
// A texel of the static and of the moving objects' map, world units.
uniform vec2 uShadowTexel;
out vec3 vStaticShadow;
out vec3 vDynamicShadow;
void shadowCoordinates(vec3 p, vec3 n) {
    // Pushed off the surface along its normal and toward the sun, so a surface never
    // shadows itself.
    vec3 lift = (n + uToSun) * 1.5;
    vStaticShadow = (uStaticLight * vec4(p + lift * uShadowTexel.x, 1.0)).xyz * 0.5 + 0.5;
    vDynamicShadow = (uDynamicLight * vec4(p + lift * uShadowTexel.y, 1.0)).xyz * 0.5 + 0.5;
}
#else
void shadowCoordinates(vec3 p, vec3 n) {
}
#endif
)";

// Positions and normals arrive in world space, so there is no model matrix. aMaterial picks the
// finish: near 0 keeps the vertex colour, near 1 multiplies it by uTrackColor, and above 1.5 glows
// by uLampGlow. The glow is interpolated, so the corners of a triangle should share one material.
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMaterial;
uniform mat4 uViewProjection;
uniform vec3 uTrackColor;
uniform float uLampGlow;
out vec4 vColor;
out vec3 vNormal;
out vec3 vWorld;
out float vGlow;
void main() {
    shadowCoordinates(aPosition, aNormal);
    vColor = aColor;
    vGlow = 0.0;
    if (aMaterial > 0.5 && aMaterial < 1.5) {
        vColor.rgb *= uTrackColor;
    } else if (aMaterial > 1.5) {
        vGlow = uLampGlow;
    }
    vNormal = aNormal;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The normal is made unit length again because interpolation shortens it. At full glow the surface
// ignores sun and shadow and shows 1.6 times its own colour; the haze still covers it with
// distance.
const char* const kSceneFragment = R"(
in vec4 vColor;
in vec3 vNormal;
in vec3 vWorld;
in float vGlow;
out vec4 fragColor;
void main() {
    vec3 lit = lightSurface(vColor.rgb, normalize(vNormal), vWorld);
    lit = mix(lit, vColor.rgb * 1.6, vGlow);
    fragColor = vec4(finishColor(lit, vWorld), vColor.a);
}
)";

// Reads nothing but the position at location 0, where the scene, line and picture meshes keep
// theirs too, and takes it as a world position.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLight;
void main() {
    gl_Position = uLight * vec4(aPosition, 1.0);
}
)";

// Empty on purpose: the rasteriser writes the depth by itself. It cannot cut shapes out, so the
// crowd's figures need their own fragment body with uShadowPass set, or they would cast whole
// quads.
const char* const kDepthFragment = R"(
void main() {
}
)";

// One triangle made from the vertex index, with no attributes: its corners (-1, -1), (3, -1) and
// (-1, 3) cover the whole picture. Depth equals w, which puts the sky on the far plane; against a
// depth buffer cleared to 1 it passes a less-or-equal test but not a strict less. The ray is left
// unnormalised, because normalising at the corners would bend it in between.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
out vec3 vDirection;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    // The far plane's points are linear across the picture: the corners' rays interpolate.
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = far.xyz / far.w - uEye;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uToSun;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDisc;
// x: the disc's radius in degrees (0: no disc), y: cloud cover, z: stars, w: seconds.
uniform vec4 uSky;
uniform vec3 uCloudColor;
uniform vec3 uTint;
uniform sampler2D uClouds;
out vec4 fragColor;

float hash(vec2 p) {
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}
void main() {
    vec3 dir = normalize(vDirection);
    float up = dir.y;
    vec3 sky = up > 0.0 ? mix(uHorizon, uZenith, sqrt(up))
                        : mix(uHorizon, uGround, clamp(-up * 4.0, 0.0, 1.0));
    // Every part is worked out and weighed rather than branched round: a software rasteriser
    // runs both sides of a branch anyway.
    float toSun = max(dot(dir, uToSun), 0.0);
    float t2 = toSun * toSun;
    float t4 = t2 * t2;
    float t16 = t4 * t4 * t4 * t4;
    float edge = cos(radians(uSky.x));
    float disc = step(0.0001, uSky.x) * smoothstep(edge - 0.00015, edge + 0.00015, toSun);
    sky += uSunDisc * step(0.0001, uSky.x) * (3.0 * disc + 0.35 * t16 * t16 * t16 + 0.12 * t4 * toSun);
    float above = step(0.0, up);
    vec2 at = dir.xz / (abs(up) + 0.08) * 0.12 + vec2(uSky.w * 0.0006, uSky.w * 0.00025);
    float cover = smoothstep(1.0 - uSky.y - 0.15, 1.0 - uSky.y + 0.25, texture(uClouds, at).r);
    cover *= smoothstep(0.0, 0.12, up) * step(0.001, uSky.y);
    sky = mix(sky, uCloudColor * (0.8 + 0.35 * toSun), cover * 0.92);
    vec2 cell = floor(vec2((dir.x / (abs(dir.z) + 1.0)) * 420.0, up * 420.0));
    float star = step(0.9965, hash(cell)) * (0.6 + 0.4 * hash(cell + 3.0));
    sky += vec3(star * uSky.z * above) * smoothstep(0.02, 0.25, up);
    fragColor = vec4(sky * uTint * 2.0, 1.0);
}
)";

// State is one texel per spectator in rows of 256, so index 300 reads (44, 1). Its r is the time
// the cheering began, negative for a seated spectator. Its g multiplies both the drawn x and the
// side direction, so that -1 mirrors the figure and its shading together. The index also shifts
// the phase, which keeps neighbours from moving in step. The bounce moves what is drawn inside the
// quad, not the quad's corners, which hold still. The small amounts added before normalising avoid
// a zero vector when the eye is right above the seat.
const char* const kCrowdVertex = R"(
layout(location = 0) in vec3 aSeat;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec3 aShirt;
layout(location = 3) in vec3 aSkin;
layout(location = 4) in vec2 aFacing;
layout(location = 5) in vec2 aFigure;
uniform mat4 uViewProjection;
uniform vec3 uFaceFrom;
uniform float uTime;
uniform highp sampler2D uState;
out vec2 vAt;
out vec3 vShirt;
out vec3 vSkin;
out vec3 vWorld;
out vec3 vFront;
out vec3 vSide;
out float vHeight;
out float vCheer;
out float vWave;
void main() {
    int index = int(aFigure.y + 0.5);
    vec4 state = texelFetch(uState, ivec2(index % 256, index / 256), 0);
    float cheering = state.r >= 0.0 ? 1.0 : 0.0;
    // The quad just holds the figure: its arms at its sides, or thrown up and out.
    float halfWidth = mix(0.4, 0.6, cheering);
    float height = aFigure.x + mix(0.42, 0.66, cheering);
    float since = max(uTime - state.r, 0.0);
    float phase = since * 6.5 + aFigure.y * 0.37;
    float bounce = cheering * abs(sin(phase)) * 0.22;
    // Turned toward the eye about the vertical, but never more than a right angle from the
    // way the seat faces: a spectator seen from behind keeps facing the track.
    vec3 toEye = uFaceFrom - aSeat;
    vec3 front = normalize(vec3(toEye.x, 0.0, toEye.z) + 1e-4);
    vec3 facing = vec3(aFacing.x, 0.0, aFacing.y);
    if (dot(front, facing) < 0.0) {
        front = normalize(front - facing * dot(front, facing) + facing * 0.05);
    }
    vec3 side = vec3(front.z, 0.0, -front.x);
    vAt = vec2(aCorner.x * halfWidth * state.g, aCorner.y * height - bounce);
    vec3 p = aSeat + side * (aCorner.x * halfWidth) + vec3(0.0, aCorner.y * height, 0.0);
    vShirt = aShirt;
    vSkin = aSkin;
    vWorld = p;
    vFront = front;
    vSide = side * state.g;
    vHeight = aFigure.x;
    vCheer = cheering;
    vWave = sin(phase * 1.4);
    shadowCoordinates(p, front);
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// The figure, drawn in the quad's own units: torso, head with hair, and arms, down when
// seated and thrown up (one high and waving, one pumping) when cheering.
const char* const kCrowdFragment = R"(
in vec2 vAt;
in vec3 vShirt;
in vec3 vSkin;
in vec3 vWorld;
in vec3 vFront;
in vec3 vSide;
in float vHeight;
in float vCheer;
in float vWave;
uniform float uShadowPass;
out vec4 fragColor;

float segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a;
    vec2 ba = b - a;
    return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}
void main() {
    vec2 p = vAt;
    float h = vHeight;
    bool torso = abs(p.x) < 0.27 && p.y > 0.0 && p.y < h - 0.04 * (1.0 - abs(p.x) / 0.27);
    float head = length((p - vec2(0.0, h + 0.2)) / vec2(0.15, 0.18));
    if (!torso && head > 1.0) {
        // Only what is neither torso nor head pays for the arms.
        vec2 shoulder = vec2(sign(p.x) * 0.25, h - 0.08);
        vec2 hand = p.x > 0.0
                        ? mix(vec2(0.3, h - 0.55), vec2(0.42 + 0.08 * vWave, h + 0.55), vCheer)
                        : mix(vec2(-0.3, h - 0.55), vec2(-0.5, h + 0.3 + 0.06 * vWave), vCheer);
        if (segment(p, shoulder, hand) > 0.075) {
            discard;
        }
    }
    if (uShadowPass > 0.5) {
        fragColor = vec4(0.0);
        return;
    }
    vec3 albedo = torso ? vShirt : vSkin;
    if (!torso && p.y > h + 0.26 && abs(p.x) < 0.14) {
        albedo = vec3(0.1, 0.07, 0.05);
    }
    // Round as a cylinder across.
    float x = clamp(p.x / 0.3, -1.0, 1.0);
    vec3 n = normalize(vFront * (1.0 - 0.6 * x * x) + vSide * x);
    vec3 lit = lightSurface(albedo, n, vWorld);
    fragColor = vec4(finishColor(lit, vWorld), 1.0);
}
)";

// The call to shadowCoordinates fills the outputs that the shared lighting text declares. The
// normal given is a mere placeholder, as the picture's fragment body does not use sunlight.
const char* const kPictureVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec3 vWorld;
void main() {
    shadowCoordinates(aPosition, vec3(0.0, 1.0, 0.0));
    vUv = aUv;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The picture gives its own light, so it skips lightSurface and takes just the haze and the
// shoulder, after a slight brightening.
const char* const kPictureFragment = R"(
in vec2 vUv;
in vec3 vWorld;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
    vec3 c = texture(uPicture, vUv).rgb * 1.05;
    fragColor = vec4(finishColor(c, vWorld), 1.0);
}
)";

// Seeds are fractions of the box, and `fract` brings back a drop that leaves one side through the
// other. If the eye moves 3.6 along x, `local` drops by 0.1 and the drop stands 3.6 further back
// from the eye, which is where it was. The drift is in boxes a second: 18 / 24 is 0.75 of the
// height. Each streak is widened square to both its fall and the line to the eye, so it is not
// seen edge on.
const char* const kRainVertex = R"(
layout(location = 0) in vec3 aSeed;
layout(location = 1) in vec2 aCorner;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform float uTime;
out float vAlong;
// The box of rain around the eye, the fall speed and the streak's size, world units.
const vec3 kBox = vec3(36.0, 24.0, 36.0);
const float kFall = 18.0;
const float kLength = 0.9;
const float kWidth = 0.025;
void main() {
    // Each drop keeps its place in the world as the eye moves (the box wraps round it).
    vec3 drift = vec3(0.05, -kFall / kBox.y, 0.02) * uTime;
    vec3 local = fract(aSeed + drift - uEye / kBox);
    vec3 p = uEye + (local - 0.5) * kBox;
    vec3 fall = normalize(vec3(0.06, -1.0, 0.03));
    vec3 toEye = normalize(uEye - p);
    vec3 side = normalize(cross(fall, toEye) + 1e-4);
    p += fall * (aCorner.y * kLength) + side * (aCorner.x * kWidth);
    vAlong = aCorner.y;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Opacity runs from 0.32 where vAlong is 0 to nothing where it is 1, so the streak needs blending
// to be on.
const char* const kRainFragment = R"(
in float vAlong;
uniform vec3 uRainColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(uRainColor, 0.32 * (1.0 - vAlong));
}
)";

const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aCentre;
layout(location = 2) in vec3 aAlong;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec2 uViewport;
out vec4 vColor;
out vec3 vWorld;
// A strip is made at least this many pixels wide, and at most this many times wider.
const float kMinPixels = 1.1;
const float kMaxGrowth = 64.0;
void main() {
    vec4 c = uViewProjection * vec4(aCentre, 1.0);
    vec4 e = uViewProjection * vec4(aPosition, 1.0);
    vec4 a = uViewProjection * vec4(aCentre + aAlong, 1.0);
    float grow = 1.0;
    if (c.w > 0.0 && e.w > 0.0 && a.w > 0.0) {
        vec2 centre = c.xy / c.w;
        vec2 across = (e.xy / e.w - centre) * uViewport;
        vec2 along = (a.xy / a.w - centre) * uViewport;
        // The strip's full width on the screen (twice the centre-to-edge distance) is what of
        // `across` stands at right angles to the line's own way across the screen.
        float alongLength = max(length(along), 1e-4);
        float pixels = max(abs(across.x * along.y - across.y * along.x) / alongLength, 1e-4);
        grow = clamp(kMinPixels / pixels, 1.0, kMaxGrowth);
    }
    vec3 p = aCentre + (aPosition - aCentre) * grow;
    shadowCoordinates(p, vec3(0.0, 1.0, 0.0));
    vColor = vec4(aColor.rgb, aColor.a / grow);
    vWorld = p;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Lit as flat ground facing straight up, whatever the strip's shape. The alpha has to be passed
// on, since it carries the fade of a widened line.
const char* const kLineFragment = R"(
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
    vec3 lit = lightSurface(vColor.rgb, vec3(0.0, 1.0, 0.0), vWorld);
    fragColor = vec4(finishColor(lit, vWorld), vColor.a);
}
)";

// A single triangle larger than the picture, drawn without attributes. vUv reaches 2 at the far
// corners, which lie off the screen, and runs from 0 to 1 over the part that shows.
const char* const kPresentVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The contrast needed grows with brightness: next to a luma of 1, blending starts at a range of
// 0.12 and is full at 0.30, while dark areas have a floor of 0.04. The blend across an edge takes
// at most half of the neighbour. A single white pixel on black first drops to 0.5 that way, then
// goes three quarters of the way to its neighbours' average of 0, ending at 0.125. Pixels are read
// by gl_FragCoord, so the viewport must start at the origin and match uFrame's size.
const char* const kFxaaFragment = R"(
in vec2 vUv;
uniform sampler2D uFrame;
out vec4 fragColor;
float luma(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}
vec3 at(ivec2 p) {
    return texelFetch(uFrame, p, 0).rgb;
}
void main() {
    // The picture is as large as the screen here: each pixel reads its own texel and its eight
    // neighbours, unfiltered (a software rasteriser filters at four times the cost). The
    // second differences of luma across the rows and across the columns tell whether an edge
    // runs across or up the picture; the pixel is blended with the neighbour on the far side
    // of the edge, as much as the contrast asks, and toward its neighbourhood's average where
    // it stands out of it alone (a line a pixel thin, a single bright pixel). Every pixel does
    // the same work: a software rasteriser gains nothing from skipping the flat ones.
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec3 m = at(p);
    vec3 cn = at(p + ivec2(0, 1));
    vec3 cs = at(p + ivec2(0, -1));
    vec3 ce = at(p + ivec2(1, 0));
    vec3 cw = at(p + ivec2(-1, 0));
    vec3 cnw = at(p + ivec2(-1, 1));
    vec3 cne = at(p + ivec2(1, 1));
    vec3 csw = at(p + ivec2(-1, -1));
    vec3 cse = at(p + ivec2(1, -1));
    float lm = luma(m);
    float ln = luma(cn);
    float ls = luma(cs);
    float le = luma(ce);
    float lw = luma(cw);
    float lnw = luma(cnw);
    float lne = luma(cne);
    float lsw = luma(csw);
    float lse = luma(cse);
    float low = min(lm, min(min(ln, ls), min(le, lw)));
    float high = max(lm, max(max(ln, ls), max(le, lw)));
    float range = high - low;
    float threshold = max(0.04, high * 0.12);
    float edge = smoothstep(threshold, threshold * 2.5, range);
    // Large across the rows: the edge runs across the picture and the blend goes up or down.
    float acrossRows = abs(lnw - 2.0 * lw + lsw) + 2.0 * abs(ln - 2.0 * lm + ls) +
                       abs(lne - 2.0 * le + lse);
    float acrossColumns = abs(lnw - 2.0 * ln + lne) + 2.0 * abs(lw - 2.0 * lm + le) +
                          abs(lsw - 2.0 * ls + lse);
    bool rows = acrossRows >= acrossColumns;
    vec3 upOrRight = rows ? cn : ce;
    vec3 downOrLeft = rows ? cs : cw;
    float stepUp = abs((rows ? ln : le) - lm);
    float stepDown = abs((rows ? ls : lw) - lm);
    vec3 across = stepUp >= stepDown ? upOrRight : downOrLeft;
    // How far the pixel stands out of its neighbourhood's weighted average.
    vec3 average = (2.0 * (cn + cs + ce + cw) + (cnw + cne + csw + cse)) / 12.0;
    float alone = clamp(abs(luma(average) - lm) / max(range, 1e-4), 0.0, 1.0);
    float lone = alone * alone * 0.75;
    vec3 c = mix(m, across, 0.5 * edge);
    fragColor = vec4(mix(c, average, lone * edge), 1.0);
}
)";

// Turns the quad to the picture by spreading its corners along uRight and uUp, so these must be
// the camera's own axes in the world. uSize is in world units, so a glow shrinks with distance.
const char* const kGlowVertex = R"(
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec2 aCorner;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
uniform float uSize;
out vec2 vCorner;
void main() {
    vCorner = aCorner;
    vec3 p = aCentre + (uRight * aCorner.x + uUp * aCorner.y) * uSize;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// A wide soft halo plus a small bright core, both by squared distance from the middle: 1.8 at the
// centre and about 0.005 at a distance of 1, too faint to show the quad's edge. It fades in colour
// while alpha stays 1, so it suits additive blending, where black adds nothing.
const char* const kGlowFragment = R"(
in vec2 vCorner;
uniform vec3 uGlowColor;
out vec4 fragColor;
void main() {
    float d = dot(vCorner, vCorner);
    float glow = exp(-d * 5.0) * 0.8 + exp(-d * 40.0);
    fragColor = vec4(uGlowColor * glow, 1.0);
}
)";

namespace {

// The order matters: the shared chunk tests SHADOWS, so the define goes first, and GLSL wants
// functions declared before their use, so the body goes last. SHADOWS is set to 0 instead of being
// left out, because GLSL ES rejects an undefined name in an #if. A #version line has to stand
// ahead of all this text, and none is added here.
std::string withShadows(bool shadows, const char* chunk, const char* body) {
    return std::string(shadows ? "#define SHADOWS 1\n" : "#define SHADOWS 0\n") + chunk + body;
}

}  // namespace

// For fragment bodies: puts lightSurface, finishColor and their uniforms in front. A body must not
// declare those uniforms again.
std::string lit(const char* body, bool shadows) {
    return withShadows(shadows, kLighting, body);
}

// For vertex bodies: puts shadowCoordinates in front, and the body's main has to call it, or the
// shadow coordinates reach the fragment stage undefined.
std::string shadowed(const char* body, bool shadows) {
    return withShadows(shadows, kShadowVertex, body);
}

}  // namespace app::shaders
