// A reply is recognised by its first bytes: "ESC _ G" (kitty graphics), "ESC P > |" (name and
// version), "ESC [ ?" ending in 'c' (device attributes) or 'S' (graphics geometry), or the same
// with the 8-bit introducers APC (0x9F), DCS (0x90) and CSI (0x9B). No key sends those, so
// anything else is handed on to the key decoder as it came, the held prefix included. Typed UTF-8
// is followed byte by byte, so that a character's continuation byte is never read as an 8-bit
// introducer: U+00DB is C3 9B.
#include "platform/display/terminal/probe_reply_parser.h"

#include <vector>

namespace platform {
namespace {

constexpr unsigned char Esc = 0x1b;
constexpr unsigned char Dcs = 0x90, Csi = 0x9b, St = 0x9c, Apc = 0x9f;  // The 8-bit forms.
constexpr std::size_t MaxReplyLength = 256;  // Longer is no reply to us: it is dropped.
constexpr int MaxNumber = 1'000'000;         // Pixel sizes above this are nonsense.

// "62;4;22" as numbers; an empty field is 0.
std::vector<int> Numbers(std::string_view text) {
  std::vector<int> numbers(1, 0);
  for (const char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else {
      int& n = numbers.back();
      n = n >= MaxNumber ? MaxNumber : n * 10 + (c - '0');
    }
  }
  return numbers;
}

// A byte that starts nothing and continues nothing: any ASCII byte but ESC.
bool IsPlainKey(char byte) { return static_cast<unsigned char>(byte) < 0x80 && byte != static_cast<char>(Esc); }

// How many bytes follow a UTF-8 lead byte; 0 for any other byte.
int ContinuationsAfter(unsigned char byte) {
  if (byte >= 0xc2 && byte <= 0xdf) return 1;
  if (byte >= 0xe0 && byte <= 0xef) return 2;
  if (byte >= 0xf0 && byte <= 0xf4) return 3;
  return 0;
}

}  // namespace

void ProbeReplyParser::Feed(std::string_view bytes, std::string& keyBytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Plain ASCII keys, the most of what comes once the replies are in, pass a run at a time.
    if (state_ == State::Ground && utf8Continuations_ == 0 && IsPlainKey(bytes[i])) {
      std::size_t end = i + 1;
      while (end < bytes.size() && IsPlainKey(bytes[end])) ++end;
      keyBytes.append(bytes.substr(i, end - i));
      i = end - 1;
      continue;
    }
    Byte(static_cast<unsigned char>(bytes[i]), keyBytes);
  }
}

void ProbeReplyParser::Expire(std::string& keyBytes) {
  switch (state_) {
    case State::Ground: return;
    case State::StringReply:
    case State::ControlReply: Drop(); return;
    case State::StringReplyEscape:
      Drop();
      keyBytes += static_cast<char>(Esc);
      return;
    default: PassHeld(keyBytes); return;
  }
}

void ProbeReplyParser::PassHeld(std::string& keyBytes) {
  keyBytes += held_;
  held_.clear();
  state_ = State::Ground;
}

void ProbeReplyParser::Drop() {
  held_.clear();
  body_.clear();
  malformed_ = false;
  state_ = State::Ground;
}

bool ProbeReplyParser::Step(unsigned char byte, char expected, State next) {
  if (byte != static_cast<unsigned char>(expected)) return false;
  held_ += static_cast<char>(byte);
  state_ = next;
  return true;
}

void ProbeReplyParser::Begin(unsigned char byte, State next, bool eightBit) {
  held_.assign(1, static_cast<char>(byte));
  eightBit_ = eightBit;
  state_ = next;
}

void ProbeReplyParser::Ground(unsigned char byte, std::string& keyBytes) {
  if (utf8Continuations_ > 0 && byte >= 0x80 && byte <= 0xbf) {
    --utf8Continuations_;
    keyBytes += static_cast<char>(byte);
    return;
  }
  utf8Continuations_ = ContinuationsAfter(byte);
  switch (byte) {
    case Esc: Begin(byte, State::Escape, false); return;
    case Csi: Begin(byte, State::ControlStart, true); return;
    case Dcs: Begin(byte, State::DeviceControlStart, true); return;
    case Apc: Begin(byte, State::ApplicationStart, true); return;
    default: keyBytes += static_cast<char>(byte); return;
  }
}

