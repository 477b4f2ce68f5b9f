// kitty's picture: placed once as a paletted PNG at its exact size, then edited in place, one
// edit per changed frame covering the changed pixels; nothing for an unchanged frame. Where kitty
// reads the frame file, the edits carry raw colours through it, and a slot is never written again
// before the frame it holds is drawn.
#include "platform/display/terminal/kitty_picture.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/terminal/picture_scale.h"

#include "support/base64_decode.h"
#include "support/png_reader.h"
#include "support/test_platform.h"

namespace {

using testing_support::Base64Decode;
using platform::DefaultPalette;
using platform::KittyFrameFile;
using platform::KittyPicture;
using platform::Rgb;
using platform::PictureLayout;
using platform::ScreenBox;
using platform::Surface;
using platform::WholeScreen;

// The expected strings below spell this number out as 77, so they must change along with it.
constexpr unsigned ImageId = 77;
// Cells of 10x20 pixels; the picture 400x300, half the screen, from cell (2, 1).
const PictureLayout Layout{2, 1, 40, 15, 10, 20, 400, 300};

// One escape sequence taken apart: the key=value pairs before the semicolon, and the data after
// it.
struct Command {
  std::map<std::string, std::string> keys;
  std::string payload;  // Base64 of this chunk.
};

// Every graphics command in `out`, in order.
std::vector<Command> Commands(const std::string& out) {
  std::vector<Command> commands;
  // Each command runs from ESC _ G to ESC \. Other output between commands, such as cursor moves,
  // is skipped.
  for (std::size_t at = out.find("\x1b_G"); at != std::string::npos; at = out.find("\x1b_G", at + 1)) {
    const std::size_t end = out.find("\x1b\\", at);
    EXPECT_NE(end, std::string::npos);
    const std::string body = out.substr(at + 3, end - at - 3);
    const std::size_t semicolon = body.find(';');
    Command command;
    // A command without data, such as a delete, has no semicolon. Its payload is then empty, and
    // substr(0, npos) below takes the whole body as keys.
    command.payload = semicolon == std::string::npos ? "" : body.substr(semicolon + 1);
    std::stringstream keys(body.substr(0, semicolon));
    for (std::string pair; std::getline(keys, pair, ',');) {
      const std::size_t equals = pair.find('=');
      command.keys[pair.substr(0, equals)] = pair.substr(equals + 1);
    }
    commands.push_back(command);
  }
  return commands;
}

// The PNG that a run of chunks carries, read back.
testing_support::IndexedImage PictureOf(const std::vector<Command>& chunks) {
  std::string payload;
  for (const Command& chunk : chunks) payload += chunk.payload;
  const std::filesystem::path directory = testing_support::MakeTempDirectory();
  const std::filesystem::path file = directory / "chunk.png";
  std::ofstream(file, std::ios::binary) << Base64Decode(payload);
  testing_support::IndexedImage image = testing_support::ReadIndexedPng(file);
  std::filesystem::remove_all(directory);
  return image;
}

// Blocks of 10x10 pixels, each differing by one from its neighbours across and down, so a picture
// shifted by a block or wrongly scaled doesn't match.
Surface Frame() {
  Surface frame;
  for (int y = 0; y < platform::ScreenHeight; ++y) {
    for (int x = 0; x < platform::ScreenWidth; ++x) frame.Set(x, y, static_cast<std::uint8_t>((x / 10 + y / 10) % 256));
  }
  return frame;
}

TEST(KittyPicture, FirstFrameIsPlacedWholeAtItsPixelSize) {
  KittyPicture picture(ImageId);
  picture.SetLayout(Layout);
  std::string out;
  picture.Write(Frame(), DefaultPalette(), WholeScreen, out);
  // Cursor positions count from one and put the row first, so layout column 2, row 1 becomes
  // "2;3".
  ASSERT_TRUE(out.starts_with("\x1b[2;3H")) << "placed at the layout's first cell";
  const std::vector<Command> chunks = Commands(out);
  ASSERT_GT(chunks.size(), 1u) << "a picture this size spans several chunks";
  EXPECT_EQ(chunks[0].keys.at("a"), "T");
  EXPECT_EQ(chunks[0].keys.at("i"), "77");
  EXPECT_EQ(chunks[0].keys.at("f"), "100");
  EXPECT_EQ(chunks[0].keys.at("C"), "1") << "the cursor must stay, or the bottom row would scroll";
  EXPECT_FALSE(chunks[0].keys.contains("c")) << "no cell size: kitty would rescale it";
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    EXPECT_LE(chunks[i].payload.size(), 4096u);
    // m=1 announces another chunk and m=0 marks the last, without which kitty would go on waiting
    // for data.
    EXPECT_EQ(chunks[i].keys.at("m"), i + 1 < chunks.size() ? "1" : "0");
  }
  const testing_support::IndexedImage image = PictureOf(chunks);
  ASSERT_EQ(image.width, 400);
  ASSERT_EQ(image.height, 300);
  const Surface frame = Frame();
  for (int y = 0; y < 300; y += 7) {
    // The picture is half the screen's size, so its pixel (x, y) shows screen pixel (2x, 2y). The
    // steps of 7 and 3 check a sample of them.
    for (int x = 0; x < 400; x += 3) ASSERT_EQ(image.At(x, y), frame.At(2 * x, 2 * y)) << x << "," << y;
  }
  EXPECT_EQ(image.palette[40], DefaultPalette()[40]);
}

