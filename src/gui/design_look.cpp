// The window's designed look on this platform: its font and check-mark proportions.
#include "gui/design_look.h"

#include <QFontDatabase>
#include <QString>

namespace scrivlet::gui {
namespace {

// Candidate faces, nearest first, each with the stretch (percent) that brings its average
// advance to the designed face's: the Arial-metric faces run about 5 % wider.
struct Face {
  const char* family;
  int stretch;
};
constexpr Face kFaces[] = {
    {"MS Sans Serif", 100}, {"Microsoft Sans Serif", 100}, {"Liberation Sans", 95},
    {"Arial", 95},          {"Nimbus Sans", 95},           {"DejaVu Sans", 86},
};

}  // namespace

QFont DesignFont(int pixel_size, bool bold) {
  QFont font;
  font.setStyleHint(QFont::SansSerif);
  for (const Face& face : kFaces) {
    if (QFontDatabase::hasFamily(QLatin1String(face.family))) {
      font.setFamily(QLatin1String(face.family));
      font.setStretch(face.stretch);
      break;
    }
  }
  font.setPixelSize(pixel_size);
  font.setBold(bold);
  return font;
}

int DesignStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const {
  switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
      return 13;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
      return 3;
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

}  // namespace scrivlet::gui
