/*
 * Checks that TextResources returns a resource's exact bytes, and that a refused or missing name
 * gives an empty optional plus one logged error. Each test writes files under a temporary base,
 * with the assets folder one level down so that files can also sit just outside it. Reads expected
 * to fail go through quietRead, which pairs the result with the number of errors logged. The log
 * and the working folder are shared by the whole process, so the code that changes them also puts
 * them back.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/resources/AssetFolder.h"
#include "engine/resources/TextResources.h"

namespace {

namespace fs = std::filesystem;
using engine::TextResources;

class TextResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base = fs::temp_directory_path() /
               ("resources-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        fs::create_directories(base / "assets" / "tables");
    }
    void TearDown() override { fs::remove_all(base); }

    // Binary mode stops newline translation, and the temporary stream closes at the end of the
    // statement, so the file is complete before any read.
    void write(const fs::path& path, const std::string& contents) {
        std::ofstream(path, std::ios::binary) << contents;
    }

    // Runs `read` with the log quiet; returns its result and how many errors it logged.
    std::pair<std::optional<std::string>, int> quietRead(const TextResources& resources,
                                                         const std::string& name) {
        engine::Log::setEcho(false);
        // Clearing first makes the count below cover this one read; messages are still recorded
        // while the echo is off.
        engine::Log::clear();
        std::optional<std::string> result = resources.read(name);
        engine::Log::setEcho(true);
        return {std::move(result), engine::Log::count("ERROR: text resource")};
    }

    fs::path base;
};

TEST_F(TextResourcesTest, ReadsAPresentResourceByteForByte) {
    // CRLF, LF and a multi-byte character together would expose any newline translation or
    // re-encoding.
    const std::string names = "Usain\r\nFlorence\n明\n";
    write(base / "assets" / "txt_first_names.txt", names);
    write(base / "assets" / "tables" / "empty.txt", "");
    const TextResources resources(base / "assets");
    EXPECT_EQ(resources.read("txt_first_names.txt"), names);
    EXPECT_EQ(resources.read("tables/empty.txt"), std::string());  // empty, yet present
}

TEST_F(TextResourcesTest, MissingOrEscapingNamesGiveNothingAndAnError) {
    write(base / "outside.txt", "not an asset");
    // A directory with a file's name must be refused like a missing file.
    fs::create_directories(base / "assets" / "folder.txt");
    const TextResources resources(base / "assets");
    // Several of these names lead to outside.txt, which does exist, so the name itself has to be
    // the ground for refusal, not a failed open.
    for (const std::string& name : std::vector<std::string>{
             "missing.txt", "../outside.txt", "tables/../../outside.txt", "./tables/x",
             (base / "outside.txt").string(), "", "tables\\x.txt", "folder.txt"}) {
        const auto [result, errors] = quietRead(resources, name);
        EXPECT_FALSE(result.has_value()) << name;
        EXPECT_EQ(errors, 1) << name;
    }
    const auto [result, errors] = quietRead(TextResources(base / "no-such-folder"), "x.txt");
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(errors, 1);
}

TEST_F(TextResourcesTest, AResourceOverTheLimitIsRefusedWhole) {
    // The limit is inclusive: exactly kMaxResourceBytes is read, and one byte more is refused
    // instead of cut short.
    write(base / "assets" / "at_limit.txt", std::string(TextResources::kMaxResourceBytes, 'a'));
    write(base / "assets" / "over.txt", std::string(TextResources::kMaxResourceBytes + 1, 'a'));
    const TextResources resources(base / "assets");
    EXPECT_EQ(resources.read("at_limit.txt").value_or("").size(), TextResources::kMaxResourceBytes);
    const auto [result, errors] = quietRead(resources, "over.txt");
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(errors, 1);
}

TEST_F(TextResourcesTest, ReadsFromTheLocatedFolderAndNeverFromTheWorkingFolder) {
    const TextResources located;
    EXPECT_EQ(located.folder(), engine::locateAssets().found);
    EXPECT_TRUE(located.read("txt_censored_words.txt").has_value());

    // With no assets folder a name must not fall back to the working folder.
    write(base / "stray.txt", "not an asset");
    const fs::path saved = fs::current_path();
    // With base as the working folder, a plain relative open of stray.txt would succeed. The old
    // folder is restored before the checks and before TearDown deletes base.
    fs::current_path(base);
    const auto [result, errors] = quietRead(TextResources(fs::path()), "stray.txt");
    fs::current_path(saved);
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(errors, 1);
}

}  // namespace
