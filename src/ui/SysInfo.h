#pragma once

#include <QString>

#include <array>
#include <cstdint>

class QWidget;

namespace vandrel::ui {

// Desktop programs that show what the machine is made of, in the order they
// are tried: the first one found on the PATH is started.
inline constexpr std::array<const char*, 5> SysInfoPrograms{
    "hardinfo", "kinfocenter", "gnome-system-monitor", "xfce4-taskmanager", "lshw-gtk",
};

inline constexpr std::uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;

// Reads one value of the system registry.  This platform has none, so every
// lookup fails as a missing key would: KeyVal becomes empty and the result is
// false.
bool GetKeyValue(std::uint32_t KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal);

// The full path of the first system information program on the PATH; empty
// when there is none.
QString findSysInfoProgram();

// Starts the system information program, or tells the user there is none.
void StartSysInfo(QWidget* parent);

} // namespace vandrel::ui
