#include "ModalDialog.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QIdentityProxyModel>
#include <algorithm>

#include "DateText.h"

namespace ui {

TModalHook ModalHook;

namespace {
// Room a window frame takes beside the title: its icon and its buttons.
constexpr int kFrameButtons = 110;

// A window manager elides a title that does not fit the frame ("Парам… порта"): the dialog is
// at least as wide as its title in a title bar's bold, somewhat larger font, plus the frame's
// buttons.
void FitTitle(QDialog* dialog) {
  const QString title = dialog->windowTitle();
  if (title.isEmpty()) return;
  QFont font = dialog->font();
  font.setBold(true);
  const int need = QFontMetrics(font).horizontalAdvance(title) * 5 / 4 + kFrameButtons;
  // A dialog nobody sized takes its layout's size when it is shown.
  const bool sized = dialog->testAttribute(Qt::WA_Resized);
  if ((sized ? dialog->width() : dialog->sizeHint().width()) >= need) return;
  dialog->setMaximumWidth(std::max(dialog->maximumWidth(), need));
  dialog->setMinimumWidth(std::max(dialog->minimumWidth(), need));
  if (sized) dialog->resize(need, dialog->height());
}

// A dialog opened without a parent would go behind the window it was opened from: it belongs to
// that window, which keeps it above and centres it.
void KeepAboveOpener(QDialog* dialog) {
  if (dialog->parentWidget()) return;
  QWidget* opener = QApplication::activeWindow();
  if (!opener || opener == dialog) return;
  dialog->setParent(opener, dialog->windowFlags() | Qt::Dialog);
}
// The toolkit's file list writes its dates in the machine's locale ("13 Dec"): they take the
// program's date format instead, as every other date it shows.
class TLocalDates : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    constexpr int kModifiedColumn = 3;
    if (role == Qt::DisplayRole && index.column() == kModifiedColumn)
      if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel())) {
        const QDateTime t = files->lastModified(mapToSource(index));
        if (!t.isValid()) return QString();
        TDateTime value = 0;
        if (!TryEncodeDateTime(t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                               t.time().minute(), 0, 0, value))
          return QString();
        return QString::fromStdString(FormatDateTime("ddddd hh:nn", value));
      }
    return QIdentityProxyModel::data(index, role);
  }
};

void LocalDates(QDialog* dialog) {
  auto* files = qobject_cast<QFileDialog*>(dialog);
  if (!files || files->proxyModel()) return;
  files->setOption(QFileDialog::DontUseNativeDialog);
  files->setProxyModel(new TLocalDates(files));
}
}  // namespace

int ShowModal(QDialog* dialog) {
  FitTitle(dialog);
  LocalDates(dialog);
  if (ModalHook) {
    const int result = ModalHook(dialog);
    dialog->setResult(result);
    return result;
  }
  KeepAboveOpener(dialog);
  return dialog->exec();
}

}  // namespace ui
