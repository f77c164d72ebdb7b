/*
 * Presents the items a live filter currently shows as table rows, and turns a row into text, a
 * picture, a sort value or drag data when asked. No rows are stored here: a row number picks an
 * entry of the filter's shown list, and that entry picks the item. The views therefore learn of a
 * new search result only through refresh(), and the filter has to outlive every call a view may
 * still make.
 */
#include "ui/LibraryModel.h"

#include "describe/Describe.h"
#include "describe/RecordMembers.h"
#include "ui/SaveWindow.h"
#include "vault/SearchKeys.h"

#include <QMimeData>

namespace vandrel::ui {

namespace {

// The numbers' places among the search keys' numbers.
qint64 number(const library::LibraryItem& item, std::string_view key)
{
    // The facts keep their numbers in the order of the number keys, so the place of the name is
    // the place of the value. An unknown key gives 0, which looks the same as a real zero.
    const auto keys = vault::numberKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i]->name == key)
            return item.item.facts.numbers[i];
    return 0;
}

QString qualityText(int quality)
{
    return quality == 1 ? LibraryModel::tr("magic") : quality == 2 ? LibraryModel::tr("unique") : LibraryModel::tr("normal");
}

} // namespace

QString descriptionText(const library::LibraryItem& item)
{
    // A record that yields no members still gets a text: the name kept in its facts.
    const auto members = describe::membersFromRecord(item.item.record);
    if (!members)
        return item.item.facts.name;
    const describe::Description d = describe::describeItem(*members, item.item.origin.hellfire ? Game::Hellfire : Game::Diablo);
    QStringList lines{d.name};
    for (const describe::Line& line : d.lines)
        lines << line.text;
    // The empty string leaves a blank line between the item's own lines and the unique's box.
    if (d.unique) {
        lines << QString() << d.unique->title;
        for (const describe::Line& line : d.unique->lines)
            lines << line.text;
    }
    return lines.join(u'\n');
}

LibraryModel::LibraryModel(const library::LiveFilter& live, PictureOf picture, QObject* parent)
    : QAbstractTableModel(parent), m_live(live), m_picture(std::move(picture))
{
}

void LibraryModel::refresh()
{
    // There is nothing to swap between the two calls, as rows are read from the filter each time.
    // The reset makes the views and the sorting proxy drop their indexes and ask again.
    beginResetModel();
    endResetModel();
}

// `row` counts this model's rows, not those of a sorted view, and must be below rowCount(): it is
// not checked here. With shown() holding 4 and 7, row 1 is items()[7].
const library::LibraryItem& LibraryModel::itemAt(int row) const
{
    return m_live.items()[std::size_t(m_live.shown()[std::size_t(row)])];
}

int LibraryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_live.shown().size());
}

int LibraryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LibraryModel::data(const QModelIndex& index, int role) const
{
    // A row past the present count gives an empty value instead of reading beyond the shown list.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const library::LibraryItem& item = itemAt(index.row());
    const vault::ItemFacts& f = item.item.facts;
    if (role == Qt::DecorationRole && index.column() == Name && m_picture)
        return m_picture(item);
    if (role == Qt::ToolTipRole) {
        // A search for dupe or copy says where each item's twins are.
        const QStringList twins = m_live.twinsOfShown(std::size_t(index.row()));
        return twins.isEmpty() ? descriptionText(item) : descriptionText(item) + tr("\nTwins: %1").arg(twins.join(QStringLiteral(", ")));
    }
    if (role != Qt::DisplayRole && role != SortRole)
        return {};
    switch (Column(index.column())) {
    case Name: return f.name;
    case Where: return item.where;
    case Hero: return item.source == library::LibraryItem::Source::Save ? item.item.hero : QString();
    case Game: return item.item.origin.hellfire ? tr("Hellfire") : tr("Diablo");
    // Sorted by number, magic (1) comes before unique (2); by their words, normal would land
    // between them.
    case Quality: return role == SortRole ? QVariant(f.quality) : QVariant(qualityText(f.quality));
    case Value: return number(item, "value");
    case Level: return number(item, "level");
    case Damage:
        // A range sorts by its upper end: 2-6 sorts as 6. A maximum of 0 shows as blank but still
        // sorts as 0.
        if (role == SortRole)
            return number(item, "maxdam");
        return number(item, "maxdam") > 0 ? QStringLiteral("%1-%2").arg(number(item, "mindam")).arg(number(item, "maxdam")) : QString();
    case Armour: return number(item, "ac");
    case ColumnCount: break;
    }
    return {};
}

QVariant LibraryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The titles stand in the order of the Column enum; a column added or moved there must be
    // added or moved here too.
    static const char* const Titles[] = {"Name", "Where", "Hero", "Game", "Quality", "Value", "Level", "Damage", "Armour"};
    return section >= 0 && section < ColumnCount ? tr(Titles[section]) : QVariant();
}

Qt::ItemFlags LibraryModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | (index.isValid() ? Qt::ItemIsDragEnabled : Qt::NoItemFlags);
}

QStringList LibraryModel::mimeTypes() const
{
    return {QStringLiteral("application/x-vandrel-library-item")};
}

QMimeData* LibraryModel::mimeData(const QModelIndexList& indexes) const
{
    // A drag carries one item, so only the first index counts. Null tells the list's startDrag
    // that there is nothing to drag.
    if (indexes.isEmpty() || !indexes.first().isValid())
        return nullptr;
    const library::LibraryItem& item = itemAt(indexes.first().row());
    return SaveWindow::libraryItemMime(item.key(), item.item.origin.hellfire, item.item.record);
}

} // namespace vandrel::ui
