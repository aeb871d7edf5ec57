// Chart files with the tools, the chart save dialog, the chart picture, and the editor and
// preview components.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QPointer>
#include <QComboBox>

#include "ComponentText.h"
#include "FileText.h"
#include "KivEdit.h"
#include "KivEditorForms.h"
#include "KivEditPro.h"
#include "KivExportFormat.h"
#include "KivPictureFormats.h"
#include "KivPageNumTool.h"
#include "KivPrevi.h"
#include "KivStore.h"
#include "KivTools.h"
#include "ModalDialog.h"
#include "QtTestEnv.h"
#include "ScopeGuard.h"
#include "ToolsChart.h"

namespace {
std::string TextOf(TCustomAxisPanel* chart) {
  TStringStream out;
  SaveChartToStream(chart, out, true, true);
  return out.DataString();
}

}  // namespace

TEST(ToolsInChartFiles, EveryToolTravelsAndComesBackEqual) {
  TToolsChart c;
  auto* note = c.Chart->Tools()->Add<TAnnotationTool>();
  note->SetName("Note");
  note->SetText("Line 1\rLine 2");
  note->SetPosition(ppRightBottom);
  note->SetTextAlignment(taCenter);
  note->SetCursor(crHandPoint);
  note->Callout()->SetVisible(true);
  note->Callout()->SetXPosition(120);
  note->Callout()->SetYPosition(80);
  note->Callout()->SetArrowHead(ahSolid);
  note->Shape()->SetShapeStyle(fosRoundRectangle);
  auto* placed = c.Chart->Tools()->Add<TAnnotationTool>();
  placed->SetName("Placed");
  placed->SetLeft(40);
  placed->SetTop(50);
  placed->SetWidth(90);
  auto* pages = c.Chart->Tools()->Add<TPageNumTool>();
  pages->SetName("Pages");
  pages->SetActive(false);
  pages->SetFormat(QStringLiteral("Страница %d из %d"));
  pages->SetButtonWidth(9);
  pages->EnabledButton()->SetEndColor(clRed);
  auto* rotate = c.Chart->Tools()->Add<TRotateTool>();
  rotate->SetName("Rotate");
  rotate->SetInertia(40);
  rotate->SetStyle(rsElevation);
  rotate->SetButton(mbRight);
  rotate->Pen()->Show();
  // Shown once, as a viewer's chart is before it is saved: each box holds the text it drew.
  c.Paint();
  // The inactive page tool drew nothing: its shape holds what reading a file gives it, the page
  // text it stores.
  pages->Shape()->SetText(pages->Text());

  const std::string text = TextOf(c.Chart.get());
  for (const char* expected : {"TAnnotationTool", "TPageNumTool", "TRotateTool", "Format = ", "Inertia = 40",
                               "Position = ppRightBottom", "XPosition = 120", "Width = 90", "Cursor = crHandPoint"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

  for (bool textForm : {false, true}) {
    TStringStream stream;
    SaveChartToStream(c.Chart.get(), stream, true, textForm);
    stream.SetPosition(0);
    TChart loaded(nullptr);
    TCustomAxisPanel* target = &loaded;
    LoadChartFromStream(target, stream);
    ASSERT_EQ(loaded.Tools()->Count(), 4);
    std::unique_ptr<TBitmap>(loaded.KivCreateBitmap());
    EXPECT_EQ(TextOf(&loaded), text);
    auto* back = dynamic_cast<TPageNumTool*>(loaded.Tools()->Get(2));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Format(), QStringLiteral("Страница %d из %d"));
    EXPECT_FALSE(back->Active());
    EXPECT_EQ(back->ParentChart(), &loaded);
  }
}

// The annotation's text, whatever it holds, comes back from a chart file of either form, and
// the box shows it again.
TEST(ToolsInChartFiles, AnAnnotationsTextComesBack) {
  const QString texts[] = {QStringLiteral("Note"), QStringLiteral("Line 1\rLine 2"),
                           QStringLiteral("Давление \"в норме\", 'ok'"), QStringLiteral("  padded  "),
                           QStringLiteral("A\r\nB")};
  for (const QString& written : texts) {
    for (bool textForm : {false, true}) {
      SCOPED_TRACE(written.toStdString() + (textForm ? " (text form)" : " (binary form)"));
      TToolsChart c;
      auto* note = c.Chart->Tools()->Add<TAnnotationTool>();
      note->SetName("Note");
      note->SetText(written);
      TStringStream stream;
      SaveChartToStream(c.Chart.get(), stream, true, textForm);
      stream.SetPosition(0);
      TChart loaded(nullptr);
      TCustomAxisPanel* target = &loaded;
      LoadChartFromStream(target, stream);
      ASSERT_EQ(loaded.Tools()->Count(), 1);
      auto* back = dynamic_cast<TAnnotationTool*>(loaded.Tools()->Get(0));
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(back->Text(), written);
      EXPECT_EQ(back->Shape()->Text(), written);
    }
  }
}

namespace {
struct SaveDialog : ::testing::Test {
  TToolsChart c;
  QTemporaryDir dir;
  QString chosen;
  QString filterName;  // empty: keep the dialog's first filter
  bool accept = true;
  ui::TModalHook saved = ui::ModalHook;
  void SetUp() override {
    ui::ModalHook = [this](QDialog* d) {
      auto* fd = qobject_cast<QFileDialog*>(d);
      names = fd->nameFilters();
      if (!filterName.isEmpty()) fd->selectNameFilter(filterName);
      fd->selectFile(chosen);
      return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
  }
  void TearDown() override { ui::ModalHook = saved; }
  QStringList names;
};
}  // namespace

TEST_F(SaveDialog, ChartFileFirstThenPictureFormats) {
  chosen = dir.filePath("plot");
  const QString result = SaveChartDialog(c.Chart.get());
  ASSERT_GE(names.size(), 2);
  EXPECT_EQ(names[0], "Kivgraf Pro files (*.kiv)");
  EXPECT_EQ(names[1], "Bitmaps (*.bmp)");
  EXPECT_TRUE(result.startsWith(dir.filePath("plot")));
  const QByteArray bytes = FileBytes(dir.filePath("plot.kiv"));
  ASSERT_GE(bytes.size(), 4);
  EXPECT_EQ(uint8_t(bytes[0]), 0x60);
  EXPECT_EQ(uint8_t(bytes[1]), 0x30);
  // With the points: reading the file back gives the series its 100 points.
  TChart loaded(nullptr);
  TCustomAxisPanel* target = &loaded;
  LoadChartFromFile(target, dir.filePath("plot.kiv"));
  ASSERT_EQ(loaded.SeriesCount(), 1);
  EXPECT_EQ(loaded.Series(0)->Count(), 100);
}

TEST_F(SaveDialog, PictureFormatWritesThatFormat) {
  chosen = dir.filePath("plot.bmp");
  filterName = "Bitmaps (*.bmp)";
  EXPECT_EQ(SaveChartDialog(c.Chart.get()), chosen);
  QImage image(chosen, "BMP");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), c.Chart->Width());
}