TEST(KittyPicture, ChangedFrameIsOneEditOfTheChangedBox) {
  KittyPicture picture(ImageId);
  picture.SetLayout(Layout);
  Surface frame = Frame();
  std::string out;
  picture.Write(frame, DefaultPalette(), WholeScreen, out);
  for (int y = 100; y < 140; ++y) {
    for (int x = 600; x < 700; ++x) frame.Set(x, y, 15);
  }
  out.clear();
  // The box is in screen pixels. Halved, it becomes the edit at (300, 50) of 50x20 pixels that is
  // checked below.
  picture.Write(frame, DefaultPalette(), ScreenBox{600, 100, 100, 40}, out);
  const std::vector<Command> chunks = Commands(out);
  ASSERT_FALSE(chunks.empty());
  for (const Command& chunk : chunks) {
    EXPECT_EQ(chunk.keys.at("a"), "f") << "every chunk of an edit repeats a=f";
    EXPECT_EQ(chunk.keys.at("r"), "1") << "and r=1, or kitty adds animation frames";
  }
  EXPECT_EQ(chunks[0].keys.at("i"), "77");
  EXPECT_EQ(chunks[0].keys.at("x"), "300");
  EXPECT_EQ(chunks[0].keys.at("y"), "50");
  EXPECT_EQ(chunks[0].keys.at("X"), "1") << "replace, never blend";
  const testing_support::IndexedImage image = PictureOf(chunks);
  EXPECT_EQ(image.width, 50);
  EXPECT_EQ(image.height, 20);
  // The edit must hold nothing but the new colour; a box one pixel too large would bring in pixels
  // of the old pattern.
  for (const std::uint8_t index : image.pixels) EXPECT_EQ(index, 15);
}

TEST(KittyPicture, UnchangedFrameSendsNothingAndOnlyOurImageIsFreed) {
  KittyPicture picture(ImageId);
  EXPECT_EQ(picture.ClosingBytes(), "") << "nothing placed, nothing to free";
  picture.SetLayout(Layout);
  std::string out;
  picture.Write(Frame(), DefaultPalette(), WholeScreen, out);
  out.clear();
  // An empty box says that nothing changed since the last frame.
  picture.Write(Frame(), DefaultPalette(), ScreenBox{}, out);
  EXPECT_EQ(out, "");
  EXPECT_EQ(picture.ClosingBytes(), "\x1b_Ga=d,d=I,i=77,q=2\x1b\\");
  // A new layout places the picture again, after freeing the old one.
  picture.SetLayout(Layout);
  // The box is empty again, yet the whole picture must be sent, because SetLayout made the earlier
  // placement invalid even though the layout is equal.
  picture.Write(Frame(), DefaultPalette(), ScreenBox{}, out);
  ASSERT_TRUE(out.starts_with("\x1b_Ga=d,d=I,i=77")) << out.substr(0, 40);
  // Command 0 is the delete, so the new placement is command 1.
  EXPECT_EQ(Commands(out)[1].keys.at("a"), "T");
}

// The commands of `out`, each with the chunks that carry its payload.
std::vector<std::vector<Command>> WholeCommands(const std::string& out) {
  std::vector<std::vector<Command>> whole;
  bool open = false;
  for (const Command& chunk : Commands(out)) {
    if (!open) whole.emplace_back();
    whole.back().push_back(chunk);
    open = chunk.keys.contains("m") && chunk.keys.at("m") == "1";
  }
  return whole;
}

