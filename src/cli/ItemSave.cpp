/*
 * Carries one save through to an exit status: a game archive is refused, Diablo's range is
 * checked, and then either the caller's own record is written or Save_ItemFile builds one from the
 * editor's fields. The order matters. The subject is set before anything can raise a message, and
 * the answer to a yes/no question is stored in the prompts before Save_ItemFile can ask one.
 */
#include "cli/ItemSave.h"

#include "cli/ExitStatus.h"
#include "cli/Voice.h"
#include "itemfile/Formats.h"
#include "itemfile/SaveChanges.h"
#include "itemfile/SaveRange.h"
#include "itemfile/Writer.h"

namespace vandrel::cli {

int saveItem(HeadlessSession& session, const QString& target, const ItemSaveOptions& options,
             const std::optional<QByteArray>& ownRecord)
{
    Editor& ed = session.editor();
    session.prompts().subject = target;
    if (itemfile::isGameArchive(target)) {
        itemfile::refuseGameArchive(ed, target);
        return ExitUsage;
    }

    // The window's warning, as one line and no question: --yes is the answer.
    const int mask = itemfile::extensionOf(target) == QLatin1String("HIF") ? 0 : itemfile::saveRangeMask(ed);
    // mask & (mask - 1) drops the lowest set bit, so it tells one value from several: 6 & 5 is 4,
    // giving "are", while 4 & 3 is 0, giving "is". With a mask of 0 the text is built too, but
    // both uses of it test the mask first.
    const QString outOfRange = itemfile::saveRangeValues(ed, mask)
        + ((mask & (mask - 1)) != 0 ? QStringLiteral(" are") : QStringLiteral(" is")) + QStringLiteral(" out of Diablo's range");
    if (mask != 0 && !options.yes) {
        complain(target, outOfRange + QStringLiteral("; the game would crash (--yes saves anyway)"));
        return ExitDeclined;
    }
    session.prompts().answerYes = options.yes;
    if (ownRecord) {
        // Nothing to convert or repair: the bytes go as they are.
        const bool hellfire = itemfile::extensionOf(target) == QLatin1String("HIF");
        if (const QString failure = itemfile::writeItemFile(target, itemfile::itemFileImage(*ownRecord, hellfire));
            !failure.isEmpty()) {
            complain(target, failure);
            return ExitFailed;
        }
        if (mask != 0)
            complain(target, outOfRange + QStringLiteral("; saved anyway"));
        return ExitOk;
    }

    // An item that cannot be encoded at all fails in the save below, which
    // says why.
    const auto found = itemfile::changesOnSave(ed, target);
    const auto* changes = std::get_if<std::vector<itemfile::SaveChange>>(&found);
    if (options.strict && changes && !changes->empty()) {
        for (const itemfile::SaveChange& change : *changes)
            complain(target, itemfile::describeChange(change, true));
        complain(target, QStringLiteral("not saved: --strict refuses a save that changes a value"));
        return ExitUsage;
    }

    switch (itemfile::Save_ItemFile(ed, target)) {
    case itemfile::SaveResult::Saved:
        break;
    case itemfile::SaveResult::Declined:
        return ExitDeclined;
    case itemfile::SaveResult::Refused:
        return ExitUsage;
    case itemfile::SaveResult::Failed:
        return ExitFailed;
    }
    // The list was made before the write and is said only once the save has succeeded, so a
    // declined or failed save reports no changes as if they had been made.
    if (changes)
        for (const itemfile::SaveChange& change : *changes)
            complain(target, itemfile::describeChange(change));
    if (mask != 0)
        complain(target, outOfRange + QStringLiteral("; saved anyway"));
    return ExitOk;
}

} // namespace vandrel::cli
