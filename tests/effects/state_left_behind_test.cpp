// What each effect leaves in the drawing state for the menus and effects after it.
#include <gtest/gtest.h>

#include "effects/fades/block_fades.h"
#include "effects/fades/circle_fades.h"
#include "effects/fades/pixel_fade.h"
#include "effects/fades/weird_wipe.h"
#include "effects/fades/wipe_fade.h"
#include "effects/pictures/color_chart.h"
#include "effects/pictures/sprite_movement.h"
#include "effects/text/text_glow.h"
#include "effects/text/text_movement.h"
#include "effects/text/tiny_intro.h"
#include "platform/graph.h"
#include "support/effect_setup.h"

namespace {

using platform::HorizontalJustify;
using platform::VerticalJustify;
using testing_support::EnterFromMenu;
using testing_support::TestPlatform;

constexpr int ColorBefore = 99;  // No effect sets it, so it shows which ones leave the colour alone.
constexpr int Unchanged = -1;
constexpr int WipeColor = -2;  // The random colour that the wipe fade painted the screen in.

struct LeftBehind {
  const char* name;
  void (*routine)();
  int color;     // Unchanged: ColorBefore; WipeColor: the colour on the screen.
  int charSize;  // Unchanged: the size the effect found.
  HorizontalJustify horizontal = HorizontalJustify::Center;
  VerticalJustify vertical = VerticalJustify::Center;
  friend void PrintTo(const LeftBehind& effect, std::ostream* os) { *os << effect.name; }
};

class EffectState : public ::testing::TestWithParam<std::tuple<LeftBehind, int>> {};

TEST_P(EffectState, IsLeftAsTheNextRoutineExpects) {
  const auto& [effect, textSize] = GetParam();
  TestPlatform test({.script = "x"});
  EnterFromMenu(test, textSize);
  SetColor(ColorBefore);
  ASSERT_EQ(test.Run(effect.routine), std::nullopt);
  const platform::DrawingState& state = test.State();
  int color = effect.color;
  if (color == Unchanged) color = ColorBefore;
  if (color == WipeColor) color = test.Screen().At(400, 300);
  EXPECT_EQ(state.color, color);
  EXPECT_EQ(state.charSize, effect.charSize == Unchanged ? textSize : effect.charSize);
  EXPECT_EQ(state.horizontal, effect.horizontal);
  EXPECT_EQ(state.vertical, effect.vertical);
  EXPECT_EQ(state.bkColor, 0);
  EXPECT_EQ(state.font, 0);
  EXPECT_EQ(state.direction, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, EffectState,
    ::testing::Combine(
        ::testing::Values(LeftBehind{"TinyIntro", TinyIntro, 4, 0},
                          LeftBehind{"ColorChart", ColorChart, 0, Unchanged, HorizontalJustify::Left, VerticalJustify::Top},
                          LeftBehind{"TextGlow", TextGlow, 16, Unchanged},
                          LeftBehind{"TextMovement", TextMovement, 49, Unchanged},
                          LeftBehind{"SpriteMovement", SpriteMovement, Unchanged, Unchanged},
                          LeftBehind{"ColorFade", ColorFade, 32, Unchanged},
                          LeftBehind{"GrayFade", GrayFade, 16, Unchanged},
                          LeftBehind{"WipeFade", WipeFade, WipeColor, Unchanged},
                          LeftBehind{"WeirdWipe", WeirdWipe, 0, Unchanged},
                          LeftBehind{"CircleFade", CircleFade, 32, Unchanged},
                          LeftBehind{"BwCircleFade", BwCircleFade, 16, Unchanged},
                          LeftBehind{"PixelFade", PixelFade, Unchanged, Unchanged}),
        ::testing::Values(1, 0)),  // The text size before and after the tiny intro has run.
    [](const auto& testCase) {
      return std::string(std::get<0>(testCase.param).name) + "_Size" + std::to_string(std::get<1>(testCase.param));
    });

}  // namespace