TEST_F(SaveDialog, CancelWritesNothing) {
  chosen = dir.filePath("none.kiv");
  accept = false;
  EXPECT_TRUE(SaveChartDialog(c.Chart.get()).isEmpty());
  EXPECT_FALSE(QFile::exists(chosen));
}

// A name typed without extension gets the chosen entry's: a chart file ".kiv", a bitmap ".bmp",
// never a ".kiv" file holding a picture.
TEST_F(SaveDialog, ANameTypedWithoutExtensionGetsTheEntrysOwn) {
  struct Case {
    QString filter;
    QString typed;
    QString written;
  } cases[] = {
      {"Kivgraf Pro files (*.kiv)", "chart", "chart.kiv"},
      {"Bitmaps (*.bmp)", "pic", "pic.bmp"},
      {"Bitmaps (*.bmp)", "chart", "chart.bmp"},
      {"Bitmaps (*.bmp)", "pic2.bmp", "pic2.bmp"},
  };
  // A folder of the typed name where the program runs must not keep the extension off.
  QTemporaryDir elsewhere;
  ASSERT_TRUE(QDir(elsewhere.path()).mkdir("chart"));
  const QString before = QDir::currentPath();
  QDir::setCurrent(elsewhere.path());
  auto back = sysutils::ScopeGuard([&] { QDir::setCurrent(before); });
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed.toStdString());
    chosen = dir.filePath(k.typed);
    filterName = k.filter;
    EXPECT_EQ(SaveChartDialog(c.Chart.get()).toStdString(), dir.filePath(k.written).toStdString());
    EXPECT_TRUE(QFile::exists(dir.filePath(k.written)));
    const QByteArray head = FileBytes(dir.filePath(k.written)).left(2);
    EXPECT_EQ(head, k.written.endsWith(".kiv") ? QByteArray("\x60\x30") : QByteArray("BM"));
  }
  EXPECT_FALSE(QFile::exists(dir.filePath("pic.kiv")));
  EXPECT_FALSE(QFile::exists(dir.filePath("pic")));
}

