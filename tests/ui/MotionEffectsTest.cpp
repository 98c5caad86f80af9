// Motion effects: the tall-screen scaler, the rotator, and the flights to the interface and in
// the world.

#include <cmath>

#include "core/render/Camera.h"
#include "core/ui/Canvas.h"
#include "core/ui/CanvasScaler.h"
#include "core/ui/RectTransform.h"
#include "support/SceneFixture.h"
#include "ui/CanvasReferenceScaler.h"
#include "ui/FlyToPoint.h"
#include "ui/FlyToUIPoint.h"
#include "ui/Rotator.h"

namespace sizeway::testing {
namespace {

// The reference resolution given to the canvas scaler and the one expected after the first frame
// on the given screen.
struct ScreenCase {
    Vector2 screen;
    Vector2 reference;
    Vector2 expected;
};

class CanvasReferenceScalerTest : public SceneFixture,
                                  public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasReferenceScalerTest, TallScreensStretchTheReferenceHeight) {
    const ScreenCase& c = GetParam();
    GameObject& object = scene.CreateObject("Canvas");
    object.AddComponent<Canvas>().SetScreenSize(c.screen);
    CanvasScaler& scaler = object.AddComponent<CanvasScaler>();
    scaler.referenceResolution = c.reference;
    object.AddComponent<CanvasReferenceScaler>();
    EXPECT_EQ(scaler.referenceResolution, c.reference) << "nothing before the first frame";
    Step();
    EXPECT_EQ(scaler.referenceResolution, c.expected);
    // Puts the old reference back, so that a second adjustment would show in the cases where the
    // first one changed it.
    scaler.referenceResolution = c.reference;
    Step();
    EXPECT_EQ(scaler.referenceResolution, c.reference) << "acts once only";
}

// The stretched height is the reference width times the screen's height over its width: 1080 *
// 1280 / 720 is 1920. For 1536 x 2048 this gives 1440, below the reference height of 1920, so the
// reference is kept: the height is only ever raised.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasReferenceScalerTest,
                         ::testing::Values(ScreenCase{{1080, 2340}, {1080, 1920}, {1080, 2340}},
                                           ScreenCase{{1080, 1920}, {1080, 1600}, {1080, 1920}},
                                           ScreenCase{{1536, 2048}, {1080, 1920}, {1080, 1920}},
                                           ScreenCase{{720, 1280}, {1080, 1000}, {1080, 1920}}));

class RotatorTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameObject& object = scene.CreateObject("Door");
        // Set before the Rotator is added, because the component captures its starting rotation
        // when it is created. The odd 10 degrees tell that start apart from zero.
        object.GetTransform().SetRotation(Quaternion::Euler({0, 10, 0}));
        rotator = &object.AddComponent<Rotator>();
        rotator->rotationsList = {{"Open", {0, 90, 0}}, {"Half", {0, 45, 0}}};
        rotator->rotateDuration = 0.5f;
        rotator->onStartRotation.AddListener([this] { ++starts; });
        rotator->onEndRotation.AddListener([this] { ++ends; });
    }
    float Yaw() const { return rotator->GetTransform().Rotation().EulerAngles().y; }

    Rotator* rotator = nullptr;
    int starts = 0;
    int ends = 0;
};

TEST_F(RotatorTest, ZeroTargetDoesNothing) {
    // Called without a name while no target has been set, so the target is zero. That counts as
    // nothing to do: not even the start event is raised.
    rotator->StartRotate();
    StepSeconds(1);
    EXPECT_EQ(starts, 0);
    EXPECT_NEAR(Yaw(), 10, 1e-3f);
}

