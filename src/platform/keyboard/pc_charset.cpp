#include "platform/keyboard/pc_charset.h"

#include <array>

namespace platform {
namespace {

struct UpperCode {
  char32_t character;
  std::uint8_t code;
};

// Codes 128..175 and 224..255; the line-drawing characters between them are not typed.
constexpr std::array<UpperCode, 80> UpperHalf = {{
    {U'Ç', 128}, {U'ü', 129}, {U'é', 130}, {U'â', 131}, {U'ä', 132}, {U'à', 133}, {U'å', 134},
    {U'ç', 135}, {U'ê', 136}, {U'ë', 137}, {U'è', 138}, {U'ï', 139}, {U'î', 140}, {U'ì', 141},
    {U'Ä', 142}, {U'Å', 143}, {U'É', 144}, {U'æ', 145}, {U'Æ', 146}, {U'ô', 147}, {U'ö', 148},
    {U'ò', 149}, {U'û', 150}, {U'ù', 151}, {U'ÿ', 152}, {U'Ö', 153}, {U'Ü', 154}, {U'¢', 155},
    {U'£', 156}, {U'¥', 157}, {U'₧', 158}, {U'ƒ', 159}, {U'á', 160}, {U'í', 161}, {U'ó', 162},
    {U'ú', 163}, {U'ñ', 164}, {U'Ñ', 165}, {U'ª', 166}, {U'º', 167}, {U'¿', 168}, {U'⌐', 169},
    {U'¬', 170}, {U'½', 171}, {U'¼', 172}, {U'¡', 173}, {U'«', 174}, {U'»', 175},
    {U'α', 224}, {U'ß', 225}, {U'Γ', 226}, {U'π', 227}, {U'Σ', 228}, {U'σ', 229}, {U'µ', 230},
    {U'τ', 231}, {U'Φ', 232}, {U'Θ', 233}, {U'Ω', 234}, {U'δ', 235}, {U'∞', 236}, {U'φ', 237},
    {U'ε', 238}, {U'∩', 239}, {U'≡', 240}, {U'±', 241}, {U'≥', 242}, {U'≤', 243}, {U'⌠', 244},
    {U'⌡', 245}, {U'÷', 246}, {U'≈', 247}, {U'°', 248}, {U'∙', 249}, {U'·', 250}, {U'√', 251},
    {U'ⁿ', 252}, {U'²', 253}, {U'■', 254}, {U'\u00A0', 255},
}};

}  // namespace

std::optional<std::uint8_t> PcCodeOf(char32_t character) {
  if (character >= 32 && character <= 126) return static_cast<std::uint8_t>(character);
  for (const UpperCode& entry : UpperHalf) {
    if (entry.character == character) return entry.code;
  }
  return std::nullopt;
}

}  // namespace platform
