#include "ui/image_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <optional>

namespace grafwalk {

namespace {

std::optional<TMouseButton> ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return TMouseButton::mbLeft;
    case Qt::RightButton:
      return TMouseButton::mbRight;
    case Qt::MiddleButton:
      return TMouseButton::mbMiddle;
    default:
      return std::nullopt;
  }
}

}  // namespace

TImageView::TImageView(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::CrossCursor);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setContextMenuPolicy(Qt::PreventContextMenu);
}

void TImageView::SetPicture(const QImage& picture, const QRect& changed) {
  const bool same = !Shown.isNull() && Shown.constBits() == picture.constBits() &&
                    Shown.size() == picture.size();
  Shown = picture;
  if (!same) {
    update();
  } else if (!changed.isEmpty()) {
    update(changed);
  }
}

void TImageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The picture covers the view; the rest is filled only when it does not.
  if (!Shown.rect().contains(rect())) {
    painter.fillRect(rect(), palette().window());
  }
  painter.drawImage(0, 0, Shown);
}

PointerPlace TImageView::PlaceOf(const QPoint& at) const {
  return rect().contains(at) ? PointerPlace::OverPicture : PointerPlace::Outside;
}

void TImageView::mousePressEvent(QMouseEvent* event) {
  const std::optional<TMouseButton> button = ButtonOf(event->button());
  if (button && OnMouseDown) {
    const QPoint at = event->position().toPoint();
    OnMouseDown(*button, at.x(), at.y(), PlaceOf(at));
  }
}

void TImageView::mouseReleaseEvent(QMouseEvent* event) {
  const std::optional<TMouseButton> button = ButtonOf(event->button());
  if (button && OnMouseUp) {
    const QPoint at = event->position().toPoint();
    OnMouseUp(*button, at.x(), at.y(), PlaceOf(at));
  }
}

}  // namespace grafwalk
