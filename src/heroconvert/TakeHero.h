#pragma once

#include "heroconvert/ConversionPlan.h"
#include "heroconvert/SourceHero.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace vandrel::heroconvert {

struct TakeRequest {
    QString output;   // empty: the first free name of the target's own beside the source
    bool keepInVault = false;
    QString vaultPath; // the vault that keeps what would not stay
    // Names a running game; empty: look at this user's processes.
    std::function<std::optional<QString>()> runningGame;
};

struct TakeResult {
    enum class Status { Done, Failed, Refused };
    Status status = Status::Done;
    QString message;   // why not, in one line
    QString written;   // the new save
    std::vector<qint64> vaultIds; // what the vault took, in the plan's order
    bool done() const { return status == Status::Done; }
};

// Writes the planned conversion as both faces do it: the new save's name
// settled and checked, what would not stay kept in the vault first (when
// asked), then the new save.  The source is only read.
TakeResult takeHero(const SourceHero& source, const ConversionPlan& plan, const TakeRequest& request);

} // namespace vandrel::heroconvert
