#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/simulation.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/scene/type_registry.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::SceneObject;
using engine::Space;
using engine::Tween;
using engine::Vec3;

// A step that is exact in binary, so curve points land on exact times.
constexpr double kStep = 0.125;

// Fixes the step so that 8 steps make exactly one second, and runs without the backend: the tests
// read only object state and callbacks.
engine::Simulation::Config Exact() {
  engine::Simulation::Config c;
  c.step = kStep;
  c.useBackend = false;
  return c;
}

// Runs until the game clock reaches t (times are multiples of the step).
void RunTo(engine::Simulation& sim, double t) {
  while (sim.time() + 1e-9 < t) sim.Step();
}

// ---- curves ---------------------------------------------------------------

struct CurveCase {
  Ease ease;
  const char* name;
  // The curve's value at progress 0.25, and below it at 0.5, for a tween from 0 to 1. Back and
  // elastic curves leave that range, so these may be negative or above 1.
  float quarter;
  float half;
};

void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

class EaseCurve : public testing::TestWithParam<CurveCase> {};

TEST_P(EaseCurve, ValueTweenFollowsTheCurve) {
  const CurveCase& c = GetParam();
  engine::Simulation sim(Exact());
  SceneObject* obj = SceneObject::Create("T");
  std::vector<float> seen;
  int completed = 0;
  // The delay of one step puts the first step exactly at the start of the curve.
  Tween::Value(obj, 0, 1, 1.0f, [&](float v) { seen.push_back(v); })
      .SetEase(c.ease)
      .SetDelay(static_cast<float>(kStep))
      .OnComplete([&] { ++completed; });
  sim.Step(12);
  ASSERT_EQ(seen.size(), 9u);
  EXPECT_FLOAT_EQ(seen[0], 0.0f);
  EXPECT_NEAR(seen[2], c.quarter, 1e-5);
  EXPECT_NEAR(seen[4], c.half, 1e-5);
  EXPECT_FLOAT_EQ(seen[8], 1.0f);
  EXPECT_EQ(completed, 1);
}

