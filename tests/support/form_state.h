#pragma once

#include <map>
#include <string>
#include <string_view>

#include "model/form_table.h"

namespace grafwalk::test {

// The form as a front end would hold it, built from the table and changed
// only by the changes the rules hand out.
class FormState : public FormReader {
 public:
  struct Control {
    bool Down = false;
    bool Enabled = true;
    std::string Text;
    int Position = 0;
  };

  // As built; Start() then runs the start sequence.
  FormState() {
    for (const FormControl& control : FormControls()) {
      Controls[std::string(control.Name)] = {control.Down, control.Enabled,
                                             std::string(control.Caption), 0};
    }
  }

  void Start() {
    for (const ControlChange& change : FormStart()) {
      Apply(change);
    }
  }

  void Apply(const ControlChange& change) {
    Control& control = Controls.at(std::string(change.Name));
    if (change.Enabled) {
      control.Enabled = *change.Enabled;
    }
    if (change.Down) {
      control.Down = *change.Down;
    }
    if (change.Caption) {
      control.Text = *change.Caption;
    }
    if (change.Position) {
      control.Position = *change.Position;
    }
  }

  // A click on a grouped button: it goes down and its partners up.
  void Choose(std::string_view name) {
    const int group = FindControl(name)->Group;
    for (const FormControl& control : FormControls()) {
      if (control.Group == group) {
        Controls.at(std::string(control.Name)).Down = control.Name == name;
      }
    }
  }

  Control& operator[](std::string_view name) { return Controls.at(std::string(name)); }

  bool IsDown(std::string_view name) const override { return Controls.at(std::string(name)).Down; }
  std::string Text(std::string_view name) const override {
    return Controls.at(std::string(name)).Text;
  }

 private:
  std::map<std::string, Control> Controls;
};

}  // namespace grafwalk::test
