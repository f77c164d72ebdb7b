/*
 * Finds an item's stored bytes from its path, and turns the item in the editor into the record a
 * save of either game takes. A source record of the save's own game is carried over as it is;
 * other items are encoded from the fields. The Diablo checks come before either route, since they
 * can end the call with an empty record. For the port's saves one flag bit is settled last, on the
 * finished record.
 */
#include "app/ItemForSave.h"

#include "app/CodedItem.h"
#include "app/SavedItem.h"
#include "app/VaultItem.h"
#include "generate/Compare.h"
#include "itemfile/Formats.h"
#include "itemfile/Reader.h"
#include "itemfile/RecordCodec.h"
#include "itemfile/SaveRange.h"
#include "saves/ItemNumbering.h"
#include "saves/ItemRules.h"
#include "saves/SavedGame.h"
#include "saves/StashNames.h"
#include "text/Numbers.h"

#include <QFile>

namespace vandrel::app {

std::variant<SourceRecord, QString> sourceRecordOf(const QString& itemPath)
{
    // The kinds of path are tried in turn and the first match decides, so file formats are
    // consulted only for a path that is no code, vault item or save slot.
    if (auto coded = codedRecordOf(itemPath))
        return *std::move(coded);
    if (auto vaulted = vaultSourceRecordOf(itemPath))
        return *vaulted;
    if (const auto reference = saveReferenceOf(itemPath)) {
        const auto opened = saves::openSave(reference->save);
        if (const QString* why = std::get_if<QString>(&opened))
            return *why;
        const auto& contents = std::get<saves::SaveContents>(opened);
        const saves::SavedItem* item = saves::findSlot(contents, reference->slot);
        if (!item)
            return noItemInSlot(contents, reference->slot);
        return SourceRecord{item->record, contents.hellfire, contents.shareware};
    }
    const itemfile::FormatInfo* format = itemfile::formatOf(itemPath);
    if (!format)
        return QStringLiteral("not an item file (*.itm, *.hif, *.mif, *.die)");
    QFile file(itemPath);
    if (!file.open(QIODevice::ReadOnly))
        return file.exists() ? file.errorString() : QStringLiteral("no such file");
    const QByteArray bytes = file.read(itemfile::MaxItemFileLength + 1);
    // mid() would quietly return fewer bytes past the end, so the length is checked against the
    // end of the record first.
    if (bytes.size() < format->recordStart + format->recordLength)
        return QStringLiteral("the file is too short to hold an item");
    return SourceRecord{bytes.mid(format->recordStart, format->recordLength), !format->diablo};
}

namespace {

// A Hellfire record carried as it is that the port's Hellfire game keeps as
// made by Diablo (its flag's bit 0 clear, and genuine by Diablo's rules):
// setting the bit would have the port make it again as another item.
bool keptAsMadeByDiablo(const QByteArray& record, const std::optional<SourceRecord>& source)
{
    // The size test guards the index after it; a record that no longer equals the source's bytes,
    // as after a conversion, does not count.
    if (!source || source->record != record || record.size() <= saves::field::PortFlags || (record[saves::field::PortFlags] & 1))
        return false;
    const generate::Rules rules(Game::Hellfire, generate::Engine::Port, false, source->shareware);
    return generate::verifyPortRecord({reinterpret_cast<const std::uint8_t*>(record.constData()), std::size_t(record.size())}, rules).genuine();
}

} // namespace

ItemForSave itemForSave(Editor& ed, bool saveHellfire, bool portSave, const std::optional<SourceRecord>& source)
{
    ItemForSave out;
    const bool itemHellfire = source ? source->hellfire : ed.s.ItemGame == Game::Hellfire;
    // Cleared first because Check_SaveRange reports a No through this flag.
    ed.s.CancelSave = false;
    // An item Diablo does not have is named at once, before the range
    // question, which would only ask about its number.
    if (itemHellfire && !saveHellfire) {
        if (const auto why = saves::missingInDiablo(int(text::valueOf(ed.f.ItemClass.text())))) {
            out.refusal = *why;
            return out;
        }
    }
    if (!saveHellfire) {
        itemfile::Check_SaveRange(ed);
        if (ed.s.CancelSave) {
            out.declined = true;
            return out;
        }
    }
    // A Diablo source for a Diablo save keeps its bytes whatever the fields hold; with no source,
    // even an item of the same game is encoded from them.
    if (source && source->hellfire == saveHellfire) {
        out.record = source->record;
    } else {
        ed.Check_Fields(QStringLiteral("None"));
        ed.s.LoadingFields = 3;
        // Encoded as Hellfire whatever the save, because the effects tested below are read from a
        // Hellfire record.
        auto own = itemfile::encodeRecord(ed, true);
        auto converted = itemfile::encodeRecord(ed, saveHellfire);
        // Reset before the error return below, so a failed encoding does not leave LoadingFields
        // at 3.
        ed.s.LoadingFields = 0;
        if (const auto* error = std::get_if<itemfile::EncodeError>(&converted)) {
            out.refusal = error->description;
            return out;
        }
        const QByteArray& hellfireRecord = std::get<QByteArray>(own);
        if (!saveHellfire && hellfireRecord.size() >= 372 && hellfireRecord.mid(saves::field::HellfireEffects, 4) != QByteArray(4, '\0')) {
            out.refusal = QStringLiteral("the item has Hellfire effects, which a Diablo save cannot hold");
            return out;
        }
        out.record = std::get<QByteArray>(converted);
        if (source)
            itemfile::keepNegativeMembers(out.record, source->record);
        // Reading a file whose seed is 0 gives the editor a fresh one; the
        // item put is the file's, seed and all.
        if (source && source->record.size() >= 4)
            out.record.replace(0, 4, source->record.first(4));
        if (itemHellfire != saveHellfire)
            out.notes << QStringLiteral("converted from a %1 item to a %2 item")
                             .arg(QLatin1String(itemHellfire ? "Hellfire" : "Diablo"), QLatin1String(saveHellfire ? "Hellfire" : "Diablo"));
    }
    if (portSave) {
        char& flags = out.record[saves::field::PortFlags];
        // Only bit 0 changes: for a Hellfire item in a Hellfire save, flags of 6 become 7 unless
        // the record is kept as made by Diablo; in the other cases 7 becomes 6.
        flags = char((flags & ~1) | (saveHellfire && itemHellfire && !keptAsMadeByDiablo(out.record, source) ? 1 : 0));
    }
    return out;
}

std::optional<QString> stashOfAnotherVersion(const SourceRecord& source, const saves::EditableSave& target)
{
    // The warning needs a shareware source, a stash and a full-game target together; a record read
    // from an item file has shareware false and gets none.
    if (!source.shareware || !target.isStash() || target.shareware())
        return std::nullopt;
    return QStringLiteral("this is the full game's stash, which the shareware game never reads: the shareware game reads %1")
        .arg(saves::stashFileName(target.hellfire(), true));
}

} // namespace vandrel::app
