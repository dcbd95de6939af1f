#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <stb_image_write.h>
#include <glm/geometric.hpp>

#include "app/AudioMixer.h"
#include "app/AutoPilot.h"
#include "app/InputMapper.h"
#include "app/Renderer.h"
#include "app/SceneDrawer.h"
#include "app/Stadium.h"
#include "app/UiRenderer.h"
#include "app/Window.h"
#include "app/WorldLoading.h"
#include "backend/server/EmbeddedServer.h"
#include "backend/verifier/GameRunVerifier.h"
#include "engine/random/Random.h"
#include "engine/resources/AssetFolder.h"
#include "engine/scene/FixedFrameClock.h"
#include "engine/scene/PoseBlend.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "game/creator/CharacterCreation.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/LegControls.h"
#include "game/flow/LoadingImageController.h"
#include "game/flow/RaceSession.h"
#include "game/flow/SettingsManager.h"
#include "game/flow/SystemClock.h"
#include "game/online/InstallationId.h"
#include "game/online/OnlineSession.h"
#include "game/present/BigScreen.h"
#include "game/present/CameraController.h"
#include "game/present/EnvironmentController.h"
#include "game/present/SessionAudio.h"
#include "game/present/SpectatorController.h"

namespace app {
namespace {

constexpr const char* kStoreFile = "preferences.sqlite";
constexpr const char* kLocalWorldFile = "local-world.sqlite";
constexpr const char* kInstallationIdFile = "installation-id";
/// Logins from this machine's address the local world takes: a burst for every simulated
/// player of a new world, then plenty.
constexpr backend::RateLimit kLocalWorldLogins{100000.0, 1000.0};
/// The loading picture's frame while a new local world is seeded.
constexpr std::chrono::milliseconds kLoadingFrame{33};
/// The display frames of --jitter, in seconds: from a fast display's to a stalling one's.
constexpr float kJitterShortest = 0.004f;
constexpr float kJitterLongest = 0.05f;

std::filesystem::path dataDir(const Options& options) {
    if (!options.dataDir.empty()) {
        return options.dataDir;
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "sprintline";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "sprintline";
    }
    return "sprintline-data";
}

bool writeScreenshot(const std::string& file, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

/// The local world on this machine, kept in `localWorld`; its URL, or nothing when it cannot
/// start. `verifying`: bests count only when raced again to their times.
std::optional<std::string> startLocalWorld(const std::filesystem::path& dir, bool verifying,
                                           std::unique_ptr<backend::EmbeddedServer>& localWorld) {
    backend::EmbeddedServerSettings settings;
    settings.databasePath = (dir / kLocalWorldFile).string();
    backend::WorldSettings world;
    world.latestVersion = std::string(game::keys::thisAppVersion());
    settings.world = world;
    // The local world has one player, on this machine: its own seeding logs in as each of its
    // simulated players from the same address.
    settings.addressLoginRateLimit = kLocalWorldLogins;
    if (verifying) {
        settings.runVerifier = std::make_shared<backend::GameRunVerifier>();
    }
    settings.log = [](std::string_view line) {
        std::fprintf(stderr, "sprintline: local world: %.*s\n", static_cast<int>(line.size()),
                     line.data());
    };
    auto started = backend::EmbeddedServer::start(std::move(settings));
    if (!started) {
        std::fprintf(stderr, "sprintline: the local world cannot start (%s); playing offline\n",
                     started.error().report().c_str());
        return std::nullopt;
    }
    localWorld = std::move(started.value());
    std::fprintf(stderr, "sprintline: local world on %s (port %d, database %s)\n",
                 localWorld->url().c_str(), localWorld->port(),
                 (dir / kLocalWorldFile).string().c_str());
    return localWorld->url();
}

/// The service the game plays online against: the one --server names, or else the local
/// world started here (kept in `localWorld`); nothing offline or when it cannot start. The
/// local world starts unverifying: its own seeding sends the simulated players' runs, which
/// are bots' races; it starts again verifying before the game logs in.
std::optional<std::string> onlineService(const Options& options, const std::filesystem::path& dir,
                                         std::unique_ptr<backend::EmbeddedServer>& localWorld) {
    if (options.offline) {
        return std::nullopt;
    }
    if (!options.server.empty()) {
        std::fprintf(stderr, "sprintline: online against %s\n", options.server.c_str());
        return options.server;
    }
    return startLocalWorld(dir, false, localWorld);
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int runApp(const Options& options) {
    Window window;
    if (!window.open("Sprintline", options.width, options.height)) {
        std::fprintf(stderr, "sprintline: cannot start: %s\n", window.error().c_str());
        return 1;
    }
    Renderer renderer;
    UiRenderer ui;
    if (!renderer.init(window.gles()) || !ui.init(window.gles())) {
        std::fprintf(stderr,
                     "sprintline: cannot start: the GL context cannot run the game's shaders, or "
                     "the DejaVu font is missing (install fonts-dejavu-core)\n");
        return 1;
    }
    const bool fixedRun = options.frames > 0;
    window.setVsync(!fixedRun);

    const std::filesystem::path dir = dataDir(options);
    std::error_code made;
    std::filesystem::create_directories(dir, made);
    engine::PreferenceStore store((dir / kStoreFile).string());
    if (!store.isOpen()) {
        std::fprintf(stderr,
                     "sprintline: the preference store at %s cannot be opened; records "
                     "will not be kept\n",
                     dir.string().c_str());
    }

    // A first start on a CPU rasteriser takes the low picture quality: there the shadows and
    // smooth edges cost more than a frame; the settings window turns them on.
    if (store.isOpen() && !store.hasKey(game::keys::renderQuality.name) &&
        window.softwareRasterizer()) {
        static_cast<void>(game::writeKey(store, game::keys::renderQuality, 0));
    }

    // Declared before the session, which must stop calling it first.
    std::unique_ptr<backend::EmbeddedServer> localWorld;
    std::optional<std::string> service =
        store.isOpen() ? onlineService(options, dir, localWorld) : std::nullopt;
    std::string loginId;
    if (service) {
        const game::Decoded<std::string> id =
            game::InstallationId::loadOrCreate(dir / kInstallationIdFile);
        if (id) {
            loginId = *id;
        } else {
            std::fprintf(stderr, "sprintline: %s; playing offline\n", id.reason().c_str());
            service.reset();
        }
    }

    engine::PreferenceStore memoryStore(":memory:");
    game::SystemClock clock;
    game::RaceSessionSettings settings;
    settings.store = store.isOpen() ? &store : &memoryStore;
    settings.clock = &clock;
    settings.seed = options.seed;
    game::RaceSession session(settings);
    static_cast<void>(game::installAudio(session));
    static_cast<void>(game::installCharacterCreation(session));
    static_cast<void>(game::installCamera(session));
    static_cast<void>(game::installEnvironment(session));
    static_cast<void>(game::installBigScreen(session));
    {
        std::vector<engine::Vec3> seats;
        for (const Seat& seat : seatsOf(layoutStadium())) {
            seats.push_back(seat.position);
        }
        static_cast<void>(game::installSpectators(session, seats));
    }
    if (options.scriptedPlayer) {
        auto& player =
            session.scene().createObject("ScriptedPlayer").addComponent<game::ScriptedPlayer>();
        player.script = game::scriptedPlayer;
        player.raceManager = &session.raceManager();
        player.raceScreen = session.screens().RaceScreen;
        player.legButtons = session.screens().controls.root;
        player.hurdleControls = &session.controls();
    }
    engine::UiInput uiInput(session.scene());
    InputMapper mapper(session.input(), uiInput);
    static_cast<void>(mapper.openGamepads());
    AutoPilot pilot(options, session, uiInput);
    SceneDrawer drawer;
    if (!drawer.init(session, renderer, window.gles())) {
        std::fprintf(stderr,
                     "sprintline: cannot start: the GL context cannot run the racers' shader\n");
        return 1;
    }
    AudioMixer mixer;
    static_cast<void>(mixer.init((engine::locateAssets().found / "sounds").string()));
    const auto* canvas = session.screens().canvas->getComponent<engine::Canvas>();

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // One frame of the window: its events (false once it is closed) and the time since the
    // last frame.
    const auto pumpEvents = [&](double& measured) {
        int w = 0, h = 0, pw = 0, ph = 0;
        window.size(w, h);
        window.drawableSize(pw, ph);
        mapper.setView(canvas, w, pw, ph);
        bool closed = false;
        for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
            closed = mapper.handle(event) || closed;
        }
        const auto now = Clock::now();
        measured = std::chrono::duration<double>(now - last).count();
        last = now;
        return !closed;
    };
    // Draws the frame; returns its view.
    const auto draw = [&] {
        int pw = 0, ph = 0;
        window.drawableSize(pw, ph);
        session.scene().screen().setSize(pw, ph);
        // The settings window's choice, unless the command line made one for this run.
        const bool highQuality = options.highQuality.value_or(session.settings().renderQuality);
        renderer.setQuality({highQuality, highQuality});
        const View view = drawer.view(session, {pw, ph});
        drawer.render(session, renderer, view, pw, ph);
        if (!options.hideInterface) {
            ui.draw(
                session.scene(), {pw, ph},
                drawer.nametags(session, view, {static_cast<float>(pw), static_cast<float>(ph)}));
        }
        return view;
    };

    if (localWorld && options.worldPlayers > 0) {
        // The game starts once its world is there; the loading picture shows meanwhile.
        WorldLoading loading(localWorld->url(), options.worldPlayers);
        game::GlobalController& gc = session.gc();
        gc.loadingImageController->showLoadingImage();
        gc.screens.loadingPicture->color.a = 1.0f;
        bool open = true;
        while (open && !loading.done()) {
            const auto frameStart = Clock::now();
            double measured = 0.0;
            open = pumpEvents(measured);
            gc.SetStatusMessage(loading.status());
            session.runFrame(measured);
            static_cast<void>(draw());
            window.swap();
            // The picture needs few frames; the cores are the seeding's.
            std::this_thread::sleep_until(frameStart + kLoadingFrame);
        }
        if (!open) {
            return 0;
        }
        gc.SetStatusMessage("");
        std::fprintf(stderr, "sprintline: %s\n", loading.outcome().c_str());
    }
    if (localWorld && service) {
        // From here on the world takes a best only when it races the run again to its time,
        // as a shared service does.
        localWorld.reset();
        service = startLocalWorld(dir, true, localWorld);
    }
    if (service) {
        game::OnlineSettings online;
        online.connection.url = *service;
        online.loginId = loginId;
        static_cast<void>(game::installOnline(session, online));
    }
    {
        // The camera's resolution divisor divides the drawable's size from the start.
        int pw = 0, ph = 0;
        window.drawableSize(pw, ph);
        session.scene().screen().setSize(pw, ph);
    }
    session.startGame();

    std::vector<double> frameCosts;
    int shotsFailed = 0;
    engine::FixedFrameClock frameClock;
    engine::PoseBlend poses;
    std::optional<engine::Random> jitter;
    if (options.jitterSeed) {
        jitter.emplace(*options.jitterSeed);
    }
    int simulationFrame = 0;
    for (int frame = 1; fixedRun ? frame <= options.frames : true; ++frame) {
        double real = 0.0;
        const bool closed = !pumpEvents(real);
        const double measured = jitter     ? double{jitter->range(kJitterShortest, kJitterLongest)}
                                : fixedRun ? engine::FixedFrameClock::kFrameSeconds
                                           : real;

        // The race advances in whole frames of 1/60 s, input applied between them; the
        // picture is drawn between the last two.
        const auto start = Clock::now();
        int ran = 0;
        for (int due = frameClock.framesFor(measured); due > 0; --due, ++ran) {
            pilot.beforeFrame(++simulationFrame);
            poses.remember(session.scene());
            session.runFrame(engine::FixedFrameClock::kFrameSeconds);
        }
        poses.apply(session.scene(), static_cast<float>(frameClock.blend()));
        const View view = draw();
        // The sound of the frames run: as much game time as they covered.
        mixer.update(session.scene(), {view.eye, view.right},
                     ran * engine::FixedFrameClock::kFrameSeconds);
        poses.restore();
        frameCosts.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        mixer.waitForFile();

        int pw = 0, ph = 0;
        window.drawableSize(pw, ph);
        for (const Screenshot& shot : options.screenshots) {
            if (shot.frame == frame && !writeScreenshot(shot.file, pw, ph)) {
                std::fprintf(stderr, "sprintline: cannot write %s\n", shot.file.c_str());
                ++shotsFailed;
            }
        }
        window.swap();
        if (closed || session.quitRequested()) {
            break;
        }
    }
    if (fixedRun) {
        std::printf(
            "sprintline: %zu frames, median frame cost %.2f ms (simulation and render "
            "submission)\n",
            frameCosts.size(), median(frameCosts));
        std::printf("sprintline: %s\n", mixer.report().c_str());
    }
    return shotsFailed == 0 && pilot.failures() == 0 ? 0 : 1;
}

}  // namespace app