TEST(ExportFormats, IndexesRunOnFromTheEntriesPresent) {
  struct TFake : TBMPExportFormat {
    QString FileFilter() const override { return "Fake (*.fk)|*.fk"; }
  };
  RegisterKivExportFormat(&KivExportFormatClass<TFake>);
  sysutils::ScopeGuard unregister([] { UnRegisterKivExportFormat(&KivExportFormatClass<TFake>); });
  const int count = int(KivExportFormats().size());
  for (const QString& start : {QString(), QString("Kivgraf Pro files (*.kiv)|*.kiv")}) {
    QString filter = start;
    std::vector<std::unique_ptr<TKivExportFormat>> formats;
    KivFillPictureDialog(filter, nullptr, &formats);
    ASSERT_EQ(int(formats.size()), count);
    const int first = start.isEmpty() ? 1 : 2;
    EXPECT_TRUE(formats[0]->WantsFilterIndex(first));
    // Indexes count filter entries, and a format may offer more than one.
    const int entries = int(filter.split(u'|').size()) / 2;
    EXPECT_GE(entries, first + count - 1);
    EXPECT_TRUE(formats.back()->WantsFilterIndex(entries));
    EXPECT_FALSE(formats.back()->WantsFilterIndex(entries - 1));
    EXPECT_TRUE(filter.endsWith("|Fake (*.fk)|*.fk"));
    // A format without a panel refuses to save.
    EXPECT_THROW(formats[0]->SaveToFile("/nonexistent/x.bmp"), std::runtime_error);
  }
}

TEST(ChartPicture, EmptyUntilTouchedThenAChart) {
  TChartImage image;
  EXPECT_TRUE(image.GetEmpty());
  EXPECT_GT(image.GetWidth(), 0);
  EXPECT_FALSE(image.GetEmpty());
  EXPECT_TRUE(image.OwnsChart());
  image.SetTransparent(false);
  EXPECT_EQ(image.Chart()->Color(), clNone);
  image.Clear();
  EXPECT_TRUE(image.GetEmpty());
  // Asked as a graphic, the size makes the chart too.
  for (bool width : {true, false}) {
    SCOPED_TRACE(width);
    TChartImage picture;
    const TGraphic& graphic = picture;
    const int size = width ? graphic.Width() : graphic.Height();
    ASSERT_TRUE(picture.HasChart());
    EXPECT_TRUE(picture.OwnsChart());
    EXPECT_GT(size, 0);
    EXPECT_EQ(size, width ? picture.Chart()->Width() : picture.Chart()->Height());
  }
}

TEST(ChartPicture, ReadsAndWritesChartFiles) {
  TToolsChart c;
  c.Chart->Title()->SetCaption("Picture");
  TChartImage source;
  source.SetChart(c.Chart.get());
  EXPECT_FALSE(source.OwnsChart());
  TStringStream stream;
  source.SaveToStream(stream);
  stream.SetPosition(0);
  TChartImage copy;
  copy.LoadFromStream(stream);
  EXPECT_EQ(copy.Chart()->SeriesCount(), 1);
  EXPECT_EQ(copy.Chart()->Title()->Caption(), "Picture");
  EXPECT_FALSE(copy.Empty());  // drawn into its image
  // Assigning copies settings; each keeps its own chart.
  TChartImage third;
  third.Assign(&source);
  EXPECT_NE(third.Chart(), c.Chart.get());
  EXPECT_EQ(third.Chart()->Title()->Caption(), "Picture");
  // A chart handed in stays when the picture is cleared: not freed, and still the content.
  source.Clear();
  EXPECT_EQ(c.Chart->Title()->Caption(), "Picture");
  EXPECT_FALSE(source.GetEmpty());
  EXPECT_EQ(source.Chart(), c.Chart.get());
  EXPECT_FALSE(source.OwnsChart());
}

