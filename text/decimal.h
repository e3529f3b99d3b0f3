// The decimal conversion of texts used on caller numbers and date fields.
#ifndef KESTREL_TEXT_DECIMAL_H_
#define KESTREL_TEXT_DECIMAL_H_

#include <cstdint>
#include <string_view>

namespace kestrel {

// Leading blanks are skipped, an optional sign is taken, then decimal
// digits up to the first other character. No digits give 0. A value
// beyond the 32-bit range stops at its limit instead of wrapping.
int32_t decimalValue(std::string_view text);

}  // namespace kestrel

#endif
