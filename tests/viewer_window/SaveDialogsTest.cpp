// The window's print preview without a printer, and where the chart editor's data export opens
// and what name it offers, each started as the window's chart toolbar starts it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <filesystem>
#include <memory>
#include <vector>

#include "KivChart.h"
#include "KivExport.h"
#include "KivPrevi.h"
#include "KivPreviewPanel.h"
#include "Main.h"
#include "MeterWindow.h"
#include "ModalDialog.h"
#include "PreviewTestUtil.h"
#include "ScopeGuard.h"

namespace {

namespace fs = std::filesystem;
using meterwindow::MeterWindowTest;

// What a save dialog offered when it came up: its folder and the file name ready in it.
struct Offer {
  QString folder, name;
};

// Answers every modal dialog that is a file dialog: notes what it offers, then takes the file
// answer() returns (an empty name cancels).
class FileDialogAnswers {
 public:
  explicit FileDialogAnswers(std::function<QString(const Offer&)> answer) {
    ui::ModalHook = [this, answer = std::move(answer)](QDialog* d) {
      auto* dialog = dynamic_cast<QFileDialog*>(d);
      if (!dialog) return int(QDialog::Rejected);
      // The name box as the user sees it (with no name the selection is the folder itself).
      auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      Offer offer{dialog->directory().absolutePath(),
                  nameBox ? nameBox->text() : QStringLiteral("<no name box>")};
      Offers.push_back(offer);
      const QString file = answer(offer);
      if (file.isEmpty()) return int(QDialog::Rejected);
      dialog->selectFile(file);
      return int(QDialog::Accepted);
    };
  }
  ~FileDialogAnswers() { ui::ModalHook = nullptr; }
  std::vector<Offer> Offers;
};

class SaveDialogs : public MeterWindowTest {};

TEST_F(SaveDialogs, WithoutAPrinterThePreviewPrintsNothingAndAsksForNoFile) {
  TTestPrinter none{QString()};
  auto w = OpenWindow();
  TChartPreview form;
  form.PreviewPanel()->SetPanel(w->Core->Chart.get());
  form.show();
  EXPECT_FALSE(form.BPrint->isEnabled());
  FileDialogAnswers answers([](const Offer& o) { return QDir(o.folder).filePath("printed.pdf"); });
  form.PrintClick();
  EXPECT_TRUE(answers.Offers.empty());
  EXPECT_FALSE(fs::exists(dir_ / "printed.pdf"));
}

TEST_F(SaveDialogs, TheDataExportOpensInItsInitialFolderWithoutAName) {
  auto w = OpenWindow();
  fs::create_directory(dir_ / "exports");
  auto save = [&](const std::function<QString(const Offer&)>& answer) {
    TKivExportForm form(w.get());
    form.SetPanel(w->Core->Chart.get());
    form.show();
    form.PageControl->setCurrentWidget(form.TabData);
    FileDialogAnswers answers(answer);
    form.BSaveClick();
    EXPECT_EQ(answers.Offers.size(), 1u);
    return answers.Offers.empty() ? Offer{} : answers.Offers[0];
  };
  // No initial folder given: the working folder, and no name ready.
  const Offer first =
      save([&](const Offer&) { return QString::fromStdString((dir_ / "exports" / "data.txt").string()); });
  EXPECT_EQ(fs::path(first.folder.toStdString()), dir_);
  EXPECT_EQ(first.name, "");
  EXPECT_TRUE(fs::exists(dir_ / "exports" / "data.txt"));
  // The next opens there again, not where that one went.
  const Offer next = save([](const Offer&) { return QString(); });
  EXPECT_EQ(fs::path(next.folder.toStdString()), dir_);
  EXPECT_EQ(next.name, "");
}

}  // namespace
