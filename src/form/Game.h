#pragma once

namespace vandrel {

// The game an item is shown as.  The two games number some tables
// differently and draw some pictures only in Hellfire, so the previews ask
// which game the item belongs to.
enum class Game { Diablo, Hellfire };

} // namespace vandrel
