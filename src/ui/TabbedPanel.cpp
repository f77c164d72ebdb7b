#include "ui/TabbedPanel.h"

#include <QFrame>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace vandrel::ui {

TabbedPanel::TabbedPanel(QWidget* parent) : QWidget(parent), m_bar(new QTabBar(this))
{
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    m_bar->setUsesScrollButtons(false);
    m_bar->setElideMode(Qt::ElideNone);
    setFocusProxy(m_bar);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int page) {
        showFrameOf(page);
        emit pageChosen(page);
    });
}

QFrame* TabbedPanel::addPage(const QString& caption, const QRect& frameGeometry)
{
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setGeometry(frameGeometry);
    m_frames.append(frame);
    {
        const QSignalBlocker quiet(m_bar);
        m_bar->addTab(caption);
    }
    showFrameOf(m_bar->currentIndex());
    layOutBar();
    return frame;
}

int TabbedPanel::page() const
{
    return m_bar->currentIndex();
}

void TabbedPanel::setPage(int page)
{
    {
        const QSignalBlocker quiet(m_bar);
        m_bar->setCurrentIndex(page);
    }
    showFrameOf(m_bar->currentIndex());
}

void TabbedPanel::showFrameOf(int page)
{
    for (int i = 0; i < m_frames.size(); ++i)
        m_frames[i]->setVisible(i == page);
}

void TabbedPanel::resizeEvent(QResizeEvent*)
{
    layOutBar();
}

void TabbedPanel::layOutBar()
{
    m_bar->setGeometry(0, 0, width(), m_bar->sizeHint().height());
}

void TabbedPanel::paintEvent(QPaintEvent*)
{
    // The pane under the tabs, joined to the tab in front.
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    opt.shape = m_bar->shape();
    opt.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    const int paneTop = m_bar->height() - overlap;
    opt.rect = QRect(0, paneTop, width(), height() - paneTop);
    opt.tabBarSize = m_bar->sizeHint();
    opt.tabBarRect = QRect(QPoint(0, 0), opt.tabBarSize);
    opt.selectedTabRect = m_bar->tabRect(m_bar->currentIndex());
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
}

} // namespace vandrel::ui
