#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace vandrel::vault {

// What a key of the search language compares.
enum class KeyKind {
    Text,   // key:text, a part of a name, any case
    Number, // key OP number, as the game's description shows the number
    Flag,   // a bare word that is a yes-or-no property
};

// One key, and the column of an item source that holds it.  Columns are our
// own names, never the user's text.
struct SearchKey {
    std::string_view name;
    KeyKind kind;
    std::string_view column;
};

// Every key of the language; the search columns of each item source carry
// these columns (see ItemFacts.h for what fills them).
inline constexpr std::array<SearchKey, 37> SearchKeys{{
    {"base", KeyKind::Text, "base"},
    {"prefix", KeyKind::Text, "prefix"},
    {"suffix", KeyKind::Text, "suffix"},
    {"unique", KeyKind::Text, "unique_name"},
    {"hero", KeyKind::Text, "from_hero"},
    {"file", KeyKind::Text, "from_file"},
    {"game", KeyKind::Text, "hellfire"},
    {"str", KeyKind::Number, "str"},
    {"mag", KeyKind::Number, "mag"},
    {"dex", KeyKind::Number, "dex"},
    {"vit", KeyKind::Number, "vit"},
    {"tohit", KeyKind::Number, "tohit"},
    {"dam", KeyKind::Number, "dam"},
    {"ac", KeyKind::Number, "ac"},
    {"fire", KeyKind::Number, "fire"},
    {"lightning", KeyKind::Number, "lightning"},
    {"magic", KeyKind::Number, "magic"},
    {"life", KeyKind::Number, "life"},
    {"mana", KeyKind::Number, "mana"},
    {"mindam", KeyKind::Number, "mindam"},
    {"maxdam", KeyKind::Number, "maxdam"},
    {"reqstr", KeyKind::Number, "reqstr"},
    {"reqmag", KeyKind::Number, "reqmag"},
    {"reqdex", KeyKind::Number, "reqdex"},
    {"dur", KeyKind::Number, "dur"},
    {"maxdur", KeyKind::Number, "maxdur"},
    {"charges", KeyKind::Number, "charges"},
    {"value", KeyKind::Number, "value"},
    {"level", KeyKind::Number, "level"},
    {"normal", KeyKind::Flag, ""},
    {"magic", KeyKind::Flag, ""},
    {"unique", KeyKind::Flag, ""},
    {"identified", KeyKind::Flag, ""},
    {"genuine", KeyKind::Flag, ""},
    {"edited", KeyKind::Flag, ""},
    {"dupe", KeyKind::Flag, ""}, // another item anywhere has its seed, base and creation
    {"copy", KeyKind::Flag, ""}, // another item anywhere is byte for byte this one
}};

// The key of that name and kind ("magic" is both a number and a flag,
// "unique" both a text and a flag).
const SearchKey* searchKey(QStringView name, KeyKind kind);
// Whether any key has that name.
bool isSearchKey(QStringView name);

// The key of that kind the user most likely meant by an unknown name
// ("strength" for str, "dammage" for dam); none when nothing is close.
const SearchKey* likelyKey(QStringView name, KeyKind kind);

// The keys by kind, for an error line: "base prefix ... (key:text); str ...
// (key OP number, OP one of = != < <= > >=); normal ... (flags)".
QString searchKeysLine();

// The number keys in order, for the columns and the JSON of a listed item.
inline constexpr std::size_t NumberKeyCount = 22;
std::array<const SearchKey*, NumberKeyCount> numberKeys();

} // namespace vandrel::vault
