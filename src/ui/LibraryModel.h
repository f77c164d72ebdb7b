#pragma once

#include "library/LiveFilter.h"

#include <QAbstractTableModel>
#include <QPixmap>

#include <functional>

namespace vandrel::ui {

// The library's items that match the search, as rows: the name (with the
// picture), where the item is, the hero, the game, the quality and the
// numbers a player sorts by.  Each row drags as the library item it is.
class LibraryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Where, Hero, Game, Quality, Value, Level, Damage, Armour, ColumnCount };
    // The value a column sorts by: a number as a number.
    static constexpr int SortRole = Qt::UserRole;

    using PictureOf = std::function<QPixmap(const library::LibraryItem& item)>;
    LibraryModel(const library::LiveFilter& live, PictureOf picture, QObject* parent = nullptr);

    // The filter changed (a keystroke, a reload): the rows follow.
    void refresh();
    const library::LibraryItem& itemAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

private:
    const library::LiveFilter& m_live;
    PictureOf m_picture;
};

// The game's description of an item as lines of text: its name, its lines,
// and a unique's own box after them.
QString descriptionText(const library::LibraryItem& item);

} // namespace vandrel::ui
