/*
 * Passes the record to the item reader as if from a nameless file, then marks it changed; a record
 * shorter than the game's format leaves the editor untouched.
 */
#include "app/GeneratedItem.h"

#include "app/SavedItem.h"
#include "itemfile/Reader.h"
#include "itemfile/RecordFile.h"

namespace vandrel::app {

void Load_GeneratedItem(Editor& ed, const QByteArray& record, Game game)
{
    const itemfile::FormatInfo& format = itemfile::recordFileFormat(game == Game::Hellfire);
    if (record.size() < format.recordLength)
        return;
    ed.s.CurrentFileName.clear();
    ed.f.Caption.setCaption(QStringLiteral("Vandrel"));
    itemfile::Load_Record(ed, record, format);
    ed.f.Reload.setEnabled(false);
    ed.f.Caption.setChanged(true);
}

} // namespace vandrel::app
