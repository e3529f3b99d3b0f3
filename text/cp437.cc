/*
 * Translates between UTF-8 and code page 437 in both directions from one table of the 128 high
 * glyphs. Towards code page 437 the table is searched and the index found gives the byte; the
 * other way a 256-entry table, built from it on first use, is indexed by the byte.
 */
#include "text/cp437.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace kestrel {
namespace {

// The glyphs of bytes 0x80 to 0xFF, in order.
constexpr std::array<std::string_view, 128> kHighGlyphs = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00a0",
};

const std::array<std::string, 256>& glyphTable() {
  // Built once and kept until the program ends, so the views that cp437GlyphUtf8 returns into it
  // stay valid.
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (int b = 0; b < 128; ++b) t[b] = std::string(1, static_cast<char>(b));
    for (int b = 128; b < 256; ++b) t[b] = std::string(kHighGlyphs[b - 128]);
    return t;
  }();
  return table;
}

// Length of the UTF-8 sequence that starts with lead, or 0 when lead
// cannot start one.
size_t sequenceLength(unsigned char lead) {
  // The tests run downwards from the longest sequence, so 0xE2, the lead byte of "═", falls to the
  // second and gives 3. Continuation bytes, 0x80 to 0xBF, reach the end and give 0.
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 0;
}

}  // namespace

std::string cp437(std::string_view utf8Literal) {
  std::string out;
  out.reserve(utf8Literal.size());
  for (size_t i = 0; i < utf8Literal.size();) {
    const auto lead = static_cast<unsigned char>(utf8Literal[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    const size_t length = sequenceLength(lead);
    // substr stops at the end of the text, so a sequence cut short matches no glyph and aborts
    // below.
    const std::string_view glyph = utf8Literal.substr(i, length);
    bool found = false;
    for (size_t b = 0; b < kHighGlyphs.size() && length != 0; ++b) {
      if (kHighGlyphs[b] == glyph) {
        // "═" is entry 77, which gives 0x80 + 77 = 0xCD.
        out += static_cast<char>(0x80 + b);
        found = true;
        break;
      }
    }
    if (!found) {
      std::fprintf(stderr, "cp437: no code page 437 byte for a literal character\n");
      std::abort();
    }
    i += length;
  }
  return out;
}

std::string_view cp437GlyphUtf8(unsigned char byte) { return glyphTable()[byte]; }

std::string cp437ToUtf8(std::string_view cp437Text) {
  std::string out;
  out.reserve(cp437Text.size() * 2);
  for (char c : cp437Text) out += cp437GlyphUtf8(static_cast<unsigned char>(c));
  return out;
}

}  // namespace kestrel
