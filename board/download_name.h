// The two steps of finding a download line's name (downloadedFileName),
// each in two forms: sixteen bytes at a time where the processor has
// SSE2, and byte by byte, the form of any other processor. The tests hold
// the two together. Inline, as every download line of a pass takes both
// steps.
#ifndef KESTREL_BOARD_DOWNLOAD_NAME_H_
#define KESTREL_BOARD_DOWNLOAD_NAME_H_

#include <algorithm>
#include <bit>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "board/tally_record.h"

namespace kestrel::download_name {

// Where the last backslash of text stands, or npos.
inline size_t lastBackslashEachByte(std::string_view text) {
  for (size_t end = text.size(); end > 0; --end)
    if (text[end - 1] == '\\') return end - 1;
  return std::string_view::npos;
}

inline size_t lastBackslash(std::string_view text) {
#if defined(__SSE2__)
  size_t end = text.size();
  const __m128i backslash = _mm_set1_epi8('\\');
  for (; end >= 16; end -= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + end - 16));
    if (const auto found =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, backslash))))
      return end - 16 + static_cast<size_t>(std::bit_width(found)) - 1;
  }
  // The fewer than sixteen bytes left, in a loop the compiler unrolls.
  for (; end > 0; --end)
    if (text[end - 1] == '\\') return end - 1;
  return std::string_view::npos;
#else
  return lastBackslashEachByte(text);
#endif
}

// How long the name at the start of text is: up to a blank, the line end
// or a zero byte, at most 13 bytes.
inline size_t nameLengthEachByte(std::string_view text) {
  size_t end = 0;
  const size_t most = std::min(text.size(), TallyRecord::kNameSize);
  while (end < most && text[end] != ' ' && text[end] != '\n' && text[end] != '\0') ++end;
  return end;
}

inline size_t nameLength(std::string_view text) {
#if defined(__SSE2__)
  if (text.size() >= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data()));
    const __m128i ends = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(' ')),
                                                   _mm_cmpeq_epi8(block, _mm_set1_epi8('\n'))),
                                      _mm_cmpeq_epi8(block, _mm_setzero_si128()));
    const auto found = static_cast<unsigned>(_mm_movemask_epi8(ends));
    return static_cast<size_t>(std::countr_zero(found | (1u << TallyRecord::kNameSize)));
  }
#endif
  return nameLengthEachByte(text);
}

}  // namespace kestrel::download_name

#endif
