#pragma once

#include <QLineEdit>

namespace vandrel::ui {

// A text field's box.  Its length limit applies to typing only: a longer
// text the program puts in (a name read from a file) is shown and kept whole.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    // maxLength 0: no limit.
    TextBox(int maxLength, QWidget* parent);

    // Shows a text the program sets, whatever its length.
    void setTextFromProgram(const QString& text);

signals:
    // A mouse click into the box.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class TypingLimit;
    bool m_settingFromProgram = false;
};

} // namespace vandrel::ui
