// The window's designed look on this platform: its font and check-mark proportions.
#pragma once

#include <QFont>
#include <QProxyStyle>

namespace scrivlet::gui {

// The designed font at a pixel size (11 for 8 point at 96 dots per inch): "MS Sans Serif"
// when the machine has it, else the nearest sans-serif face there is, narrowed to the
// designed face's average width so that every caption fits its designed place.
QFont DesignFont(int pixel_size, bool bold = false);

// Check marks and radio circles 13 pixels wide with a 3-pixel gap before the caption, as the
// design measured its check boxes and radio buttons; group boxes drawn as the design's: an
// etched frame whose top line runs through the middle of the caption, the caption 8 pixels
// in; everything else as the platform style.
class DesignStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                       SubControl sub_control, const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;
};

}  // namespace scrivlet::gui
