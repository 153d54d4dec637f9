#include "ui/image_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <cstring>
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

QRect ChangedRect(const QImage& now, const QImage& before) {
  const int width = now.width();
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  int top = -1;
  int bottom = -1;
  int left = width;
  int right = -1;
  for (int y = 0; y < now.height(); ++y) {
    const auto* a = reinterpret_cast<const quint32*>(now.constScanLine(y));
    const auto* b = reinterpret_cast<const quint32*>(before.constScanLine(y));
    if (std::memcmp(a, b, rowBytes) == 0) {
      continue;
    }
    if (top < 0) {
      top = y;
    }
    bottom = y;
    int x = 0;
    while (x < left && a[x] == b[x]) {
      ++x;
    }
    left = std::min(left, x);
    x = width - 1;
    while (x > right && a[x] == b[x]) {
      --x;
    }
    right = std::max(right, x);
  }
  if (top < 0) {
    return {};
  }
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

TImageView::TImageView(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::CrossCursor);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setContextMenuPolicy(Qt::PreventContextMenu);
}

void TImageView::SetPicture(const QImage& picture) {
  const bool comparable = picture.format() == QImage::Format_RGB32 &&
                          Before.format() == picture.format() && Before.size() == picture.size() &&
                          Shown.constBits() == picture.constBits();
  Shown = picture;
  if (!comparable) {
    Before = picture.isNull() ? QImage() : picture.copy();
    update();
    return;
  }
  const QRect changed = ChangedRect(picture, Before);
  if (changed.isEmpty()) {
    return;
  }
  const std::size_t bytes = static_cast<std::size_t>(changed.width()) * 4;
  for (int y = changed.top(); y <= changed.bottom(); ++y) {
    std::memcpy(Before.scanLine(y) + changed.left() * 4, picture.constScanLine(y) + changed.left() * 4,
                bytes);
  }
  update(changed);
}

void TImageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The picture covers the view; the rest is filled only when it does not.
  if (!Shown.rect().contains(rect())) {
    painter.fillRect(rect(), palette().window());
  }
  painter.drawImage(0, 0, Shown);
}

void TImageView::mousePressEvent(QMouseEvent* event) {
  const std::optional<TMouseButton> button = ButtonOf(event->button());
  if (button && OnMouseDown) {
    const QPoint at = event->position().toPoint();
    OnMouseDown(*button, at.x(), at.y());
  }
}

void TImageView::mouseReleaseEvent(QMouseEvent* event) {
  const std::optional<TMouseButton> button = ButtonOf(event->button());
  if (!button || !OnMouseUp) {
    return;
  }
  const QPoint at = event->position().toPoint();
  // The picture holds the mouse from a left press to its release; the other
  // buttons count only when they are let go over the picture.
  if (*button != TMouseButton::mbLeft && !rect().contains(at)) {
    return;
  }
  OnMouseUp(*button, at.x(), at.y());
}

}  // namespace grafwalk
