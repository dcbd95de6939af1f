/*
 * Tracks what a source should be playing and how far into the clip it is, for a mixer that polls
 * this state. play and stop set the flag and rewind the clock, and update advances it until the
 * clip wraps or stops. One-shots wait in a separate queue, untouched by play and stop, until
 * takeOneShots empties it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

void AudioSource::setVolume(float volume) {
    // NaN counts as silence rather than reaching the mixer.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::play() {
    playing_ = true;
    time_ = 0.0f;
    ++playCount_;
}

void AudioSource::stop() {
    playing_ = false;
    time_ = 0.0f;
}

void AudioSource::playOneShot(std::string oneShotClip, float volumeScale) {
    if (oneShots_.size() >= kMaxQueuedOneShots) {
        log("WARNING: one-shot \"" + oneShotClip + "\" dropped: the mixer has not taken the queue");
        return;
    }
    oneShots_.push_back({std::move(oneShotClip), volumeScale});
}

std::vector<OneShot> AudioSource::takeOneShots() {
    std::vector<OneShot> taken = std::move(oneShots_);
    // A moved-from vector has unspecified contents; clearing it guarantees an empty queue.
    oneShots_.clear();
    return taken;
}

void AudioSource::reportEnded() {
    if (!loop) {
        stop();
    }
}

void AudioSource::update() {
    if (!playing_ || clipLength <= 0.0f) {
        return;
    }
    // Sound runs in real time: slow motion does not slow it, only pitch does.
    time_ += scene().time().unscaledDeltaTime() * std::abs(pitch);
    if (time_ < clipLength) {
        return;
    }
    if (loop) {
        // Keeps the overshoot so that loops do not drift: with a 2 s clip, 2.1 becomes 0.1, and
        // 5.0 after a long frame becomes 1.0.
        time_ = std::fmod(time_, clipLength);
    } else {
        stop();
    }
}

}  // namespace engine
