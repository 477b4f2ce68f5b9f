// Formats and stores trace lines.
#include "platform/trace/trace.h"

#include <cerrno>
#include <cstdio>

#include "platform/files/path_text.h"
#include "platform/settings/settings.h"

namespace platform {

// Collects finished trace lines in memory or writes them to an OutputFile, while TraceLine
// assembles the text of one line. Write and Flush send a failure through Fail, which turns the
// trace off and keeps the first message for TakeFailure. Finish commits the file, or drops it
// after a failure.
Trace Trace::ToFile(const std::string& path) {
  std::string error;
  Trace trace;
  trace.file_ = OutputFile::Create(PathFromUtf8(path), "DROMB_TRACE: cannot write trace file", error);
  if (!trace.file_) throw SettingError(error);
  trace.enabled_ = true;
  return trace;
}

Trace Trace::InMemory() {
  Trace trace;
  trace.enabled_ = true;
  trace.inMemory_ = true;
  return trace;
}

void Trace::Write(std::string line) {
  if (!enabled_) return;
  if (inMemory_) {
    lines_.push_back(std::move(line));
    return;
  }
  std::FILE* stream = file_->Stream();
  if (std::fwrite(line.data(), 1, line.size(), stream) != line.size() || std::fputc('\n', stream) == EOF) Fail(errno);
}

void Trace::Flush() {
  if (file_ && !failure_ && std::fflush(file_->Stream()) != 0) Fail(errno);
}

void Trace::Fail(int code) {
  enabled_ = false;
  // An error code of 0 is replaced by EIO, so that the message still names an error.
  if (!failure_ && !file_->CutShort()) failure_ = file_->Failure(code != 0 ? code : EIO);
}

std::optional<std::string> Trace::TakeFailure() {
  if (!FailurePending()) return std::nullopt;
  // Only the hand-over is marked; `failure_` stays set, so Failed() remains true.
  failureTaken_ = true;
  return failure_;
}

void Trace::Finish() {
  // An in-memory trace has no file, so it returns here still enabled.
  if (!file_) return;
  enabled_ = false;
  // Moving the file out makes a second Finish return at the top.
  std::unique_ptr<OutputFile> file = std::move(file_);
  if (failure_) return;  // Dropping the file removes what was written.
  std::string error;
  if (!file->Commit(error) && !file->CutShort()) failure_ = error;
}

TraceLine& TraceLine::Int(long long value) {
  text_ += ' ';
  text_ += std::to_string(value);
  return *this;
}

TraceLine& TraceLine::Text(std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  text_ += " \"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      text_ += '\\';
      text_ += c;
    } else if (byte < 32 || byte > 126) {
      // The high four bits come first: a newline, byte 10, gives digits 0 and 10, written \x0A.
      text_ += "\\x";
      text_ += Hex[byte >> 4];
      text_ += Hex[byte & 15];
    } else {
      text_ += c;
    }
  }
  text_ += '"';
  return *this;
}

TraceLine& TraceLine::Word(std::string_view word) {
  text_ += ' ';
  text_ += word;
  return *this;
}

TraceLine& TraceLine::Result(long long value) {
  text_ += " -> ";
  text_ += std::to_string(value);
  return *this;
}

}  // namespace platform
