#include "text/Numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace vandrel::text {

namespace {

bool skipped(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Collects the characters of the leading number into plain ASCII that
// std::from_chars understands ("-12.5e3"); reports where the exponent starts.
struct Scanned {
    std::string mantissa; // digits and at most one point, sign first
    long long exponent = 0;
    bool anyDigit = false;
};

Scanned scan(QStringView text)
{
    Scanned s;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skip = [&] {
        while (i < n && skipped(text[i]))
            ++i;
    };
    skip();
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            s.mantissa.push_back('-');
        ++i;
    }
    bool point = false;
    for (skip(); i < n; ++i, skip()) {
        const QChar c = text[i];
        if (isDigit(c)) {
            s.mantissa.push_back(static_cast<char>(c.unicode()));
            s.anyDigit = true;
        } else if (c == u'.' && !point) {
            s.mantissa.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    if (i < n && s.anyDigit) {
        const QChar e = text[i];
        if (e == u'E' || e == u'e' || e == u'D' || e == u'd') {
            ++i;
            skip();
            bool negative = false;
            if (i < n && (text[i] == u'+' || text[i] == u'-')) {
                negative = text[i] == u'-';
                ++i;
            }
            long long exp = 0;
            for (skip(); i < n && isDigit(text[i]); ++i, skip()) {
                if (exp < 100000000) // far beyond any double; saturate
                    exp = exp * 10 + (text[i].unicode() - u'0');
            }
            s.exponent = negative ? -exp : exp;
        }
    }
    return s;
}

// Decimal exponent of the first significant digit of a scanned number
// (1 for 12.5, -2 for 0.03), or nothing when every digit is zero.
std::optional<long long> magnitude(const Scanned& s)
{
    long long integerDigits = 0, index = 0;
    std::optional<long long> firstSignificant;
    bool point = false;
    for (char c : s.mantissa) {
        if (c == '-')
            continue;
        if (c == '.') {
            point = true;
            continue;
        }
        if (!point)
            ++integerDigits;
        if (c != '0' && !firstSignificant)
            firstSignificant = index;
        ++index;
    }
    if (!firstSignificant)
        return std::nullopt;
    return integerDigits - 1 - *firstSignificant + s.exponent;
}

} // namespace

namespace {

// A text of at most 15 digits and nothing else: a whole number below 2^53,
// exact as a double.  Nearly every number a loaded item is checked by is one.
std::optional<double> plainWhole(QStringView text)
{
    if (text.isEmpty() || text.size() > 15)
        return std::nullopt;
    long long value = 0;
    for (const QChar c : text) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return static_cast<double>(value);
}

} // namespace

double valueOf(QStringView text)
{
    if (const auto whole = plainWhole(text))
        return *whole;
    const Scanned s = scan(text);
    if (!s.anyDigit)
        return 0.0;
    std::string number = s.mantissa;
    if (s.exponent != 0)
        number += 'e' + std::to_string(s.exponent);
    double v = 0.0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: an overflow is infinite,
        // an underflow is zero.
        const bool negative = !s.mantissa.empty() && s.mantissa[0] == '-';
        const auto m = magnitude(s);
        if (!m || *m < 0)
            return 0.0;
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    return v;
}

bool isNumeric(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && (text[b] == u' ' || text[b] == u'\t'))
        ++b;
    while (e > b && (text[e - 1] == u' ' || text[e - 1] == u'\t'))
        --e;
    qsizetype i = b;
    if (i < e && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    bool digits = false, point = false;
    for (; i < e; ++i) {
        if (isDigit(text[i]))
            digits = true;
        else if (text[i] == u'.' && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return false;
    if (i < e && (text[i] == u'E' || text[i] == u'e' || text[i] == u'D' || text[i] == u'd')) {
        ++i;
        if (i < e && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        bool expDigits = false;
        for (; i < e && isDigit(text[i]); ++i)
            expDigits = true;
        if (!expDigits)
            return false;
    }
    return i == e;
}

namespace {

// Loading an item writes some seventy numbers, nearly all small whole ones;
// those share one text each instead of formatting and allocating it anew.
constexpr int SharedWholeTexts = 256;

const QString& sharedWholeText(int value)
{
    static const auto texts = [] {
        std::array<QString, SharedWholeTexts> t;
        for (int k = 0; k < SharedWholeTexts; ++k)
            t[static_cast<size_t>(k)] = QString::number(k);
        return t;
    }();
    return texts[static_cast<size_t>(value)];
}

} // namespace

QString decimalText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == 0.0)
        value = 0.0; // no "-0"
    // Below 2^53 every whole double is exact as a long long, whose digits are
    // the ones the fixed form would print.
    const auto whole = std::fabs(value) < 9007199254740992.0 ? static_cast<long long>(value) : 0;
    if (static_cast<double>(whole) == value) {
        if (whole >= 0 && whole < SharedWholeTexts)
            return sharedWholeText(static_cast<int>(whole));
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
        return QString::fromLatin1(digits, end - digits);
    }
    char buf[512];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return QString::fromLatin1(buf, res.ptr - buf);
}

double roundHalfEven(double value)
{
    return std::nearbyint(value);
}

std::optional<long long> wholeInRange(double v, long long lo, long long hi)
{
    if (!(v >= static_cast<double>(lo) && v <= static_cast<double>(hi)))
        return std::nullopt;
    const auto w = static_cast<long long>(v);
    if (static_cast<double>(w) != v)
        return std::nullopt;
    return w;
}

} // namespace vandrel::text
