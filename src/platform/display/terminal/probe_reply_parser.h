// Separates the terminal's answers to the start-up queries from the keys typed meanwhile; pure.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace platform {

// What the terminal said about itself.
struct TerminalAbilities {
  bool answered = false;       // The primary device attributes came back: every reply is in.
  bool kittyGraphics = false;  // The graphics query was answered OK.
  bool sixel = false;          // The device attributes list sixel graphics (parameter 4).
  int sixelMaxWidth = 0;       // The largest sixel image, in pixels; 0 when the terminal did not say.
  int sixelMaxHeight = 0;
  std::string version;         // The terminal's name and version, "XTerm(379)"; empty when not told.
  friend bool operator==(const TerminalAbilities&, const TerminalAbilities&) = default;
};

// The queries, sent in one burst: kitty's graphics query, the largest sixel geometry, the
// terminal's name and version, and the primary device attributes, which every terminal answers
// and so fences the others.
inline constexpr std::string_view ProbeQueries =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[?2;1;0S"
    "\x1b[>0q"
    "\x1b[c";

// The device attributes alone: asked after every frame, whose answer says the frame is drawn, and
// at start where the mode needs no other answer.
inline constexpr std::string_view DeviceAttributesQuery = "\x1b[c";
// The largest sixel image, asked again when the window's size changes.
inline constexpr std::string_view SixelGeometryQuery = "\x1b[?2;1;0S";

// Keeps its place across reads, so a reply split over several reads is still one reply. Bytes
// that belong to no reply come out unchanged and in order, for the key decoder. After the fence
// it goes on taking out the answers to the queries sent later: the device attributes, counted,
// and the sixel geometry, which replaces the one known.
class ProbeReplyParser {
 public:
  // Takes out the replies; appends every other byte to `keyBytes`.
  void Feed(std::string_view bytes, std::string& keyBytes);
  // The bytes held back as the possible start of a reply, when no more came in time: keys after all.
  void Expire(std::string& keyBytes);
  // Holding bytes that may yet turn out to be keys (an ESC, "ESC [", "ESC _", "ESC P", "ESC P >")?
  // A reply already recognised is never given up: only the terminal sends "ESC [ ?", "ESC _ G"
  // or "ESC P > |".
  bool Waiting() const;
  // True once the fence arrived: every start-up reply is in.
  bool Finished() const { return abilities_.answered; }
  // Device attributes answered since the fence, counted since the last call.
  int TakeLaterAnswers() { return std::exchange(laterAnswers_, 0); }
  const TerminalAbilities& Abilities() const { return abilities_; }

 private:
  enum class State { Ground, Escape, EscapeUnderscore, StringReply, StringReplyEscape, CsiStart, CsiReply, DcsStart, DcsGreater };

  void Byte(char byte, std::string& keyBytes);
  bool Step(char byte, char expected, State next);  // One more byte of a reply's start, if it is `expected`.
  void PassHeld(std::string& keyBytes);  // Not a reply: the held bytes go to the keys.
  void FinishStringReply();  // Also a DCS reply: both end in ST.
  void FinishCsi(char final);

  State state_ = State::Ground;
  std::string held_;  // The bytes of a possible reply, from its ESC.
  TerminalAbilities abilities_;
  int laterAnswers_ = 0;
};

}  // namespace platform
