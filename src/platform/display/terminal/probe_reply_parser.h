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
  bool kittyReadsFiles = false;  // Kitty read the file that the frame file's query named.
  bool sixel = false;          // The device attributes list sixel graphics (parameter 4).
  int sixelMaxWidth = 0;       // The largest sixel image, in pixels; 0 when the terminal did not say.
  int sixelMaxHeight = 0;
  std::string version;         // The terminal's name and version, "XTerm(379)"; empty when not told.
  friend bool operator==(const TerminalAbilities&, const TerminalAbilities&) = default;
};

// The ids of kitty's graphics query and of the query whether it reads our frame file.
inline constexpr std::string_view KittyQueryId = "31";
inline constexpr std::string_view KittyFileQueryId = "32";

// The queries, sent in one burst: kitty's graphics query, the largest sixel geometry, the
// terminal's name and version, and the primary device attributes, which every terminal answers
// and so fences the others.
inline constexpr std::string_view ProbeQueries =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[?2;1;0S"
    "\x1b[>0q"
    "\x1b[c";

// The same without kitty's query, for a multiplexer, which would take its string for a title.
inline constexpr std::string_view ProbeQueriesWithoutKitty =
    "\x1b[?2;1;0S"
    "\x1b[>0q"
    "\x1b[c";

// Where the mode needs no other answer: the terminal's name, which tells whether its title may be
// used, and the device attributes, whose answer tells whether they can pace the frames.
inline constexpr std::string_view IdentityQueries =
    "\x1b[>0q"
    "\x1b[c";

// The device attributes alone: asked after every frame, whose answer says the frame is drawn.
inline constexpr std::string_view DeviceAttributesQuery = "\x1b[c";
// The largest sixel image, asked again when the window's size changes.
inline constexpr std::string_view SixelGeometryQuery = "\x1b[?2;1;0S";

// Keeps its place across reads, so a reply split over several reads is still one reply. Bytes
// that belong to no reply come out unchanged and in order, for the key decoder. A reply is known
// by its first bytes, which no key sends, in 7-bit form (ESC [ ?) or 8-bit (CSI ?, the byte 0x9B,
// as a terminal set to 8-bit controls answers); from then on its bytes are the terminal's, so a
// reply with a body out of shape is dropped whole, never handed on as keys. After the fence it
// goes on taking out the answers to the queries sent later: the device attributes, counted, and
// the sixel geometry, which replaces the one known.
class ProbeReplyParser {
 public:
  // Takes out the replies; appends every other byte to `keyBytes`.
  void Feed(std::string_view bytes, std::string& keyBytes);
  // No byte came in time, so what is held is decided: the possible start of a reply was keys
  // after all, and a reply cut short is dropped (an ESC at its end, which began no terminator in
  // time, was the Esc key).
  void Expire(std::string& keyBytes);
  // Holding bytes that Expire would decide: the possible start of a reply (an ESC, "ESC [",
  // "ESC _", "ESC P", "ESC P >" or their 8-bit forms), or a reply not yet ended.
  bool Waiting() const { return state_ != State::Ground; }
  // True once the fence arrived: every start-up reply is in.
  bool Finished() const { return abilities_.answered; }
  // Device attributes answered since the fence, counted since the last call.
  int TakeLaterAnswers() { return std::exchange(laterAnswers_, 0); }
  const TerminalAbilities& Abilities() const { return abilities_; }

 private:
  enum class State {
    Ground,
    Escape,              // ESC
    ApplicationStart,    // ESC _, or APC: kitty's reply if G follows
    DeviceControlStart,  // ESC P, or DCS
    DeviceControlGreater,
    ControlStart,        // ESC [, or CSI: a reply if ? follows
    StringReply,         // Kitty's reply or the name and version, up to ST
    StringReplyEscape,   // An ESC inside one: ST if \ follows
    ControlReply,        // The device attributes or the graphics geometry, up to their last byte
  };
  enum class Reply { Kitty, Version };

  void Byte(unsigned char byte, std::string& keyBytes);
  void Ground(unsigned char byte, std::string& keyBytes);
  bool Step(unsigned char byte, char expected, State next);  // One more byte of a reply's start, if it is `expected`.
  void Begin(unsigned char byte, State next, bool eightBit);  // The first byte of a possible reply.
  void PassHeld(std::string& keyBytes);  // Not a reply: the held bytes go to the keys.
  void Drop();                           // A reply ended, taken in or not: nothing is held.
  void FinishStringReply();
  void FinishControlReply(char final);

  State state_ = State::Ground;
  std::string held_;  // A possible reply's first bytes, from its ESC or 8-bit introducer.
  bool eightBit_ = false;   // The reply began with an 8-bit introducer: it may also end with 8-bit ST.
  Reply reply_ = Reply::Kitty;
  std::string body_;        // A reply's text after its first bytes, at most MaxReplyLength.
  bool malformed_ = false;  // The body broke its form: the reply is dropped at its end.
  int utf8Continuations_ = 0;  // Bytes still to come of a typed UTF-8 character, which may be 0x80-0xBF.
  TerminalAbilities abilities_;
  int laterAnswers_ = 0;
};

}  // namespace platform
