#pragma once

// Records a run as it is played, for a replay file: it watches each turn (TurnObserver), keeps
// the pointer events, screen changes and frame lengths, the game's state every kCheckEvery
// frames (GameStateProbe) and the outcome of every race the RaceRecorder sees end. The head goes
// out with the first race, then each race's block as the race ends, through `append`. Nothing of
// it feeds back into the game, and a racing frame allocates nothing.

#include <functional>
#include <string>
#include <string_view>

#include "app/replay/GameStateProbe.h"
#include "app/replay/Replay.h"
#include "app/replay/ReplayWriter.h"
#include "app/run/TurnObserver.h"
#include "core/base/Sha256.h"

namespace sizeway {

class RaceRecorder;

class ReplayRecorder : public TurnObserver {
  public:
    /// Frames between two checkpoints of the game's state.
    static constexpr long kCheckEvery = 60;
    /// Takes the bytes to keep; false when they could not be kept (recording goes on).
    using Append = std::function<void(std::string_view bytes)>;

    /// Records the run of `scene` that began as `head` says (its frames are left empty). Given
    /// `sceneText`, the scene description the run began from, the head's scene digest is taken
    /// from it a piece each frame from the second on, so that the start does not wait for it.
    ReplayRecorder(Scene& scene, const RaceRecorder& races, Replay head, Append append,
                   std::string sceneText = {});

    void Queued(const InterfaceInput& input) override;
    void Ran(long frame, int ticks) override;

  private:
    /// Bytes of the scene description digested in a frame: a few milliseconds' work at most on
    /// a slow phone.
    static constexpr std::size_t kDigestPerFrame = 32 * 1024;

    void DigestScene(std::size_t most);
    void WriteHead();

    const RaceRecorder& races_;
    GameStateProbe probe_;
    ReplayWriter writer_;
    Append append_;
    Replay head_;
    bool headWritten_ = false;
    std::string sceneText_;
    std::size_t digested_ = 0;
    Sha256 digest_;
    std::size_t racesSeen_ = 0;
    bool screenKnown_ = false;
    Vector2 screen_;
    Rect safeArea_;
    float pixelRatio_ = 0;
};

}  // namespace sizeway