int Key(const Command& command, const std::string& key) { return std::stoi(command.keys.at(key)); }

std::string FileBytes(const std::string& path, std::size_t offset, std::size_t size) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  std::string bytes(size, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  return in.gcount() == static_cast<std::streamsize>(size) ? bytes : std::string();
}

// The picture as kitty holds it, built from the commands as kitty reads them: a placement's PNG
// whole, an edit's PNG over it (its transparent pixels keep what is there), or an edit's raw
// colours from the file at the offset it names.
class KittyModel {
 public:
  void Apply(const std::string& out) {
    for (const std::vector<Command>& command : WholeCommands(out)) {
      const Command& first = command.front();
      if (first.keys.at("a") == "d") continue;
      const bool edit = first.keys.at("a") == "f";
      const int left = edit ? Key(first, "x") : 0, top = edit ? Key(first, "y") : 0;
      if (first.keys.contains("t") && first.keys.at("t") == "f") {
        ASSERT_EQ(first.keys.at("f"), "24");
        const int width = Key(first, "s"), height = Key(first, "v");
        const std::string bytes = FileBytes(Base64Decode(first.payload), std::stoul(first.keys.at("O")),
                                            std::stoul(first.keys.at("S")));
        ASSERT_EQ(bytes.size(), static_cast<std::size_t>(width) * height * 3) << "S= is the box's colours";
        for (int y = 0; y < height; ++y) {
          for (int x = 0; x < width; ++x) {
            const char* rgb = bytes.data() + (static_cast<std::size_t>(y) * width + x) * 3;
            At(left + x, top + y) = {static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                                     static_cast<std::uint8_t>(rgb[2])};
          }
        }
        continue;
      }
      const testing_support::IndexedImage image = PictureOf(command);
      if (!edit) {
        width_ = image.width;
        pixels_.assign(static_cast<std::size_t>(image.width) * image.height, {});
      }
      for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
          if (image.At(x, y) != image.transparent) At(left + x, top + y) = image.palette[image.At(x, y)];
        }
      }
    }
  }

  // The count of pixels that differ from `screen` scaled to the picture and coloured.
  long Differences(const Surface& screen) const {
    if (width_ == 0) return -1;
    const platform::PictureScale scale(width_, static_cast<int>(pixels_.size()) / width_);
    std::vector<std::uint8_t> expected(static_cast<std::size_t>(scale.Width()) * scale.Height());
    scale.Scale(screen, {0, 0, scale.Width(), scale.Height()}, expected.data());
    if (pixels_.size() != expected.size()) return static_cast<long>(expected.size());
    long differ = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) differ += pixels_[i] != DefaultPalette()[expected[i]];
    return differ;
  }

 private:
  Rgb& At(int x, int y) { return pixels_.at(static_cast<std::size_t>(y) * width_ + x); }

  int width_ = 0;
  std::vector<Rgb> pixels_;
};

std::unique_ptr<KittyFrameFile> MakeFrameFile() {
  char* environment[] = {nullptr};
  return KittyFrameFile::Create(environment);
}

TEST(KittyPicture, EditsThroughTheFileCarryTheBoxAsRawColours) {
  std::unique_ptr<KittyFrameFile> file = MakeFrameFile();
  if (!file) GTEST_SKIP() << "no directory in memory (/dev/shm) on this machine";
  const std::string path = file->Path();
  KittyPicture picture(ImageId, std::move(file));
  picture.SetLayout(Layout);
  Surface frame = Frame();
  std::string out;
  picture.Write(frame, DefaultPalette(), WholeScreen, out);
  KittyModel kitty;
  kitty.Apply(out);
  EXPECT_EQ(Commands(out)[0].keys.at("f"), "100") << "the placement is a PNG, as over a link";
  picture.FrameDrawn();
  for (int y = 100; y < 140; ++y) {
    for (int x = 600; x < 700; ++x) frame.Set(x, y, static_cast<std::uint8_t>(x + y));
  }
  out.clear();
  picture.Write(frame, DefaultPalette(), ScreenBox{600, 100, 100, 40}, out);
  const std::vector<Command> commands = Commands(out);
  ASSERT_EQ(commands.size(), 1u) << "one command, whatever the box's size";
  const Command& edit = commands[0];
  EXPECT_EQ(edit.keys.at("a"), "f");
  EXPECT_EQ(edit.keys.at("r"), "1");
  EXPECT_EQ(edit.keys.at("i"), "77");
  EXPECT_EQ(edit.keys.at("t"), "f");
  EXPECT_EQ(edit.keys.at("X"), "1") << "every pixel of the box is sent: replace";
  EXPECT_EQ(edit.keys.at("q"), "2");
  EXPECT_EQ(Base64Decode(edit.payload), path);
  EXPECT_EQ(Key(edit, "x"), 300);
  EXPECT_EQ(Key(edit, "y"), 50);
  EXPECT_EQ(Key(edit, "s"), 50);
  EXPECT_EQ(Key(edit, "v"), 20);
  EXPECT_EQ(std::stoul(edit.keys.at("O")) % 4096, 0u) << "kitty maps the file from the offset: a page boundary";
  kitty.Apply(out);
  EXPECT_EQ(kitty.Differences(frame), 0);
}

