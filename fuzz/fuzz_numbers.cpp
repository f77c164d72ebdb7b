// Numbers in text: any text has a value, and the decimal text the editor
// writes for a value reads back as exactly that value.

#include "FuzzSupport.h"

#include "text/Numbers.h"

#include <cmath>
#include <cstring>

namespace {

using namespace vandrel::text;

void writtenTextReadsBack(double v)
{
    if (!std::isfinite(v)) {
        FUZZ_CHECK(decimalText(v) == QLatin1String("0"));
        return;
    }
    const QString written = decimalText(v);
    FUZZ_CHECK(isNumeric(written));
    FUZZ_CHECK(!written.contains(QLatin1Char('e')) && !written.contains(QLatin1Char('E')));
    FUZZ_CHECK(valueOf(written) == v);

    const double r = roundHalfEven(v);
    FUZZ_CHECK(r == std::floor(r) && std::fabs(r - v) <= 0.5);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input as a text, one character per byte, as a field may hold it.
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const double v = valueOf(text);
    const bool numeric = isNumeric(text);
    // A numeric text has a value of its own: reading it never falls back to
    // "no number".
    if (numeric)
        FUZZ_CHECK(!std::isnan(v));
    writtenTextReadsBack(v);

    // Text rarely spells out the odd doubles (subnormals, the largest
    // finite values), so the first eight bytes are also taken as one.
    if (size >= sizeof(double)) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        writtenTextReadsBack(raw);
    }
    return 0;
}
