// Reading an in-memory call trace back: call names, whole numbers, expected lines.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

std::string CallName(const std::string& line);  // The first word: "Random 800 -> 517" gives "Random".

// The whole numbers of a line outside its quoted text, the result included:
// "Random 800 -> 517" gives {800, 517}, "PutImage 768 350 32x32 0" gives {768, 350, 0}.
std::vector<long long> Numbers(const std::string& line);

// "Name a b c", the way the trace writes a call with whole-number arguments.
std::string Call(std::string_view name, std::initializer_list<long long> arguments);

// "Name a b c -> result".
std::string CallWithResult(std::string_view name, std::initializer_list<long long> arguments, long long result);

// "OutTextXY x y \"text\"" for printable text.
std::string TextAt(int x, int y, std::string_view text);

// Walks a trace line by line; reading past the end gives an empty line, which matches no call.
class TraceReader {
 public:
  explicit TraceReader(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  const std::string& Next();  // The next line, consumed.
  const std::string& Peek() const;  // The next line, left in place.
  bool AtEnd() const { return position_ >= lines_.size(); }
  std::size_t Position() const { return position_; }

  // Consumes "Random bound -> value" and returns the value; -1 when the line is another call.
  long long NextRandom(long long bound);

 private:
  std::vector<std::string> lines_;
  std::size_t position_ = 0;
  std::string empty_;
};

}  // namespace testing_support
