#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <memory>

#include "ui/form_fixture.h"
#include "ui/main_window.h"

namespace grafwalk::test {

// What a window test starts each case from: its own settings, emptied, a
// fresh folder and a box answerer. The window goes first at the end, before
// the answerer it may still be showing a box to.
class WindowSandbox : public QObject {
 protected:
  std::unique_ptr<PrivateSettings> Settings;
  std::unique_ptr<QTemporaryDir> Dir;
  std::unique_ptr<TForm1> Form;
  std::unique_ptr<BoxAnswerer> Boxes;

  // Whether the folder could be made.
  bool OpenSandbox() {
    Settings->Clear();
    Dir = std::make_unique<QTemporaryDir>();
    Boxes = std::make_unique<BoxAnswerer>();
    return Dir->isValid();
  }

  void CloseSandbox() {
    Form.reset();
    Boxes.reset();
    Dir.reset();
  }
};

}  // namespace grafwalk::test
