#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "tests/online/FakeService.h"
#include "tests/online/OnlineFixture.h"

namespace online_test {

/// A game installed in a scratch folder of the test's own against a service whose every reply
/// the test sets.
class FakeServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("sprintline-fake-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        engine::Log::clear();
        engine::Log::setEcho(false);
    }
    void TearDown() override {
        game_.reset();
        engine::Log::setEcho(true);
        std::filesystem::remove_all(dir_);
    }
    /// A new start of the game against the fake, logged in, its first frames run.
    Installation& start() {
        game_.reset();
        game_ = std::make_unique<Installation>(dir_ / "game", fake_->url(), "install-a");
        game_->session().startGame();
        EXPECT_TRUE(game_->runUntil([this] { return game_->tallyhub().loggedIn; }));
        game_->runFrames(30);
        return *game_;
    }

    std::filesystem::path dir_;
    std::unique_ptr<FakeService> fake_ = std::make_unique<FakeService>();
    std::unique_ptr<Installation> game_;
};

}  // namespace online_test
