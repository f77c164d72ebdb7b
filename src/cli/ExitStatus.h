#pragma once

// What vandrel-item's exit status means, the same for every command: the
// README documents these numbers and scripts test for them.

namespace vandrel::cli {

inline constexpr int ExitOk = 0;
inline constexpr int ExitFailed = 1;   // a file could not be read or written
inline constexpr int ExitUsage = 2;    // a mistake on the command line
inline constexpr int ExitRefused = 2;  // a save refused the change
inline constexpr int ExitDeclined = 3; // the range warning was not answered yes
inline constexpr int ExitEdited = 4;   // verify: an item the game would not make

} // namespace vandrel::cli
