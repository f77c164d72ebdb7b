#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QFrame;
class QTabBar;

namespace vandrel::ui {

// A tab control with one row of tabs; every page is one frame at a fixed
// place in the control, and only the frame of the page in front is shown.
class TabbedPanel : public QWidget {
    Q_OBJECT
public:
    explicit TabbedPanel(QWidget* parent);

    QFrame* addPage(const QString& caption, const QRect& frameGeometry);
    int page() const;
    // Brings a page to the front without reporting it as the user's choice.
    void setPage(int page);
    QTabBar* bar() const { return m_bar; }
    // Called with a page's number just before its frame is shown, so that
    // what the page holds can be made when it is first needed.
    void setPageAboutToShow(std::function<void(int)> prepare) { m_prepare = std::move(prepare); }
    const QList<QFrame*>& frames() const { return m_frames; }

signals:
    // The user brought another page to the front.
    void pageChosen(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showFrameOf(int page);
    void layOutBar();

    QTabBar* m_bar;
    QList<QFrame*> m_frames;
    std::function<void(int)> m_prepare;
};

} // namespace vandrel::ui