// Handing a picture the chart it already holds changes nothing: the chart lives on, and a chart
// the picture made is still the picture's to free.
TEST(ChartPicture, HandingBackItsOwnChartKeepsIt) {
  TChartImage image;
  TChart* own = image.Chart();
  own->Title()->SetCaption("Own");
  image.SetChart(own);
  ASSERT_TRUE(image.HasChart());
  EXPECT_EQ(image.Chart(), own);
  EXPECT_EQ(image.Chart()->Title()->Caption(), "Own");
  EXPECT_TRUE(image.OwnsChart());
  TToolsChart c;
  image.SetChart(c.Chart.get());
  image.SetChart(c.Chart.get());
  EXPECT_EQ(image.Chart(), c.Chart.get());
  EXPECT_FALSE(image.OwnsChart());
}

// A chart picture held by a picture: making it transparent through the graphic it is (the back
// image's switch, the back-image editor) gives its chart no colour, whatever the value; handing it
// another chart tells the picture, so that its owner repaints.
TEST(ChartPicture, HeldByAPictureItAnswersAsAGraphic) {
  TToolsChart source;
  QTemporaryDir dir;
  const QString file = dir.filePath("chart.kiv");
  SaveChartToFile(source.Chart.get(), file, true, false);

  TToolsChart host;
  ASSERT_TRUE(host.Chart->GetBackImage()->LoadFromFile(file));
  auto* back = dynamic_cast<TChartImage*>(host.Chart->GetBackImage()->Graphic());
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->Chart()->Color(), clNone);
  host.Chart->SetBackImageTransp(true);
  EXPECT_EQ(back->Chart()->Color(), clNone);
  back->Chart()->SetColor(clYellow);
  TGraphic* graphic = back;
  graphic->SetTransparent(false);
  EXPECT_EQ(back->Chart()->Color(), clNone);

  TChart other(nullptr);
  TPicture picture;
  int changes = 0;
  picture.OnChange = [&] { ++changes; };
  ASSERT_TRUE(picture.LoadFromFile(file));
  auto* image = dynamic_cast<TChartImage*>(picture.Graphic());
  ASSERT_NE(image, nullptr);
  const int loaded = changes;
  image->SetChart(&other);
  EXPECT_EQ(changes, loaded + 1);
  EXPECT_EQ(image->Chart(), &other);
  // A graphic not held by a picture has nobody to tell; a copy of a held one is held by none.
  TChartImage alone;
  alone.SetChart(&other);
  EXPECT_EQ(alone.Chart(), &other);
  std::unique_ptr<TGraphic> copy = image->Clone();
  dynamic_cast<TChartImage&>(*copy).SetChart(&other);
  EXPECT_EQ(changes, loaded + 1);
}

namespace {
// A panel colour no series, wall or palette entry uses, so that counting it shows the chart's
// own background and nothing else.
constexpr TColor kMark = TColor(0x3C1E5A);

int MarkPixels(const QImage& img) {
  const QColor mark(0x5A, 0x1E, 0x3C);
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += QColor(img.pixel(x, y)) == mark;
  return n;
}
}  // namespace

// A ".kiv" loads as a chart picture; copying the picture keeps the chart with its data,
// streaming it stores the chart stream, and its image is the chart as it is now.
TEST(ChartPicture, PicturesKeepTheChartThroughCopiesAndStreams) {
  TToolsChart c;
  c.Chart->Title()->SetCaption("Picture");
  QTemporaryDir dir;
  const QString file = dir.filePath("chart.kiv");
  SaveChartToFile(c.Chart.get(), file, true, false);
  TPicture picture;
  ASSERT_TRUE(picture.LoadFromFile(file));
  auto* image = dynamic_cast<TChartImage*>(picture.Graphic());
  ASSERT_NE(image, nullptr);
  const int points = image->Chart()->Series(0)->Count();
  ASSERT_GT(points, 0);

  TPicture copy;
  copy.Assign(&picture);
  auto* copied = dynamic_cast<TChartImage*>(copy.Graphic());
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied->Chart(), image->Chart());
  EXPECT_EQ(copied->Chart()->Series(0)->Count(), points);

  TMemoryStream data;
  picture.WriteData(data);
  data.Seek(0, soBeginning);
  char head[12] = {};
  data.ReadBuffer(head, 12);
  EXPECT_EQ(QByteArray(head, 12), QByteArray("\x0bTChartImage"));
  data.Seek(0, soBeginning);
  TPicture back;
  back.ReadData(data);
  auto* read = dynamic_cast<TChartImage*>(back.Graphic());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Chart()->Title()->Caption(), "Picture");
  EXPECT_EQ(read->Chart()->Series(0)->Count(), points);

  EXPECT_EQ(MarkPixels(picture.Graphic()->Image()), 0);
  image->Chart()->SetColor(kMark);
  EXPECT_GT(MarkPixels(picture.Graphic()->Image()), 1000) << "drawn afresh, not kept from the load";
}

