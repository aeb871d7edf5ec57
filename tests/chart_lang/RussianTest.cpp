// Switching the library's texts to Russian and back.
#include <gtest/gtest.h>

#include "QStringPrint.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QWidget>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EnglishText.h"
#include "KivConst.h"
#include "KivProCo.h"
#include "KivProcs.h"
#include "Kivrussian.h"
#include "Kivtranslate.h"
#include "StringList.h"

namespace {

struct Variable {
  const char* name;
  const TKivMsgId* value;
};

// Every message variable of the core and of the extension, each once.
std::vector<Variable> AllVariables() {
  std::vector<Variable> v;
#define X(name, text) v.push_back({#name, &name});
#include "KivConstList.inc"
#undef X
#define X(name, text) v.push_back({#name, &name});
#define XS(name, text)
#include "KivProCoList.inc"
#undef XS
#undef X
  return v;
}

// Variables whose Russian text keeps Latin words: number pictures and font names, component
// palette pages and code snippets of the designer, programmer errors naming a property or
// method, and the two pie hints of the toolbar that the Russian table keeps in English.
const QSet<QString>& KeptLatin() {
  static const QSet<QString> names = {
      "KivMsg_FillSample", "KivMsg_ExportPanelNotSet", "KivMsg_SeriesTextFieldZero",
      "KivMsg_DefLogValueFormat", "KivMsg_GalleryLogoFont",    "KivMsg_DefaultFontName",  "KivMsg_SeriesParentNoSelf",
      "KivMsg_PrivateDeclarations", "KivMsg_PublicDeclarations", "tcAdditional",          "tcDControls",
      "tcQReport",                "KivMsg_FunctionCustom",     "KivMsg_ThemeKivgraf",     "KivMsg_ThemeExcel",
      "KivCommanMsg_NormalPieLabel", "KivCommanMsg_PieExploding"};
  return names;
}

std::map<std::string, QString> Snapshot() {
  std::map<std::string, QString> m;
  for (const Variable& v : AllVariables()) m[v.name] = *v.value;
  return m;
}

// The texts as the units' start-up left them, before any test switched a language.
std::map<std::string, QString>* gStartUp = nullptr;

class StartUpTexts : public ::testing::Environment {
 public:
  void SetUp() override { gStartUp = new std::map<std::string, QString>(Snapshot()); }
  void TearDown() override {
    delete gStartUp;
    gStartUp = nullptr;
  }
};
const auto* const kStartUp = ::testing::AddGlobalTestEnvironment(new StartUpTexts);

class RussianTest : public ::testing::Test {
 protected:
  void SetUp() override { KivSetEnglish(); }
  void TearDown() override { KivSetEnglish(); }
};

TEST_F(RussianTest, VariablesAreDistinctAndAllHaveEnglishTexts) {
  const auto all = AllVariables();
  ASSERT_GT(all.size(), 340u);  // the core's texts and the extension's own
  std::map<int, const char*> seen;
  for (const Variable& v : all) {
    EXPECT_TRUE(seen.emplace(v.value->Index(), v.name).second) << v.name;
    EXPECT_FALSE(v.value->isEmpty()) << v.name;
  }
  EXPECT_EQ(KivMsg_PageNumberDesc, "Shows current chart Page number and total number of Pages in chart.");
  EXPECT_EQ(KivMsg_GalleryHorizBoxPlot, "Horizontal\rBoxPlot");
  EXPECT_EQ(KivMsg_AnswerVectorIndex, "Answer Vector index must be between 1 and %d");
}

TEST_F(RussianTest, ToolbarRotationTextCarriesDegreeSigns) {
  EXPECT_EQ(QString::asprintf(KivCommanMsg_Rotating.toUtf8().constData(), 30, 45),
            QString::fromUtf8("Rotation: 30\u00B0 Elevation: 45\u00B0"));
  KivSetRussian();
  EXPECT_EQ(KivCommanMsg_Rotate, QString::fromUtf8("Вращение"));
  EXPECT_EQ(QString::asprintf(KivCommanMsg_Rotating.toUtf8().constData(), 30, 45),
            QString::fromUtf8("Вращение: 30° Наклон: 45°"));
}

TEST_F(RussianTest, RussianSetsTheTextsAndEnglishRestoresEveryVariable) {
  const auto english = Snapshot();
  ASSERT_NE(gStartUp, nullptr);
  EXPECT_EQ(english, *gStartUp) << "English must equal the start-up texts";
  EXPECT_EQ(KivCommanMsg_Rotate, "Rotate");
  KivSetRussian();

  const std::pair<const TKivMsgId*, const char*> expected[] = {
      {&KivCommanMsg_Normal, "Нормально"},
      {&KivCommanMsg_Edit, "Редактирование"},
      {&KivCommanMsg_Print, "Печать"},
      {&KivCommanMsg_Copy, "Копировать"},
      {&KivCommanMsg_Save, "Сохранить"},
      {&KivCommanMsg_3D, "3D"},
      {&KivCommanMsg_Rotating, "Вращение: %d° Наклон: %d°"},
      {&KivCommanMsg_Rotate, "Вращение"},
      {&KivCommanMsg_Moving, "Гориз.смещение: %d Верт.смещение: %d"},
      {&KivCommanMsg_Move, "Двигать"},
      {&KivCommanMsg_Zooming, "Приближ: %d %%"},
      {&KivCommanMsg_Zoom, "Приближение"},
      {&KivCommanMsg_Depthing, "3D: %d %%"},
      {&KivCommanMsg_Depth, "Глубина"},
      {&KivCommanMsg_Chart, "График"},
      {&KivCommanMsg_Panel, "Панель"},
      {&KivCommanMsg_RotateLabel, "Нажми %s для вращения"},
      {&KivCommanMsg_MoveLabel, "Нажми %s для движения"},
      {&KivCommanMsg_ZoomLabel, "Нажми %s для приближения"},
      {&KivCommanMsg_DepthLabel, "Нажми %s для измен. размера 3D"},
      {&KivCommanMsg_NormalLabel, "Нажмите Левую кнопку для приближения, Правую кнопку для скролла"},
      {&KivCommanMsg_NormalPieLabel, "Drag a Pie Slice to Explode it"},
      {&KivCommanMsg_PieExploding, "Slice: %d Exploded: %d %%"},
      {&KivMsg_PageOfPages, "Страница %d из %d"},
      {&KivMsg_LoadChart, "Открыть Kivgraf..."},
      {&KivMsg_SaveChart, "Сохранить Kivgraf..."},
      {&KivMsg_KivFiles, "Kivgraf Pro файлы"},
      {&KivMsg_PeriodRange, "Период должен быть >= 0"},
      {&KivMsg_NoLines, "Нет линий"},
      {&KivMsg_Cancel, "Отмена"},
      {&KivMsg_GalleryPolar, "Полярный"},
  };
  for (const auto& [variable, text] : expected) EXPECT_EQ(*variable, QString::fromUtf8(text));
  EXPECT_TRUE(KivMsg_InvalidKivFile.endsWith("*." + KivMsg_KivExtension));
  EXPECT_FALSE(KivLanguageHotKeyAtEnd);
  EXPECT_TRUE(KivLanguageCanUpper);
  EXPECT_EQ(KivLanguage, KivRussianLanguage);

  // The variables of the Russian list are Russian; every other keeps its English text.
  QFile file(QStringLiteral(TEST_DATA_DIR "/russian_variables.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QSet<QString> listed;
  for (const QByteArray& line : file.readAll().split('\n'))
    if (!line.isEmpty()) listed.insert(QString::fromLatin1(line));
  EXPECT_EQ(listed.size(), 395);
  int russian = 0;
  for (const Variable& v : AllVariables()) {
    if (!listed.contains(QString::fromLatin1(v.name))) {
      EXPECT_EQ(*v.value, gStartUp->at(v.name)) << v.name;
    } else if (!KeptLatin().contains(v.name)) {
      EXPECT_FALSE(English(*v.value)) << v.name << ": " << v.value->toStdString();
      ++russian;
    }
  }
  EXPECT_GT(russian, 350);

  KivLanguageHotKeyAtEnd = true;
  KivLanguageCanUpper = false;
  KivSetEnglish();
  for (const Variable& v : AllVariables()) EXPECT_EQ(*v.value, gStartUp->at(v.name)) << v.name;
  EXPECT_EQ(KivLanguage, KivEnglishLanguage);
  EXPECT_FALSE(KivLanguageHotKeyAtEnd);
  EXPECT_TRUE(KivLanguageCanUpper);
}

TEST_F(RussianTest, LanguageListIsBuiltOnceAndLooksUpFirstLines) {
  KivSetRussian();
  TStringList* first = KivRussianLanguage;
  ASSERT_NE(first, nullptr);
  const int count = first->Count();
  KivSetRussian();
  EXPECT_EQ(KivRussianLanguage, first);
  EXPECT_EQ(KivRussianLanguage->Count(), count);

  // Every line is a normalised key, "=", a text; 588 keys, some given twice.
  std::map<std::string, int> keys;
  for (int i = 0; i < count; ++i) {
    const std::string line = first->Get(i);
    const size_t eq = line.find('=');
    ASSERT_NE(eq, std::string::npos) << line;
    const QString key = QString::fromStdString(line.substr(0, eq));
    EXPECT_EQ(key, key.toUpper()) << line;
    EXPECT_EQ(key, key.trimmed()) << line;
    EXPECT_FALSE(key.endsWith(':') || key.endsWith("...") || key.contains('&')) << line;
    EXPECT_GT(line.size(), eq + 1) << line;
    ++keys[line.substr(0, eq)];
  }
  // The 588 keys of the library's list, the last line's being YES.
  EXPECT_EQ(keys.size(), 588u);
  EXPECT_EQ(keys["INCREMENT"], 2);
  EXPECT_EQ(keys["KIVGRAF PRINT PREVIEW"], 2);
  EXPECT_EQ(first->Get(0), "GRADIENT EDITOR=Редактор градиента");
  EXPECT_EQ(first->Get(count - 1), "YES=Да");

  const std::pair<const char*, const char*> lookups[] = {
      {"Increment", "Шаг"},   {"Kivgraf Print Preview", "Просмотр печати Kivgraf"},
      {"OK", "Ok"},           {"&Cancel", "Отмена"},
      {"Colors:", "Цвета:"},  {"&Print...", "Печатать..."},
      {"Help", "Помощь"},     {"Close", "Закрыть"},
      {"Copy", "Копировать"}, {"Font", "Шрифт"},
  };
  for (const auto& [in, out] : lookups) {
    QString s = in;
    QString hotKeys;
    EXPECT_TRUE(KivCanTranslate(s, hotKeys)) << in;
    EXPECT_EQ(s, QString::fromUtf8(out)) << in;
  }
}

// Texts whose Russian must fit the place the dialogs show them in, not another sense of the
// English word: the brush's background colour, the format editor's kind of format, the pen's
// dot spacing, the image mode, the tile filter. Texts the list does not hold stay English.
TEST_F(RussianTest, TextsCarryTheSenseOfTheirDialogs) {
  KivSetRussian();
  const std::pair<const char*, const char*> senses[] = {
      {"&Back...", "Фон..."},
      {"&Number", "Число"},
      {"Sp&ace:", "Интервал:"},
      {"C&ustom", "Особый"},
      {"Tile", "Плитка"},
      {"Momentum Div", "Импульс (отношение)"},
      {"SubFoot", "Второй подвал"},
      {"Mosaic", nullptr},
      {"&Bold", nullptr},
      {"Numeric Format", nullptr},
      {"Text Editor", nullptr},
      {"Filters", nullptr},
  };
  for (const auto& [in, out] : senses) {
    QString s = in;
    QString hotKeys;
    EXPECT_EQ(KivCanTranslate(s, hotKeys), out != nullptr) << in;
    if (out) {
      EXPECT_EQ(s, QString::fromUtf8(out)) << in;
    }
  }
  EXPECT_EQ(KivMsg_FunctionMomentumDiv, QString::fromUtf8("Импульс\r(отношение)"));
  // Texts shown outside forms go through the same list.
  EXPECT_EQ(KivTranslateText("Colors"), QString::fromUtf8("Цвета"));
  EXPECT_EQ(KivTranslateText("Pictures"), "Pictures");
  EXPECT_EQ(KivTranslateText("no such text"), "no such text");
}

TEST_F(RussianTest, FormsCreatedAfterTheSwitchSpeakItsLanguage) {
  KivSetRussian();
  EXPECT_EQ(KivTranslateHook, &KivTranslateAControl);
  QWidget russian;
  russian.setWindowTitle("Gradient Editor");
  auto* cancel = new QPushButton("Cancel", &russian);
  KivTranslateControl(&russian);
  EXPECT_EQ(russian.windowTitle(), QString::fromUtf8("Редактор градиента"));
  EXPECT_EQ(cancel->text(), QString::fromUtf8("Отмена"));

  KivSetEnglish();
  QWidget english;
  english.setWindowTitle("Gradient Editor");
  KivTranslateControl(&english);
  EXPECT_EQ(english.windowTitle(), "Gradient Editor");
  // A form translated before stays as it is.
  EXPECT_EQ(cancel->text(), QString::fromUtf8("Отмена"));
}

// The switch is the library's own: Qt's standard texts (buttons, the file dialog's entry kinds)
// are not the library's to translate.
TEST_F(RussianTest, SwitchingLeavesQtsOwnTextsAlone) {
  const auto qtTexts = [] {
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    return QStringList{box.button(QDialogButtonBox::Cancel)->text().remove('&'),
                       QCoreApplication::translate("QAbstractFileIconProvider", "Drive"),
                       QCoreApplication::translate("QAbstractFileIconProvider", "%1 File").arg("kiv")};
  };
  const QStringList english = qtTexts();
  EXPECT_EQ(english, (QStringList{"Cancel", "Drive", "kiv File"}));
  KivSetRussian();
  EXPECT_EQ(QString(KivCommanMsg_Rotate), QString::fromUtf8("Вращение"));
  EXPECT_EQ(qtTexts(), english);
  KivSetEnglish();
  EXPECT_EQ(qtTexts(), english);
}

}  // namespace