INSTANTIATE_TEST_SUITE_P(AllEases, EaseCurve,
                         testing::Values(CurveCase{Ease::Linear, "Linear", 0.250000f, 0.500000f},
                                         CurveCase{Ease::InQuad, "InQuad", 0.062500f, 0.250000f},
                                         CurveCase{Ease::OutQuad, "OutQuad", 0.437500f, 0.750000f},
                                         CurveCase{Ease::InOutQuad, "InOutQuad", 0.125000f, 0.500000f},
                                         CurveCase{Ease::InCubic, "InCubic", 0.015625f, 0.125000f},
                                         CurveCase{Ease::OutCubic, "OutCubic", 0.578125f, 0.875000f},
                                         CurveCase{Ease::InOutCubic, "InOutCubic", 0.062500f, 0.500000f},
                                         CurveCase{Ease::InSine, "InSine", 0.076120f, 0.292893f},
                                         CurveCase{Ease::OutSine, "OutSine", 0.382683f, 0.707107f},
                                         CurveCase{Ease::InOutSine, "InOutSine", 0.146447f, 0.500000f},
                                         CurveCase{Ease::InExpo, "InExpo", 0.005524f, 0.031250f},
                                         CurveCase{Ease::OutExpo, "OutExpo", 0.823223f, 0.968750f},
                                         CurveCase{Ease::InOutExpo, "InOutExpo", 0.015625f, 0.500000f},
                                         CurveCase{Ease::InBack, "InBack", -0.064137f, -0.087698f},
                                         CurveCase{Ease::OutBack, "OutBack", 0.817410f, 1.087697f},
                                         CurveCase{Ease::InOutBack, "InOutBack", -0.099682f, 0.500000f},
                                         CurveCase{Ease::InElastic, "InElastic", -0.005524f, -0.015625f},
                                         CurveCase{Ease::OutElastic, "OutElastic", 0.911612f, 1.015625f},
                                         CurveCase{Ease::InOutElastic, "InOutElastic", 0.011969f, 0.500000f},
                                         CurveCase{Ease::InBounce, "InBounce", 0.027344f, 0.234375f},
                                         CurveCase{Ease::OutBounce, "OutBounce", 0.472656f, 0.765625f},
                                         CurveCase{Ease::InOutBounce, "InOutBounce", 0.117188f, 0.500000f}),
                         [](const testing::TestParamInfo<CurveCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- timelines ------------------------------------------------------------

struct Sample {
  // Counted from the start of the run. Samples must be in ascending order, as RunTo can only move
  // forward; a sample at 0 is read before any step.
  double time;
  float value;
};

struct TimelineCase {
  const char* name;
  // Starts the tween at time 0 on obj; returns the object whose value is read.
  std::function<SceneObject*(SceneObject* obj)> start;
  std::function<float(SceneObject* obj)> read;
  std::vector<Sample> samples;
};

float WorldY(SceneObject* o) { return o->transform().position().y; }
float LocalY(SceneObject* o) { return o->transform().localPosition().y; }
float LocalZRot(SceneObject* o) { return o->transform().localRotation().z; }
float ScaleX(SceneObject* o) { return o->transform().localScale().x; }

// Value tweens report through the object's name, so one reader serves them all.
float Reported(SceneObject* o) { return std::stof(o->name()); }
std::function<void(float)> Report(SceneObject* o) {
  return [o](float v) { o->SetName(std::to_string(v)); };
}

void PrintTo(const TimelineCase& c, std::ostream* os) { *os << c.name; }

class Timeline : public testing::TestWithParam<TimelineCase> {};

TEST_P(Timeline, ValuesAtTimes) {
  const TimelineCase& c = GetParam();
  engine::Simulation sim(Exact());
  SceneObject* obj = SceneObject::Create("-1");
  SceneObject* read = c.start(obj);
  for (const Sample& s : c.samples) {
    RunTo(sim, s.time);
    EXPECT_NEAR(c.read(read), s.value, 1e-4) << "at t=" << s.time;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tweens, Timeline,
    testing::Values(
        TimelineCase{"DelayHoldsTheStart",
                     [](SceneObject* o) {
                       Tween::MoveTo(o, {0, 1, 0}, 1).SetEase(Ease::Linear).SetDelay(0.5f);
                       return o;
                     },
                     WorldY,
                     {{0.25, 0}, {0.5, 0}, {1.0, 0.5f}, {1.5, 1}, {2.0, 1}}},
        TimelineCase{"DefaultEaseIsQuadraticOut",
                     [](SceneObject* o) {
                       Tween::MoveTo(o, {0, 1, 0}, 1);
                       return o;
                     },
                     WorldY,
                     {{0.5, 0.75f}, {1.0, 1}}},
        TimelineCase{"PingPongEndless",
                     [](SceneObject* o) {
                       Tween::MoveTo(o, {0, 1, 0}, 1).SetEase(Ease::Linear).SetLoop(LoopType::PingPong);
                       return o;
                     },
                     WorldY,
                     {{0.5, 0.5f}, {1.0, 1}, {1.5, 0.5f}, {2.0, 0}, {2.5, 0.5f}, {7.25, 0.75f}}},
        TimelineCase{"PingPongCountEndsOnTheLastLeg",
                     [](SceneObject* o) {
                       Tween::MoveTo(o, {0, 1, 0}, 1).SetEase(Ease::Linear).SetLoop(LoopType::PingPong, 3);
                       return o;
                     },
                     WorldY,
                     {{1.5, 0.5f}, {2.5, 0.5f}, {3.0, 1}, {4.0, 1}}},
        TimelineCase{"PingPongWithDelayBeforeEveryLeg",
                     [](SceneObject* o) {
                       Tween::Value(o, 0, 1, 1, Report(o))
                           .SetEase(Ease::Linear)
                           .SetDelay(0.5f)
                           .SetLoop(LoopType::PingPong)
                           .SetDelayEachLoop();
                       return o;
                     },
                     Reported,
                     {{0.25, -1},
                      {0.5, 0},
                      {1.0, 0.5f},
                      {1.5, 1},
                      {1.75, 1},
                      {2.0, 1},
                      {2.5, 0.5f},
                      {3.0, 0},
                      {3.25, 0},
                      {3.5, 0},
                      {4.0, 0.5f}}},
        TimelineCase{"RestartJumpsBackAndEnds",
                     [](SceneObject* o) {
                       Tween::MoveTo(o, {0, 1, 0}, 1).SetEase(Ease::Linear).SetLoop(LoopType::Restart, 2);
                       return o;
                     },
                     WorldY,
                     {{0.5, 0.5f}, {1.0, 0}, {1.5, 0.5f}, {2.0, 1}, {3.0, 1}}},
        TimelineCase{"FromJumpsAtOnceWaitsThenComesBack",
                     [](SceneObject* o) {
                       o->transform().SetPosition({0, 2, 0});
                       Tween::MoveFrom(o, {0, 12, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.75f);
                       return o;
                     },
                     WorldY,
                     {{0, 12}, {0.125, 12}, {0.75, 12}, {1.0, 7}, {1.25, 2}, {2.0, 2}}},
        TimelineCase{
            "FromInLocalSpaceJumpsAtOnce",
            [](SceneObject* o) {
              SceneObject* parent = SceneObject::Create("P");
              parent->transform().SetPosition({0, 5, 0});
              o->SetParent(parent, false);
              Tween::MoveFrom(o, {0, -6, 0}, 0.5f).SetDelay(1).SetSpace(Space::Local).SetEase(Ease::Linear);
              return o;
            },
            LocalY,
            {{0, -6}, {1.0, -6}, {1.25, -3}, {1.5, 0}}},
        TimelineCase{"ByIsRelativeToTheStartAfterTheDelay",
                     [](SceneObject* o) {
                       o->transform().SetPosition({0, 1, 0});
                       Tween::MoveBy(o, {0, 2, 0}, 1).SetEase(Ease::Linear).SetDelay(0.5f);
                       Tween::MoveTo(o, {0, 3, 0}, 0.25f).SetEase(Ease::Linear);
                       return o;
                     },
                     WorldY,
                     {{0.5, 3}, {1.0, 4}, {1.5, 5}}},
        TimelineCase{"LocalSpaceUnderAMovedParent",
                     [](SceneObject* o) {
                       SceneObject* parent = SceneObject::Create("P");
                       parent->transform().SetPosition({0, 5, 0});
                       o->SetParent(parent, false);
                       Tween::MoveTo(o, {0, 1, 0}, 1).SetEase(Ease::Linear).SetSpace(Space::Local);
                       return o;
                     },
                     LocalY,
                     {{0.5, 0.5f}, {1.0, 1}}},
        TimelineCase{"WorldSpaceUnderAMovedParent",
                     [](SceneObject* o) {
                       SceneObject* parent = SceneObject::Create("P");
                       parent->transform().SetPosition({0, 5, 0});
                       o->SetParent(parent, false);
                       Tween::MoveTo(o, {0, 1, 0}, 1).SetEase(Ease::Linear);
                       return o;
                     },
                     LocalY,
                     {{0.5, -2}, {1.0, -4}}},
        TimelineCase{"RotateShortestWayCrossesZero",
                     [](SceneObject* o) {
                       o->transform().SetLocalRotation({0, 0, 350});
                       Tween::RotateTo(o, {0, 0, 10}, 1).SetEase(Ease::Linear).SetShortestWay();
                       return o;
                     },
                     LocalZRot,
                     {{0.5, 360}, {1.0, 370}}},
        TimelineCase{"RotateWithoutShortestWayTurnsBack",
                     [](SceneObject* o) {
                       o->transform().SetLocalRotation({0, 0, 350});
                       Tween::RotateTo(o, {0, 0, 10}, 1).SetEase(Ease::Linear);
                       return o;
                     },
                     LocalZRot,
                     {{0.5, 180}, {1.0, 10}}},
        TimelineCase{"RotateByFullTurnsRestartEndless",
                     [](SceneObject* o) {
                       Tween::RotateBy(o, {0, 0, -360}, 2).SetEase(Ease::Linear).SetLoop(LoopType::Restart);
                       return o;
                     },
                     LocalZRot,
                     {{0.5, -90}, {1.0, -180}, {2.5, -90}, {10.5, -90}}},
        TimelineCase{
            "ScalePulseBetweenOwnScaleAndTarget",
            [](SceneObject* o) {
              Tween::ScaleTo(o, {1.5f, 1.5f, 1.5f}, 1).SetEase(Ease::Linear).SetLoop(LoopType::PingPong);
              return o;
            },
            ScaleX,
            {{0.5, 1.25f}, {1.0, 1.5f}, {2.0, 1}, {3.0, 1.5f}}}),
    [](const testing::TestParamInfo<TimelineCase>& info) { return std::string(info.param.name); });

// ---- completion, stopping, lifetime -----------------------------------------

class Tinted : public engine::Component {
  TS_COMPONENT(Tinted)
 public:
  // The fade tests follow the alpha of this member. The other channels all differ, so a change to
  // them would show.
  engine::Color color{0.2f, 0.4f, 0.6f, 1.0f};
  std::vector<float> steps;
  void OnStep(float v) { steps.push_back(v); }
  static void Register() { engine::TypeRegistry::Get().Type<Tinted>().Method("OnStep", &Tinted::OnStep); }
};

TEST(TweenLifetime, CompletionRunsOnceAndNeverForEndlessOrStopped) {
  engine::Simulation sim(Exact());
  SceneObject* a = SceneObject::Create("A");
  SceneObject* b = SceneObject::Create("B");
  SceneObject* c = SceneObject::Create("C");
  int doneA = 0, doneB = 0, doneC = 0;
  Tween::MoveTo(a, {1, 0, 0}, 0.5f).SetLoop(LoopType::Restart, 3).OnComplete([&] { ++doneA; });
  Tween::MoveTo(b, {1, 0, 0}, 0.5f).SetLoop(LoopType::PingPong).OnComplete([&] { ++doneB; });
  auto h = Tween::MoveTo(c, {1, 0, 0}, 1).OnComplete([&] { ++doneC; });
  sim.Step(2);
  h.Stop();
  sim.RunFor(5);
  EXPECT_EQ(doneA, 1);
  EXPECT_EQ(doneB, 0);
  EXPECT_EQ(doneC, 0);
  EXPECT_FALSE(h.isActive());
  EXPECT_TRUE(Tween::IsTweening(b));
  EXPECT_FALSE(Tween::IsTweening(a));
}

TEST(TweenLifetime, CompletionCanChainTheNextTweenInTheSameFrame) {
  engine::Simulation sim(Exact());
  SceneObject* o = SceneObject::Create("O");
  Tween::MoveTo(o, {0, 1, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([o] {
    Tween::MoveTo(o, {0, 0.5f, 0}, 1).SetEase(Ease::Linear).SetLoop(LoopType::PingPong);
  });
  RunTo(sim, 0.5);
  EXPECT_FLOAT_EQ(WorldY(o), 1);
  RunTo(sim, 1.0);
  EXPECT_FLOAT_EQ(WorldY(o), 0.75f);
  RunTo(sim, 2.0);
  EXPECT_FLOAT_EQ(WorldY(o), 0.75f);
}

TEST(TweenLifetime, StopByNameOnAnObjectAndEverywhere) {
  engine::Simulation sim(Exact());
  SceneObject* w1 = SceneObject::Create("W1");
  SceneObject* w2 = SceneObject::Create("W2");
  Tween::RotateBy(w1, {0, 0, 360}, 1).SetLoop(LoopType::Restart).SetName("WheelLeftRotate1");
  Tween::MoveBy(w1, {1, 0, 0}, 1).SetLoop(LoopType::PingPong).SetName("Bob");
  Tween::RotateBy(w2, {0, 0, 360}, 1).SetLoop(LoopType::Restart).SetName("WheelLeftRotate1");
  Tween::ScaleTo(w2, {2, 2, 2}, 1).SetLoop(LoopType::PingPong).SetName("Pulse");
  sim.Step(2);

  Tween::Stop(w1, "WheelLeftRotate1");
  EXPECT_FALSE(Tween::IsTweening(w1, "WheelLeftRotate1"));
  EXPECT_TRUE(Tween::IsTweening(w1, "Bob"));
  EXPECT_TRUE(Tween::IsTweening(w2, "WheelLeftRotate1"));
  const float z1 = w1->transform().localRotation().z;
  sim.Step(2);
  EXPECT_EQ(w1->transform().localRotation().z, z1);

  Tween::StopByName("WheelLeftRotate1");
  EXPECT_FALSE(Tween::IsTweening(w2, "WheelLeftRotate1"));
  EXPECT_TRUE(Tween::IsTweening(w2, "Pulse"));

  Tween::Stop(w2);
  EXPECT_FALSE(Tween::IsTweening(w2));
  EXPECT_TRUE(Tween::IsTweening(w1));
  const Vec3 s2 = w2->transform().localScale();
  sim.Step(3);
  EXPECT_EQ(w2->transform().localScale(), s2);
  EXPECT_EQ(engine::TweenManager::Get().Count(), 1u);
}

TEST(TweenLifetime, RemovedTargetsEndSilently) {
  engine::Simulation sim(Exact());
  Tinted::Register();
  SceneObject* moved = SceneObject::Create("Moved");
  SceneObject* faded = SceneObject::Create("Faded");
  SceneObject* owned = SceneObject::Create("Owned");
  auto* tint = faded->Add<Tinted>();
  auto* owner = owned->Add<Tinted>();
  int completed = 0;
  int ownerSteps = 0;
  Tween::MoveTo(moved, {5, 0, 0}, 1).OnComplete([&] { ++completed; });
  Tween::FadeTo<Tinted>(faded, 0, 1).OnComplete([&] { ++completed; });
  Tween::Value(owner, 0, 1, 1, [&ownerSteps](float) { ++ownerSteps; }).OnComplete([&] { ++completed; });
  sim.Step(2);
  EXPECT_LT(tint->color.a, 1.0f);
  SceneObject::Remove(moved);
  SceneObject::Remove(faded);
  SceneObject::Remove(owner);
  sim.Step(1);
  const int stepsAtRemove = ownerSteps;
  sim.RunFor(2);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(ownerSteps, stepsAtRemove);
  EXPECT_EQ(engine::TweenManager::Get().Count(), 0u);
}

TEST(TweenLifetime, FadeChangesOnlyAlpha) {
  engine::Simulation sim(Exact());
  Tinted::Register();
  SceneObject* o = SceneObject::Create("O");
  auto* tint = o->Add<Tinted>();
  Tween::FadeTo<Tinted>(o, 0, 1).SetEase(Ease::Linear);
  RunTo(sim, 0.5);
  EXPECT_FLOAT_EQ(tint->color.a, 0.5f);
  RunTo(sim, 1.0);
  EXPECT_EQ(tint->color, (engine::Color{0.2f, 0.4f, 0.6f, 0.0f}));
  EXPECT_FALSE(Tween::FadeTo<Tinted>(SceneObject::Create("Bare"), 0, 1).isActive());
}

TEST(TweenLifetime, ValueCallReachesEveryComponentWithTheMethod) {
  engine::Simulation sim(Exact());
  Tinted::Register();
  SceneObject* o = SceneObject::Create("O");
  auto* first = o->Add<Tinted>();
  auto* second = o->Add<Tinted>();
  Tween::ValueCall(o, 1, 0, 0.5f, "OnStep").SetEase(Ease::Linear);
  sim.Step(5);
  EXPECT_EQ(first->steps, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
  EXPECT_EQ(second->steps, first->steps);
}

}  // namespace
