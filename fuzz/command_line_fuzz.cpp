// The command line on any arguments: the bytes split at NUL into argv. The answer names the
// first argument that is neither --help nor --version, else is Help when any is --help, and the
// complaint about a bad one is a single bounded, printable line.
#include <cstdint>
#include <string>
#include <vector>

#include "message_check.h"
#include "platform/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> text{"dromb-demo"};
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      text.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (size > 0) text.push_back(current);
  std::vector<char*> argv;
  for (std::string& argument : text) argv.push_back(argument.data());
  argv.push_back(nullptr);

  const platform::CommandLineReading reading = platform::ReadCommandLine(static_cast<int>(text.size()), argv.data());
  const auto isOption = [](const std::string& argument) { return argument == "--help" || argument == "--version"; };
  std::size_t firstBad = 1;
  while (firstBad < text.size() && isOption(text[firstBad])) ++firstBad;
  bool help = false;
  for (std::size_t i = 1; i < text.size(); ++i) help = help || text[i] == "--help";
  using platform::CommandLineAnswer;
  const CommandLineAnswer expected = firstBad < text.size() ? CommandLineAnswer::BadArgument
                                     : help                 ? CommandLineAnswer::Help
                                     : text.size() > 1      ? CommandLineAnswer::Version
                                                            : CommandLineAnswer::RunProgram;
  if (reading.answer != expected) std::abort();
  if (expected == CommandLineAnswer::BadArgument) {
    if (reading.badArgument != text[firstBad]) std::abort();
    fuzz::CheckMessage(reading.Complaint());
  }
  return 0;
}
