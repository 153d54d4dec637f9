/*
 * Draws the current picture enlarged by a whole factor and reports mouse events in picture pixels.
 * SetPicture and SetZoom only mark what has to be repainted, and paintEvent draws it later. Both
 * paintEvent and Report turn view positions into pixels with PicturePointAt.
 */
#include "ui/image_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <optional>

#include "model/form_zoom.h"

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
  // Qt no longer clears the background first, so paintEvent has to cover every pixel it is asked
  // for.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setContextMenuPolicy(Qt::PreventContextMenu);
}

void TImageView::SetPicture(const QImage& picture, const QRect& changed) {
  // The same memory and size mean a picture redrawn in place, for which repainting the changed
  // part is enough.
  const bool same = !Shown.isNull() && Shown.constBits() == picture.constBits() &&
                    Shown.size() == picture.size();
  Shown = picture;
  if (!same) {
    update();
  } else if (!changed.isEmpty()) {
    // With a factor of 2, a change of 4 by 3 pixels at (10, 5) repaints 8 by 6 at (20, 10).
    update(QRect(changed.topLeft() * Factor, changed.size() * Factor));
  }
}

void TImageView::SetZoom(int factor) {
  if (factor != Factor) {
    Factor = factor;
    update();
  }
}

void TImageView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // The picture covers the view; the rest is filled only when it does not.
  if (!QRect(QPoint(0, 0), Shown.size() * Factor).contains(rect())) {
    painter.fillRect(rect(), palette().window());
  }
  if (Factor == 1) {
    painter.drawImage(0, 0, Shown);
    return;
  }
  // Only the pixels under the part to repaint are enlarged; without smoothing
  // the painter repeats each of them over its square.
  const QRect wanted = event->rect();
  const PicturePoint first = PicturePointAt(wanted.left(), wanted.top(), Factor);
  const PicturePoint last = PicturePointAt(wanted.right(), wanted.bottom(), Factor);
  // Both corners belong to the part, and whatever lies outside the picture is cut off.
  const QRect source = QRect(QPoint(first.X, first.Y), QPoint(last.X, last.Y)) & Shown.rect();
  if (!source.isEmpty()) {
    // The target starts and ends on whole squares, so it may reach past the wanted part; the
    // painter clips it.
    painter.drawImage(QRect(source.topLeft() * Factor, source.size() * Factor), Shown, source);
  }
}

PointerPlace TImageView::PlaceOf(const QPoint& at) const {
  return rect().contains(at) ? PointerPlace::OverPicture : PointerPlace::Outside;
}

void TImageView::Report(const MouseHandler& handler, QMouseEvent* event) const {
  const std::optional<TMouseButton> button = ButtonOf(event->button());
  if (button && handler) {
    const QPoint at = event->position().toPoint();
    const PicturePoint pixel = PicturePointAt(at.x(), at.y(), Factor);
    handler(*button, pixel.X, pixel.Y, PlaceOf(at));
  }
}

void TImageView::mousePressEvent(QMouseEvent* event) { Report(OnMouseDown, event); }

void TImageView::mouseReleaseEvent(QMouseEvent* event) { Report(OnMouseUp, event); }

}  // namespace grafwalk
