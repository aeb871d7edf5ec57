// Where the window's save dialogs open and what name they offer: the print preview's PDF file and
// the chart editor's data export, each started as the window's chart toolbar starts it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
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
      Offer offer{dialog->directory().absolutePath(), QFileInfo(dialog->selectedFiles().value(0)).fileName()};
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

TEST_F(SaveDialogs, PrintingToPdfOffersTheNextNumberEachTime) {
  TTestPrinter none{QString()};
  auto w = OpenWindow();
  TChartPreview form;
  form.PreviewPanel()->SetPanel(w->Core->Chart.get());
  form.show();
  ASSERT_TRUE(form.PdfChosen());
  FileDialogAnswers answers([](const Offer& o) { return QDir(o.folder).filePath(o.name); });
  for (int i = 0; i < 3; ++i) form.PrintClick();
  ASSERT_EQ(answers.Offers.size(), 3u);
  const QString base = QFileInfo(answers.Offers[0].name).completeBaseName();
  EXPECT_FALSE(base.isEmpty());
  EXPECT_EQ(answers.Offers[0].name, base + ".pdf");
  EXPECT_EQ(answers.Offers[1].name, base + " (2).pdf");
  EXPECT_EQ(answers.Offers[2].name, base + " (3).pdf");
  for (const Offer& o : answers.Offers) EXPECT_EQ(fs::path(o.folder.toStdString()), dir_);
  for (const Offer& o : answers.Offers) EXPECT_TRUE(fs::exists(dir_ / o.name.toStdString())) << o.name.toStdString();
}

TEST_F(SaveDialogs, TheDataExportOpensWhereTheUserLastSavedWithAName) {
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
  // The first save: the working folder, as the print dialog, with the chart's name ready.
  const Offer first = save([&](const Offer& o) {
    return QString::fromStdString((dir_ / "exports" / o.name.toStdString()).string());
  });
  EXPECT_EQ(fs::path(first.folder.toStdString()), dir_);
  EXPECT_FALSE(QFileInfo(first.name).completeBaseName().isEmpty()) << first.name.toStdString();
  EXPECT_FALSE(QFileInfo(first.name).suffix().isEmpty()) << first.name.toStdString();
  EXPECT_TRUE(fs::exists(dir_ / "exports" / first.name.toStdString()));
  // The next opens where that one went.
  const Offer next = save([](const Offer&) { return QString(); });
  EXPECT_EQ(fs::path(next.folder.toStdString()), dir_ / "exports");
  EXPECT_EQ(next.name, first.name);
}

}  // namespace