// A chart picture as a chart's back image travels in the chart file as the chart stream, in binary
// and text form alike, and the outer chart draws the inner chart as it is now.
TEST(ChartPicture, BackImageHoldingAChartTravelsInChartFiles) {
  TToolsChart inner(40);
  inner.Chart->Title()->SetCaption("Inner");
  inner.Chart->SetColor(kMark);
  TChartImage image;
  image.SetChart(inner.Chart.get());
  TPicture holder;
  holder.SetGraphic(&image);
  TToolsChart outer(10);
  outer.Chart->GetBackImage()->Assign(&holder);
  ASSERT_NE(dynamic_cast<TChartImage*>(outer.Chart->GetBackImage()->Graphic()), nullptr);

  for (const bool text : {false, true}) {
    SCOPED_TRACE(text ? "text" : "binary");
    TMemoryStream file;
    SaveChartToStream(outer.Chart.get(), file, true, text);
    file.SetPosition(0);
    TChart back(nullptr);
    back.SetBounds(0, 0, 400, 300);
    TCustomAxisPanel* target = &back;
    LoadChartFromStream(target, file);
    auto* read = dynamic_cast<TChartImage*>(back.GetBackImage()->Graphic());
    ASSERT_NE(read, nullptr) << "stored as a chart, not a plain picture";
    EXPECT_EQ(read->Chart()->Title()->Caption(), "Inner");
    ASSERT_EQ(read->Chart()->SeriesCount(), 1);
    EXPECT_EQ(read->Chart()->Series(0)->Count(), 40);
    EXPECT_EQ(read->Chart()->Series(0)->YValue(7), (7 * 37) % 101);

    // The outer chart shows the inner one; changing the inner chart changes what is shown.
    const std::unique_ptr<TBitmap> drawn(back.KivCreateBitmap());
    ASSERT_NE(drawn, nullptr);
    EXPECT_GT(MarkPixels(drawn->Image()), 1000);
    read->Chart()->SetColor(clBlue);
    const std::unique_ptr<TBitmap> again(back.KivCreateBitmap());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(MarkPixels(again->Image()), 0);
  }
}

// Pictures stored before chart pictures were kept as charts still load as the plain pictures
// they were: a PNG picture, and a bitmap with its size ahead of the file.
TEST(ChartPicture, PlainPicturesStoredBeforeStillLoad) {
  QImage img(3, 2, QImage::Format_RGB32);
  img.fill(qRgb(0, 0, 255));
  img.setPixel(2, 1, qRgb(10, 200, 30));
  struct Case {
    const char* cls;
    const char* format;
    bool sized;
  };
  for (const Case& c : {Case{"TPngImage", "PNG", false}, Case{"TBitmap", "BMP", true}}) {
    SCOPED_TRACE(c.cls);
    QByteArray file;
    QBuffer buf(&file);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(img.save(&buf, c.format));
    TMemoryStream data;
    data.WriteByte(uint8_t(strlen(c.cls)));
    data.WriteBuffer(c.cls, strlen(c.cls));
    if (c.sized) {
      const uint32_t size = uint32_t(file.size());
      const uint8_t le[4] = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24)};
      data.WriteBuffer(le, 4);
    }
    data.WriteBuffer(file.constData(), file.size());
    data.SetPosition(0);
    TPicture picture;
    picture.ReadData(data);
    ASSERT_TRUE(picture.HasGraphic());
    EXPECT_EQ(dynamic_cast<TChartImage*>(picture.Graphic()), nullptr);
    const QImage& read = picture.Graphic()->Image();
    ASSERT_EQ(read.size(), QSize(3, 2));
    EXPECT_EQ(QColor(read.pixel(2, 1)), QColor(10, 200, 30));
    // Written again it stays a PNG picture.
    TMemoryStream out;
    picture.WriteData(out);
    out.SetPosition(0);
    char head[10] = {};
    out.ReadBuffer(head, 10);
    EXPECT_EQ(QByteArray(head, 10), QByteArray("\x09TPngImage"));
  }
}

// ---------------------------------------------------------------- editor and previewer

namespace {
struct EditorHook : ::testing::Test {
  std::function<QDialog*(TChartEditor*)> saved = KivCreateChartEditForm;
  ui::TModalHook savedModal = ui::ModalHook;
  void TearDown() override {
    KivCreateChartEditForm = saved;
    ui::ModalHook = savedModal;
  }
};
}  // namespace

