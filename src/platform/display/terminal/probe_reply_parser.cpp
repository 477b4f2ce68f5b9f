// A reply is recognised by its first bytes: "ESC _ G" (kitty graphics), "ESC P > |" (name and
// version), "ESC [ ?" ending in 'c' (device attributes) or 'S' (graphics geometry). No key sends
// those, so anything else is handed on to the key decoder as it came, the held prefix included.
#include "platform/display/terminal/probe_reply_parser.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

constexpr char Esc = '\x1b';
constexpr std::size_t MaxReplyLength = 256;  // Longer is no reply to us; the rest is dropped.
constexpr int MaxNumber = 1'000'000;         // Pixel sizes above this are nonsense.

// "62;4;22" as numbers; an empty field is 0.
std::vector<int> Numbers(std::string_view text) {
  std::vector<int> numbers(1, 0);
  for (const char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      int& n = numbers.back();
      n = n >= MaxNumber ? MaxNumber : n * 10 + (c - '0');
    }
  }
  return numbers;
}

}  // namespace

bool ProbeReplyParser::Waiting() const {
  return state_ == State::Escape || state_ == State::EscapeUnderscore || state_ == State::CsiStart ||
         state_ == State::DcsStart || state_ == State::DcsGreater;
}

void ProbeReplyParser::Feed(std::string_view bytes, std::string& keyBytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Plain keys, the most of what comes once the replies are in, pass a run at a time.
    if (state_ == State::Ground && bytes[i] != Esc) {
      const std::size_t end = std::min(bytes.find(Esc, i), bytes.size());
      keyBytes.append(bytes.substr(i, end - i));
      i = end - 1;
      continue;
    }
    Byte(bytes[i], keyBytes);
  }
}

void ProbeReplyParser::Expire(std::string& keyBytes) {
  if (Waiting()) PassHeld(keyBytes);
}

void ProbeReplyParser::PassHeld(std::string& keyBytes) {
  keyBytes += held_;
  held_.clear();
  state_ = State::Ground;
}

bool ProbeReplyParser::Step(char byte, char expected, State next) {
  if (byte != expected) return false;
  held_ += byte;
  state_ = next;
  return true;
}

void ProbeReplyParser::Byte(char byte, std::string& keyBytes) {
  switch (state_) {
    case State::Ground:
      if (byte == Esc) {
        held_ = byte;
        state_ = State::Escape;
      } else {
        keyBytes += byte;
      }
      return;
    case State::Escape:
      if (Step(byte, '_', State::EscapeUnderscore) || Step(byte, '[', State::CsiStart) ||
          Step(byte, 'P', State::DcsStart)) {
        return;
      }
      break;
    case State::DcsStart:
      if (Step(byte, '>', State::DcsGreater)) return;
      break;
    case State::DcsGreater:
      if (Step(byte, '|', State::StringReply)) return;  // The same body as kitty's reply: text up to ST.
      break;
    case State::EscapeUnderscore:
      if (Step(byte, 'G', State::StringReply)) return;
      break;
    case State::CsiStart:
      if (Step(byte, '?', State::CsiReply)) return;
      break;
    case State::StringReply:
      if (byte == Esc) {
        state_ = State::StringReplyEscape;
      } else if (held_.size() < MaxReplyLength) {
        held_ += byte;
      }
      return;
    case State::StringReplyEscape:
      if (byte == '\\') {
        FinishStringReply();
        held_.clear();
        state_ = State::Ground;
        return;
      }
      // The reply was cut short: drop it, and read the ESC as the start of whatever follows.
      held_ = Esc;
      state_ = State::Escape;
      Byte(byte, keyBytes);
      return;
    case State::CsiReply:
      if (byte >= 0x20 && byte <= 0x3F && held_.size() < MaxReplyLength) {
        held_ += byte;
        return;
      }
      if (byte >= 0x40 && byte <= 0x7E) {
        const bool ours = (byte == 'c' || byte == 'S') &&
                          held_.find_first_of(" !\"#$%&'()*+,-./", 3) == std::string::npos;
        if (ours) {
          FinishCsi(byte);
          held_.clear();
          state_ = State::Ground;
        } else {
          held_ += byte;
          PassHeld(keyBytes);
        }
        return;
      }
      break;
  }
  // Not a reply after all: what was held goes to the keys, and this byte is read afresh.
  PassHeld(keyBytes);
  Byte(byte, keyBytes);
}

// "ESC _ G i=31;OK": the keys of the reply, then its message. "ESC P > | XTerm(379)": the name.
void ProbeReplyParser::FinishStringReply() {
  if (held_.starts_with("\x1bP>|")) {
    abilities_.version = held_.substr(4);
    return;
  }
  const std::string_view reply = std::string_view(held_).substr(3);
  const std::size_t semicolon = reply.find(';');
  if (semicolon == std::string_view::npos) return;
  const std::string_view keys = reply.substr(0, semicolon);
  const bool ourId = keys == "i=31" || keys.starts_with("i=31,") || keys.ends_with(",i=31") ||
                     keys.find(",i=31,") != std::string_view::npos;
  if (ourId && reply.substr(semicolon + 1) == "OK") abilities_.kittyGraphics = true;
}

// "ESC [ ? 62 ; 4 c" lists the device's features; "ESC [ ? 2 ; 0 ; W ; H S" gives the
// largest sixel image (status 0 is success; any other is a refusal).
void ProbeReplyParser::FinishCsi(char final) {
  const std::vector<int> numbers = Numbers(std::string_view(held_).substr(3));
  if (final == 'c') {
    if (abilities_.answered) {
      ++laterAnswers_;  // An answer to a later query: what it lists is known already.
      return;
    }
    abilities_.answered = true;
    for (std::size_t i = 1; i < numbers.size(); ++i) {
      if (numbers[i] == 4) abilities_.sixel = true;
    }
    return;
  }
  if (numbers.size() >= 4 && numbers[0] == 2 && numbers[1] == 0 && numbers[2] > 0 && numbers[3] > 0) {
    abilities_.sixelMaxWidth = numbers[2];
    abilities_.sixelMaxHeight = numbers[3];
  }
}

}  // namespace platform
