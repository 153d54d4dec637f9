#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "editing/mouse_editing.h"
#include "editing/mouse_gate.h"

namespace grafwalk {

// The drawing surface: shows the last picture handed to it, straight from
// that picture's own memory, and reports every press and release it gets, in
// picture coordinates and saying whether it was over the picture; which of
// them count is the model's rule.
class TImageView : public QWidget {
 public:
  using MouseHandler = std::function<void(TMouseButton, int x, int y, PointerPlace)>;

  explicit TImageView(QWidget* parent);

  // Shows picture; when it is the memory already shown, only the part that
  // changed is repainted, since a tick changes a few vertices and arcs and
  // sending the whole picture to the window system costs more than the tick.
  void SetPicture(const QImage& picture, const QRect& changed);
  const QImage& Picture() const { return Shown; }

  MouseHandler OnMouseDown;
  MouseHandler OnMouseUp;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  PointerPlace PlaceOf(const QPoint& at) const;

  QImage Shown;
};

}  // namespace grafwalk
