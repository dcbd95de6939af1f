#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <stb_image.h>

#include "engine/store/PreferenceStore.h"
#include "game/flow/RunVerification.h"

namespace {

namespace fs = std::filesystem;

/// A PNG as RGBA rows; empty when it could not be read.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    explicit Picture(const fs::path& file) {
        int channels = 0;
        unsigned char* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
        if (data != nullptr) {
            rgba.assign(data, data + static_cast<std::size_t>(width) * height * 4);
            stbi_image_free(data);
        }
    }
    /// Distinct colours among every 7th pixel (a blank or uniform frame has one or two).
    std::size_t colours() const {
        std::set<unsigned> seen;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4 * 7) {
            seen.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
        }
        return seen.size();
    }
    /// The share of pixels that differ clearly from the same pixel of `other`.
    double differenceFrom(const Picture& other) const {
        if (other.rgba.size() != rgba.size() || rgba.empty()) {
            return 1.0;
        }
        std::size_t differing = 0;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
            int d = 0;
            for (std::size_t c = 0; c < 3; ++c) {
                d += std::abs(int{rgba[i + c]} - int{other.rgba[i + c]});
            }
            differing += d > 48 ? 1 : 0;
        }
        return static_cast<double>(differing) / static_cast<double>(rgba.size() / 4);
    }
    /// The share of the pixels between (x0, y0) and (x1, y1), given as fractions of the width
    /// and height from the top left, that have the track's red, in the sun or in shadow.
    double trackShare(double x0, double y0, double x1, double y1) const {
        std::size_t red = 0;
        std::size_t all = 0;
        for (auto y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
            for (auto x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
                red += p[0] > 60 && p[0] > 1.7 * p[1] && p[0] > 1.7 * p[2] ? 1 : 0;
                ++all;
            }
        }
        return all > 0 ? static_cast<double>(red) / static_cast<double>(all) : 0.0;
    }
};

/// Runs the app with SDL's offscreen video (no X server) and dummy audio; returns its exit
/// status and keeps what it printed.
class AppRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("sprintline-app-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int run(const std::string& arguments, const std::string& videoDriver = "offscreen",
            const std::string& audio = "SDL_AUDIODRIVER=dummy") {
        const fs::path log = dir / "output.txt";
        const std::string command = "SDL_VIDEODRIVER=" + videoDriver + " " + audio +
                                    " ASAN_OPTIONS=detect_leaks=0 '" + SPRINTLINE_APP +
                                    "' --offline --data-dir '" + (dir / "data").string() + "' " +
                                    arguments + " > '" + log.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(log);
        output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
    std::string output;
};

/// Frames of a start after the first: the setup screen shows, the event is chosen once the
/// buttons' cooldown allows (frame 40), the countdown screen covers and uncovers, and the gun
/// fires 5 s into the countdown. Frames run at the fixed frame time, so this is repeatable.
constexpr int kGunFrame = 353;
constexpr int kFramesPerSecond = 60;

TEST_F(AppRun, TheFirstStartAsksForTheNameAndTheRecordsOutliveTheApp) {
    const fs::path window = dir / "name-window.png";
    ASSERT_EQ(run("--size 640x360 --frames 30 --screenshot " + window.string()), 0) << output;
    EXPECT_GT(Picture(window).colours(), 50u);
    {
        engine::PreferenceStore store((dir / "data" / "preferences.sqlite").string());
        EXPECT_EQ(store.getInt("hasInitialSetup"), 1) << "the first start's upkeep";
        EXPECT_FALSE(store.hasKey("display_name")) << "no name before the window is answered";
        EXPECT_TRUE(store.hasKey("custom_racer_slot0"));
    }

    ASSERT_EQ(run("--name Tester --event 60m --player scripted --size 640x360 --frames 1000"), 0)
        << output;
    engine::PreferenceStore store((dir / "data" / "preferences.sqlite").string());
    EXPECT_EQ(store.getString("display_name"), "Tester");
    EXPECT_EQ(store.getInt("finishedFirstRace"), 1);
    const std::string record = store.getString("wr_local_60m");
    const float best = std::stof(record.substr(0, record.find(':')));
    EXPECT_LT(best, 99999.0f) << record;
    const std::string ghostId = store.getString("custom_racer_slot0")
                                    .substr(0, store.getString("custom_racer_slot0").find('-')) +
                                "-0";
    EXPECT_TRUE(store.hasKey(ghostId)) << "the best run kept as the player's ghost";
    EXPECT_TRUE(store.hasKey(ghostId + "_pathsForEvent 0"));
}

