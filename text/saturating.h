// Counts that stop at the ends of their type instead of wrapping around:
// a board that runs for years must never print a negative number of
// callers or downloads.
#ifndef KESTREL_TEXT_SATURATING_H_
#define KESTREL_TEXT_SATURATING_H_

#include <concepts>
#include <cstdint>
#include <limits>

namespace kestrel {

// value, or the nearest end of T's range when it lies outside it.
template <std::integral T>
constexpr T clampTo(int64_t value) {
  if (value > int64_t{std::numeric_limits<T>::max()}) return std::numeric_limits<T>::max();
  if (value < int64_t{std::numeric_limits<T>::min()}) return std::numeric_limits<T>::min();
  return static_cast<T>(value);
}

// count + change, held at the ends of T's range.
template <std::integral T>
constexpr void addSaturating(T& count, int64_t change) {
  count = clampTo<T>(int64_t{count} + change);
}

// One more, unless count already holds the largest value of its type.
template <std::integral T>
constexpr void countOne(T& count) {
  if (count < std::numeric_limits<T>::max()) ++count;
}

}  // namespace kestrel

#endif
