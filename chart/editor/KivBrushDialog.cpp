#include "KivBrushDialog.h"

#include "PictureClasses.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <array>
#include <cmath>

#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivProcs.h"
#include "Kivtranslate.h"
#include "MessageDialog.h"
#include "ModalDialog.h"

// ---------------------------------------------------------------- item bitmaps

namespace {
const char* const kItemNames[TBrushDialog::ItemCount] = {"Solid",
                                                         "None",
                                                         "Horizontal",
                                                         "Vertical",
                                                         "Diagonal",
                                                         "Back Diagonal",
                                                         "Cross",
                                                         "Diagonal Cross",
                                                         "Fill 80%",
                                                         "Fill 60%",
                                                         "Fill 40%",
                                                         "Fill 20%",
                                                         "Fill 10%",
                                                         "Zig zag",
                                                         "Vertical small",
                                                         "Horiz. small",
                                                         "Diag. small",
                                                         "Back Diag. small",
                                                         "Cross small",
                                                         "Diag. Cross small",
                                                         "Metal",
                                                         "Wood",
                                                         "Stone",
                                                         "Clouds",
                                                         "Grass",
                                                         "Fire",
                                                         "Snow"};

// The program's pattern bitmap "KivBrush<n>" (n = 1..12): black on white, white being the
// colour the brush leaves through.
QImage Pattern(int n) {
  TBitmap bitmap;
  if (!KivLoadBitmap(&bitmap, QStringLiteral("KivBrush") + QString::number(n), QString())) return QImage();
  return bitmap.Image().convertToFormat(QImage::Format_RGB888);
}

// Deterministic value noise, so that the textures are the same on every run.
double Noise(int x, int y, int seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2147483647u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return double((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double Smooth(double x, double y, int seed, int cell) {
  const int x0 = int(x) / cell, y0 = int(y) / cell;
  const double fx = (x - x0 * cell) / cell, fy = (y - y0 * cell) / cell;
  auto n = [&](int a, int b) { return Noise(a, b, seed); };
  const double top = n(x0, y0) * (1 - fx) + n(x0 + 1, y0) * fx;
  const double bottom = n(x0, y0 + 1) * (1 - fx) + n(x0 + 1, y0 + 1) * fx;
  return top * (1 - fy) + bottom * fy;
}

QImage Texture(int n) {
  QImage img(64, 64, QImage::Format_RGB888);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const double a = 0.6 * Smooth(x, y, n, 8) + 0.4 * Noise(x, y, n + 100);
      QColor c;
      switch (n) {
        case 0:
          c = QColor::fromHsv(210, 20, int(150 + 80 * a + 20 * std::sin(y / 3.0)));
          break;   // metal
        case 1: {  // wood: rings
          const double ring = std::fmod(std::hypot(x - 20.0, y * 0.3) + 6 * Smooth(x, y, n, 16), 8.0) / 8.0;
          c = QColor::fromHsv(28, 180, int(90 + 90 * ring));
          break;
        }
        case 2:
          c = QColor::fromHsv(30, 15, int(90 + 110 * a));
          break;  // stone
        case 3:
          c = QColor::fromHsv(210, int(140 * (1 - a)), 255);
          break;  // clouds
        case 4:
          c = QColor::fromHsv(100, 200, int(70 + 130 * a));
          break;  // grass
        case 5:
          c = QColor::fromHsv(int(10 + 45 * a), 255, int(180 + 75 * a));
          break;  // fire
        default:
          c = QColor::fromHsv(200, int(40 * a), int(225 + 30 * a));
          break;  // snow
      }
      img.setPixelColor(x, y, c);
    }
  return img;
}

const std::array<QImage, TBrushDialog::ItemCount>& Bitmaps() {
  static const std::array<QImage, TBrushDialog::ItemCount> bitmaps = [] {
    std::array<QImage, TBrushDialog::ItemCount> b;
    for (int i = 1; i <= TBrushDialog::PatternItems; ++i) b[TBrushDialog::StyleItems + i - 1] = Pattern(i);
    for (int i = TBrushDialog::StyleItems + TBrushDialog::PatternItems; i < TBrushDialog::ItemCount; ++i)
      b[i] = Texture(i - TBrushDialog::StyleItems - TBrushDialog::PatternItems);
    return b;
  }();
  return bitmaps;
}

Qt::BrushStyle QtBrushStyle(TBrushStyle s) {
  switch (s) {
    case bsClear:
      return Qt::NoBrush;
    case bsHorizontal:
      return Qt::HorPattern;
    case bsVertical:
      return Qt::VerPattern;
    case bsFDiagonal:
      return Qt::FDiagPattern;
    case bsBDiagonal:
      return Qt::BDiagPattern;
    case bsCross:
      return Qt::CrossPattern;
    case bsDiagCross:
      return Qt::DiagCrossPattern;
    default:
      return Qt::SolidPattern;
  }
}

// Each item: a small sample box of its style or bitmap, then its name.
class TBrushStyleDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
    const QRect r = option.rect;
    const int item = index.row();
    if (item != int(bsClear)) {
      const QRect box(r.left() + 2, r.top() + 2, 14, r.height() - 4);
      if (const QImage* bitmap = TBrushDialog::ItemBitmap(item)) {
        painter->drawImage(box, *bitmap);
      } else {
        painter->fillRect(box, Qt::white);
        painter->fillRect(box, QBrush(Qt::black, QtBrushStyle(TBrushStyle(item))));
      }
    }
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(r.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize s = QStyledItemDelegate::sizeHint(option, index);
    return QSize(s.width() + 20, std::max(s.height(), 18));
  }
};

template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}
}  // namespace