TEST_F(AppRun, AScriptedHundredIsShotAtTheMarksMidRaceAndAtTheResultSheet) {
    ASSERT_EQ(run("--name Tester --frames 100"), 0) << output;
    const fs::path marks = dir / "marks.png";
    const fs::path mid = dir / "mid.png";
    const fs::path results = dir / "results.png";
    // Marks well into the countdown, mid-race 2 s after the gun, the finish screen well after
    // the scripted player's finish.
    ASSERT_EQ(run("--event 100m --player scripted --size 640x360 --frames 1300 --shot 150:" +
                  marks.string() + " --shot " + std::to_string(kGunFrame + 2 * kFramesPerSecond) +
                  ":" + mid.string() + " --screenshot " + results.string()),
              0)
        << output;
    EXPECT_NE(output.find("median frame cost"), std::string::npos) << output;

    const Picture atMarks(marks);
    const Picture midRace(mid);
    const Picture sheet(results);
    for (const Picture* p : {&atMarks, &midRace, &sheet}) {
        ASSERT_EQ(p->width, 640);
        ASSERT_EQ(p->height, 360);
        EXPECT_GT(p->colours(), 50u) << "a blank or uniform frame";
    }
    EXPECT_GT(sheet.differenceFrom(midRace), 0.2) << "the finish screen covers the race";
    EXPECT_GT(midRace.differenceFrom(atMarks), 0.05) << "the camera follows the player";
}

TEST_F(AppRun, TheCameraFollowsTheRacerRoundEitherBend) {
    // The 200 m starts on bend 2 and the 400 m on bend 1; 1 s and 3 s after the gun the player
    // is still on its bend. A first race puts the player in the outer lane; the side camera
    // runs outside it and looks in across the other lanes.
    ASSERT_EQ(run("--name Tester --frames 100"), 0) << output;
    for (const std::string event : {"200m", "400m"}) {
        const fs::path early = dir / (event + "-early.png");
        const fs::path late = dir / (event + "-late.png");
        ASSERT_EQ(run("--player scripted --event " + event + " --size 640x360 --frames " +
                      std::to_string(kGunFrame + 3 * kFramesPerSecond) + " --shot " +
                      std::to_string(kGunFrame + kFramesPerSecond) + ":" + early.string() +
                      " --screenshot " + late.string()),
                  0)
            << output;
        const Picture atOne(early);
        const Picture atThree(late);
        for (const Picture* p : {&atOne, &atThree}) {
            ASSERT_EQ(p->width, 640) << event;
            // Below the racer's feet and its marker ring, between the leg buttons.
            EXPECT_GT(p->trackShare(0.32, 0.82, 0.68, 0.98), 0.6) << event << ": the track in view";
        }
        EXPECT_GT(atThree.differenceFrom(atOne), 0.05) << event << ": the camera follows";
    }
}

TEST_F(AppRun, AnUprightWindowShowsTheLoadingPictureThenTheSetupScreenAndItsSettings) {
    ASSERT_EQ(run("--name Tester --frames 100"), 0) << output;
    const fs::path cover = dir / "cover.png";
    const fs::path setup = dir / "setup.png";
    const fs::path settings = dir / "settings.png";
    ASSERT_EQ(run("--size 720x1280 --frames 90 --shot 2:" + cover.string() + " --shot 55:" +
                  setup.string() + " --press 60:SettingsButton --screenshot " + settings.string()),
              0)
        << output;
    EXPECT_EQ(output.find("cannot be read"), std::string::npos) << "every picture loads";
    const Picture atStart(cover);
    const Picture setupScreen(setup);
    const Picture window(settings);
    for (const Picture* p : {&atStart, &setupScreen, &window}) {
        ASSERT_EQ(p->width, 720);
        ASSERT_EQ(p->height, 1280);
    }
    EXPECT_GT(atStart.colours(), 200u) << "a picture of the game on the cover, not a plain one";
    EXPECT_GT(setupScreen.differenceFrom(atStart), 0.3);
    EXPECT_GT(window.differenceFrom(setupScreen), 0.3) << "the settings window opened";
}

