#pragma once

#include "describe/Description.h"

#include <QFrame>

class QVBoxLayout;

namespace vandrel::ui {

// The game's information boxes drawn as the game draws them: a dark box of
// centred lines in one colour, and beside it, for an identified unique, the
// side box with the unique's name and powers.  `withDropped` adds the lines
// the game would cut, struck through, under a note that says so.
class ItemBoxView : public QWidget {
    Q_OBJECT
public:
    explicit ItemBoxView(bool withDropped, QWidget* parent = nullptr);

    void setDescription(const describe::Description& d);

private:
    QFrame* m_main;
    QFrame* m_side;
    bool m_withDropped;
};

} // namespace vandrel::ui
