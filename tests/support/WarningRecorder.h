#pragma once
// Records the message boxes shown while it lives instead of showing them, with the viewer's
// warnings switched on; the previous box function comes back at the end.
#include <string>
#include <vector>

#include "MessageDialog.h"
#include "Warning.h"

namespace testline {

class WarningRecorder {
 public:
  WarningRecorder() {
    previous_ = ui::SetMessageBoxProc([this](const ui::TMessageBox& box) {
      Boxes.push_back(box);
      Texts.push_back(box.Text);
      return int(ui::mrOk);
    });
    SetWarningsEnabled(true);
  }
  ~WarningRecorder() { ui::SetMessageBoxProc(previous_); }
  WarningRecorder(const WarningRecorder&) = delete;
  WarningRecorder& operator=(const WarningRecorder&) = delete;

  // What was shown, oldest first (a test may clear them).
  std::vector<ui::TMessageBox> Boxes;
  std::vector<std::string> Texts;

 private:
  ui::TMessageBoxProc previous_;
};

}  // namespace testline
