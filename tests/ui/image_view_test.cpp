#include <QImage>
#include <QTest>

#include "ui/image_view.h"

using namespace grafwalk;

class ImageViewTest : public QObject {
  Q_OBJECT

 private slots:
  // Only the changed rectangle is repainted, so it must hold every changed
  // pixel, the edges of the picture included, and nothing when none changed.
  void changedRectHoldsEveryChangedPixel() {
    QImage before(433, 337, QImage::Format_RGB32);
    before.fill(0xFFFFFFFFu);
    struct Case {
      const char* Name;
      QList<QPoint> Changed;
      QRect Expected;
    };
    const Case cases[] = {
        {"none", {}, {}},
        {"top left", {{0, 0}}, {0, 0, 1, 1}},
        {"bottom right", {{432, 336}}, {432, 336, 1, 1}},
        {"two far apart", {{400, 3}, {5, 300}}, {5, 3, 396, 298}},
        {"one row, both ends", {{0, 100}, {432, 100}}, {0, 100, 433, 1}},
        {"inside an earlier row's span", {{10, 10}, {300, 10}, {150, 200}}, {10, 10, 291, 191}},
        {"a later row reaching further", {{100, 10}, {101, 11}, {20, 12}, {420, 13}}, {20, 10, 401, 4}},
    };
    for (const Case& c : cases) {
      QImage now = before.copy();
      for (const QPoint& p : c.Changed) {
        now.setPixel(p, 0xFF0000FFu);
      }
      QCOMPARE(ChangedRect(now, before), c.Expected);
    }
  }
};

QTEST_MAIN(ImageViewTest)
#include "image_view_test.moc"
