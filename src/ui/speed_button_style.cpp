#include "ui/speed_button_style.h"

#include <QPainter>
#include <QStyleOption>
#include <qdrawutil.h>

namespace grafwalk {

namespace {

bool IsDown(const QStyleOption* option) {
  return option != nullptr && (option->state & QStyle::State_On);
}

}  // namespace

void SpeedButtonStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                     QPainter* painter, const QWidget* widget) const {
  if (element != PE_PanelButtonTool || !IsDown(option)) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // The form library's sunken bevel: shadow and dark shade above and to the
  // left, light and face below and to the right. The palette's shadow is a
  // mid grey in some styles; the outer line is meant to be near black.
  // A disabled down button is drawn as an enabled one: it still shows the
  // choice.
  QPalette bevel = option->palette;
  bevel.setCurrentColorGroup(QPalette::Active);
  bevel.setColor(QPalette::Shadow, bevel.color(QPalette::Shadow).darker(300));
  const QBrush face(bevel.color(QPalette::Button).darker(133));
  qDrawWinButton(painter, option->rect, bevel, true, &face);
}

void SpeedButtonStyle::drawControl(ControlElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
  const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
  if (element != CE_ToolButtonLabel || button == nullptr || !IsDown(option) ||
      (option->state & State_Enabled)) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  // The pale grey of a disabled caption is lost on the darker face.
  QStyleOptionToolButton label(*button);
  label.palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                         option->palette.color(QPalette::Active, QPalette::Dark).darker(130));
  QProxyStyle::drawControl(element, &label, painter, widget);
}

int SpeedButtonStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                  const QWidget* widget) const {
  if ((metric == PM_ButtonShiftHorizontal || metric == PM_ButtonShiftVertical) &&
      IsDown(option)) {
    return 1;
  }
  return QProxyStyle::pixelMetric(metric, option, widget);
}

}  // namespace grafwalk
