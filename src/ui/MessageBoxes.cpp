/*
 * Turns a platform-neutral message request into a modal QMessageBox and the user's click back into
 * an Answer. The small functions translate icons, buttons and answers one way, and answerOf
 * translates the result the other way. It also needs the request's button set, because a box can
 * close without a click.
 */
#include "ui/MessageBoxes.h"

#include <QMessageBox>

namespace vandrel::ui {

namespace {

QMessageBox::Icon iconOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    }
    // Reached only by a value outside the enumeration; the box then shows no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::SaveDiscardCancel:
        return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton buttonOf(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Save:
        return QMessageBox::Save;
    case Answer::Discard:
        return QMessageBox::Discard;
    }
    return QMessageBox::Ok;
}

Answer answerOf(QMessageBox::StandardButton button, MessageButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Save:
        return Answer::Save;
    case QMessageBox::Discard:
        return Answer::Discard;
    default:
        // Closed without a button: the box's way out.
        return buttons == MessageButtons::Ok ? Answer::Ok : buttons == MessageButtons::YesNo ? Answer::No : Answer::Cancel;
    }
}

} // namespace

Answer showMessageBox(QWidget* parent, const MessageRequest& request)
{
    // The copy leaves the caller's request as it was; each CR LF pair becomes the single line feed
    // Qt breaks lines at.
    QString text = QString(request.text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (!request.file.isEmpty())
        text += QStringLiteral("\n\n") + request.file;
    QMessageBox box(iconOf(request.icon), request.title, text, buttonsOf(request.buttons), parent);
    // Without this Qt guesses the format, and a text or file name that looks like HTML would be
    // rendered as markup.
    box.setTextFormat(Qt::PlainText);
    // A default that is not among the box's buttons is skipped: Yes on an OkCancel box leaves the
    // choice to Qt.
    if (box.button(buttonOf(request.defaultAnswer)))
        box.setDefaultButton(buttonOf(request.defaultAnswer));
    box.exec();
    // With no clicked button, standardButton gives NoButton, which answerOf settles by the button
    // set.
    return answerOf(box.standardButton(box.clickedButton()), request.buttons);
}

} // namespace vandrel::ui
