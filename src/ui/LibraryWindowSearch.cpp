/*
 * Filters the library's list by the search text, keeps searches under names, and shows which
 * unique items have been found. The search box drives the live filter, whose result feeds the
 * model, the match count and the stored last search. Kept searches live in the vault and are used
 * by putting their @name into the same box. The grail page compares the live items and the
 * remembered finds with the game's uniques, and a click there leads back to the item in the main
 * list.
 */
#include "ui/LibraryWindow.h"

#include "ui/LibraryModel.h"

#include <QComboBox>
#include <QDateTime>
#include <QLocale>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace vandrel::ui {

namespace {

// "1 hero", "2 heroes": no translation loaded speaks plurals for us.
QString counted(int n, const QString& one, const QString& many)
{
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
}

} // namespace

// setSearch returns the reason when the text cannot be used. The method then stops early: the
// model is not refreshed, the count stays, and the faulty text is not stored as the last search.
void LibraryWindow::searchChanged()
{
    if (!m_live)
        return;
    const auto why = m_live->setSearch(m_search->text());
    m_problem->setText(why.value_or(QString()));
    m_problem->setVisible(why.has_value());
    if (why)
        return;
    m_model->refresh();
    showMatchCount();
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vandrel"), QStringLiteral("Vandrel"))
        .setValue(QString::fromLatin1(LastSearchKey), m_search->text());
}

void LibraryWindow::showMatchCount()
{
    const library::LiveFilter::Counts c = m_live->counts();
    // An empty list says why it is empty.
    const bool nothing = c.items == 0 && !m_live->items().empty();
    // True only when the library has items and the search matches none. A library with no items at
    // all keeps its empty views.
    m_nothing->setVisible(nothing);
    m_views->setVisible(!nothing);
    QStringList where;
    // Places with a count of zero are left out. Three matches, two on one hero and one in the
    // vault, read "3 matches: 2 on 1 hero, 1 in the vault".
    if (c.onHeroes)
        where << tr("%1 on %2").arg(c.onHeroes).arg(counted(c.heroes, tr("hero"), tr("heroes")));
    if (c.inStashes)
        where << tr("%1 in %2").arg(c.inStashes).arg(counted(c.stashes, tr("stash"), tr("stashes")));
    if (c.inVault)
        where << tr("%1 in the vault").arg(c.inVault);
    const QString count = m_search->text().trimmed().isEmpty() ? counted(c.items, tr("item"), tr("items"))
                                                               : counted(c.items, tr("match"), tr("matches"));
    m_matchCount->setText(where.isEmpty() ? count : tr("%1: %2").arg(count, where.join(QStringLiteral(", "))));
}

void LibraryWindow::fillKeptMenu()
{
    QMenu* menu = m_kept->menu();
    menu->clear();
    QAction* keep = menu->addAction(tr("&Keep This Search..."), this, &LibraryWindow::askToKeepSearch);
    keep->setObjectName(QStringLiteral("KeepThisSearch"));
    // isHidden() asks whether the problem label itself was hidden, whatever the state of its
    // window, so it stands for "the search text has no fault".
    keep->setEnabled(m_library && !m_search->text().trimmed().isEmpty() && m_problem->isHidden());
    if (!m_library)
        return;
    const auto kept = m_library->vault().keptSearches();
    const auto* searches = std::get_if<std::vector<vault::KeptSearch>>(&kept);
    if (!searches || searches->empty())
        return;
    menu->addSeparator();
    for (const vault::KeptSearch& search : *searches) {
        // What each finds now, as the list would show it.
        const auto query = m_library->vault().parse(u'@' + search.name);
        const auto* parsed = std::get_if<vault::SearchQuery>(&query);
        // A search that cannot be parsed becomes the error alternative of the same variant, so a
        // failed parse and a failed lookup both show "cannot be read". The entry stays in the menu
        // either way.
        const auto keys = parsed ? m_library->matchingKeys(*parsed) : std::variant<std::vector<qint64>, QString>(QString());
        const auto* found = std::get_if<std::vector<qint64>>(&keys);
        const QString count = found ? counted(int(found->size()), tr("item"), tr("items")) : tr("cannot be read");
        QAction* use = menu->addAction(tr("@%1  (%2)").arg(search.name, count));
        use->setToolTip(search.query);
        use->setData(search.name);
        // The name is copied into the lambda, since the list of kept searches ends with this call
        // while the action lives on.
        connect(use, &QAction::triggered, this, [this, name = search.name] { m_search->setText(u'@' + name); });
    }
}

void LibraryWindow::askToKeepSearch()
{
    bool ok = false;
    const QString name = QInputDialog::getText(this, tr("Keep This Search"), tr("Keep \"%1\" under the name:").arg(m_search->text()),
                                               QLineEdit::Normal, QString(), &ok)
                             .trimmed();
    if (!ok || name.isEmpty())
        return;
    // The @ belongs to the use of a name, not to the name: "@rings" and "rings" are both kept as
    // "rings".
    if (const auto why = keepSearchAs(name.startsWith(u'@') ? name.mid(1) : name))
        QMessageBox::warning(this, tr("Keep This Search"), *why);
}

