// Which renderers count as software ones, whose work the window surface does more cheaply.
#include "platform/display/window/render_path.h"

#include <gtest/gtest.h>

namespace {

// Pins down when drawing is treated as software work. The first test passes renderer name and GL
// string pairs to IsSoftwareRasterizer; the second sets environment variables that
// NoHardwareRenderer must heed. That test changes the environment of the whole process, so it
// unsets each variable again.
TEST(RenderPath, SoftwareRasterizersAreKnownByName) {
  struct Case {
    const char* renderer;
    const char* gl;
    bool software;
  };
  // The llvmpipe and AMD rows share both "opengl" and "LLVM 15.0.6" yet differ in result, so
  // neither text can decide alone.
  const Case cases[] = {
      {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"opengles2", "softpipe", true},
      {"opengl", "Google SwiftShader", true},
      {"opengl", "Software Rasterizer", true},
      {"software", "", true},
      {"opengl", "GDI Generic", true},  // Windows' own OpenGL 1.1, without a graphics driver.
      {"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"opengl", "NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"opengl", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},  // LLVM compiles shaders only.
      {"direct3d11", "", false},
      {"metal", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::IsSoftwareRasterizer(c.renderer, c.gl), c.software) << c.renderer << " / " << c.gl;
  }
}

// LIBGL_ALWAYS_SOFTWARE is gone before GALLIUM_DRIVER is set, so the second expectation rests on
// GALLIUM_DRIVER alone.
TEST(RenderPath, ForcedSoftwareGlMeansNoHardwareRenderer) {
  ASSERT_EQ(setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1), 0);
  EXPECT_TRUE(platform::NoHardwareRenderer());
  ASSERT_EQ(unsetenv("LIBGL_ALWAYS_SOFTWARE"), 0);
  ASSERT_EQ(setenv("GALLIUM_DRIVER", "llvmpipe", 1), 0);
  EXPECT_TRUE(platform::NoHardwareRenderer());
  ASSERT_EQ(unsetenv("GALLIUM_DRIVER"), 0);
}

}  // namespace
