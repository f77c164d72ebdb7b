#pragma once

#include "vault/SearchQuery.h"

#include <QString>

#include <variant>

namespace vandrel::vault {

// One term of a search as the user wrote it, without a minus sign: a word,
// a phrase, key:text, a comparison or a flag; a mistake is one line.
std::variant<SearchTerm, QString> readSearchTerm(const QString& token);

// Whether a term would be read as a comparison with nothing before its
// operator (">10"), or ends in one ("reqstr>"): the signs of a comparison
// written with spaces.
bool startsWithComparison(const QString& token);
bool endsWithComparison(const QString& token);

} // namespace vandrel::vault
