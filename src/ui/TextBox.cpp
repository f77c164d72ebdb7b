#include "ui/TextBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QValidator>

namespace vandrel::ui {

// Refuses any edit by the user that would make the text longer than the
// limit.  Unlike QLineEdit::setMaxLength it never cuts a text that is set
// from code, and such a text counts as valid, so that the box undoes an edit
// that would lengthen it further.
class TypingLimit final : public QValidator {
public:
    TypingLimit(int maxLength, TextBox* box) : QValidator(box), m_max(maxLength), m_box(box) {}
    State validate(QString& input, int&) const override
    {
        return m_box->m_settingFromProgram || input.size() <= m_max ? Acceptable : Invalid;
    }

private:
    int m_max;
    const TextBox* m_box;
};

namespace {

// QLineEdit's own limit, which also truncates texts set from code, is kept
// out of the way.
constexpr int NoBuiltInLimit = 1 << 24;

} // namespace

TextBox::TextBox(int maxLength, QWidget* parent) : QLineEdit(parent)
{
    QLineEdit::setMaxLength(NoBuiltInLimit);
    if (maxLength > 0)
        setValidator(new TypingLimit(maxLength, this));
}

void TextBox::setTextFromProgram(const QString& text)
{
    m_settingFromProgram = true;
    setText(text);
    m_settingFromProgram = false;
}

void TextBox::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

bool TextBox::event(QEvent* event)
{
    // Inside a text box Ctrl+A selects and Ctrl+X cuts, even in a locked box
    // where cutting does nothing; the window's Save As and Exit shortcuts on
    // the same keys must not fire from here.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Cut)) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

} // namespace vandrel::ui
