#include <array>

#include "engine/math/Math.h"
#include "game/flow/RaceSession.h"
#include "game/present/EnvironmentController.h"

namespace game {
namespace {

/// One theme as the scene holds it.
struct Theme {
    const char* name;
    SkyMaterial sky;
    engine::Color track;
    /// Toward the sun (or, at night, the floodlights' main glare), from the stadium.
    engine::Vec3 sunDirection;
    float intensity;
    engine::Color ambient;
    float fogDensity;
};

/// The sun stands this far out (world units): far enough that its direction is the same
/// all over the stadium.
constexpr float kSunDistance = 600.0f;

// Sunny: high sun behind the home straight's camera side; pink: a candy sky and a blue track,
// lit against the view; overcast: a flat grey sky, a wet dark track and rain; night: black
// sky, stars and the floodlights from overhead; dusk: a low orange sun and long shadows.
const std::array<Theme, 5> kThemes{{
    {"Sunny",
     {"Sky Sunny",
      {0.22f, 0.45f, 0.85f, 1},
      {0.68f, 0.82f, 0.95f, 1},
      {0.36f, 0.40f, 0.32f, 1},
      {1.0f, 0.96f, 0.88f, 1},
      1.2f,
      0.25f,
      {1.0f, 1.0f, 1.0f, 1},
      0.0f,
      0.0f},
     {0.70f, 0.27f, 0.19f, 1},
     {0.55f, 0.85f, -0.45f},
     1.15f,
     {0.55f, 0.62f, 0.72f, 1},
     0.1f},
    {"Pink",
     {"Sky Pink",
      {0.62f, 0.36f, 0.72f, 1},
      {1.0f, 0.70f, 0.78f, 1},
      {0.45f, 0.32f, 0.40f, 1},
      {1.0f, 0.82f, 0.85f, 1},
      1.6f,
      0.35f,
      {1.0f, 0.85f, 0.90f, 1},
      0.0f,
      0.0f},
     {0.33f, 0.42f, 0.74f, 1},
     {-0.30f, 0.55f, 0.78f},
     1.0f,
     {0.80f, 0.60f, 0.70f, 1},
     0.2f},
    {"Overcast",
     {"Sky Overcast",
      {0.50f, 0.53f, 0.57f, 1},
      {0.72f, 0.74f, 0.76f, 1},
      {0.30f, 0.32f, 0.30f, 1},
      {0.85f, 0.88f, 0.92f, 1},
      0.0f,
      1.0f,
      {0.62f, 0.64f, 0.67f, 1},
      0.0f,
      0.0f},
     {0.52f, 0.21f, 0.16f, 1},
     {0.25f, 0.93f, 0.25f},
     0.5f,
     {0.60f, 0.62f, 0.65f, 1},
     0.7f},
    {"Night",
     {"Sky Night",
      {0.01f, 0.02f, 0.06f, 1},
      {0.06f, 0.09f, 0.17f, 1},
      {0.06f, 0.07f, 0.06f, 1},
      {0.92f, 0.95f, 1.0f, 1},
      0.0f,
      0.1f,
      {0.10f, 0.10f, 0.14f, 1},
      1.0f,
      1.0f},
     {0.66f, 0.26f, 0.19f, 1},
     {0.20f, 0.96f, -0.20f},
     0.9f,
     {0.12f, 0.14f, 0.22f, 1},
     0.4f},
    {"Dusk",
     {"Sky Dusk",
      {0.16f, 0.18f, 0.42f, 1},
      {1.0f, 0.55f, 0.30f, 1},
      {0.30f, 0.22f, 0.20f, 1},
      {1.0f, 0.62f, 0.35f, 1},
      2.2f,
      0.3f,
      {0.95f, 0.55f, 0.45f, 1},
      0.0f,
      0.0f},
     {0.70f, 0.30f, 0.21f, 1},
     {0.62f, 0.16f, -0.77f},
     0.95f,
     {0.60f, 0.45f, 0.45f, 1},
     0.3f},
}};

}  // namespace

EnvironmentController& installEnvironment(RaceSession& session) {
    engine::Scene& scene = session.scene();
    auto& environment = scene.createObject("Environment").addComponent<EnvironmentController>();
    environment.store = &session.store();
    environment.directionalLight =
        &scene.createObject("Directional Light").addComponent<engine::Light>();
    auto& rain = scene.createObject("Rain").addComponent<engine::ParticleSystem>();
    rain.effect = "Rain";
    environment.rainParticles = &rain;
    auto& track = scene.createObject("TrackSurface").addComponent<engine::MeshRenderer>();
    track.mesh = "Track";
    track.materials.push_back(engine::Material{"Track"});
    environment.trackMaterial = &track.materials.front();
    for (const Theme& theme : kThemes) {
        environment.skyboxMaterials.push_back(theme.sky);
        environment.trackColors.push_back(theme.track);
        engine::GameObject& sun = scene.createObject(std::string("Sun ") + theme.name);
        sun.setPosition(glm::normalize(theme.sunDirection) * kSunDistance);
        environment.lightPositions.push_back(&sun);
        environment.lightIntensities.push_back(theme.intensity);
        environment.ambientColors.push_back(theme.ambient);
        environment.fogDensities.push_back(theme.fogDensity);
        environment.themeNames.emplace_back(theme.name);
    }
    environment.skybox = &environment.skyboxMaterials.front();
    session.installEnvironment(environment);
    return environment;
}

}  // namespace game