// The app advances the race in fixed frames whatever its display does: a run played through
// its loop on irregular display frames (4 to 50 ms) records exactly the run played on steady
// ones, and raced again from its recording alone it crosses on the same tick at the same time.
TEST_F(AppRun, ARunOnAJitteredDisplayIsTheSameRunAndRacesAgainToItsTick) {
    struct Run {
        std::string racerData;
        std::string pathData;
        float best = 0.0f;
    };
    const auto play = [this](const std::string& clock) {
        fs::remove_all(dir / "data");
        // The run's determinism is under test, not the picture: the low quality draws faster.
        EXPECT_EQ(run("--name Tester --event 100m --player scripted --size 320x180 --frames 1500 "
                      "--quality low " +
                      clock),
                  0)
            << output;
        engine::PreferenceStore store((dir / "data" / "preferences.sqlite").string());
        const std::string slot = store.getString("custom_racer_slot0");
        const std::string ghostId = slot.substr(0, slot.find('-')) + "-1";
        const std::string record = store.getString("wr_local_100m");
        return Run{store.getString(ghostId), store.getString(ghostId + "_pathsForEvent 1"),
                   std::stof(record.substr(0, record.find(':')))};
    };
    const Run steady = play("");
    const Run jittered = play("--jitter 5");
    ASSERT_FALSE(jittered.pathData.empty());
    EXPECT_EQ(jittered.pathData, steady.pathData) << "the same recording, tick for tick";
    EXPECT_EQ(jittered.best, steady.best);

    game::RunClaim claim;
    claim.raceEvent = game::RaceVocabulary::RACE_EVENT_100M;
    claim.racerData = jittered.racerData;
    claim.pathData = jittered.pathData;
    claim.claimedTime = jittered.best;
    const game::RunVerdict verdict = game::verifyRun(claim);
    EXPECT_TRUE(verdict.reproduced) << game::describeVerdict(verdict);
    EXPECT_EQ(verdict.simulatedTicks, verdict.recordedTicks);
    EXPECT_NEAR(verdict.simulatedTime, jittered.best, 1e-4f);
}

TEST_F(AppRun, NoGlDisplayGivesAClearMessageNotACrash) {
    EXPECT_EQ(run("--frames 5", "dummy"), 1);
    EXPECT_NE(output.find("sprintline: cannot start:"), std::string::npos) << output;
}

TEST_F(AppRun, HelpPrintsTheUsageAndBadOptionsAreRefusedWithIt) {
    for (const char* help : {"--help", "-h"}) {
        EXPECT_EQ(run(help), 0) << help;
        EXPECT_NE(output.find("Usage: sprintline"), std::string::npos) << help;
    }
    for (const char* arguments :
         {"--event 50m", "--frames 0", "--frames 5 --shot 9:x.png", "--screenshot x.png",
          "--player robot", "--size 10", "--press 0:Button", "--press 5", "--name", "--jitter 5"}) {
        EXPECT_EQ(run(arguments), 2) << arguments;
        EXPECT_NE(output.find("Usage: sprintline"), std::string::npos) << arguments;
    }
}

/// The number after `label` in the app's closing sound line, or −1.
float reported(const std::string& output, const std::string& label) {
    const auto at = output.find(label);
    return at == std::string::npos ? -1.0f : std::stof(output.substr(at + label.size()));
}

TEST_F(AppRun, AWholeRaceSoundsThroughTheDeviceWithoutAClippedSample) {
    ASSERT_EQ(run("--name Tester --frames 100"), 0) << output;
    {
        // Loud: the effects at 0.9, the music at 0.18.
        engine::PreferenceStore store((dir / "data" / "preferences.sqlite").string());
        ASSERT_TRUE(store.setFloat("Audio Volume", 0.18f));
    }
    const fs::path sound = dir / "race.raw";
    constexpr int kFrames = 1000;
    ASSERT_EQ(
        run("--event 60m --player scripted --size 320x180 --frames " + std::to_string(kFrames),
            "offscreen", "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + sound.string() + "'"),
        0)
        << output;

    // The device's file: 16-bit stereo at 44.1 kHz, every frame's 1/60 s of it.
    std::ifstream in(sound, std::ios::binary);
    std::vector<std::int16_t> samples;
    for (std::int16_t s = 0; in.read(reinterpret_cast<char*>(&s), sizeof s);) {
        samples.push_back(s);
    }
    ASSERT_GE(samples.size(), static_cast<std::size_t>(kFrames) * 735 * 2);
    std::size_t clipped = 0;
    double energy = 0.0;
    for (std::int16_t s : samples) {
        clipped += s >= 32767 || s <= -32767 ? 1 : 0;
        energy += static_cast<double>(s) * s;
    }
    EXPECT_EQ(clipped, 0u);
    EXPECT_GT(std::sqrt(energy / static_cast<double>(samples.size())), 100.0) << "not silent";
    EXPECT_FLOAT_EQ(reported(output, "effects volume "), 0.9f) << output;
    EXPECT_FLOAT_EQ(reported(output, "music volume "), 0.18f) << output;
}

}  // namespace
