/*
 * A press opens the menu at once; HasMenu is added after the base call, which resets the features.
 */
#include "ui/menu_button.h"

#include <QStyleOptionToolButton>

namespace grafwalk {

MenuButton::MenuButton(QWidget* parent) : QToolButton(parent) {
  setPopupMode(QToolButton::InstantPopup);
}

void MenuButton::initStyleOption(QStyleOptionToolButton* option) const {
  QToolButton::initStyleOption(option);
  option->features |= QStyleOptionToolButton::HasMenu;
}

}  // namespace grafwalk
