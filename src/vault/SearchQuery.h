#pragma once

#include "vault/SearchKeys.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace vandrel::vault {

// The search language, one parser for every face that searches items:
//   word           the start of a word of the item's names or description
//                  lines ("staf" finds every staff)
//   "a phrase"     those words, whole, in that order
//   key:text       base, prefix, suffix, unique, hero, file: a part of it, any
//                  case; game:diablo or game:hellfire
//   keyOPnumber    a number the game shows, OP one of = != < <= > >=
//   flag           normal magic unique identified genuine edited dupe copy
//   @name          the search kept under that name
//   -term          that term excluded; -(...) a group excluded
//   a b            both hold
//   a OR b, a | b  either holds
//   ( ... )        a group
// Terms are separated by spaces outside quotes; a minus binds tightest,
// then "and", then OR.  Letter case never matters.
enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

struct WordTerm {
    QString text; // one word, or the words of a phrase
    bool phrase = false;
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
};

// One term, or a group whose parts must all hold (All) or one of them (Any).
struct SearchNode {
    enum class Kind { Term, All, Any };
    Kind kind = Kind::All;
    SearchTerm term;                  // Kind::Term
    std::vector<SearchNode> children; // All and Any
    bool excluded = false;
};

struct SearchQuery {
    SearchNode root; // an All without children: every item

    bool matchesEverything() const { return root.kind == SearchNode::Kind::All && root.children.empty() && !root.excluded; }
    // Whether a flag of that name occurs anywhere in the search.
    bool uses(std::string_view flag) const;
};

// The text of the search kept under a name, any case; none when there is
// no such search.
using KeptSearches = std::function<std::optional<QString>(const QString& name)>;

// How deep groups (and kept searches inside kept searches) may nest, and how
// many terms one search may hold once its kept searches are read: enough
// for any search a person writes, and a bound on what SQLite is handed.
inline constexpr int MaxSearchDepth = 16;
inline constexpr int MaxSearchTerms = 256;

// Reads a search; a mistake is one line naming it and where it is.
std::variant<SearchQuery, QString> parseSearch(const QString& text, const KeptSearches& kept = {});

// The words of a command line as one search, as if typed with spaces.
inline std::variant<SearchQuery, QString> parseSearch(const QStringList& words, const KeptSearches& kept = {})
{
    return parseSearch(words.join(QLatin1Char(' ')), kept);
}

// A search's own mistake, read with every @name standing for a kept search
// that finds everything: told before the vault that keeps them is opened.
std::optional<QString> mistakeIn(const QStringList& words);

// Whether a name can be a kept search's: a letter, then letters, digits, _ and -,
// at most 40 of them.
bool isKeptSearchName(const QString& name);

} // namespace vandrel::vault
