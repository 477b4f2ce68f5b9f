// The README's gallery as scripts/snapshots.sh made it: one picture per entry, no two alike (a
// shot taken after an effect has finished would repeat the menu it returned to).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/png_reader.h"

namespace {

TEST(Gallery, EveryPictureShowsSomethingOfItsOwn) {
  const std::filesystem::path images = std::filesystem::path(DROMB_SOURCE_DIRECTORY) / "docs/images";
  std::map<std::vector<std::uint8_t>, std::string> seen;
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(images)) {
    if (entry.path().extension() != ".png") continue;
    const testing_support::IndexedImage image = testing_support::ReadIndexedPng(entry.path());
    EXPECT_EQ(image.width, 800) << entry.path();
    EXPECT_EQ(image.height, 600) << entry.path();
    const auto [where, added] = seen.emplace(image.pixels, entry.path().filename().string());
    EXPECT_TRUE(added) << entry.path().filename() << " shows the same as " << where->second;
    ++pictures;
  }
  EXPECT_GE(pictures, 15);
}

}  // namespace
