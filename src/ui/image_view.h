#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "editing/mouse_editing.h"
#include "editing/mouse_gate.h"

namespace grafwalk {

// The drawing surface: shows the last picture handed to it, straight from
// that picture's own memory, enlarged by the zoom's factor, and reports every
// press and release it gets, in picture coordinates and saying whether it was
// over the picture; which of them count is the model's rule.
class TImageView : public QWidget {
 public:
  using MouseHandler = std::function<void(TMouseButton, int x, int y, PointerPlace)>;

  explicit TImageView(QWidget* parent);

  // Shows picture; when it is the memory already shown, only the part that
  // changed is repainted, since a tick changes a few vertices and arcs and
  // sending the whole picture to the window system costs more than the tick.
  void SetPicture(const QImage& picture, const QRect& changed);
  const QImage& Picture() const { return Shown; }

  // Each pixel of the picture is shown as a factor × factor square, never
  // smoothed; the view's size is the form's to set.
  void SetZoom(int factor);
  int Zoom() const { return Factor; }

  MouseHandler OnMouseDown;
  MouseHandler OnMouseUp;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  PointerPlace PlaceOf(const QPoint& at) const;
  void Report(const MouseHandler& handler, QMouseEvent* event) const;

  QImage Shown;
  int Factor = 1;
};

}  // namespace grafwalk
