/*
 * Runs a conversion from the choice of a file name to the written save. The order matters: the
 * name is settled and checked, then the vault takes its items, and only then is the save written.
 * A stop in the first two steps leaves no new save behind.
 */
#include "heroconvert/TakeHero.h"

#include "heroconvert/ConvertedSave.h"
#include "heroconvert/KeepInVault.h"
#include "vault/Vault.h"

namespace vandrel::heroconvert {

namespace {

TakeResult notDone(TakeResult::Status status, const QString& why) { return {status, why, {}, {}}; }

} // namespace

TakeResult takeHero(const SourceHero& source, const ConversionPlan& plan, const TakeRequest& request)
{
    using Status = TakeResult::Status;
    QString target = request.output;
    if (target.isEmpty()) {
        // Only an empty output leads here; a name the user gave is used as it is and never swapped
        // for a free one.
        const auto free = freeTargetPath(source.path, plan.to);
        if (!free)
            return notDone(Status::Refused, QStringLiteral("every number of the %1 saves in its folder is taken; name the new save")
                                                .arg(modeName(plan.to)));
        target = *free;
    }
    const WriteOptions write{request.keepInVault, request.runningGame};
    // Checked before the vault is opened, so a refused name or a running game does not leave items
    // in the vault for a save that was never tried.
    if (const auto why = whyNotNow(target, plan.to, write))
        return notDone(Status::Refused, *why);

    // The vault first: should it fail, nothing is written at all.
    TakeResult result;
    if (request.keepInVault) {
        auto opened = vault::Vault::open(request.vaultPath, vault::Vault::Access::Change);
        if (const QString* why = std::get_if<QString>(&opened))
            return notDone(Status::Failed, QStringLiteral("the vault: %1; nothing was written").arg(*why));
        auto kept = keepInVault(std::get<vault::Vault>(opened), source, plan);
        if (const QString* why = std::get_if<QString>(&kept))
            return notDone(Status::Failed, QStringLiteral("the vault: %1; nothing was written").arg(*why));
        // Kept in the result from here on, so that a failed write still reports which items the
        // vault holds.
        result.vaultIds = std::get<std::vector<qint64>>(std::move(kept));
    }
    if (const auto why = writeConverted(target, source, plan, write)) {
        // The reason is only text, so the path is asked about once more: if it cannot take the
        // save, for instance because a file has appeared there since the first check, the status
        // is Refused, otherwise Failed.
        result.status = whyNotTarget(target, plan.to) ? Status::Refused : Status::Failed;
        result.message = *why;
        if (!result.vaultIds.empty())
            result.message += QStringLiteral(" (the vault keeps the %1 items it took, and the old save still holds them)")
                                  .arg(result.vaultIds.size());
        return result;
    }
    // Filled in only on success; the status is still the default, Done.
    result.written = target;
    return result;
}

} // namespace vandrel::heroconvert
