#pragma once

#include <string>
#include <vector>

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Color.h"
#include "game/flow/GameEnvironment.h"
#include "game/present/SkyMaterial.h"

namespace game {

class RaceSession;

/// The stadium's five looks: each theme has its sky, its track colour, and a place and
/// strength of the sun. A theme change also starts or stops the rain (overcast only) and is
/// stored under "Theme". The ambient colours and fog densities are kept per theme but no
/// theme change applies them.
class EnvironmentController : public engine::Component, public GameEnvironment {
  public:
    static constexpr int SUNNY = 0;
    static constexpr int PINK = 1;
    static constexpr int OVERCAST = 2;
    static constexpr int NIGHT = 3;
    static constexpr int DUSK = 4;

    // Per-theme tables (scene configuration), indexed by theme id; the number of skies is
    // the number of themes.
    std::vector<SkyMaterial> skyboxMaterials;
    std::vector<engine::Color> trackColors;
    std::vector<engine::GameObject*> lightPositions;
    std::vector<float> lightIntensities;
    std::vector<engine::Color> ambientColors;
    std::vector<float> fogDensities;
    /// What the settings window calls each theme.
    std::vector<std::string> themeNames;

    // Links, set by installEnvironment; each must outlive this.
    /// The track surface's material, tinted by the theme.
    engine::Material* trackMaterial = nullptr;
    engine::Light* directionalLight = nullptr;
    engine::ParticleSystem* rainParticles = nullptr;
    engine::PreferenceStore* store = nullptr;

    /// The scene's sky: one of skyboxMaterials.
    SkyMaterial* skybox = nullptr;
    int currentTheme = SUNNY;

    /// The current sky's "_Tint" starts neutral.
    void start() override;

    void init(int theme) override;
    /// Applies `theme`; one outside the tables is logged and changes nothing.
    void setTheme(int theme);
    void nextTheme() override;
    void prevTheme() override;
    int currentThemeId() const override { return currentTheme; }
    std::string currentThemeName() const override;
    int themeCount() const { return static_cast<int>(skyboxMaterials.size()); }

    /// Eases the sky's "_Tint" and the sun's colour toward "lighter" (0.9), "darker" (0),
    /// "normal" (0.5) or, for any other name, 1, at `speed`; resumed once a frame.
    engine::Routine _ChangeSurroundingLight(std::string light, float speed);
};

/// Gives `session` its environment: the sun, its five places, the rain, the track's
/// material and the five themes. Before the game starts, which shows the stored theme.
EnvironmentController& installEnvironment(RaceSession& session);

}  // namespace game
