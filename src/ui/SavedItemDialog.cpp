/*
 * Shows the items of a save as a list and returns the number of the chosen row. pick() runs the
 * dialog modally and reads the row from the list once it is accepted.
 */
#include "ui/SavedItemDialog.h"

#include "ui/Pictures.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace vandrel::ui {

SavedItemDialog::SavedItemDialog(QWidget* parent, const QString& saveName, const QList<SavedItemEntry>& items)
    : QDialog(parent), m_list(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Open Item from Saved Game"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(saveName, this));

    // Item pictures are 62 x 90; half that keeps a long list readable.
    m_list->setIconSize(QSize(31, 45));
    m_list->setObjectName(QStringLiteral("SavedItems"));
    // Rows are added in the order of the items and not sorted, so a row number is also an index
    // into the caller's list.
    for (const SavedItemEntry& item : items) {
        auto* row = new QListWidgetItem(item.slot + QStringLiteral("    ") + item.name, m_list);
        if (!item.picture.isNull())
            row->setIcon(QIcon(QPixmap::fromImage(toImage(item.picture))));
    }
    // OK works at once on the first item; an empty list keeps -1 as its current row.
    m_list->setCurrentRow(0);
    layout->addWidget(m_list);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemActivated, this, &QDialog::accept);
    resize(420, 360);
}

std::optional<int> SavedItemDialog::pick(QWidget* parent, const QString& saveName, const QList<SavedItemEntry>& items)
{
    SavedItemDialog dialog(parent, saveName, items);
    // OK can be pressed on an empty list too; row -1 then counts as nothing picked.
    if (dialog.exec() != QDialog::Accepted || dialog.list()->currentRow() < 0)
        return std::nullopt;
    return dialog.list()->currentRow();
}

} // namespace vandrel::ui