void ProbeReplyParser::Byte(unsigned char byte, std::string& keyBytes) {
  switch (state_) {
    case State::Ground: Ground(byte, keyBytes); return;
    case State::Escape:
      if (Step(byte, '_', State::ApplicationStart) || Step(byte, '[', State::ControlStart) ||
          Step(byte, 'P', State::DeviceControlStart)) {
        return;
      }
      break;
    case State::DeviceControlStart:
      if (Step(byte, '>', State::DeviceControlGreater)) return;
      break;
    case State::DeviceControlGreater:
      if (Step(byte, '|', State::StringReply)) {
        reply_ = Reply::Version;
        return;
      }
      break;
    case State::ApplicationStart:
      if (Step(byte, 'G', State::StringReply)) {
        reply_ = Reply::Kitty;
        return;
      }
      break;
    case State::ControlStart:
      if (Step(byte, '?', State::ControlReply)) return;
      break;
    case State::StringReply:
      if (byte == Esc) {
        state_ = State::StringReplyEscape;
      } else if (byte == St && eightBit_) {
        FinishStringReply();
      } else if (byte < 0x20 || byte == 0x7f || body_.size() >= MaxReplyLength) {
        malformed_ = true;  // A control character, or more than any answer of ours holds.
      } else {
        body_ += static_cast<char>(byte);
      }
      return;
    case State::StringReplyEscape:
      if (byte == '\\') {
        FinishStringReply();
        return;
      }
      // An ESC that starts no terminator inside a reply: the reply is out of shape, and whatever
      // follows up to its terminator is still the terminal's.
      malformed_ = true;
      state_ = byte == Esc ? State::StringReplyEscape : State::StringReply;
      return;
    case State::ControlReply:
      if ((byte >= '0' && byte <= '9') || byte == ';') {
        if (body_.size() < MaxReplyLength) {
          body_ += static_cast<char>(byte);
        } else {
          malformed_ = true;
        }
        return;
      }
      if (byte == 'c' || byte == 'S') {
        FinishControlReply(static_cast<char>(byte));
        return;
      }
      if (byte == Esc || byte == Csi || byte == Dcs || byte == Apc) {
        // A control sequence is cancelled by the start of another: this one was cut short.
        Drop();
        Ground(byte, keyBytes);
        return;
      }
      malformed_ = true;  // Any other byte: a reply out of shape, dropped whole at its end.
      return;
  }
  // Not a reply after all: what was held goes to the keys, and this byte is read afresh.
  PassHeld(keyBytes);
  Ground(byte, keyBytes);
}

// "ESC _ G i=31;OK": the keys of the reply, then its message. "ESC P > | XTerm(379)": the name.
void ProbeReplyParser::FinishStringReply() {
  const bool wellFormed = !malformed_;
  const std::string body = std::move(body_);
  Drop();
  if (!wellFormed) return;
  if (reply_ == Reply::Version) {
    abilities_.version = body;
    return;
  }
  const std::string_view reply = body;
  const std::size_t semicolon = reply.find(';');
  if (semicolon == std::string_view::npos) return;
  const std::string_view keys = reply.substr(0, semicolon);
  const auto answers = [&](std::string_view id) {
    const std::string key = "i=" + std::string(id);
    return keys == key || keys.starts_with(key + ",") || keys.ends_with("," + key) ||
           keys.find("," + key + ",") != std::string_view::npos;
  };
  if (reply.substr(semicolon + 1) != "OK") return;
  if (answers(KittyQueryId)) abilities_.kittyGraphics = true;
  if (answers(KittyFileQueryId)) abilities_.kittyReadsFiles = true;
}

// "ESC [ ? 62 ; 4 c" lists the device's features; "ESC [ ? 2 ; 0 ; W ; H S" gives the
// largest sixel image (status 0 is success; any other is a refusal).
void ProbeReplyParser::FinishControlReply(char final) {
  const bool wellFormed = !malformed_;
  const std::vector<int> numbers = Numbers(body_);
  Drop();
  if (!wellFormed) return;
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
