#pragma once
// The length column's text: milliseconds as minutes and seconds, "m:ss".
#include <cstdint>
#include <string>
#include <string_view>

namespace tracklength {

// A decimal integer as C reads one: leading blanks, a sign, then the leading digits; 0 when
// there are none. Saturates instead of overflowing.
std::int64_t ParseLeadingInteger(std::string_view text);

// "m:ss": whole minutes, then the seconds left over with two digits. Empty for less than one
// second, and for a negative length.
std::string Format(std::int64_t milliseconds);

// The length text of a TLEN frame (milliseconds as text): Format of its leading integer,
// so a text that is not a number gives an empty length.
std::string FromMillisecondsText(std::string_view text);

} // namespace tracklength