TEST_F(EditorHook, NothingWithoutAChart) {
  int made = 0, events = 0;
  KivCreateChartEditForm = [&](TChartEditor*) -> QDialog* {
    ++made;
    return new QDialog;
  };
  TChartEditor editor;
  editor.OnShow = [&](QWidget*) { ++events; };
  editor.OnClose = [&](QWidget*) { ++events; };
  editor.Execute();
  EXPECT_EQ(made, 0);
  EXPECT_EQ(events, 0);
}

TEST_F(EditorHook, AnExceptionStillRestoresTheChartAndClosesTheForm) {
  TToolsChart c;
  QPointer<QDialog> form;
  KivCreateChartEditForm = [&](TChartEditor*) -> QDialog* {
    form = new QDialog;
    return form.data();
  };
  ui::ModalHook = [](QDialog*) -> int { throw std::runtime_error("editor failed"); };
  TChartEditor editor;
  editor.SetChart(c.Chart.get());
  editor.AutoRepaint = false;
  bool repaintWhileOpen = true;
  int closed = 0;
  editor.OnShow = [&](QWidget*) {};
  editor.OnClose = [&](QWidget* f) {
    ++closed;
    EXPECT_EQ(f, form.data());
  };
  ui::ModalHook = [&](QDialog*) -> int {
    repaintWhileOpen = c.Chart->RepaintOnChange;
    throw std::runtime_error("editor failed");
  };
  EXPECT_THROW(editor.Execute(), std::runtime_error);
  EXPECT_FALSE(repaintWhileOpen);
  EXPECT_TRUE(c.Chart->RepaintOnChange);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(form.isNull());
}

TEST(ChartEditorComponent, ChartAndSeriesStayTogether) {
  TToolsChart a, b;
  TChartEditor editor;
  editor.SetChart(a.Chart.get());
  editor.SetSeries(b.Series);
  EXPECT_EQ(editor.Chart(), b.Chart.get());
  editor.SetChart(a.Chart.get());
  EXPECT_EQ(editor.Series(), nullptr);
  editor.SetSeries(a.Series);
  delete a.Series;
  EXPECT_EQ(editor.Series(), nullptr);
}

// A series that no chart holds yet belongs to no other chart: neither drops the other.
TEST(ChartEditorComponent, ASeriesOfNoChartKeepsTheChartAndIsKeptByIt) {
  TToolsChart a;
  TLineSeries loose(nullptr);
  {
    TChartEditor editor;
    editor.SetChart(a.Chart.get());
    editor.SetSeries(&loose);
    EXPECT_EQ(editor.Chart(), a.Chart.get());
    EXPECT_EQ(editor.Series(), &loose);
  }
  {
    TChartEditor editor;
    editor.SetSeries(&loose);
    EXPECT_EQ(editor.Chart(), nullptr);  // no chart set: none is taken from the series
    editor.SetChart(a.Chart.get());
    EXPECT_EQ(editor.Series(), &loose);
  }
}

// The editor runs at the resolution asked for: the window, its fonts and the controls placed
// by hand grow with it, and it takes that resolution.
TEST_F(EditorHook, PixelsPerInchScalesTheFormItsFontsAndControls) {
  TToolsChart c;
  struct Seen {
    QSize form;
    int fontPixels = 0;
    QRect child;
    int ppi = 0;
  };
  QWidget* child = nullptr;
  KivCreateChartEditForm = [&](TChartEditor*) -> QDialog* {
    auto* form = new QDialog;  // with the program's font, as the editor's window
    form->resize(400, 300);
    child = new QWidget(form);
    child->setGeometry(10, 20, 100, 30);
    return form;
  };
  const QFont appFont = QApplication::font();
  sysutils::ScopeGuard restoreFont([&] { QApplication::setFont(appFont); });
  QFont font = appFont;
  font.setPixelSize(11);
  QApplication::setFont(font);
  for (int ppi : {0, 96, 192}) {
    SCOPED_TRACE(ppi);
    Seen seen;
    ui::ModalHook = [&](QDialog* d) {
      seen = {d->size(), d->font().pixelSize(), child->geometry(), KivFormPixelsPerInch(d)};
      return int(QDialog::Rejected);
    };
    TChartEditor editor;
    editor.SetChart(c.Chart.get());
    editor.PixelsPerInch = ppi;
    editor.Execute();
    const int k = ppi == 192 ? 2 : 1;
    EXPECT_EQ(seen.form, QSize(400 * k, 300 * k));
    EXPECT_EQ(seen.fontPixels, 11 * k);
    EXPECT_EQ(seen.child, QRect(10 * k, 20 * k, 100 * k, 30 * k));
    EXPECT_EQ(seen.ppi, ppi == 0 ? 96 : ppi);
  }
}

