#include "NumberText.h"

#include <limits>

namespace NumberText
{
    namespace
    {
        bool isDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

        /** Far beyond any double's exponent, far below where JUCE's int would overflow. */
        constexpr const char* largeExponent = "99999";
        constexpr int largeExponentDigits = 5;
    }

    double toDouble (const juce::String& text)
    {
        // Find the exponent's digits where JUCE's reading would: after white space, a sign,
        // digits with at most one point, then 'e' or 'E' and a sign.
        auto p = text.getCharPointer().findEndOfWhitespace();
        if (*p == '-' || *p == '+')
            ++p;
        for (bool point = false; isDigit (*p) || (*p == '.' && ! point); ++p)
            point = point || *p == '.';
        if (*p != 'e' && *p != 'E')
            return text.getDoubleValue();
        ++p;
        if (*p == '-' || *p == '+')
            ++p;
        while (*p == '0')
            ++p;

        const auto digits = p;
        int count = 0;
        while (isDigit (*p))
            ++p, ++count;
        if (count < largeExponentDigits)
            return text.getDoubleValue();

        const auto start = text.getCharPointer();
        return (juce::String (start, digits) + largeExponent + juce::String (p)).getDoubleValue();
    }

    int toInt (const juce::String& text)
    {
        auto p = text.getCharPointer();
        while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
            ++p;
        const bool negative = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;

        juce::int64 value = 0;
        for (; isDigit (*p); ++p)
            value = std::min<juce::int64> (value * 10 + (*p - '0'), (juce::int64) std::numeric_limits<int>::max() + 1);

        return (int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                                negative ? -value : value);
    }
}
