// Parses driver files: a "dromb-driver 1" line, then name, description, mode and aspect lines.
#include "platform/driver/driver_file.h"

#include <charconv>
#include <fstream>
#include <system_error>

namespace platform {
namespace {

// Turns a driver file into a DriverDescription or a status that says why not. LoadDriverFile
// checks and reads the file, then hands the text to ParseDriverText, which goes line by line and
// stops at the first thing it does not accept. The parser touches no files, so it can be run on
// any text. The words it works with are views into that text; what the result keeps is copied out.
bool IsTextByte(unsigned char c) { return c == '\t' || c == '\n' || c == '\r' || (c >= 32 && c <= 126); }

std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::optional<int> ParseNumber(std::string_view word, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The number must fill the whole word: "12x" stops early at the x and is refused, as are "+5",
  // which from_chars does not take, and a value too large for an int.
  if (error != std::errc() || end != word.data() + word.size() || value < low || value > high) return std::nullopt;
  return value;
}

DriverLoad Malformed() { return {GraphStatus::InvalidDriver, std::nullopt}; }

}  // namespace

// The pointer goes into the modes vector, so it holds only until that vector changes or is
// destroyed.
const DriverMode* DriverDescription::FindMode(int number) const {
  for (const DriverMode& mode : modes) {
    if (mode.number == number) return &mode;
  }
  return nullptr;
}

DriverLoad ParseDriverText(std::string_view text, std::string_view expectedName) {
  // Checked over the whole text before parsing, so a byte above 126 is refused even inside a
  // comment line.
  for (const char c : text) {
    if (!IsTextByte(static_cast<unsigned char>(c))) return Malformed();
  }
  DriverDescription driver;
  bool sawMagic = false;
  bool sawName = false;
  bool sawAspect = false;
  bool sawDescription = false;
  std::size_t position = 0;
  // With <=, a text ending in a newline gets one last empty line, which is skipped. Without a
  // final newline, end becomes text.size() and position one more, which ends the loop.
  while (position <= text.size()) {
    std::size_t end = text.find('\n', position);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(position, end - position);
    position = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> words = SplitWords(line);
    // Blank and comment lines are skipped before the magic check, so they may precede the
    // "dromb-driver 1" line.
    if (words.empty() || words[0].front() == '#') continue;
    if (!sawMagic) {
      if (words.size() != 2 || words[0] != "dromb-driver" || words[1] != "1") return Malformed();
      sawMagic = true;
      continue;
    }
    const std::string_view key = words[0];
    if (key == "name") {
      if (sawName || words.size() != 2) return Malformed();
      driver.name = std::string(words[1]);
      sawName = true;
    } else if (key == "description") {
      // The description's words are not stored; the line is merely allowed, once.
      if (sawDescription) return Malformed();
      sawDescription = true;
    } else if (key == "mode") {
      if (words.size() != 5 || driver.modes.size() == 16) return Malformed();
      const auto number = ParseNumber(words[1], 0, 15);
      const auto width = ParseNumber(words[2], 1, 4096);
      const auto height = ParseNumber(words[3], 1, 4096);
      const auto colors = ParseNumber(words[4], 2, 256);
      // A repeated mode number is refused, so FindMode has one possible answer.
      if (!number || !width || !height || !colors || driver.FindMode(*number)) return Malformed();
      driver.modes.push_back({*number, *width, *height, *colors});
    } else if (key == "aspect") {
      if (sawAspect || words.size() != 3) return Malformed();
      const auto x = ParseNumber(words[1], 1, MaxAspectTerm);
      const auto y = ParseNumber(words[2], 1, MaxAspectTerm);
      if (!x || !y) return Malformed();
      driver.aspect = {*x, *y};
      sawAspect = true;
    } else {
      return Malformed();
    }
  }
  // Description and aspect are optional; without an aspect line the Aspect default stays.
  if (!sawMagic || !sawName || driver.modes.empty()) return Malformed();
  if (driver.name != expectedName) return Malformed();
  return {GraphStatus::Ok, std::move(driver)};
}

DriverLoad LoadDriverFile(const std::filesystem::path& file, std::string_view expectedName) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  // A path whose status cannot be read is reported as not found too.
  if (error || !std::filesystem::exists(status)) return {GraphStatus::FileNotFound, std::nullopt};
  if (!std::filesystem::is_regular_file(status)) return {GraphStatus::IoError, std::nullopt};
  std::ifstream in(file, std::ios::binary);
  if (!in) return {GraphStatus::IoError, std::nullopt};
  // Read one byte past the limit: enough to tell an oversized file without loading it.
  std::string text(MaxDriverFileSize + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Reaching the end early sets eof and fail but not bad, so a file shorter than the buffer passes
  // here.
  if (in.bad()) return {GraphStatus::IoError, std::nullopt};
  text.resize(static_cast<std::size_t>(in.gcount()));
  // A file of exactly 4096 bytes passes; the 4097th byte is what shows that it is too large.
  if (text.size() > MaxDriverFileSize) return {GraphStatus::NoLoadMem, std::nullopt};
  return ParseDriverText(text, expectedName);
}

}  // namespace platform
