// Formats and stores trace lines.
#include "platform/trace/trace.h"

namespace platform {

Trace::Trace(std::unique_ptr<std::ostream> out) : enabled_(true), out_(std::move(out)) {}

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
  *out_ << line << '\n';
}

void Trace::Flush() {
  if (out_) out_->flush();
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
