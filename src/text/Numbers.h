#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace vandrel::text {

// How the editor reads numbers from texts and writes them back.  Every part
// of the program goes through these functions so that a field, a list entry
// and a file byte all agree on what a number is.

// The number at the start of a text; 0 when there is none.  Blanks, tabs and
// line feeds are skipped wherever they stand; then a sign, digits with at
// most one decimal point, and an exponent with E or D.  A number too large for
// a double comes back as an infinity (and fails every range check).
double valueOf(QStringView text);

// True when the whole text, apart from leading and trailing blanks, is one
// such number.
bool isNumeric(QStringView text);

// The shortest plain decimal form: 12, -3, 2.5, never an exponent.  A value
// that is not finite gives "0".
QString decimalText(double value);

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double value);

// The whole number v, when v is one and fits between lo and hi.
std::optional<long long> wholeInRange(double v, long long lo, long long hi);

} // namespace vandrel::text