TEST_F(RotatorTest, NamedRotationsStartFromTheRotationAtCreation) {
    rotator->StartRotate(std::string("Open"));
    StepSeconds(0.25f);
    // Halfway between 10 and 90 degrees is 50. The wide bounds only ask that the turn is under
    // way, not how it is eased.
    EXPECT_GT(Yaw(), 20);
    EXPECT_LT(Yaw(), 80);
    StepSeconds(0.5f);
    // The last drawn step is one frame short of the end (t below 1).
    EXPECT_NEAR(Yaw(), 90, 3.0f);
    EXPECT_LT(Yaw(), 90);
    EXPECT_EQ(ends, 1);

    // The door stands near 90 degrees now, but this turn must jump back to 10 before StartRotate
    // returns, not carry on from where the last one ended.
    rotator->StartRotate(std::string("Half"));
    EXPECT_NEAR(Yaw(), 10, 1e-3f) << "the second rotation starts from the captured rotation";
    StepSeconds(0.6f);
    // The tolerance is smaller than for "Open" because this turn covers 35 degrees instead of 80,
    // so the last frame it falls short by is a smaller angle.
    EXPECT_NEAR(Yaw(), 45, 2.0f);
    EXPECT_LT(Yaw(), 45);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, 2);
}

TEST_F(RotatorTest, UnknownNameDoesNothing) {
    // Names are matched with their case, so "open" does not find "Open"; the lookup then returns
    // an empty result and nothing starts.
    rotator->StartRotate(std::string("open"));
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(rotator->GetRotationByName("open"));
    EXPECT_EQ(rotator->GetRotationByName("Half"), (Vector3{0, 45, 0}));
}

// One coin and one target under the same canvas. With the offset, the flight ends at (110, 200),
// and the coin doubles in size on the way.
class FlyToUIPointTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        RectTransform& canvasRect = canvas.AddComponent<RectTransform>();
        GameObject& target = scene.CreateObject("Target", &canvas.GetTransform());
        target.AddComponent<RectTransform>().anchoredPosition = {100, 200};
        GameObject& element = scene.CreateObject("Coin", &canvas.GetTransform());
        element.AddComponent<RectTransform>();
        fly = &element.AddComponent<FlyToUIPoint>();
        fly->targetPosition = target.GetComponent<RectTransform>();
        fly->targetOffset = {10, 0};
        fly->canvasRectT = &canvasRect;
        fly->targetScaleMult = 2;
        // Counts landings in the fixture, so the tests can still read the result after the coin
        // has been destroyed.
        fly->onEndFlying.AddListener([this](FlyToUIPoint* landed) {
            EXPECT_EQ(landed, fly);
            ++landings;
        });
    }
    Vector2 Position() const { return fly->GetComponent<RectTransform>()->anchoredPosition; }

    FlyToUIPoint* fly = nullptr;
    int landings = 0;
};

TEST_F(FlyToUIPointTest, FliesToTheTargetAndDestroysItself) {
    // The handle turns empty once the object is destroyed, which makes it the safe thing to check
    // at the end; fly is a plain pointer and must not be used by then.
    Handle<GameObject> element(&fly->GetGameObject());
    fly->StartFly({0, 0, 0});
    EXPECT_TRUE(fly->isFlyRunning);
    EXPECT_EQ(Position(), (Vector2{0, 0})) << "placed at the start before StartFly returns";
    StepSeconds(0.5f);
    // Half of (110, 200) is (55, 100), and the scale is halfway from 1 to 2.
    EXPECT_NEAR(Position().x, 55, 2);
    EXPECT_NEAR(Position().y, 100, 4);
    EXPECT_NEAR(fly->GetTransform().LocalScale().x, 1.5f, 0.05f);
    StepSeconds(0.55f);
    EXPECT_EQ(landings, 1);
    EXPECT_FALSE(element);
}

TEST_F(FlyToUIPointTest, ReceiveNowLandsOnceAndTheRoutineDoesNotLandAgain) {
    Handle<GameObject> element(&fly->GetGameObject());
    fly->StartFly({0, 0, 0});
    StepSeconds(0.3f);
    fly->ReceiveNow();
    // The second call comes while the object still exists. Its destruction is only checked after
    // the next frame, which is also why isFlyRunning can still be read below.
    fly->ReceiveNow();
    EXPECT_EQ(landings, 1);
    EXPECT_FALSE(fly->isFlyRunning);
    Step();
    EXPECT_FALSE(element);
}

