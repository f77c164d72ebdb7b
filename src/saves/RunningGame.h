#pragma once

#include <QString>

#include <optional>

namespace vandrel::saves {

// A game that keeps a save in memory and writes it back over any change:
// the port (`devilutionx`) or either game under Wine (`Diablo.exe`,
// `Hellfire.exe`, in any letter case).  Names the first such process this
// user runs, as "devilutionx (process 1234)"; nothing when none runs.
// `processes` is the kernel's process folder, another one only in tests.
std::optional<QString> runningGame(const QString& processes = QStringLiteral("/proc"));

} // namespace vandrel::saves
