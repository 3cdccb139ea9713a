// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * line_items.cpp - what one line of a data file holds: its items, the number
 * each item begins with, and the value of a key line.
 *
 * The reader (reader_rows.cpp) walks the file and hands lines (or the first
 * part of a very long line) to these functions.  Start at Parse_item: short decimals, the bulk of
 * most files, are read by parse_short_decimal, other numbers by fast_float;
 * both ignore the locale.  The two forms fast_float leaves out, a leading '+'
 * and hexadecimal, go to the C library with an explicit C locale, so "1.5" is
 * 1.5 even after the GUI library has switched the process to de_DE.  Items
 * that are more than a number (no number, "nan", "1,5", "7kg") are noted for
 * the reader's report on the way, off the path of plain numbers.
 */
#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#if __has_include(<xlocale.h>)
#include <xlocale.h>  /* newlocale and strtod_l, where the system keeps them apart (macOS, BSD) */
#endif

#include <fast_float/fast_float.h>

#include "reader.h"
#include "sse2_or_scalar.h"

namespace {

const double not_a_number = std::numeric_limits<double>::quiet_NaN();

/* Each thread that reads lines notes its own (see Take_line_facts). */
thread_local LineFacts line_facts;

/* Made once at start-up; "C" is built into the C library and cannot fail but
 * for lack of memory, and then the rare forms read as no number. */
const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));

char *end_of_item(char *text, char *limit)
{
    while (text < limit && Is_item_byte(*text))
        ++text;
    return text;
}

/* strtod_l wants a NUL-terminated text, so the byte after the item is lent
 * for the call and given back.  A number out of range is read as strtod
 * rounds it (inf, 0 or a subnormal), whatever it says in errno.  *number_end
 * gets where the number ends (the item's start when there is none). */
double parse_with_c_library(char *item, char *item_end, char **number_end)
{
    *number_end = item;
    if (c_locale == locale_t(0))
        return not_a_number;
    char lent = *item_end;
    *item_end = '\0';
    double value = strtod_l(item, number_end, c_locale);
    *item_end = lent;
    return *number_end == item ? not_a_number : value;
}

/* A UTF-8 character is at most 4 bytes, so at most 3 continuation bytes are
 * given up; bytes that are not UTF-8 at all are then cut where they fall. */
size_t cut_before_split_character(const char *text, size_t cut)
{
    size_t lowest = cut > 3 ? cut - 3 : 0;
    while (cut > lowest && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

/*
 * Most data files hold short decimals such as "-0.12345" or "1700000000.01".
 * These are read here without branching on each byte; everything else goes
 * to fast_float.  The result is exactly strtod's: the digits make an integer
 * w of at most 15 digits (below 2^53) and the point stands k <= 15 places from
 * the end, so w and 10^k are both exact doubles and the one division w / 10^k
 * is rounded once, to the nearest double, as strtod rounds the decimal itself.
 */
#ifdef LUMETRA2_SSE2
const uint64_t power_of_ten[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                                 1000000000, 10000000000, 100000000000, 1000000000000,
                                 10000000000000, 100000000000000, 1000000000000000};
const double power_of_ten_double[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr int SHORT_DIGITS = 15;
/* Bytes looked at from the item's start: 16 for the masks, then 8 at a time
 * of digits that end at most 16 bytes in. */
constexpr ptrdiff_t SHORT_DECIMAL_REACH = 24;

/* The value of the `count` (0..8) decimal digits at p, eight at a time in
 * one 64-bit word. */
inline uint32_t eight_digits_value(const char *p, int count)
{
    if (count == 0)
        return 0;
    uint64_t v;
    memcpy(&v, p, 8);
    /* Digit values, moved up so that the bytes past the digits fall off and
     * zeros (leading zero digits) come in below. */
    v = (v & 0x0F0F0F0F0F0F0F0FULL) << (8 * (8 - count));
    v = v * 10 + (v >> 8);
    v = ((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))
         + ((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32))) >> 32;
    return static_cast<uint32_t>(v);
}

/* The value of the `count` (0..15) decimal digits at p. */
inline uint64_t digits_value(const char *p, int count)
{
    if (count <= 8)
        return eight_digits_value(p, count);
    return eight_digits_value(p, count - 8) * uint64_t{100000000} + eight_digits_value(p + count - 8, 8);
}

/* An item of the form [-]digits[.digits] of at most 16 bytes with 1 to 15
 * digits, ending at a separator: its value and end.  False for any other
 * item. */
inline bool parse_short_decimal(char *item, char *limit, double *value, char **item_end)
{
    if (limit - item < SHORT_DECIMAL_REACH)
        return false;
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(item));
    __m128i digit = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    unsigned digits = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit));
    unsigned points = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.')));
    int sign = *item == '-';
    /* Digits and points after the sign, 16 bytes at most with it: an item
     * that goes on past them is not short. */
    int length = __builtin_ctz(~((digits | points) >> sign));
    if (Is_item_byte(item[sign + length]))
        return false;
    points = (points >> sign) & ((1u << length) - 1);
    int whole_digits = points ? __builtin_ctz(points) : length;
    int fraction_digits = points ? length - whole_digits - 1 : 0;
    bool one_point_at_most = (points & (points - 1)) == 0;
    int all_digits = whole_digits + fraction_digits;
    if (!one_point_at_most || all_digits == 0 || all_digits > SHORT_DIGITS)
        return false;
    char *first = item + sign;
    uint64_t w = digits_value(first, whole_digits) * power_of_ten[fraction_digits]
                 + digits_value(first + whole_digits + 1, fraction_digits);
    double number = static_cast<double>(w) / power_of_ten_double[fraction_digits];
    *value = sign ? -number : number;
    *item_end = first + length;
    return true;
}
#else
inline bool parse_short_decimal(char *, char *, double *, char **)
{
    return false;
}
#endif

