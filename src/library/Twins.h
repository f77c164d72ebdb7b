#pragma once

#include "library/Library.h"
#include "vault/SearchQuery.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace vandrel::library {

// Two items are twins when the game takes one for the other (the same seed,
// creation and base item: the port finds items by them, the original
// destroys such a duplicate when it is dropped), or, stricter, when they are
// byte for byte the same.
enum class TwinKind { SameItem, SameBytes };

// The twins a search asks about: byte for byte when it names copy alone,
// the game's sameness when it names dupe; none when it names neither.
std::optional<TwinKind> twinsAskedFor(const vault::SearchQuery& query);

// For each of `found`, where its twins are among `every` (every item the
// library lists, with records), itself left out; in the order of `every`.
std::vector<QStringList> twinsOf(const std::vector<LibraryItem>& found, const std::vector<LibraryItem>& every, TwinKind kind);

} // namespace vandrel::library
