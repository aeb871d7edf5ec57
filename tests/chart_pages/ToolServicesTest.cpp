// What the editor and the tools offer around the charts: chart files opened as pictures, one
// series' page as a dialog, help requests, cursor previews and cursor files on the General tab,
// and the hooks the units set at start-up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <span>
#include <vector>

#include "CursorFiles.h"
#include "KivAnnToolEdit.h"
#include "KivAntiAlias.h"
#include "KivBar.h"
#include "KivEdiGene.h"
#include "KivEditChar.h"
#include "KivEditPro.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivHelp.h"
#include "KivPageNumTool.h"
#include "KivProcs.h"
#include "KivSeries.h"
#include "KivStore.h"
#include "KivTools.h"
#include "MessageDialog.h"
#include "ModalAnswer.h"
#include "RecordedChart.h"
#include "ScopeGuard.h"

namespace {
// Answers every modal dialog with answer (after fill) and records them.
struct TModalRecorder {
  std::vector<QDialog*> Shown;
  std::vector<QString> Titles;
  std::vector<TPersistent*> Tags;  // the dialogs are gone once they have run
  ModalAnswer Answer;
  explicit TModalRecorder(int answer = QDialog::Rejected, std::function<void(QDialog*)> fill = {})
      : Answer([this, answer, fill](QDialog* d) {
          Shown.push_back(d);
          Titles.push_back(d->windowTitle());
          Tags.push_back(KivFormTag(d));
          if (fill) fill(d);
          return answer;
        }) {}
};

struct TMessageRecorder {
  std::vector<std::string> Texts;
  ui::TMessageBoxProc Old;
  TMessageRecorder() {
    Old = ui::SetMessageBoxProc([this](const ui::TMessageBox& box) {
      Texts.push_back(box.Text);
      return int(ui::mrOk);
    });
  }
  ~TMessageRecorder() { ui::SetMessageBoxProc(Old); }
};
}  // namespace

TEST(ChartPicture, ChartFilesOpenAsPictures) {
  QTemporaryDir dir;
  const QString file = dir.filePath("saved.KIV");
  {
    TRecordedChart f(300, 200, false);
    f.Chart->SetColor(clYellow);
    auto* s = f.Add<TBarSeries>("Bars");
    s->Add(3);
    s->Add(5);
    SaveChartToFile(f.Chart, file, true, false);
  }
  TPicture picture;
  ASSERT_TRUE(picture.LoadFromFile(file));
  auto* image = dynamic_cast<TChartImage*>(picture.Graphic());
  ASSERT_NE(image, nullptr);
  ASSERT_TRUE(image->HasChart());
  EXPECT_EQ(image->Chart()->SeriesCount(), 1);
  EXPECT_EQ(image->Chart()->Series(0)->Count(), 2);
  // The chart is drawn into the picture for everybody who draws plain pictures.
  ASSERT_FALSE(image->Image().isNull());
  EXPECT_EQ(image->Image().width(), 300);
  // Other files are still read by the image readers; a broken chart file is no picture.
  const QString png = dir.filePath("plain.png");
  QImage(4, 4, QImage::Format_RGB32).save(png);
  TPicture plain;
  ASSERT_TRUE(plain.LoadFromFile(png));
  EXPECT_EQ(dynamic_cast<TChartImage*>(plain.Graphic()), nullptr);
  const QString broken = dir.filePath("broken.kiv");
  QFile b(broken);
  ASSERT_TRUE(b.open(QIODevice::WriteOnly));
  b.write("not a chart");
  b.close();
  TPicture none;
  bool loaded = false;
  try {
    loaded = none.LoadFromFile(broken);
  } catch (const std::exception&) {
    loaded = false;
  }
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(none.HasGraphic());
}

TEST(EditOneSeries, ShowsTheSeriesPageAsADialog) {
  TRecordedChart f;
  auto* s = f.Add<TBarSeries>("Sales");
  TModalRecorder modal;
  EditOneSeries(nullptr, s);
  ASSERT_EQ(modal.Shown.size(), 1u);
  EXPECT_EQ(modal.Titles[0], QString("Editing Sales"));
  EXPECT_EQ(modal.Tags[0], static_cast<TPersistent*>(s));
  // A series whose class names no page opens nothing.
  auto* plain = new TChartSeries(f.Form.get());
  EditOneSeries(nullptr, plain);
  EXPECT_EQ(modal.Shown.size(), 1u);
}

