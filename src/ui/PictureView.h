#pragma once

#include <QImage>
#include <QWidget>

namespace vandrel::ui {

// A picture box: the picture at its top-left corner, cut off at its edges,
// nothing when it holds no picture.
class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent) : QWidget(parent) {}

    const QImage& image() const { return m_image; }
    void setImage(QImage image)
    {
        m_image = std::move(image);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

} // namespace vandrel::ui
