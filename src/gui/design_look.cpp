// The window's designed look on this platform: its font and check-mark proportions.
#include "gui/design_look.h"

#include <QFontDatabase>
#include <QPainter>
#include <QString>
#include <QStyleOptionGroupBox>

namespace scrivlet::gui {
namespace {

// Candidate faces, nearest first, each with the stretch (percent) that brings its average
// advance to the designed face's: the Arial-metric faces run about 5 % wider.
struct Face {
  const char* family;
  int stretch;
};
// Where a group box's caption starts, from its left edge.
constexpr int kGroupCaptionLeft = 8;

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

namespace scrivlet::gui {

QRect DesignStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                  SubControl sub_control, const QWidget* widget) const {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control != CC_GroupBox || box == nullptr) {
    return QProxyStyle::subControlRect(control, option, sub_control, widget);
  }
  const QRect& rect = box->rect;
  const int text_height = box->fontMetrics.height();
  switch (sub_control) {
    case SC_GroupBoxFrame:
      return rect.adjusted(0, text_height / 2, 0, 0);
    case SC_GroupBoxLabel:
      return QRect(rect.left() + kGroupCaptionLeft, rect.top(),
                   box->fontMetrics.horizontalAdvance(box->text), text_height);
    case SC_GroupBoxContents:
      return rect.adjusted(2, text_height, -2, -2);
    default:
      return QRect();
  }
}

void DesignStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control != CC_GroupBox || box == nullptr) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  painter->save();
  // The etched line: a shadow, and a light line one pixel right and down.
  const QRect frame = subControlRect(CC_GroupBox, box, SC_GroupBoxFrame, widget);
  const QRect line(frame.left(), frame.top(), frame.width() - 2, frame.height() - 2);
  painter->setPen(box->palette.color(QPalette::Dark));
  painter->drawRect(line);
  painter->setPen(box->palette.color(QPalette::Light));
  painter->drawRect(line.translated(1, 1));
  // The caption covers the line where it stands.
  const QRect label = subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget);
  if (!box->text.isEmpty()) {
    painter->fillRect(label, box->palette.color(QPalette::Window));
    drawItemText(painter, label, Qt::AlignLeft | Qt::AlignTop | Qt::TextHideMnemonic, box->palette,
                 box->state & State_Enabled, box->text, QPalette::WindowText);
  }
  painter->restore();
}

}  // namespace scrivlet::gui
