#pragma once

#include <QProxyStyle>

namespace grafwalk {

// The look of the grouped speed buttons. The down one of a group is drawn as
// the form library draws a down speed button: sunken, with a dark upper-left
// edge, a darker face and its caption a pixel down and right, so that the
// chosen mode shows at a glance, on a projector too. Everything else keeps the
// platform's look.
class SpeedButtonStyle : public QProxyStyle {
 public:
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override;
};

}  // namespace grafwalk