namespace {
std::vector<QWidget*> gTranslated;
void RecordTranslation(QWidget* control, std::span<QWidget* const>) {
  gTranslated.push_back(control);
}
}  // namespace

// The series page translates itself as every form does; the dialog adds no translation of its
// own before it is shown.
TEST(EditOneSeries, AddsNoTranslationOfItsOwn) {
  TRecordedChart f;
  auto* s = f.Add<TBarSeries>("Sales");
  const auto hook = sysutils::ScopedAssign(KivTranslateHook, &RecordTranslation);
  gTranslated.clear();
  int translatedBeforeShown = -1;
  TModalRecorder modal(QDialog::Rejected, [&](QDialog* d) {
    translatedBeforeShown = int(std::count(gTranslated.begin(), gTranslated.end(), d));
  });
  EditOneSeries(nullptr, s);
  ASSERT_EQ(modal.Shown.size(), 1u);
  EXPECT_EQ(translatedBeforeShown, 0);
}

TEST(Help, ContextsWalkUpToTheFirstParentThatHasOne) {
  QWidget window;
  window.setProperty("HelpContext", 726);
  auto* page = new QWidget(&window);
  auto* group = new QWidget(page);
  group->setProperty("HelpContext", 371);
  auto* button = new QPushButton(group);
  auto* other = new QPushButton(page);
  EXPECT_EQ(KivHelpContextOf(button), 371);
  EXPECT_EQ(KivHelpContextOf(other), 726);
  EXPECT_EQ(KivHelpContextOf(nullptr), 0);
  QWidget bare;
  EXPECT_EQ(KivHelpContextOf(&bare), 0);
}

TEST(Help, OpensTheInstalledFileOrSaysItIsNot) {
  QTemporaryDir dir;
  std::vector<std::pair<QString, int>> opened;
  auto restoreOpen = sysutils::ScopedAssign(KivOpenHelpDocument, [&](QWidget*, const QString& path, int context) {
    opened.push_back({path, context});
    return true;
  });
  TMessageRecorder messages;
  EXPECT_FALSE(KivShowHelp(QString(), 726));
  EXPECT_FALSE(KivShowHelp(dir.filePath("KivUser8.hlp"), 726));
  EXPECT_EQ(messages.Texts.size(), 2u);
  EXPECT_NE(messages.Texts[1].find("KivUser8.hlp"), std::string::npos);
  EXPECT_TRUE(opened.empty());

  // Installed: the settings name the folder; the editor window finds the file, shows "&Help..."
  // and opens it for the window's context, and a help request on a control for the control's.
  QFile help(dir.filePath("KivUser8.hlp"));
  ASSERT_TRUE(help.open(QIODevice::WriteOnly));
  help.write("help");
  help.close();
  QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, dir.filePath("system"));
  {
    QSettings settings(QSettings::SystemScope, QStringLiteral("Orvane Software"), QStringLiteral("Kivgraf Pro"));
    settings.setValue(QStringLiteral("Help/KivUser8.hlp"), dir.path());
  }
  TRecordedChart f;
  TChartEditForm form;
  form.SetChart(f.Chart);
  form.CheckHelpFile();
  EXPECT_EQ(form.HelpFile(), dir.filePath("KivUser8.hlp"));
  EXPECT_TRUE(form.BHelp->isVisibleTo(&form));
  form.BHelp->click();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, dir.filePath("KivUser8.hlp"));
  EXPECT_EQ(opened[0].second, 726);
  form.show();
  QApplication::processEvents();
  form.BHelp->setProperty("HelpContext", 33);
  form.BHelp->setFocus();
  QHelpEvent request(QEvent::WhatsThis, QPoint(2, 2), form.BHelp->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(&form, &request);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1].second, 33);

  // Without the help option the button goes and the file is forgotten.
  form.EditorOptions &= ~(1u << ceHelp);
  form.CheckHelpFile();
  EXPECT_TRUE(form.HelpFile().isEmpty());
  EXPECT_FALSE(form.BHelp->isVisibleTo(&form));
}

