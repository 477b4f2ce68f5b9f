// An unbuffered stream buffer: each write goes to the destination at once, or onto the held text.
#include "platform/text/message_stream.h"

namespace platform {

// Passes text straight to the destination, or collects it in `held` between Hold and Release. The
// base is built before `buffer_`, so it starts with no buffer, and rdbuf then attaches the real
// one and clears the error state.
MessageStream::MessageStream(std::ostream& destination) : std::ostream(nullptr), buffer_(destination) {
  rdbuf(&buffer_);
}

void MessageStream::Hold() { buffer_.holding = true; }

void MessageStream::Release() {
  buffer_.holding = false;
  if (buffer_.held.empty()) return;
  buffer_.destination << buffer_.held << std::flush;
  buffer_.held.clear();
}

MessageStream::Buffer::int_type MessageStream::Buffer::overflow(int_type c) {
  // An eof argument carries no character, so success is reported without writing.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char character = traits_type::to_char_type(c);
  return xsputn(&character, 1) == 1 ? c : traits_type::eof();
}

std::streamsize MessageStream::Buffer::xsputn(const char* text, std::streamsize count) {
  if (holding) {
    held.append(text, static_cast<std::size_t>(count));
  } else {
    destination.write(text, count);
  }
  return count;
}

int MessageStream::Buffer::sync() {
  // While holding, a flush succeeds but leaves the destination untouched.
  if (!holding) destination.flush();
  return 0;
}

}  // namespace platform
