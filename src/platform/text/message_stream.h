// The platform's one-line messages on their way to the error stream, held back while they would
// land on the picture.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace platform {

// While the picture is on the terminal that the error stream writes to, a message written there
// would cut into the picture and vanish with the alternate screen: such messages are kept, and
// written out, in order, once the picture has gone.
class MessageStream final : public std::ostream {
 public:
  explicit MessageStream(std::ostream& destination);
  MessageStream(const MessageStream&) = delete;
  MessageStream& operator=(const MessageStream&) = delete;

  void Hold();     // From now on, messages are kept back.
  void Release();  // What was kept goes out, and messages go straight out again.
  bool Holding() const { return buffer_.holding; }

 private:
  struct Buffer final : std::streambuf {
    explicit Buffer(std::ostream& out) : destination(out) {}
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

    std::ostream& destination;
    bool holding = false;
    std::string held;
  };

  Buffer buffer_;
};

}  // namespace platform
