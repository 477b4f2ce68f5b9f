// Splits trace lines into their words and numbers.
#include "support/trace_reading.h"

#include <charconv>
#include <sstream>

namespace testing_support {

// Turns a trace line back into a call name and whole numbers, and builds expected lines in the
// same form, so that TraceReader can step through a trace and take a call only when it matches.
std::string CallName(const std::string& line) { return line.substr(0, line.find(' ')); }

std::vector<long long> Numbers(const std::string& line) {
  std::vector<long long> numbers;
  const std::string unquoted = line.substr(0, line.find('"'));
  std::istringstream words(unquoted);
  for (std::string word; words >> word;) {
    long long value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // A word counts only if it parses to its last character: "517" is kept, while "32x32" stops at
    // the x and is dropped, as are "->" and numbers too large for long long.
    if (error == std::errc() && end == word.data() + word.size()) numbers.push_back(value);
  }
  return numbers;
}

std::string Call(std::string_view name, std::initializer_list<long long> arguments) {
  std::string line(name);
  for (const long long argument : arguments) {
    line += ' ';
    line += std::to_string(argument);
  }
  return line;
}

std::string CallWithResult(std::string_view name, std::initializer_list<long long> arguments, long long result) {
  return Call(name, arguments) + " -> " + std::to_string(result);
}

std::string TextAt(int x, int y, std::string_view text) {
  return Call("OutTextXY", {x, y}) + " \"" + std::string(text) + "\"";
}

const std::string& TraceReader::Next() {
  // The empty line is a member, so the returned reference stays valid as long as the reader does.
  if (AtEnd()) return empty_;
  return lines_[position_++];
}

const std::string& TraceReader::Peek() const { return AtEnd() ? empty_ : lines_[position_]; }

long long TraceReader::NextRandom(long long bound) {
  const std::string& line = Peek();
  const std::vector<long long> numbers = Numbers(line);
  // On a mismatch the position stays put, so the caller can still read the line as another call.
  if (CallName(line) != "Random" || numbers.size() != 2 || numbers[0] != bound) return -1;
  ++position_;
  return numbers[1];
}

}  // namespace testing_support
