#pragma once

namespace game {

/// Ids of the deferred tasks that the main controller's task runner works off. The task
/// manager inherits them; they live here so that the race loop can queue tasks too.
struct TaskIds {
    static constexpr int LOAD_SELECTED_RACERS = 2;
    static constexpr int LOAD_SELECTED_PLAYER = 3;
    static constexpr int CREATE_RACER = 4;
    static constexpr int CLEAR_RACERS_FROM_SCENE = 5;
    static constexpr int SAVE_PLAYER = 6;
    static constexpr int SETUP_REPLAY = 7;
    static constexpr int SET_USER_DAILY_RECORD = 8;
    static constexpr int SET_USER_RECORD = 10;
    static constexpr int DISABLE_ANIMATION_STARTSCREEN = 11;
    static constexpr int SAVE_DEFAULT_CAMERA_MODES = 12;
    static constexpr int LOAD_OPPONENTS = 13;
    static constexpr int FETCH_NEW_GHOSTS = 14;
    static constexpr int REQUEST_STORE_REVIEW = 15;
    static constexpr int LOAD_DAILY_CHALLENGE_PLAYER = 16;
    static constexpr int SAVE_PLAYER_DAILY_CHALLENGE = 17;
};

}  // namespace game
