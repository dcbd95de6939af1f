#pragma once

#include <string>

namespace app::shaders {

// The scene's shader bodies, in the subset of GLSL that both "330 core" and "300 es" accept
// (GlProgram puts the version line in front).

/// The lighting every lit surface shares: the sun with its shadow maps (the stadium's, made
/// once per sun position, and the moving objects', made every frame around the view's
/// focus), the sky's light from above and the ground's from below, and the haze of
/// distance. A fragment body includes it and calls lightSurface(albedo, normal, world) and
/// finishColor(colour, world). Its uniforms are set by Renderer::applyLighting.
extern const char* const kLighting;

/// Lit, flat-coloured triangles in world space (the scenery and each frame's meshes):
/// position, normal, colour and a material (0 plain, 1 the track's surface, tinted by the
/// theme's track colour, 2 a lamp, lit at night).
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
/// Depth only, for the shadow maps.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
/// The sky behind everything: a gradient, the sun, clouds and stars.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// The spectators, one camera-facing figure each, cheering by their state texture.
extern const char* const kCrowdVertex;
extern const char* const kCrowdFragment;
/// A textured, self-lit quad (the big screen's picture).
extern const char* const kPictureVertex;
extern const char* const kPictureFragment;
/// Streaks of rain falling through a box around the eye.
extern const char* const kRainVertex;
extern const char* const kRainFragment;
/// The painted lines: lit like the track they lie on, at least a pixel wide (a narrower one
/// is widened and faded to the same ink), blended over it.
extern const char* const kLineVertex;
extern const char* const kLineFragment;
/// The finished picture onto the screen of its own size: a full-screen triangle, and fast
/// approximate anti-aliasing of its edges (the luma of the neighbours decides where to blend
/// along an edge).
extern const char* const kPresentVertex;
extern const char* const kFxaaFragment;
/// Soft additive halos (the floodlights' lamps).
extern const char* const kGlowVertex;
extern const char* const kGlowFragment;

/// The vertex side of the lighting: shadowCoordinates(world, normal) hands the fragment
/// where it lies in the shadow maps.
extern const char* const kShadowVertex;

/// A fragment body that begins with the lighting chunk, with or without the shadows.
std::string lit(const char* body, bool shadows);
/// A vertex body that begins with the lighting's vertex side, with or without the shadows.
std::string shadowed(const char* body, bool shadows);

}  // namespace app::shaders
