/*
 * Fetches items from the vault by id, either to load them into the editor's fields or to give
 * callers the record alone. A name such as vault:12 is turned into an id, the vault is opened for
 * reading, and the lookup answers with a record or with the text of what went wrong. Lookups only
 * return that text; loadRecord is where it is shown. The vault's path is one setting shared by the
 * whole process.
 */
#include "app/VaultItem.h"

#include "app/SavedItem.h"
#include "itemfile/Reader.h"
#include "itemfile/RecordFile.h"
#include "vault/RecordSum.h"
#include "vault/Vault.h"

#include <QFileInfo>

namespace vandrel::app {

namespace {

QString& chosenVault()
{
    // Handed out by reference, so that useVault can assign to it.
    static QString path; // empty: the usual one
    return path;
}

QString nameOf(qint64 id)
{
    return QStringLiteral("vault:%1").arg(id);
}

} // namespace

std::optional<qint64> vaultReferenceOf(const QString& path)
{
    // An existing file that happens to be called vault:12 stays a file.
    if (!path.startsWith(QLatin1String("vault:")) || QFileInfo(path).isFile())
        return std::nullopt;
    return vault::vaultIdOf(path);
}

QString vaultPathInUse()
{
    return chosenVault().isEmpty() ? vault::defaultVaultPath() : chosenVault();
}

void useVault(const QString& path)
{
    // An empty path brings back the default vault.
    chosenVault() = path;
}

std::variant<VaultRecord, QString> vaultRecordOf(qint64 id)
{
    const QString path = vaultPathInUse();
    auto opened = vault::Vault::open(path, vault::Vault::Access::Read);
    if (const QString* why = std::get_if<QString>(&opened))
        return QStringLiteral("%1: %2").arg(path, *why);
    return vaultRecordOf(std::get<vault::Vault>(opened), id);
}

std::variant<VaultRecord, QString> vaultRecordOf(const vault::Vault& vault, qint64 id)
{
    const auto found = vault.item(id);
    if (const QString* why = std::get_if<QString>(&found))
        return QStringLiteral("%1: %2").arg(vault.path(), *why);
    const auto& item = std::get<std::optional<vault::StoredItem>>(found);
    // A successful lookup can still come back empty, which is told apart from a vault that could
    // not be read.
    if (!item)
        return QStringLiteral("the vault holds no %1").arg(nameOf(id));
    if (item->damaged)
        return QStringLiteral("%1 is %2").arg(nameOf(id), QLatin1String(vault::DamagedItemText));
    return VaultRecord{item->record, item->origin.hellfire, {item->origin.shareware, item->origin.multiplayer}};
}

// An empty result means the path is no vault name at all; a text inside it means that it is one
// but its item could not be had.
std::optional<std::variant<VaultRecord, QString>> vaultRecordOf(const QString& path)
{
    const auto id = vaultReferenceOf(path);
    if (!id)
        return std::nullopt;
    return vaultRecordOf(*id);
}

std::optional<std::variant<SourceRecord, QString>> vaultSourceRecordOf(const QString& path)
{
    const auto found = vaultRecordOf(path);
    if (!found)
        return std::nullopt;
    if (const QString* why = std::get_if<QString>(&*found))
        return *why;
    const VaultRecord& v = std::get<VaultRecord>(*found);
    // Of the item's rules only shareware is passed on; multiplayer is dropped here.
    return SourceRecord{v.record, v.hellfire, v.rules.shareware};
}

namespace {

bool loadRecord(Editor& ed, qint64 id, const std::variant<VaultRecord, QString>& found)
{
    const QString name = nameOf(id);
    if (const QString* why = std::get_if<QString>(&found)) {
        ed.s.LoadingFields = 0;
        ed.error(name, QStringLiteral("Error: ") + *why);
        return false;
    }
    const VaultRecord& v = std::get<VaultRecord>(found);
    const itemfile::FormatInfo& format = itemfile::recordFileFormat(v.hellfire);
    // Comes before the name and caption are set, so a refused record leaves them alone.
    if (v.record.size() < format.recordLength) {
        ed.error(name, QStringLiteral("Error: The record is too short."));
        return false;
    }
    ed.s.CurrentFileName = name;
    ed.f.Caption.setCaption(QStringLiteral("Vandrel - [") + name + QStringLiteral("]"));
    itemfile::Load_Record(ed, v.record, format);
    return true;
}

} // namespace

bool Load_VaultItem(Editor& ed, qint64 id)
{
    return loadRecord(ed, id, vaultRecordOf(id));
}

bool Load_VaultItem(Editor& ed, const vault::Vault& vault, qint64 id)
{
    // Uses the vault the caller already has open, whatever path useVault chose.
    return loadRecord(ed, id, vaultRecordOf(vault, id));
}

} // namespace vandrel::app
