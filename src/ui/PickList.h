#pragma once

#include <QComboBox>

namespace vandrel::ui {

// A list field's drop-down list: entries can be chosen, nothing typed.
class PickList : public QComboBox {
    Q_OBJECT
public:
    explicit PickList(QWidget* parent) : QComboBox(parent) { setEditable(false); }

    // The list tells its field before it opens, so that the field's handler
    // can refill it first.
    void showPopup() override
    {
        emit droppingDown();
        QComboBox::showPopup();
    }

signals:
    void droppingDown();
};

} // namespace vandrel::ui
