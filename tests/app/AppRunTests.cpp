#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <stb_image.h>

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
    /// and height from the top left, that have the track's red.
    double trackShare(double x0, double y0, double x1, double y1) const {
        std::size_t red = 0;
        std::size_t all = 0;
        for (auto y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
            for (auto x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
                red += p[0] > 140 && p[1] < 100 && p[2] < 90 ? 1 : 0;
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
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int run(const std::string& arguments, const std::string& videoDriver = "offscreen") {
        const fs::path log = dir / "output.txt";
        const std::string command = "SDL_VIDEODRIVER=" + videoDriver +
                                    " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" +
                                    SPRINTLINE_APP + "' --offline --data-dir '" +
                                    (dir / "data").string() + "' " + arguments + " > '" +
                                    log.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(log);
        output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
    std::string output;
};

TEST_F(AppRun, AScriptedHundredIsShotAtTheMarksMidRaceAndAtTheResultSheet) {
    const fs::path marks = dir / "marks.png";
    const fs::path mid = dir / "mid.png";
    const fs::path results = dir / "results.png";
    // Marks at 1 s, mid-race 2 s after the gun (5 s of countdown), the sheet well after the
    // scripted player's finish; frames run at the fixed frame time, so these are repeatable.
    ASSERT_EQ(run("--player scripted --size 640x360 --frames 1150 --shot 60:" + marks.string() +
                  " --shot 420:" + mid.string() + " --screenshot " + results.string()),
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
    EXPECT_GT(sheet.differenceFrom(midRace), 0.2) << "the result sheet covers the race";
    EXPECT_GT(midRace.differenceFrom(atMarks), 0.05) << "the camera follows the player";
}

TEST_F(AppRun, TheCameraFollowsTheRacerRoundEitherBend) {
    // The 200 m starts on bend 2 and the 400 m on bend 1; 1 s and 3 s after the gun (5 s of
    // countdown) the player is still on its bend. A first race puts the player in the outer
    // lane, so the camera beside it looks across the other lanes.
    for (const std::string event : {"200m", "400m"}) {
        const fs::path early = dir / (event + "-early.png");
        const fs::path late = dir / (event + "-late.png");
        ASSERT_EQ(run("--player scripted --event " + event +
                      " --size 640x360 --frames 480 --shot 360:" + early.string() +
                      " --screenshot " + late.string()),
                  0)
            << output;
        const Picture atOne(early);
        const Picture atThree(late);
        for (const Picture* p : {&atOne, &atThree}) {
            ASSERT_EQ(p->width, 640) << event;
            // Below the racer, between the leg buttons and above the help panel.
            EXPECT_GT(p->trackShare(0.32, 0.6, 0.68, 0.88), 0.6) << event << ": the track in view";
        }
        EXPECT_GT(atThree.differenceFrom(atOne), 0.05) << event << ": the camera follows";
    }
}

TEST_F(AppRun, NoGlDisplayGivesAClearMessageNotACrash) {
    EXPECT_EQ(run("--frames 5", "dummy"), 1);
    EXPECT_NE(output.find("sprintline: cannot start:"), std::string::npos) << output;
}

TEST_F(AppRun, BadOptionsAreRefusedWithTheUsage) {
    for (const char* arguments : {"--event 50m", "--frames 0", "--frames 5 --shot 9:x.png",
                                  "--screenshot x.png", "--player robot", "--size 10"}) {
        EXPECT_EQ(run(arguments), 2) << arguments;
        EXPECT_NE(output.find("Usage: sprintline"), std::string::npos) << arguments;
    }
}

}  // namespace
