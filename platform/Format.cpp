/*
 * Format walks the pattern once, copying plain characters, turning "%%" into one percent sign and
 * each "%[index:][width]type" into the text of one argument, padded on the left with spaces up to
 * the width. An index moves the argument counter, so later conversions without an index go on from
 * there. A cut-off conversion, an unknown type, an argument of the wrong kind or a missing
 * argument raises EConvertError through RaiseFormatError. Integers of both kinds pass through
 * TVarRec::Bits.
 */
#include "platform/Format.h"

#include "platform/Exception.h"

#include <vector>

// A signed value gives its two's-complement pattern, so -1 gives 0xFFFFFFFFFFFFFFFF; a text
// argument makes std::get throw.
uint64_t TVarRec::Bits() const
{
    if (const auto* s = std::get_if<int64_t>(&value_))
        return static_cast<uint64_t>(*s);
    return std::get<uint64_t>(value_);
}

namespace {

[[noreturn]] void RaiseFormatError(const char* message, std::string_view pattern)
{
    // Built by hand: formatting the error with Format itself could recurse.
    std::string text = message;
    text.replace(text.find("%s"), 2, std::string(pattern));
    throw EConvertError(text);
}

std::string Decimal(const TVarRec& arg, bool asUnsigned)
{
    const uint64_t bits = arg.Bits();
    // For "%u", -1 prints as 18446744073709551615. For "%d" the bits are cast back, so -1 prints
    // as -1, while an unsigned argument still prints unsigned.
    if (asUnsigned || !arg.Signed())
        return std::to_string(bits);
    return std::to_string(static_cast<int64_t>(bits));
}

std::string Hexadecimal(uint64_t bits)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    do {
        // Each step puts the lowest nibble in front as an uppercase digit, so 255 gives "FF". The
        // do-while makes 0 give "0".
        text.insert(text.begin(), digits[bits & 15]);
        bits >>= 4;
    } while (bits != 0);
    return text;
}

} // namespace

std::string Format(std::string_view pattern, std::initializer_list<TVarRec> argList)
{
    const std::vector<TVarRec> args(argList);
    std::string out;
    size_t next = 0; // the argument that a conversion without an index takes
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%') {
            out += c;
            continue;
        }
        // A lone '%' at the end of the pattern gets past this check and then fails the
        // end-of-pattern check below.
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // %[index:][width]type
        size_t j = i + 1;
        size_t number = 0;
        bool hasNumber = false;
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') {
            number = number * 10 + static_cast<size_t>(pattern[j] - '0');
            hasNumber = true;
            ++j;
        }
        // In "%1:5d" the 1 becomes the argument index and the 5 the width. Without a colon, as in
        // "%5d", the digits are the width.
        if (hasNumber && j < pattern.size() && pattern[j] == ':') {
            next = number;
            ++j;
            hasNumber = false;
            number = 0;
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') {
                number = number * 10 + static_cast<size_t>(pattern[j] - '0');
                hasNumber = true;
                ++j;
            }
        }
        const size_t width = hasNumber ? number : 0;
        if (j >= pattern.size())
            RaiseFormatError(SInvalidFormat, pattern);
        // Setting bit 0x20 lowercases a letter, so "%S", "%D", "%U" and "%X" are accepted too.
        const char type = static_cast<char>(pattern[j] | 0x20);
        if (next >= args.size())
            RaiseFormatError(SArgumentMissing, pattern);
        const TVarRec& arg = args[next++];
        std::string piece;
        switch (type) {
        case 's':
            if (!arg.IsText())
                RaiseFormatError(SInvalidFormat, pattern);
            piece = arg.Text();
            break;
        case 'd':
        case 'u':
            if (!arg.IsInteger())
                RaiseFormatError(SInvalidFormat, pattern);
            piece = Decimal(arg, type == 'u');
            break;
        case 'x':
            if (!arg.IsInteger())
                RaiseFormatError(SInvalidFormat, pattern);
            piece = Hexadecimal(arg.Bits());
            break;
        default:
            RaiseFormatError(SInvalidFormat, pattern);
        }
        if (piece.size() < width)
            piece.insert(0, width - piece.size(), ' ');
        out += piece;
        // The loop's ++i then resumes just after the type letter.
        i = j;
    }
    return out;
}
