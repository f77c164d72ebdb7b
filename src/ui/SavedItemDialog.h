#pragma once

#include "form/Platform.h"

#include <QDialog>

class QListWidget;

namespace vandrel::ui {

// The list of a saved game's items: slot and name, the item's picture beside
// it where there is one.  A double-click or OK picks the item.
class SavedItemDialog final : public QDialog {
    Q_OBJECT

public:
    SavedItemDialog(QWidget* parent, const QString& saveName, const QList<SavedItemEntry>& items);

    // The picked row, or nothing when cancelled.
    static std::optional<int> pick(QWidget* parent, const QString& saveName, const QList<SavedItemEntry>& items);

    QListWidget* list() const { return m_list; }

private:
    QListWidget* m_list;
};

} // namespace vandrel::ui
