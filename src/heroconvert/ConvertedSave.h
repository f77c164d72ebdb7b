#pragma once

#include "heroconvert/ConversionPlan.h"
#include "heroconvert/SourceHero.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace vandrel::heroconvert {

// The new save's decoded files: the packed hero and the port's records of
// every slot, agreeing slot by slot, numbered as the target numbers them.
struct ConvertedFiles {
    QByteArray hero;
    QByteArray heroItems;
};
ConvertedFiles convertedFiles(const SourceHero& source, const ConversionPlan& plan, bool keepInVault);

// The first free name of the target's own in the source's folder
// ("multi_0.sv", ...); nothing when every number is taken.
std::optional<QString> freeTargetPath(const QString& sourcePath, GameMode to);

// Why the path cannot take the new save: it exists (a new save never
// replaces a file), or its name would have the games read it as another
// game's.  Nothing when it can.
std::optional<QString> whyNotTarget(const QString& path, GameMode to);

struct WriteOptions {
    bool keepInVault = false;
    // Names a running game; empty: look at this user's processes.
    std::function<std::optional<QString>()> runningGame;
};

// Why the new save cannot be written at `path` now: a running game, or
// what whyNotTarget says.  Nothing when it can.
std::optional<QString> whyNotNow(const QString& path, GameMode to, const WriteOptions& options = {});

// Writes the new save at `path` in the games' archive layout with the
// target's password, read back before it takes its name; the source is only
// read.  Why not, in one line.
std::optional<QString> writeConverted(const QString& path, const SourceHero& source, const ConversionPlan& plan,
                                      const WriteOptions& options = {});

} // namespace vandrel::heroconvert
