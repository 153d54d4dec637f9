#pragma once

#include <QToolButton>

namespace grafwalk {

// A tool button whose menu is made only when it is first pressed. It bears
// the mark of a menu from the start, so that it looks the same before that
// press as after.
class MenuButton : public QToolButton {
 public:
  explicit MenuButton(QWidget* parent);

 protected:
  void initStyleOption(QStyleOptionToolButton* option) const override;
};

}  // namespace grafwalk