TEST_F(FlyToUIPointTest, PausedTimeHoldsTheFlight) {
    fly->StartFly({0, 0, 0});
    StepSeconds(0.2f);
    scene.GetTime().SetTimeScale(0);
    Step();  // draws the time already counted before the pause
    const Vector2 held = Position();
    StepSeconds(2);
    EXPECT_EQ(Position(), held);
    EXPECT_EQ(landings, 0);
    // The 0.2 seconds flown before the pause still count, so one more second is enough to land.
    scene.GetTime().SetTimeScale(1);
    StepSeconds(1);
    EXPECT_EQ(landings, 1);
}

TEST_F(FlyToUIPointTest, NoDurationLandsAtOnce) {
    fly->flyDuration = 0;
    // The landing happens inside StartFly, with no frame in between.
    fly->StartFly({0, 0, 0});
    EXPECT_EQ(landings, 1);
    EXPECT_EQ(Position(), (Vector2{0, 0})) << "no movement";
}

// The flight starts where the coin is seen: the element's pivot, drawn at canvas units times the
// scale factor, lies on the coin's screen point, whatever that factor (a 720 x 1280 window on a
// 1080-wide layout gives 0.667) and wherever the element is anchored.
using FlyToUIPointScreenTest = SceneFixture;

TEST_F(FlyToUIPointScreenTest, AFlightStartsOnTheCoinsScreenPoint) {
    struct Case {
        Vector2 screen;
        Vector2 anchor;
    };
    // The scale factor is 1 for the first screen and 1440 / 1080, or 1.333, for the third, so the
    // start is checked with the canvas drawn at, below and above its layout size. The last two
    // cases move the anchor away from the centre.
    const Case cases[] = {{{1080, 1920}, {0.5f, 0.5f}},
                          {{720, 1280}, {0.5f, 0.5f}},
                          {{1440, 2560}, {0.5f, 0.5f}},
                          {{720, 1280}, {1, 1}},
                          {{540, 1170}, {0, 0.25f}}};
    const Vector3 coins[] = {{1.5f, 2, 10}, {-3, -1, 12}};
    Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    for (const Case& c : cases) {
        GameObject& canvasObject = scene.CreateObject("Canvas");
        Canvas& canvas = canvasObject.AddComponent<Canvas>();
        canvas.SetScreenSize(c.screen);
        CanvasScaler& scaler = canvasObject.AddComponent<CanvasScaler>();
        scaler.referenceResolution = {1080, 1920};
        RectTransform& canvasRect = canvasObject.AddComponent<RectTransform>();
        for (const Vector3& coin : coins) {
            GameObject& element = scene.CreateObject("Coin", &canvasObject.GetTransform());
            RectTransform& rect = element.AddComponent<RectTransform>();
            rect.anchorMin = rect.anchorMax = c.anchor;
            FlyToUIPoint& fly = element.AddComponent<FlyToUIPoint>();
            fly.canvasRectT = &canvasRect;
            fly.canvasScaler = &scaler;
            fly.StartFly(coin);
            const Vector3 seen = camera.WorldToScreenPoint(coin, c.screen.x, c.screen.y);
            // Canvas units times the scale factor give screen pixels, the unit in which the camera
            // reports the coin.
            const Vector2 drawn = rect.PivotInCanvas() * canvas.ScaleFactor();
            EXPECT_NEAR(drawn.x, seen.x, 0.05f) << c.screen.x << " x " << c.screen.y;
            EXPECT_NEAR(drawn.y, seen.y, 0.05f) << c.screen.x << " x " << c.screen.y;
            // No target is set, since only the start matters here. The flight is ended at once so
            // that it does not run on while the canvas is cleared away.
            fly.ReceiveNow();
        }
        // The step lets the destruction take effect before the next case builds its own canvas.
        scene.Destroy(canvasObject);
        Step();
    }
}

