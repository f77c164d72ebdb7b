#pragma once

#include "vault/SearchKeys.h"

#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace vandrel::vault {

// The search language, one parser for every face that searches items:
//   word           every word occurs in the item's names or description lines
//   "a phrase"     those words in that order
//   key:text       base, prefix, suffix, unique, hero, file: a part of it, any
//                  case; game:diablo or game:hellfire
//   keyOPnumber    a number the game shows, OP one of = != < <= > >=
//   flag           normal magic unique identified genuine edited
//   -term          any of these excluded
// Terms are separated by spaces outside quotes; all of them must hold.
enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

struct WordTerm {
    QString text; // one word, or the words of a phrase
};
struct TextTerm {
    const SearchKey* key = nullptr;
    QString text;
};
struct NumberTerm {
    const SearchKey* key = nullptr;
    Comparison comparison = Comparison::Equal;
    qint64 number = 0;
};
struct FlagTerm {
    const SearchKey* key = nullptr;
};

struct SearchTerm {
    std::variant<WordTerm, TextTerm, NumberTerm, FlagTerm> what;
    bool excluded = false;
};

struct SearchQuery {
    std::vector<SearchTerm> terms; // none: every item
};

// Reads a search; a mistake is one line naming it and listing the keys.
std::variant<SearchQuery, QString> parseSearch(const QString& text);

// The words of a command line as one search, as if typed with spaces.
inline std::variant<SearchQuery, QString> parseSearch(const QStringList& words)
{
    return parseSearch(words.join(QLatin1Char(' ')));
}

} // namespace vandrel::vault
