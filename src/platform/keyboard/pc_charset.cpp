// Printable ASCII maps to itself; codes 128..255 come from the table of the PC's character set.
#include "platform/keyboard/pc_charset.h"

#include <array>

namespace platform {
namespace {

// The character each code 128..255 shows.
constexpr std::array<char16_t, 128> UpperHalf = {
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'¢', u'£', u'¥', u'₧', u'ƒ',
    u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'⌐', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    u'α', u'ß', u'Γ', u'π', u'Σ', u'σ', u'µ', u'τ', u'Φ', u'Θ', u'Ω', u'δ', u'∞', u'φ', u'ε', u'∩',
    u'≡', u'±', u'≥', u'≤', u'⌠', u'⌡', u'÷', u'≈', u'°', u'∙', u'·', u'√', u'ⁿ', u'²', u'■', u'\u00A0',
};

}  // namespace

// ASCII is answered directly, and the rest is found by searching UpperHalf backwards from
// character to position.
std::optional<std::uint8_t> PcCodeFor(char32_t character) {
  // Control characters and 0x7F fail this test and are not in the table either, so they end as
  // nullopt: a tab has no code here.
  if (character >= 0x20 && character < 0x7F) return static_cast<std::uint8_t>(character);
  for (std::size_t i = 0; i < UpperHalf.size(); ++i) {
    // The position in the table is the code's distance from 0x80: 'é' stands at index 2 and gives
    // 0x82, which is 130.
    if (UpperHalf[i] == character) return static_cast<std::uint8_t>(0x80 + i);
  }
  return std::nullopt;
}

}  // namespace platform
