#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "editing/mouse_editing.h"

namespace grafwalk {

// The drawing surface: shows a copy of the last picture handed to it and
// reports presses and releases in picture coordinates.
class TImageView : public QWidget {
 public:
  using MouseHandler = std::function<void(TMouseButton, int x, int y)>;

  explicit TImageView(QWidget* parent);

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
};

}  // namespace grafwalk