// Returns the reason on failure and nullopt on success. What is kept is the text in the search box
// at the time of the call.
std::optional<QString> LibraryWindow::keepSearchAs(const QString& name)
{
    if (!m_library)
        return tr("The library cannot be read.");
    const auto kept = m_library->vault().keepSearch(name, m_search->text());
    if (const QString* why = std::get_if<QString>(&kept))
        return *why;
    m_status->setText(tr("The search is kept as @%1.").arg(name));
    return std::nullopt;
}

void LibraryWindow::showGrail()
{
    if (!m_live)
        return;
    const Game game = m_grailGame->currentIndex() == 1 ? Game::Hellfire : Game::Diablo;
    const auto seen = m_library->seenUniques(game == Game::Hellfire);
    // If the remembered finds cannot be read, an empty list stands in, and the page still shows
    // what the library holds now.
    const auto* remembered = std::get_if<std::vector<library::SeenUnique>>(&seen);
    const auto entries = library::grail(game, m_live->items(), remembered ? *remembered : std::vector<library::SeenUnique>{});
    // The entries of the combo box must stay in the order of the GrailShown values, because the
    // index is cast straight to one.
    const auto shown = static_cast<library::GrailShown>(m_grailShown->currentIndex());
    m_grail->clear();
    for (const library::GrailEntry& entry : library::grailShown(entries, shown)) {
        auto* item = new QListWidgetItem(entry.name, m_grail);
        QPixmap picture = entry.cursor >= 0 ? pictureOf(game == Game::Hellfire, entry.cursor, GridBox) : QPixmap();
        item->setIcon(QIcon(picture));
        // grailClicked reads these three roles back by number: present places, last place, and
        // when last seen. Both methods must change together.
        item->setData(Qt::UserRole, entry.where);
        item->setData(Qt::UserRole + 1, entry.lastWhere);
        item->setData(Qt::UserRole + 2, entry.lastSeen);
        item->setToolTip(entry.base);
        if (!entry.found()) // greyed, as the game greys what the hero lacks
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    // Counted over all entries and not the filtered ones, so the choice of what to show does not
    // alter the total.
    m_grailCount->setText(tr("%1 of %2 found").arg(library::foundCount(entries)).arg(entries.size()));
}

// Handles three cases in order: the item is held now, so its places are listed and the first is
// shown; it was seen once but is gone, so the last place and local time are given; or it was never
// found.
void LibraryWindow::grailClicked(QListWidgetItem* item)
{
    const QStringList where = item->data(Qt::UserRole).toStringList();
    const QString lastWhere = item->data(Qt::UserRole + 1).toString();
    if (!where.isEmpty()) {
        m_grailWhere->setText(tr("%1: %2").arg(item->text(), where.join(QStringLiteral(", "))));
        showItemAt(where.front());
    } else if (!lastWhere.isEmpty()) {
        const QDateTime seen = QDateTime::fromString(item->data(Qt::UserRole + 2).toString(), Qt::ISODate);
        m_grailWhere->setText(tr("%1: found; no longer anywhere the library reads, last seen at %2 on %3")
                                  .arg(item->text(), lastWhere, QLocale().toString(seen.toLocalTime(), QLocale::ShortFormat)));
    } else {
        m_grailWhere->setText(tr("%1: not found yet").arg(item->text()));
    }
}

bool LibraryWindow::showItemAt(const QString& where)
{
    if (!m_live)
        return false;
    // Each element of shown() is an index into items(), and its position is the row in m_model.
    // The search must therefore go through shown(), not items() directly.
    auto rowOf = [&]() -> int {
        const auto& shown = m_live->shown();
        for (std::size_t row = 0; row < shown.size(); ++row)
            if (m_live->items()[std::size_t(shown[row])].where == where)
                return int(row);
        return -1;
    };
    int row = rowOf();
    if (row < 0) {
        // Hidden by the search: the whole list shows it.
        m_search->clear();
        // This second look relies on the cleared text having already been applied to the live
        // filter. If the item is still missing, the method returns false and the search stays
        // cleared.
        row = rowOf();
    }
    if (row < 0)
        return false;
    m_pages->setCurrentIndex(0);
    // The row found is one of the unsorted model, so it must be mapped through the sorting proxy
    // before a view can use it.
    const QModelIndex index = m_sorted->mapFromSource(m_model->index(row, 0));
    QAbstractItemView* view = m_views->currentIndex() == 1 ? static_cast<QAbstractItemView*>(m_grid) : m_list;
    // The grid is given the index in the Name column, the table the one in column 0.
    view->setCurrentIndex(view == m_grid ? m_sorted->mapFromSource(m_model->index(row, LibraryModel::Name)) : index);
    view->scrollTo(view->currentIndex());
    return true;
}

} // namespace vandrel::ui
