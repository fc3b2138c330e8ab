/*
 * Turns a TLEN frame's millisecond text into the length column's "m:ss": ParseLeadingInteger reads
 * the number, Format splits it into minutes and seconds.
 */
#include "tracks/TrackLength.h"

#include <limits>

namespace tracklength {

std::int64_t ParseLeadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // value * 10 + digit stays at or below kMax exactly when value <= (kMax - digit) / 10;
        // beyond that the result is kMax, and a minus sign then gives -kMax.
        if (value > (kMax - digit) / 10) {
            value = kMax;
            break;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

std::string Format(std::int64_t milliseconds) {
    if (milliseconds < 1000) return {};
    const std::int64_t minutes = milliseconds / 60000;
    // 185432 ms gives 3 minutes and 185 - 180 = 5 seconds, so "3:05"; 600000 gives "10:00".
    const std::int64_t seconds = milliseconds / 1000 - 60 * minutes;
    std::string text = std::to_string(minutes) + ':';
    if (seconds < 10) text += '0';
    return text + std::to_string(seconds);
}

std::string FromMillisecondsText(std::string_view text) {
    return Format(ParseLeadingInteger(text));
}

} // namespace tracklength