TEST(CursorPreview, DrawsNamedAndLoadedCursorsAndClearsUnknownOnes) {
  TPicture picture;
  KivPreviewCursor(crCross, &picture);
  ASSERT_TRUE(picture.HasGraphic());
  const QImage cross = picture.Graphic()->Image();
  EXPECT_EQ(cross.size(), QSize(32, 32));
  EXPECT_GT(qAlpha(cross.pixel(16, 8)), 0);   // the vertical stroke
  EXPECT_EQ(qAlpha(cross.pixel(4, 4)), 0);    // nothing in the corner
  KivPreviewCursor(123456, &picture);
  EXPECT_FALSE(picture.HasGraphic());
  QImage red(16, 16, QImage::Format_ARGB32);
  red.fill(qRgba(255, 0, 0, 255));
  SetProgramCursor(9000, QCursor(QPixmap::fromImage(red), 0, 0));
  KivPreviewCursor(9000, &picture);
  ASSERT_TRUE(picture.HasGraphic());
  EXPECT_EQ(QColor(picture.Graphic()->Image().pixel(10, 10)), QColor(Qt::red));
}

TEST(GeneralTab, LoadsACursorFileAndShowsIt) {
  // A 2 x 2 cursor, all pixels white and shown, hot spot (1, 1).
  QByteArray dib;
  auto put = [&dib](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) dib.append(char((v >> (8 * i)) & 0xFF));
  };
  put(40, 4), put(2, 4), put(4, 4), put(1, 2), put(32, 2);
  for (int i = 0; i < 6; ++i) put(0, 4);
  for (int i = 0; i < 4; ++i) put(0xFFFFFFFF, 4);  // pixels, alpha 255
  for (int i = 0; i < 2; ++i) put(0, 4);           // mask
  QByteArray cur;
  auto put2 = [&cur](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) cur.append(char((v >> (8 * i)) & 0xFF));
  };
  put2(0, 2), put2(2, 2), put2(1, 2);
  put2(2, 1), put2(2, 1), put2(0, 1), put2(0, 1), put2(1, 2), put2(1, 2), put2(uint32_t(dib.size()), 4), put2(22, 4);
  cur += dib;
  QTemporaryDir dir;
  const QString file = dir.filePath("white.cur");
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(cur);
  out.close();

  TRecordedChart f;
  TFormKivGeneral page(nullptr, f.Chart);
  page.show();
  page.FormShow();
  EXPECT_FALSE(page.BLoad->isHidden());
  EXPECT_FALSE(page.ImageCursor->pixmap().isNull());
  TModalRecorder modal(QDialog::Accepted, [&](QDialog* d) {
    if (auto* fd = qobject_cast<QFileDialog*>(d)) fd->selectFile(file);
  });
  page.BLoad->click();
  ASSERT_EQ(modal.Shown.size(), 1u);
  const TCursor loaded = f.Chart->Cursor();
  EXPECT_GT(loaded, crKivHand);
  EXPECT_EQ(f.Chart->SavedCursor, loaded);
  EXPECT_EQ(page.CBCursor->currentIndex(), -1);  // a loaded cursor has no name
  const QImage shown = page.ImageCursor->pixmap().toImage();
  EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(Qt::white));
}

TEST(UnitHooks, SetAtStartUp) {
  EXPECT_EQ(KivAntiAliasCanvas, TAntiAliasCanvas::StaticClass());
  EXPECT_EQ(KivPageNumToolClass, TPageNumTool::StaticClass());
}

TEST(AnnotationPage, PointerButtonEditsTheCallout) {
  TRecordedChart f;
  auto* tool = new TAnnotationTool(f.Form.get());
  tool->SetParentChart(f.Chart);
  std::unique_ptr<QWidget> w(KivCreateFormByName(tool->GetEditorClass(), nullptr));
  auto* page = dynamic_cast<TAnnotationToolEdit*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, tool);
  page->show();
  EXPECT_EQ(page->BCalloutPointer->text(), QString("&Pointer..."));
  TModalRecorder modal(QDialog::Rejected);
  page->BCalloutPointer->click();
  ASSERT_EQ(modal.Shown.size(), 1u);
  // The pointer dialog edits the callout itself.
  EXPECT_EQ(modal.Tags[0], static_cast<TPersistent*>(tool->Callout()));
}