const QImage* TBrushDialog::ItemBitmap(int item) {
  if (item < StyleItems || item >= ItemCount) return nullptr;
  const QImage& bitmap = Bitmaps()[size_t(item)];
  return bitmap.isNull() ? nullptr : &bitmap;
}

// ---------------------------------------------------------------- dialog

TBrushDialog::TBrushDialog(QWidget* owner) : QDialog(owner) {
  setObjectName("BrushDialog");
  setWindowTitle("Pattern Color Editor");
  LStyle = Named(new QListWidget(this), "LStyle");
  LStyle->setItemDelegate(new TBrushStyleDelegate(LStyle));
  for (const char* name : kItemNames) LStyle->addItem(QString::fromLatin1(name));
  BColor = Named(new TButtonColor(this), "BColor");
  BColor->setText("&Color...");
  BBackColor = Named(new TButtonColor(this), "BBackColor");
  BBackColor->setText("&Back...");
  CBTransparent = Named(new QCheckBox("&Transparent", this), "CBTransparent");
  GBImage = Named(new QGroupBox("Image:", this), "GBImage");
  ImagePreview = Named(new QLabel(GBImage), "Image1");
  ImagePreview->setFixedSize(64, 64);
  ImagePreview->setScaledContents(true);
  ImagePreview->setFrameShape(QFrame::Box);
  BBrowse = Named(new QPushButton(KivMsg_BrowseImage, GBImage), "BBrowse");
  auto* imageLayout = new QHBoxLayout(GBImage);
  imageLayout->addWidget(ImagePreview);
  imageLayout->addWidget(BBrowse, 0, Qt::AlignTop);
  PanelExtra = Named(new QWidget(this), "PanelExtra");
  auto* extraLayout = new QVBoxLayout(PanelExtra);
  extraLayout->setContentsMargins(0, 0, 0, 0);
  PanelExtra->hide();
  PanelOK = Named(new QWidget(this), "PanelOK");
  BOK = Named(new QPushButton("OK", PanelOK), "BOK");
  BCancel = Named(new QPushButton("Cancel", PanelOK), "BCancel");
  BOK->setDefault(true);
  auto* okLayout = new QVBoxLayout(PanelOK);
  okLayout->setContentsMargins(0, 0, 0, 0);
  okLayout->addWidget(BOK);
  okLayout->addWidget(BCancel);

  auto* right = new QVBoxLayout;
  right->addWidget(BColor);
  right->addWidget(BBackColor);
  right->addWidget(CBTransparent);
  right->addWidget(PanelExtra);
  right->addWidget(GBImage);
  right->addStretch(1);
  right->addWidget(PanelOK);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(LStyle, 1);
  layout->addLayout(right);
  resize(340, 300);

  connect(LStyle, &QListWidget::currentRowChanged, this, [this] { StyleClick(); });
  connect(CBTransparent, &QCheckBox::clicked, this, [this] { TransparentClick(); });
  BColor->OnClick = [this](TKivButton*) { CheckControls(); };
  BBackColor->OnClick = [this](TKivButton*) { BackColorClick(); };
  connect(BBrowse, &QPushButton::clicked, this, [this] { BrowseClick(); });
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TBrushDialog::~TBrushDialog() = default;

void TBrushDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

bool TBrushDialog::HasImage() const {
  return TheBrush && ((TheBrush->ImageIfAny() && TheBrush->ImageIfAny()->HasGraphic()) || TheBrush->Bitmap());
}

void TBrushDialog::FormShow() {
  if (!TheBrush) return;
  if (!FBackup) FBackup = std::make_unique<TChartBrush>();
  FBackup->Assign(TheBrush);
  FLoading = true;
  BColor->LinkProperty(TheBrush, "Color");
  BBackColor->LinkProperty(TheBrush, "BackColor");
  // A brush image that is one of the list's bitmaps selects that item.
  int row = int(TheBrush->Style());
  if (TPicture* image = TheBrush->ImageIfAny(); image && image->HasGraphic()) {
    row = -1;
    for (int i = StyleItems; i < ItemCount; ++i)
      if (const QImage* item = ItemBitmap(i);
          item && image->Graphic()->Image().convertToFormat(QImage::Format_RGB888) == *item)
        row = i;
  }
  LStyle->setCurrentRow(row);
  // The names may have been translated since the list was made.
  LStyle->setMinimumWidth(KivListFitWidth(LStyle));
  CBTransparent->setChecked(TheBrush->BackColor() == clNone);
  FLoading = false;
  CheckControls();
  CheckImage();
}

void TBrushDialog::CheckControls() {
  const bool none = TheBrush && TheBrush->Style() == bsClear;
  BColor->setEnabled(!none);
  BBackColor->setEnabled(!none);
  // Only a colour choice takes "transparent" back.
  CBTransparent->setEnabled(!CBTransparent->isChecked());
  BColor->update();
  BBackColor->update();
}

void TBrushDialog::CheckImage() {
  const bool has = HasImage();
  BBrowse->setText(has ? KivMsg_ClearImage : KivMsg_BrowseImage);
  if (has && TheBrush->ImageIfAny() && TheBrush->ImageIfAny()->HasGraphic())
    ImagePreview->setPixmap(QPixmap::fromImage(TheBrush->ImageIfAny()->Graphic()->Image()));
  else if (has)
    ImagePreview->setPixmap(QPixmap::fromImage(*TheBrush->Bitmap()));
  else
    ImagePreview->clear();
}

void TBrushDialog::StyleClick() {
  const int row = LStyle->currentRow();
  if (FLoading || !TheBrush || row < 0) return;
  if (row < StyleItems) {
    TheBrush->SetImage(nullptr);
    TheBrush->SetBitmap(nullptr);
    TheBrush->SetStyle(TBrushStyle(row));
  } else if (const QImage* image = ItemBitmap(row)) {
    TBitmap bitmap(*image);
    // The small patterns leave what is behind them through their white.
    if (row < StyleItems + PatternItems) {
      bitmap.SetTransparentColor(clWhite);
      bitmap.SetTransparent(true);
    }
    TheBrush->GetImage()->SetGraphic(&bitmap);
  }
  CheckControls();
  CheckImage();
}

void TBrushDialog::TransparentClick() {
  if (FLoading || !TheBrush || !CBTransparent->isChecked()) return;
  TheBrush->SetBackColor(clNone);
  CheckControls();
}

void TBrushDialog::BackColorClick() {
  FLoading = true;
  CBTransparent->setChecked(TheBrush && TheBrush->BackColor() == clNone);
  FLoading = false;
  CheckControls();
}

void TBrushDialog::BrowseClick() {
  if (!TheBrush) return;
  if (HasImage()) {
    TheBrush->SetImage(nullptr);
    TheBrush->SetBitmap(nullptr);
    LStyle->setCurrentRow(int(TheBrush->Style()));
  } else {
    const QString fileName = KivGetPictureFileName(this);
    if (fileName.isEmpty() || !KivLoadPictureAsBitmap(this, TheBrush->GetImage(), fileName)) return;
    LStyle->clearSelection();
  }
  CheckControls();
  CheckImage();
}

void TBrushDialog::reject() {
  if (TheBrush && FBackup) {
    TheBrush->Assign(FBackup.get());
    // Assign keeps an image the backup does not have.
    if (!FBackup->ImageIfAny()) TheBrush->SetImage(nullptr);
    if (!FBackup->Bitmap()) TheBrush->SetBitmap(nullptr);
  }
  QDialog::reject();
}

bool EditChartBrush(QWidget* owner, TChartBrush* brush) {
  std::unique_ptr<TBrushDialog> form(KivCreateForm<TBrushDialog>(owner));
  form->TheBrush = brush;
  KivTranslateControl(form.get());
  form->FormShow();
  return ui::ShowModal(form.get()) == QDialog::Accepted;
}

// ---------------------------------------------------------------- helpers

bool EditKivFont(QWidget* owner, TFont* font) {
  if (!font) return false;
  QFontDialog dialog(font->ToQFont(), owner);
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  if (ui::ShowModal(&dialog) != QDialog::Accepted) return false;
  const QFont chosen = dialog.currentFont();
  TFont copy;
  copy.AssignFont(*font);
  copy.SetName(chosen.family());
  if (chosen.pixelSize() > 0)
    copy.SetHeight(-chosen.pixelSize());
  else if (chosen.pointSize() > 0)
    copy.SetSize(chosen.pointSize());
  TFontStyles style = 0;
  if (chosen.bold()) style |= FontStyleBit(fsBold);
  if (chosen.italic()) style |= FontStyleBit(fsItalic);
  if (chosen.underline()) style |= FontStyleBit(fsUnderline);
  if (chosen.strikeOut()) style |= FontStyleBit(fsStrikeOut);
  copy.SetStyle(style);
  font->AssignFont(copy);
  return true;
}

QString KivGetPictureFileName(QWidget* owner) {
  QStringList patterns;
  for (const QByteArray& format : QImageReader::supportedImageFormats()) patterns << "*." + QString(format);
  // Picture classes of the program's own (chart files) open as pictures too.
  patterns << PictureClassPatterns();
  QFileDialog dialog(owner, QString(), QString(),
                     KivTranslateText(QStringLiteral("Pictures")) + QStringLiteral(" (%1)").arg(patterns.join(' ')));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (ui::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}

namespace {
void ReportUnreadablePicture(const QString& fileName) {
  ui::ShowMessageBox(ui::mtError, KivTranslateText(QStringLiteral("Picture")).toStdString(),
                     (fileName + '\n' + KivTranslateText(QStringLiteral("is not a picture that can be read.")))
                         .toStdString());
}
}  // namespace

bool KivLoadPictureAsBitmap(QWidget* /*owner*/, TPicture* picture, const QString& fileName) {
  // Loaded as a picture, so that the program's own picture classes (chart files) that the
  // dialog offers load too; any such picture becomes a bitmap of its size.
  TPicture loaded;
  if (!loaded.LoadFromFile(fileName) || !loaded.HasGraphic()) {
    ReportUnreadablePicture(fileName);
    return false;
  }
  TBitmap bitmap(loaded.Graphic()->Image());
  bitmap.Make24();
  picture->SetGraphic(&bitmap);
  return true;
}

void KivLoadClearImage(QWidget* owner, TPicture* picture) {
  if (!picture) return;
  if (picture->HasGraphic()) {
    picture->SetGraphic(nullptr);
    return;
  }
  const QString fileName = KivGetPictureFileName(owner);
  if (!fileName.isEmpty() && !picture->LoadFromFile(fileName)) ReportUnreadablePicture(fileName);
}