// The flight ends on the target's pivot wherever each is anchored: a counter hung from the top
// edge of a tall screen, a coin flying from the centre.
TEST_F(FlyToUIPointScreenTest, AFlightEndsOnTheTargetWhereverItIsAnchored) {
    struct Case {
        Vector2 screen;
        Vector2 targetAnchor;
        Vector2 targetPosition;
    };
    // A target anchored at (0, 1) hangs from the top left corner, so (110, -80) is 110 in and 80
    // down from it. The same numbers are tried on a tall and on a wide screen.
    const Case cases[] = {{{1080, 1920}, {0.5f, 0.5f}, {-430, 880}},
                          {{1080, 2340}, {0, 1}, {110, -80}},
                          {{2340, 1080}, {0, 1}, {110, -80}},
                          {{720, 1280}, {1, 0.5f}, {-220, 0}}};
    for (const Case& c : cases) {
        GameObject& canvasObject = scene.CreateObject("Canvas");
        Canvas& canvas = canvasObject.AddComponent<Canvas>();
        canvas.SetScreenSize(c.screen);
        RectTransform& canvasRect = canvasObject.AddComponent<RectTransform>();
        GameObject& target = scene.CreateObject("Coins", &canvasObject.GetTransform());
        RectTransform& targetRect = target.AddComponent<RectTransform>();
        targetRect.anchorMin = targetRect.anchorMax = c.targetAnchor;
        targetRect.anchoredPosition = c.targetPosition;
        GameObject& element = scene.CreateObject("Coin", &canvasObject.GetTransform());
        RectTransform& rect = element.AddComponent<RectTransform>();
        FlyToUIPoint& fly = element.AddComponent<FlyToUIPoint>();
        fly.canvasRectT = &canvasRect;
        fly.targetPosition = &targetRect;
        fly.flyDuration = 1;
        fly.StartFly({0, 0, 0});
        // Read after StartFly, which is what places the element at its start.
        const Vector2 start = rect.PivotInCanvas();
        StepSeconds(0.5f);
        // About halfway, on the line from the start to the target's pivot.
        const Vector2 path = targetRect.PivotInCanvas() - start;
        const Vector2 gone = rect.PivotInCanvas() - start;
        const float length = std::sqrt(path.x * path.x + path.y * path.y);
        // The cross product over the length is the distance from the line, and the dot product
        // over the squared length is the share of the way covered. For a path of (300, 400) and a
        // move of (150, 200) these are 0 and 0.5. Both divide by the length, so a case's target
        // must not lie on the start.
        const float offLine = std::fabs(path.x * gone.y - path.y * gone.x) / length;
        const float along = (path.x * gone.x + path.y * gone.y) / (length * length);
        EXPECT_LT(offLine, 1) << c.screen.x << " x " << c.screen.y;
        EXPECT_NEAR(along, 0.5f, 0.05f) << c.screen.x << " x " << c.screen.y;
        fly.ReceiveNow();
        scene.Destroy(canvasObject);
        Step();
    }
}

// Leaves targetPosition unset, so each test decides whether the gem has somewhere to go.
class FlyToPointTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameObject& object = scene.CreateObject("Gem");
        object.GetTransform().SetPosition({0, 0, 0});
        fly = &object.AddComponent<FlyToPoint>();
        fly->onEndFlying.AddListener([this] { ++ends; });
        target = &scene.CreateObject("Spot");
        target->GetTransform().SetPosition({10, 0, 0});
    }
    FlyToPoint* fly = nullptr;
    GameObject* target = nullptr;
    int ends = 0;
};

TEST_F(FlyToPointTest, WithoutTargetNothingHappens) {
    fly->StartFly();
    EXPECT_FALSE(fly->isFlyRunning);
}

TEST_F(FlyToPointTest, FliesToTheTargetPlusOffsetAndStays) {
    fly->targetPosition = target;
    fly->targetOffset = {0, 2, 0};
    fly->StartFly();
    StepSeconds(0.5f);
    // Halfway to x = 10.
    EXPECT_NEAR(fly->GetTransform().Position().x, 5, 0.3f);
    StepSeconds(0.6f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(fly->isFlyRunning);
    // Reading the gem after the end event is fine, as this flight leaves its object in place. The
    // height of 2 comes from the offset alone, because the target itself is at 0.
    EXPECT_NEAR(fly->GetTransform().Position().y, 2, 0.1f);
    // Returns the gem to the position it had before the flight.
    fly->ResetTransform();
    EXPECT_EQ(fly->GetTransform().Position(), (Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace sizeway::testing
