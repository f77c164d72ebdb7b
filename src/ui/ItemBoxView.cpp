/*
 * Draws an item description as one or two framed columns of labels. Each setDescription call
 * empties both boxes and builds their contents anew, so nothing is carried over from the previous
 * item; the side box is shown only when the description has a unique part. The helpers fill a box
 * through its layout and give the labels object names by role.
 */
#include "ui/ItemBoxView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace vandrel::ui {

namespace {

// Near the game's own: its off-white font, the magic blue and the unique gold
// on a box that is almost black.
const QColor BoxBackground(14, 11, 8);
const QColor BoxBorder(96, 78, 48);
const QColor UncertainText(128, 124, 116);

QColor colourOf(describe::BoxColour c)
{
    // White leaves the switch for the return below, which also covers a value outside the
    // enumeration.
    switch (c) {
    case describe::BoxColour::Blue:
        return QColor(128, 128, 255);
    case describe::BoxColour::Gold:
        return QColor(216, 184, 96);
    case describe::BoxColour::White:
        break;
    }
    return QColor(224, 220, 208);
}

QFrame* makeBox(QWidget* parent, const QString& name)
{
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    box->setAutoFillBackground(true);
    box->setFrameShape(QFrame::Box);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, BoxBackground);
    // A plain QFrame box is drawn in the WindowText colour, so that role carries the border here.
    // Child widgets inherit it, which is why each label sets its own.
    pal.setColor(QPalette::WindowText, BoxBorder);
    box->setPalette(pal);
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(16, 10, 16, 10);
    lines->setSpacing(2);
    return box;
}

void clear(QFrame* box)
{
    // Deleted at once, not later, so the old lines are out of the layout before new ones are
    // added. The layout itself is not a widget and stays for reuse.
    for (QWidget* w : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete w;
}

QLabel* addLine(QFrame* box, const QString& name, const QString& text, const QColor& colour)
{
    auto* label = new QLabel(box);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    // The game's lines keep their blanks: a line of one space still takes its row.
    label->setText(text.isEmpty() ? QStringLiteral(" ") : text);
    label->setAlignment(Qt::AlignHCenter);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    box->layout()->addWidget(label);
    label->show(); // at once, also when the box is already on screen
    return label;
}

void addLines(QFrame* box, const std::vector<describe::Line>& lines, const QColor& colour)
{
    for (const describe::Line& l : lines) {
        QLabel* label = addLine(box, QStringLiteral("BoxLine"), l.text, l.uncertain ? UncertainText : colour);
        if (l.uncertain)
            label->setToolTip(l.why);
    }
}

} // namespace

ItemBoxView::ItemBoxView(bool withDropped, QWidget* parent)
    : QWidget(parent), m_main(makeBox(this, QStringLiteral("ItemBox"))), m_side(makeBox(this, QStringLiteral("UniqueBox"))),
      m_withDropped(withDropped)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The game opens the side box to the left of the item's box.
    row->addWidget(m_side, 0, Qt::AlignTop);
    row->addWidget(m_main, 0, Qt::AlignTop);
    m_side->hide();
}

void ItemBoxView::setDescription(const describe::Description& d)
{
    clear(m_main);
    const QColor colour = colourOf(d.colour);
    addLine(m_main, QStringLiteral("BoxName"), d.name, colour);
    addLines(m_main, d.lines, colour);
    // Both conditions are needed: a view made without `withDropped` leaves out these lines and the
    // note, and an item that loses no line gets no note.
    if (m_withDropped && !d.dropped.empty()) {
        for (const describe::Line& l : d.dropped) {
            QLabel* label = addLine(m_main, QStringLiteral("BoxDropped"), l.text, UncertainText);
            QFont struck = label->font();
            struck.setStrikeOut(true);
            label->setFont(struck);
        }
        QLabel* note = addLine(m_main, QStringLiteral("BoxDroppedNote"),
                               tr("The game does not show the struck lines:\nits box holds four lines under the name."),
                               UncertainText);
        // The program's font may be set in pixels, and then it has no point size.
        QFont small = note->font();
        // A font set in pixels reports a point size of -1, so the unit in use is the one scaled.
        // 10 points become 8.5; 12 pixels give 10.2, rounded to 10, and the result is kept at 1 or
        // more.
        if (small.pointSizeF() > 0)
            small.setPointSizeF(small.pointSizeF() * 0.85);
        else
            small.setPixelSize(std::max(1, qRound(small.pixelSize() * 0.85)));
        note->setFont(small);
    }

    clear(m_side);
    m_side->setVisible(d.unique.has_value());
    if (d.unique) {
        // The title is gold whatever the main box's colour, and the certain lines under it are
        // white.
        addLine(m_side, QStringLiteral("BoxTitle"), d.unique->title, colourOf(describe::BoxColour::Gold));
        auto* divider = new QFrame(m_side);
        divider->setObjectName(QStringLiteral("BoxDivider"));
        divider->setFrameShape(QFrame::HLine);
        m_side->layout()->addWidget(divider);
        divider->show();
        addLines(m_side, d.unique->lines, colourOf(describe::BoxColour::White));
    }
}

} // namespace vandrel::ui