// Edits go through the file while a slot is free and as PNGs while both hold frames not yet drawn,
// in any mix: kitty's picture is the screen after every frame, and the bytes of a frame not yet
// drawn stay in the file as they were sent. At 1x, where every changed pixel shows.
TEST(KittyPicture, ASlotIsWrittenAgainOnlyOnceItsFrameIsDrawn) {
  std::unique_ptr<KittyFrameFile> file = MakeFrameFile();
  if (!file) GTEST_SKIP() << "no directory in memory (/dev/shm) on this machine";
  const std::string path = file->Path();
  KittyPicture picture(ImageId, std::move(file));
  picture.SetLayout({0, 0, 80, 30, 10, 20, platform::ScreenWidth, platform::ScreenHeight});
  std::mt19937 random(5);
  std::uniform_int_distribution<int> column(0, platform::ScreenWidth - 1), row(0, platform::ScreenHeight - 1),
      color(0, 255);
  // A busy picture, on which scattered changes of a few colours go transparent in a PNG edit, as
  // in the pixel fade.
  Surface frame;
  for (int y = 0; y < platform::ScreenHeight; ++y) {
    for (int x = 0; x < platform::ScreenWidth; ++x) frame.Set(x, y, static_cast<std::uint8_t>(color(random)));
  }
  Surface beforeLast = frame;
  KittyModel kitty;
  std::string out;
  picture.Write(frame, DefaultPalette(), WholeScreen, out);
  kitty.Apply(out);
  struct Sent {
    std::string offset;  // Empty: the frame went as a PNG.
    std::string bytes;
  };
  std::deque<Sent> undrawn = {Sent{}};  // Oldest first, the placement too.
  // Whether the terminal draws its oldest frame after each of these.
  const std::vector<bool> drawnAfter = {true, true, false, false, false, false, true, true, true, false, true, true};
  int throughFile = 0, asPng = 0;
  for (std::size_t i = 0; i < drawnAfter.size(); ++i) {
    // Scattered pixels over the whole screen; every fourth frame puts
    // back those of the frame before, whichever way that was sent.
    const Surface before = frame;
    if (i % 4 == 3) frame = beforeLast;
    else for (int n = 0; n < 3000; ++n) frame.Set(column(random), row(random), static_cast<std::uint8_t>(1 + color(random) % 64));
    beforeLast = before;
    out.clear();
    picture.Write(frame, DefaultPalette(), WholeScreen, out);
    const Command first = Commands(out).at(0);
    Sent sent;
    if (first.keys.contains("t")) {
      ++throughFile;
      sent = {first.keys.at("O"), FileBytes(path, std::stoul(first.keys.at("O")), std::stoul(first.keys.at("S")))};
      for (const Sent& waiting : undrawn) ASSERT_NE(waiting.offset, sent.offset) << "frame " << i << ": a slot not yet drawn";
    } else {
      ++asPng;
      EXPECT_EQ(first.keys.at("f"), "100");
    }
    undrawn.push_back(sent);
    for (const Sent& waiting : undrawn) {
      if (waiting.offset.empty()) continue;
      ASSERT_EQ(FileBytes(path, std::stoul(waiting.offset), waiting.bytes.size()), waiting.bytes) << "frame " << i;
    }
    kitty.Apply(out);
    ASSERT_EQ(kitty.Differences(frame), 0) << "frame " << i;
    if (drawnAfter[i]) {
      picture.FrameDrawn();
      undrawn.pop_front();
    }
  }
  EXPECT_GE(throughFile, 5);
  EXPECT_GE(asPng, 5) << "while both slots wait to be drawn, PNGs";
}

}  // namespace