TEST_F(EditorHook, PreviewerSettingsLastOrEndWithTheDialog) {
  TToolsChart c;
  TChartPreviewer previewer;
  previewer.SetChart(c.Chart.get());
  previewer.Options = KivDefaultPreviewOptions & ~(1u << cpoProportional) & ~(1u << cpoChangePrinter);
  previewer.Options |= 1u << cpoPrintPanel;
  auto printPanel = sysutils::ScopedAssign(PrintKivPanel, false);
  bool printPanelWhileOpen = false, printersEnabled = true;
  ui::ModalHook = [&](QDialog* d) {
    printPanelWhileOpen = PrintKivPanel;
    printersEnabled = static_cast<TChartPreview*>(d)->CBPrinters->isEnabled();
    EXPECT_EQ(previewer.GetPreview()->Panel(), c.Chart.get());
    return int(QDialog::Accepted);
  };
  previewer.Execute();
  EXPECT_TRUE(printPanelWhileOpen);
  EXPECT_FALSE(printersEnabled);
  EXPECT_FALSE(PrintKivPanel);
  EXPECT_FALSE(c.Chart->PrintProportional());
  EXPECT_EQ(previewer.GetPreview(), nullptr);
  // An exception on the way restores the print switch all the same.
  ui::ModalHook = [](QDialog*) -> int { throw std::runtime_error("preview failed"); };
  EXPECT_THROW(previewer.Execute(), std::runtime_error);
  EXPECT_FALSE(PrintKivPanel);
  EXPECT_EQ(previewer.GetPreview(), nullptr);
}

// ---------------------------------------------------------------- components by name and in streams

