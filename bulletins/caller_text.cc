#include "bulletins/caller_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrel {

void appendNeutralised(std::string& out, std::string_view text) {
  const size_t at = out.size();
  out.resize(at + text.size());
  neutraliseInto(out.data() + at, text);
}

void neutraliseInto(char* to, std::string_view text) {
#if defined(__SSE2__)
  // Sixteen bytes a step (every row of the uploads bulletin passes its
  // three values through here); the last step overlaps the one before
  // it, and a text of 8 to 15 bytes takes two steps of eight.
  const auto shown = [](__m128i bytes) {
    const __m128i control =
        _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(0x1F)), bytes),
                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F)));
    return _mm_or_si128(_mm_and_si128(control, _mm_set1_epi8(' ')),
                        _mm_andnot_si128(control, bytes));
  };
  const auto load16 = [&](size_t from) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
  };
  const auto store16 = [&](size_t from, __m128i bytes) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + from), bytes);
  };
  const auto load8 = [&](size_t from) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(text.data() + from));
  };
  const auto store8 = [&](size_t from, __m128i bytes) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + from), bytes);
  };
  const size_t size = text.size();
  if (size >= 16) {
    size_t i = 0;
    for (; i + 16 <= size; i += 16) store16(i, shown(load16(i)));
    if (i < size) store16(size - 16, shown(load16(size - 16)));
    return;
  }
  if (size >= 8) {
    const __m128i head = shown(load8(0));
    const __m128i tail = shown(load8(size - 8));
    store8(0, head);
    store8(size - 8, tail);
    return;
  }
#endif
  neutraliseEachByte(to, text);
}

std::string neutralised(std::string_view text) {
  std::string out;
  appendNeutralised(out, text);
  return out;
}

}  // namespace kestrel
