// kitty's picture: placed once as a paletted PNG at its exact size, then edited in place, one
// edit per changed frame covering the changed pixels; nothing for an unchanged frame.
#include "platform/display/terminal/kitty_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/test_platform.h"

namespace {

using platform::DefaultPalette;
using platform::KittyPicture;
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

// Gathers six bits per character and emits a byte whenever eight are there. For "TWFu" the count
// goes 6, 12, 10, 8: bytes leave after W, F and u, with 4, 2 and 0 bits kept, giving "Man".
std::string Base64Decode(const std::string& text) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  unsigned buffer = 0;
  int bits = 0;
  for (const char c : text) {
    // Padding ends the data, so it may stand only at the very end of the joined chunks.
    if (c == '=') break;
    buffer = (buffer << 6) | static_cast<unsigned>(alphabet.find(c));
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return bytes;
}

// The PNG that a run of chunks carries, read back.
testing_support::IndexedImage PictureOf(const std::vector<Command>& chunks) {
  std::string payload;
  // The chunks are pieces of one Base64 text, so they are joined before decoding.
  for (const Command& chunk : chunks) payload += chunk.payload;
  const std::filesystem::path file = testing_support::MakeTempDirectory() / "chunk.png";
  // The stream is a temporary, destroyed at the end of this statement. That flushes and closes the
  // file before the reader opens it.
  std::ofstream(file, std::ios::binary) << Base64Decode(payload);
  return testing_support::ReadIndexedPng(file);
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

}  // namespace
