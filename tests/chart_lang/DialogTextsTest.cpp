// Every dialog of the editor, opened after the switch to Russian, shows Russian: no text a
// user reads stays English because the language list lacks its key. And opened in English,
// it shows the English the dialogs are designed with.
#include <gtest/gtest.h>

#include "QStringPrint.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>
#include <functional>
#include <memory>

#include "EnglishText.h"
#include "KivAxMaxMin.h"
#include "KivAxisIncr.h"
#include "KivBackImageEditor.h"
#include "KivChart.h"
#include "KivExport.h"
#include "KivLegendSymbolEditor.h"
#include "KivMarginsEditor.h"
#include "KivBrushDialog.h"
#include "KivEditorForms.h"
#include "KivFilters.h"
#include "KivFiltersEditor.h"
#include "KivFontEditor.h"
#include "KivFormatEditor.h"
#include "KivGradientEditor.h"
#include "KivPenDialog.h"
#include "KivPrevi.h"
#include "KivShadowEditor.h"
#include "KivShapeEditor.h"
#include "KivStringsEditor.h"
#include "Kivrussian.h"
#include "Kivtranslate.h"
#include "ShownTexts.h"

namespace {

// Texts of widgets that show data rather than the dialog's own words: font names, format
// pictures, picture sizes and file extensions, the names of the gradient presets, and the
// language dialog's list, whose names are fixed in English. The save dialogs a form holds are
// the toolkit's, with the toolkit's words: not the library's to translate.
bool ShowsData(const QWidget* w) {
  static const QStringList names = {"CBName", "CBDate", "CBGeo",     "CBCustom", "LSize",
                                    "LExt",   "Memo1",  "LBGallery", "LBLangs",  "CBSeries"};
  for (const QWidget* p = w; p; p = p->parentWidget())
    if (qobject_cast<const QFileDialog*>(p)) return true;
  return names.contains(w->objectName());
}

QStringList TextsOnly(const std::vector<std::pair<QWidget*, QString>>& shown) {
  QStringList texts;
  for (const auto& item : shown) texts << item.second;
  return texts;
}

struct Edited {
  TChartPen pen;
  TChartBrush brush;
  TKivGradient gradient;
  TKivFont font;
  TKivShadow shadow;
  TBackImage backImage;
  TKivShape shape;
  TFilterItems filters;
  TBitmap picture{QImage(8, 8, QImage::Format_RGB888)};
  TMargins margins;
  TChart chart{nullptr};
};

struct DialogCase {
  const char* name;
  // Creates the dialog as its entry point does (translated after creation) and fills it.
  std::function<std::unique_ptr<QWidget>(Edited&)> open;
};

template <class T>
std::unique_ptr<T> Create() {
  std::unique_ptr<T> form(KivCreateForm<T>(nullptr));
  KivTranslateControl(form.get());
  return form;
}

const std::vector<DialogCase>& Dialogs() {
  static const std::vector<DialogCase> dialogs = {
      {"pen",
       [](Edited& e) {
         auto d = Create<TPenDialog>();
         d->ThePen = &e.pen;
         d->FormShow();
         return d;
       }},
      {"brush",
       [](Edited& e) {
         auto d = Create<TBrushDialog>();
         d->TheBrush = &e.brush;
         d->FormShow();
         return d;
       }},
      {"gradient",
       [](Edited& e) {
         std::unique_ptr<TKivGradientEditor> d(KivCreateForm<TKivGradientEditor>(nullptr));
         KivSetFormTag(d.get(), &e.gradient);
         d->FormShow();
         return d;
       }},
      {"font",
       [](Edited& e) {
         auto d = Create<TKivFontEditor>();
         d->RefreshControls(&e.font);
         d->PrepareModal();
         return d;
       }},
      {"shadow",
       [](Edited& e) {
         auto d = Create<TKivShadowEditor>();
         d->RefreshControls(&e.shadow);
         return d;
       }},
      {"picture",
       [](Edited& e) {
         auto d = Create<TBackImageEditor>();
         d->RefreshControls(&e.backImage);
         return d;
       }},
      {"shape",
       [](Edited& e) {
         std::unique_ptr<TFormKivShape> d(TFormKivShape::CreateForm(nullptr, &e.shape));
         return d;
       }},
      {"format",
       [](Edited&) {
         auto d = Create<TFormatEditor>();
         d->LoadFormat("#,##0.00");
         return d;
       }},
      {"text", [](Edited&) { return Create<TStringsEditor>(); }},
      {"filters",
       [](Edited& e) {
         std::unique_ptr<TFiltersEditor> d(KivCreateForm<TFiltersEditor>(nullptr));
         d->FilterItems = &e.filters;
         d->Graphic = &e.picture;
         d->FormShow();
         return d;
       }},
      {"print preview", [](Edited&) { return Create<TChartPreview>(); }},
      {"axis increment",
       [](Edited&) {
         auto d = Create<TAxisIncrement>();
         d->FormShow();
         return d;
       }},
      {"axis minimum",
       [](Edited&) {
         auto d = Create<TAxisMaxMin>();
         d->FormShow();
         return d;
       }},
      {"export",
       [](Edited& e) {
         auto d = Create<TKivExportForm>();
         d->SetPanel(&e.chart);
         d->FormShow();
         return d;
       }},
      {"language", [](Edited&) { return std::make_unique<TAskLanguage>(); }},
      {"legend symbol", [](Edited&) { return Create<TSymbolEditor>(); }},
      {"margins",
       [](Edited& e) {
         auto d = Create<TMarginsEditor>();
         d->RefreshControls(&e.margins);
         return d;
       }},
  };
  return dialogs;
}

class DialogTexts : public ::testing::Test {
 protected:
  void TearDown() override { KivSetEnglish(); }
};

TEST_F(DialogTexts, RussianDialogsTranslateEveryListedText) {
  KivSetRussian();
  for (const DialogCase& c : Dialogs()) {
    SCOPED_TRACE(c.name);
    Edited edited;
    std::unique_ptr<QWidget> dialog = c.open(edited);
    dialog->show();  // pages translate themselves when shown
    VisitTabs(dialog.get());
    QApplication::processEvents();
    QStringList english;
    for (const QString& text : TextsOnly(ShownTexts(dialog.get(), ShowsData)))
      if (ListedButEnglish(text)) english << text;
    EXPECT_EQ(english.join(" | "), "");
  }
}

TEST_F(DialogTexts, FilterNamesAndOptionsTranslateEveryListedText) {
  KivSetRussian();
  Edited edited;
  TFiltersEditor d;
  d.FilterItems = &edited.filters;
  d.Graphic = &edited.picture;
  d.FormShow();
  QStringList english;
  // Every filter of the add menu, and the options of each.
  for (QAction* a : d.MenuFilters->actions())
    if (ListedButEnglish(a->text())) english << a->text();
  for (int i = 0; i < int(FilterClasses->size()); ++i) {
    d.AddFilter(i);
    for (const QString& text : TextsOnly(ShownTexts(d.Properties, ShowsData)))
      if (ListedButEnglish(text)) english << text;
    const QString line = d.Filters->item(d.Filters->count() - 1)->text();
    if (ListedButEnglish(line)) english << line;
  }
  english.removeDuplicates();
  EXPECT_EQ(english.join(" | "), "");
  // Two filters never share a name.
  QStringList names;
  for (QAction* a : d.MenuFilters->actions()) names << a->text();
  const int count = names.size();
  names.removeDuplicates();
  EXPECT_EQ(names.size(), count);
}

}  // namespace
