/*
 * Checks a save and shows the findings in a dialog whose lines lead back to the items. checkSave()
 * first signs the findings on the sheet, then builds the report; each line carries its item's slot
 * name, which selectSlot() turns into a page and a selection in the window.
 */
#include "ui/SaveWindow.h"

#include "ui/MessageTexts.h"
#include "ui/SaveWindowParts.h"

#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace vandrel::ui {

using namespace saveview;

// A stash file not yet written gives an empty report instead of an error, so the dialog says 0
// items and nothing found. Otherwise the file at the path is checked; a string in the result is
// the reason it could not be.
std::variant<saves::SaveCheck, QString> checkOf(const saves::EditableSave& save)
{
    if (!save.exists())
        return saves::SaveCheck{};
    return saves::checkSave(save.path());
}

void SaveWindow::checkSave()
{
    const auto checked = checkOf(m_save);
    if (const QString* why = std::get_if<QString>(&checked)) {
        refuse(tr("Check the save"), *why);
        return;
    }
    const saves::SaveCheck& report = std::get<saves::SaveCheck>(checked);
    m_findings = report.findings;
    m_sheet.signFindings(m_findings);
    showSheet();

    // Closing the dialog only hides it, so the pointer holds until here; deleting null on the
    // first check does nothing. A check that failed has returned above and leaves the older report
    // and findings standing.
    delete m_checkReport;
    auto* dialog = new QDialog(this);
    m_checkReport = dialog;
    dialog->setObjectName(QStringLiteral("CheckReport"));
    dialog->setWindowTitle(tr("Check of %1").arg(QFileInfo(m_save.path()).fileName()));
    auto* column = new QVBoxLayout(dialog);
    const int found = int(report.findings.size());
    const QString items = report.items == 1 ? tr("1 item, %1 edited; ").arg(report.edited)
                                            : tr("%1 items, %2 edited; ").arg(report.items).arg(report.edited);
    const QString findings = found == 0   ? tr("nothing found: the games read the save as it shows")
                             : found == 1 ? tr("1 finding:")
                                          : tr("%1 findings:").arg(found);
    auto* summary = new QLabel(items + findings, dialog);
    summary->setObjectName(QStringLiteral("CheckSummary"));
    summary->setWordWrap(true);
    column->addWidget(summary);
    auto* list = new QListWidget(dialog);
    list->setObjectName(QStringLiteral("Findings"));
    for (const saves::Finding& f : report.findings) {
        auto* line = new QListWidgetItem(QStringLiteral("%1: %2: %3").arg(f.slot, f.kind, f.text), list);
        // The slot is kept apart from the text, so that selecting need not take the line to
        // pieces.
        line->setData(Qt::UserRole, f.slot);
    }
    list->setMinimumWidth(520);
    column->addWidget(list);
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* line) { selectSlot(line->data(Qt::UserRole).toString()); });
    // Follows the arrow keys too, while itemClicked above also answers a click on the line that is
    // already current. The line is null when the list has no current one.
    connect(list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* line) {
        if (line)
            selectSlot(line->data(Qt::UserRole).toString());
    });
    // Beside the save's window: the findings point into it.
    placeBeside(dialog, this);
    dialog->show();
}

void SaveWindow::selectSlot(const QString& slot)
{
    // The item may have gone since the check; its line then selects nothing.
    const int item = m_sheet.itemNamed(slot);
    if (item < 0)
        return;
    const saveview::SheetItem& shown = m_sheet.item(item);
    if (shown.area == Area::Stash && shown.page >= 0)
        showPage(shown.page);
    if (const auto spot = m_sheet.spotOf(item))
        m_view->select(*spot);
}

} // namespace vandrel::ui
