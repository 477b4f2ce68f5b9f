// Separates the terminal's answers to the start-up queries from the keys typed meanwhile; pure.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// What the terminal said about itself.
struct TerminalAbilities {
  bool answered = false;       // The primary device attributes came back: every reply is in.
  bool kittyGraphics = false;  // The graphics query was answered OK.
  bool sixel = false;          // The device attributes list sixel graphics (parameter 4).
  int sixelMaxWidth = 0;       // The largest sixel image, in pixels; 0 when the terminal did not say.
  int sixelMaxHeight = 0;
  friend bool operator==(const TerminalAbilities&, const TerminalAbilities&) = default;
};

// The three queries, sent in one burst: kitty's graphics query, the largest sixel geometry, and
// the primary device attributes, which every terminal answers and so fences the other two.
inline constexpr std::string_view ProbeQueries =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[?2;1;0S"
    "\x1b[c";

// Keeps its place across reads, so a reply split over several reads is still one reply. Bytes
// that belong to no reply come out unchanged and in order, for the key decoder.
class ProbeReplyParser {
 public:
  // Takes out the replies; appends every other byte to `keyBytes`.
  void Feed(std::string_view bytes, std::string& keyBytes);
  // The bytes held back as the possible start of a reply, when no more came in time: keys after all.
  void Expire(std::string& keyBytes);
  // Holding bytes that may yet turn out to be keys (an ESC, "ESC [", "ESC _")? A reply already
  // recognised is never given up: only the terminal sends "ESC [ ?" or "ESC _ G".
  bool Waiting() const;
  // True once the fence arrived: nothing more is expected and every byte passes straight through.
  bool Finished() const { return abilities_.answered; }
  const TerminalAbilities& Abilities() const { return abilities_; }

 private:
  enum class State { Ground, Escape, EscapeUnderscore, Apc, ApcEscape, CsiStart, CsiReply };

  void Byte(char byte, std::string& keyBytes);
  void PassHeld(std::string& keyBytes);  // Not a reply: the held bytes go to the keys.
  void FinishApc();
  void FinishCsi(char final);

  State state_ = State::Ground;
  std::string held_;  // The bytes of a possible reply, from its ESC.
  TerminalAbilities abilities_;
};

}  // namespace platform