/* The first item whose number other text follows, for the report: long
 * ones are cut, with "..." to say so. */
void keep_glued_item(const char *item, const char *item_end, double value)
{
    const size_t room = GLUED_ITEM_SIZE - 1, length = static_cast<size_t>(item_end - item);
    char *kept = line_facts.glued_item;
    if (length <= room) {
        memcpy(kept, item, length);
        kept[length] = '\0';
    } else {
        memcpy(kept, item, room - 3);
        memcpy(kept + room - 3, "...", 4);
    }
    line_facts.glued_value = value;
}

/* An item that is more than a number, for the report: NaN (no number, or
 * "nan(...)") is counted; a comma or semicolon right after the number says
 * how the file may separate its values; other text right after a number
 * ("7kg", "04/10/93") is read past, and counted, since the user should know
 * the item stood for more than that number.  Kept out of line and cold, so
 * that the path of plain numbers stays as small as it was. */
__attribute__((cold, noinline)) void note_odd_item(double value, const char *item, const char *number_end,
                                                   const char *item_end)
{
    line_facts.no_number_items += value != value;
    if (number_end == item || number_end == item_end)
        return;
    const char after = *number_end;
    if (after == ',' || after == ';') {
        if (line_facts.separator == 0)
            line_facts.separator = after;
    } else if (value == value) {
        if (line_facts.glued_items++ == 0)
            keep_glued_item(item, item_end, value);
    }
}

/* Parse_item's body, kept in this file so that Read_line inlines it. */
/* Whether a number was read is told by where fast_float stopped, not by its
 * error code: a number out of range still has its meaning (1e999 is +inf,
 * 1e-999 is 0), and fast_float reports that as an error in later versions. */
inline char *parse_item(char *item, char *limit, double *value)
{
    char *short_end;
    if (parse_short_decimal(item, limit, value, &short_end))
        return short_end;
    double number;
    auto result = fast_float::from_chars(item, limit, number);
    char *number_end = item + (result.ptr - item);
    bool read_some = number_end != item;
    if (read_some && (number_end == limit || !Is_item_byte(*number_end))) {
        *value = number;  /* the whole item is a number: the usual case */
        return number_end;
    }
    char *item_end = end_of_item(number_end, limit);
    if (!read_some)
        *value = *item == '+' ? parse_with_c_library(item, item_end, &number_end) : not_a_number;
    else if ((*number_end | 0x20) == 'x')  /* fast_float reads "0x1p3" as 0 */
        *value = parse_with_c_library(item, item_end, &number_end);
    else
        *value = number;
    note_odd_item(*value, item, number_end, item_end);
    return item_end;
}

}  // namespace

int Count_item_in_string(const char *text, size_t length)
{
    int items = 0;
    bool in_item = false;
    for (size_t i = 0; i < length; ++i) {
        bool item_byte = Is_item_byte(text[i]);
        items += item_byte && !in_item;
        in_item = item_byte;
    }
    return items;
}

LineFacts Take_line_facts(void)
{
    LineFacts facts = line_facts;
    line_facts = LineFacts{};
    return facts;
}

char *Parse_item(char *item, char *limit, double *value)
{
    return parse_item(item, limit, value);
}

char *Read_line(char *line, char *limit, double *value, int *items)
{
    int count = 0;
    while (line < limit) {
        if (!Is_item_byte(*line)) {
            if (*line++ == '\n')
                break;
            continue;
        }
        if (count == MAX_COLUMNS) {
            char *newline = static_cast<char *>(memchr(line, '\n', limit - line));
            char *line_end = newline ? newline : limit;
            count += Count_item_in_string(line, line_end - line);
            line = newline ? newline + 1 : limit;
            break;
        }
        line = parse_item(line, limit, &value[count++]);
    }
    *items = count;
    return line;
}

int GetStringItem_mode(const char *line, size_t length, const char *key, char *destination)
{
    size_t key_length = strlen(key);
    if (length < key_length || memcmp(line, key, key_length) != 0)
        return 0;
    const char *value = line + key_length;
    size_t value_length = std::min(length - key_length, size_t{LABEL_SIZE});
    /* A longer value is cut at LABEL_SIZE - 1 anyway, so a CR found at byte
     * LABEL_SIZE - 1 of it may be dropped as if it ended the line. */
    if (value_length > 0 && value[value_length - 1] == '\r')
        --value_length;
    if (value_length >= LABEL_SIZE)
        value_length = cut_before_split_character(value, LABEL_SIZE - 1);
    memcpy(destination, value, value_length);
    destination[value_length] = '\0';
    return 1;
}
