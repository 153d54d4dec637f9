#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "editing/mouse_editing.h"

namespace grafwalk {

// The smallest rectangle holding every pixel in which two 32-bit images of the
// same size differ; empty when they are the same.
QRect ChangedRect(const QImage& now, const QImage& before);

// The drawing surface: shows the last picture handed to it, straight from
// that picture's own memory, and reports presses and releases in picture
// coordinates.
class TImageView : public QWidget {
 public:
  using MouseHandler = std::function<void(TMouseButton, int x, int y)>;

  explicit TImageView(QWidget* parent);

  // Repaints only what changed since the picture was last handed over: a tick
  // changes a few vertices and arcs, and sending the whole picture to the
  // window system at every tick costs more than the tick itself.
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return Shown; }

  MouseHandler OnMouseDown;
  MouseHandler OnMouseUp;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage Shown;
  // A copy of the picture as last handed over, to find what the next one
  // changed.
  QImage Before;
};

}  // namespace grafwalk
