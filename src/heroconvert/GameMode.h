#pragma once

#include <QString>

#include <string_view>

namespace vandrel::heroconvert {

// Which game and mode a hero's save is for: what decides its file name, its
// password, its records and the rules its items are made by.
struct GameMode {
    bool hellfire = false;
    bool shareware = false;
    bool multiplayer = false;
    friend bool operator==(const GameMode&, const GameMode&) = default;
};

// "Diablo single player", "Hellfire shareware multiplayer".
QString modeName(GameMode mode);

// The password the port encodes such a hero's files with.
std::string_view passwordOf(GameMode mode);

// The port's name for slot `n`: "single_0.sv", "multi_3.hsv", "spawn_1.sv",
// "share_2.hsv".
QString saveFileName(GameMode mode, int n);
inline constexpr int PortSlots = 99; // the port numbers its saves 0..98

// The extension the games read such a save's records by: ".hsv" or ".sv".
QString extensionOf(GameMode mode);

} // namespace vandrel::heroconvert