TEST(EditorComponents, FoundByNameWithTheirPublishedProperties) {
  struct Case {
    const char* cls;
    std::vector<std::string> props;
  } cases[] = {
      {"TChartEditor",
       {"Name", "Tag", "Chart", "OnClose", "OnShow", "AutoRepaint", "DefaultTab", "HideTabs", "HighLightTabs", "Options",
        "PixelsPerInch", "RememberPosition", "Series", "Title", "TreeView", "OnChangeSeriesOrder"}},
      {"TChartPreviewer",
       {"Name", "Tag", "Chart", "OnClose", "OnShow", "Options", "PaperColor", "Title", "WindowState", "OnAfterDraw"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    const TClassInfo* cls = GetClass(c.cls);
    ASSERT_NE(cls, nullptr);
    std::unique_ptr<TComponent> made(cls->NewComponent(nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ClassName(), c.cls);
    std::vector<std::string> names;
    for (const TPropInfo* p : GetPropList(made.get())) names.push_back(p->Name);
    EXPECT_EQ(names, c.props);
    // Everything at its declared default: nothing but the name is written.
    made->SetName("Component1");
    EXPECT_TRUE(PropertyLines(made.get()).isEmpty()) << PropertyLines(made.get()).join('|').toStdString();
  }
  const TClassInfo* panelClass = GetClass("TChartEditorPanel");
  ASSERT_EQ(panelClass, TChartEditorPanel::StaticClass());
  std::unique_ptr<TComponent> panel(panelClass->NewComponent(nullptr));
  ASSERT_NE(dynamic_cast<TChartEditorPanel*>(panel.get()), nullptr);
  std::vector<std::string> names;
  for (const TPropInfo* p : GetPropList(panel.get())) names.push_back(p->Name);
  const std::vector<std::string> published = {
      "Name", "Tag", "Chart", "BevelOuter", "Locked", "Align", "UseDockManager", "DockSite", "DragCursor",
      "DragMode", "Enabled", "ParentColor", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "TabStop",
      "Visible", "Anchors", "AutoSize", "Constraints", "DragKind", "OnClick", "OnContextPopup", "OnDblClick",
      "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
      "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize", "OnMouseWheel", "OnMouseWheelDown", "OnMouseWheelUp",
      "OnStartDrag", "OnConstrainedResize", "OnCanResize", "OnDockDrop", "OnDockOver", "OnEndDock", "OnGetSiteInfo",
      "OnStartDock", "OnUnDock"};
  EXPECT_EQ(names, published);
  panel->SetName("ChartEditorPanel1");
  EXPECT_TRUE(PropertyLines(panel.get()).isEmpty()) << PropertyLines(panel.get()).join('|').toStdString();
}

// A form file holding the panel's control settings loads, and they are written back.
TEST(EditorComponents, AnEditorPanelKeepsTheSettingsOfAFormFile) {
  const QStringList lines = {"Align = alClient",       "UseDockManager = False",  "DockSite = True",
                             "DragMode = dmAutomatic", "ParentShowHint = False",  "ShowHint = True",
                             "TabOrder = 2",           "TabStop = True",          "Anchors = [akLeft, akTop, akRight]",
                             "AutoSize = True",        "Constraints.MinWidth = 300", "DragKind = dkDock",
                             "OnEnter = EditorEnter",  "OnUnDock = EditorUnDock"};
  TChartEditorPanel panel(static_cast<TComponent*>(nullptr));
  ReadComponentText("object ChartEditorPanel1: TChartEditorPanel\n  " + lines.join("\n  ") + "\nend\n", &panel);
  EXPECT_EQ(panel.Align(), alClient);
  EXPECT_EQ(panel.Control().TabOrder, 2);
  EXPECT_EQ(panel.Control().Constraints.MinWidth, 300);
  EXPECT_EQ(PropertyLines(&panel), lines);
}

TEST(EditorComponents, SettingsAndReferencesComeBackFromAStream) {
  TComponent form(nullptr);
  form.SetName("Form1");
  auto* chart = new TChart(&form);
  chart->SetName("Chart1");
  auto* series = new TLineSeries(&form);
  series->SetName("Series1");
  series->SetParentChart(chart);
  auto* editor = new TChartEditor(&form);
  editor->SetName("ChartEditor1");
  editor->SetChart(chart);
  editor->SetSeries(series);
  editor->AutoRepaint = false;
  editor->DefaultTab = cetSeriesData;
  editor->HideTabs = (1u << cetTools) | (1u << cetExport);
  editor->Options = (1u << ceAdd) | (1u << ceGroups);
  editor->PixelsPerInch = 120;
  editor->TreeView = true;
  editor->SetTitle("Правка");
  auto* previewer = new TChartPreviewer(&form);
  previewer->SetName("ChartPreviewer1");
  previewer->SetChart(chart);
  previewer->Options = (1u << cpoAsBitmap) | (1u << cpoDragChart);
  previewer->PaperColor = clSilver;
  previewer->WindowState = wsMaximized;
  previewer->SetTitle("Preview");
  const QString text = ComponentText(&form);
  EXPECT_TRUE(text.contains("HideTabs = [cetExport, cetTools]")) << text.toStdString();
  EXPECT_TRUE(text.contains("Options = [ceAdd, ceGroups]")) << text.toStdString();
  EXPECT_TRUE(text.contains("Options = [cpoDragChart, cpoAsBitmap]")) << text.toStdString();

  TMemoryStream stream;
  WriteComponent(stream, &form);
  stream.SetPosition(0);
  TComponent copy(nullptr);
  ReadComponent(stream, &copy);
  auto* e = dynamic_cast<TChartEditor*>(copy.FindComponent("ChartEditor1"));
  auto* p = dynamic_cast<TChartPreviewer*>(copy.FindComponent("ChartPreviewer1"));
  ASSERT_NE(e, nullptr) << text.toStdString();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(e->Chart(), copy.FindComponent("Chart1"));
  EXPECT_NE(e->Chart(), nullptr);
  EXPECT_EQ(e->Series(), copy.FindComponent("Series1"));
  EXPECT_FALSE(e->AutoRepaint);
  EXPECT_EQ(e->DefaultTab, cetSeriesData);
  EXPECT_EQ(e->HideTabs, editor->HideTabs);
  EXPECT_EQ(e->Options, editor->Options);
  EXPECT_EQ(e->PixelsPerInch, 120);
  EXPECT_TRUE(e->TreeView);
  EXPECT_EQ(e->Title(), "Правка");
  EXPECT_EQ(p->Chart(), e->Chart());
  EXPECT_EQ(p->Options, previewer->Options);
  EXPECT_EQ(p->PaperColor, clSilver);
  EXPECT_EQ(p->WindowState, wsMaximized);
  EXPECT_EQ(p->Title(), "Preview");
}
