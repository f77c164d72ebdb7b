#include "ui/TabbedPanel.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include <algorithm>

namespace vandrel::ui {

namespace {

// One row of tabs that always fits its panel: when the captions and the
// style's padding would overrun the panel, every tab gives up the same share
// of its padding, never of its caption.  Panels whose tabs fit keep the
// style's own tabs.
class FittingTabBar final : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize size = naturalSize(index);
        const int natural = m_naturalWidth;
        const int room = parentWidget()->width();
        if (natural <= room)
            return size;
        const int cut = (natural - room + count() - 1) / count();
        const int caption = fontMetrics().horizontalAdvance(tabText(index)) + MinPadding;
        size.setWidth(std::max(caption, size.width() - cut));
        return size;
    }

    void paintEvent(QPaintEvent* event) override
    {
        if (!tight())
            return QTabBar::paintEvent(event);
        QStylePainter painter(this);
        for (int i = 0; i < count(); ++i)
            if (i != currentIndex())
                paintTab(painter, i);
        // The tab in front overlaps its neighbours.
        if (currentIndex() >= 0)
            paintTab(painter, currentIndex());
    }

    // The style's sizes are asked for every tab at every layout and paint;
    // they change only with the tabs, the font or the style.
    void tabInserted(int index) override
    {
        m_natural.clear();
        QTabBar::tabInserted(index);
    }
    void tabRemoved(int index) override
    {
        m_natural.clear();
        QTabBar::tabRemoved(index);
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            m_natural.clear();
        QTabBar::changeEvent(event);
    }

private:
    static constexpr int MinPadding = 8; // pixels around a caption, both sides together

    // The style's own size of a tab; the tabs' captions never change.
    QSize naturalSize(int index) const
    {
        if (m_natural.size() != count()) {
            QList<QSize> sizes;
            int width = 0;
            for (int i = 0; i < count(); ++i) {
                sizes.append(QTabBar::tabSizeHint(i));
                width += sizes.last().width();
            }
            m_natural = sizes;
            m_naturalWidth = width;
        }
        return m_natural.value(index);
    }

    bool tight() const
    {
        for (int i = 0; i < count(); ++i)
            if (tabRect(i).width() < naturalSize(i).width())
                return true;
        return false;
    }

    void paintTab(QStylePainter& painter, int index) const
    {
        QStyleOptionTab option;
        initStyleOption(&option, index);
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        // The style keeps its full padding inside the label; the label gets
        // back the room its tab gave up, so that the caption is drawn whole.
        const int given = naturalSize(index).width() - option.rect.width();
        option.rect.adjust(-given / 2, 0, given - given / 2, 0);
        painter.drawControl(QStyle::CE_TabBarTabLabel, option);
    }

    mutable QList<QSize> m_natural;
    mutable int m_naturalWidth = 0; // of all tabs side by side
};

} // namespace

TabbedPanel::TabbedPanel(QWidget* parent) : QWidget(parent), m_bar(new FittingTabBar(this))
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
    if (m_prepare && page >= 0 && page < m_frames.size())
        m_prepare(page);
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
