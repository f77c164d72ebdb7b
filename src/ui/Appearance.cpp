#include "ui/Appearance.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>

namespace vandrel::ui {

namespace {

// Fusion, with check boxes of the 13-pixel size the window was laid out for
// (Fusion's own are taller than the boxes' 195 twips) and a narrower gap
// between box and caption.
class CompactStyle final : public QProxyStyle {
public:
    CompactStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
            return 13;
        case PM_CheckBoxLabelSpacing:
            return 4;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

} // namespace

void applyAppearance(QApplication& app)
{
    app.setStyle(new CompactStyle);
    // The light grey of the original windows, whatever the desktop's theme:
    // the red notices and the black title are drawn for it.
    app.setPalette(app.style()->standardPalette());
    // The captions were sized for a narrow 8-point bitmap font.  DejaVu Sans
    // Condensed at 9 pixels is the largest common Linux font in which all of
    // them fit; without it, plain DejaVu Sans fits at 8.  Pixels, not points,
    // so that the screen's dpi setting cannot make them overflow; no
    // horizontal hinting, so that the desktop's font settings cannot widen
    // them either.
    const bool condensed = QFontDatabase::families().contains(QStringLiteral("DejaVu Sans Condensed"));
    QFont font(condensed ? QStringLiteral("DejaVu Sans Condensed") : QStringLiteral("DejaVu Sans"));
    font.setPixelSize(condensed ? 9 : 8);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    app.setFont(font);
}

} // namespace vandrel::ui
