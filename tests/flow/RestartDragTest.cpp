// The drag across a restart: the race that follows starts from the neutral drag value, whatever
// the last race left in the input's memory.

#include "flow/GameMasterFixture.h"

namespace sizeway::testing {
namespace {

class RestartDragTest : public GameMasterFixture {
  protected:
    /// One finger goes down at height 100 and drags to `y`; with `lift` it comes up there.
    void Drag(float y, bool lift) {
        const PointerEventData press{{0, 100}, {}, {0, 100}, 0};
        const PointerEventData moved{{0, y}, {0, y - 100}, {0, 100}, 0};
        input->OnPointerDown(press);
        input->OnBeginDrag(moved);
        input->OnDrag(moved);
        if (!lift) return;
        input->OnPointerUp(moved);
        input->OnEndDrag(moved);
    }
};

TEST_F(RestartDragTest, TheFirstDragOfARestartedRaceGlidesFromTheNeutralValue) {
    input->maxY = 100;
    input->isActive = true;
    game->StartGame();
    Drag(40, true);  // 0.6
    StepSeconds(1);
    ASSERT_FLOAT_EQ(input->GetCurrentValue(), 0.6f);

    game->RestartGame();
    EXPECT_EQ(input->GetCurrentValue(), 0);
    calls.clear();
    Drag(70, false);  // 0.3, one smoothing step of 0.08 from 0 (from the old 0.6: 0.52)
    EXPECT_EQ(calls, (Calls{"Human.ChangeScaleCorrected 0.08", "Camera.ChangeScale 0.08"}));
}

}  // namespace
}  // namespace sizeway::testing
