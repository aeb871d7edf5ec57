// The message table against the texts the library showed before the texts became a table:
// data/message_texts.tsv holds, per text, its English and its Russian wording as the old
// start-up and Russian switch left them (\r, \n, \t and \\ escaped).
#include <gtest/gtest.h>

#include "QStringPrint.h"

#include <QFile>
#include <QStringList>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "KivConst.h"
#include "KivCoreUnits.h"
#include "KivEditorUnits.h"
#include "Kivrussian.h"

namespace {

std::map<std::string, TKivMsgId> IdsByName() {
  std::map<std::string, TKivMsgId> ids;
#define X(name, text) ids.emplace(#name, name);
#define XS(name, text)
#include "KivConstList.inc"
  ids.emplace("KivMsg_KivExtension", KivMsg_KivExtension);
#include "KivProCoList.inc"
#undef XS
#undef X
  return ids;
}

QString Unescape(const QString& s) {
  QString out;
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] != u'\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const QChar c = s[++i];
    out += c == u'r' ? QChar(u'\r') : c == u'n' ? QChar(u'\n') : c == u't' ? QChar(u'\t') : c;
  }
  return out;
}

struct Row {
  std::string name;
  QString english, russian;
};

std::vector<Row> Rows() {
  QFile file(QStringLiteral(TEST_DATA_DIR "/message_texts.tsv"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << TEST_DATA_DIR;
  std::vector<Row> rows;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.isEmpty()) continue;
    const QStringList f = QString::fromUtf8(line).split(u'\t');
    EXPECT_EQ(f.size(), 3) << line.constData();
    if (f.size() == 3) rows.push_back({f[0].toStdString(), Unescape(f[1]), Unescape(f[2])});
  }
  return rows;
}

class MessageTableTest : public ::testing::Test {
 protected:
  void TearDown() override { KivSetEnglish(); }
};

TEST_F(MessageTableTest, EveryTextReadsAsBeforeInBothLanguages) {
  const auto ids = IdsByName();
  ASSERT_EQ(ids.size(), KivMsgCount) << "a name given to two ids";
  const std::vector<Row> rows = Rows();
  ASSERT_EQ(rows.size(), KivMsgCount);
  std::set<std::string> seen;
  for (const Row& r : rows) {
    const auto it = ids.find(r.name);
    ASSERT_NE(it, ids.end()) << r.name << " has no id";
    EXPECT_TRUE(seen.insert(r.name).second) << r.name;
  }

  KivSetEnglish();
  for (const Row& r : rows) EXPECT_EQ(ids.at(r.name).Text(), r.english) << r.name;
  KivSetRussian();
  for (const Row& r : rows) EXPECT_EQ(ids.at(r.name).Text(), r.russian) << r.name;
  KivSetEnglish();
  for (const Row& r : rows) EXPECT_EQ(ids.at(r.name).Text(), r.english) << r.name;
}

TEST_F(MessageTableTest, ALanguageSwitchSwapsTablesAndLeavesThemAlone) {
  const TKivTextTable& english = KivEnglishTexts();
  const QString before = english[KivMsg_Cancel.Index()];
  KivSetRussian();
  EXPECT_EQ(&KivCurrentTexts(), &KivRussianTexts());
  EXPECT_EQ(QString(KivMsg_Cancel), QString::fromUtf8("Отмена"));
  // A second switch reuses the table built by the first.
  const TKivTextTable* first = &KivRussianTexts();
  KivSetRussian();
  EXPECT_EQ(&KivCurrentTexts(), first);
  EXPECT_EQ(english[KivMsg_Cancel.Index()], before) << "the English table itself changed";
  KivSetEnglish();
  EXPECT_EQ(&KivCurrentTexts(), &english);
}

// The extended parts' texts go at their unit's shut-down, whatever the language, and come back
// in English with its start-up. The core texts are the core unit's and stay in the language
// they are in, also those the extended parts declare too (one id each).
TEST_F(MessageTableTest, TheExtensionUnitsShutDownClearsItsTexts) {
  const std::pair<TKivMsgId, const char*> shared[] = {{KivMsg_PeriodRange, "Period must be >= 0"},
                                                      {KivMsg_Edit, "Edit"},
                                                      {KivMsg_AntiAlias, "Anti-Alias"},
                                                      {KivMsg_DBSumEditCaption, "Database Summary"}};
  for (bool russian : {false, true}) {
    SCOPED_TRACE(russian ? "Russian" : "English");
    if (russian) KivSetRussian();
    const QString cancel = KivMsg_Cancel;
    std::vector<QString> sharedBefore;
    for (const auto& [id, english] : shared) sharedBefore.push_back(id);
    UnRegisterKivProCoUnit();
    for (TKivMsgId id : {KivMsg_GalleryPolar, KivCommanMsg_Rotate, KivMsg_MPEGFile})
      EXPECT_TRUE(id.isEmpty()) << id.Index();
    for (std::size_t i = 0; i < std::size(shared); ++i) {
      EXPECT_FALSE(sharedBefore[i].isEmpty()) << shared[i].second;
      EXPECT_EQ(QString(shared[i].first), sharedBefore[i]) << shared[i].second;
    }
    EXPECT_EQ(QString(KivMsg_Cancel), cancel);
    RegisterKivProCoUnit();
    EXPECT_EQ(QString(KivMsg_GalleryPolar), "Polar");
    EXPECT_EQ(QString(KivCommanMsg_Rotate), "Rotate");
    EXPECT_EQ(QString(KivMsg_Cancel), cancel);
    EXPECT_EQ(QString(KivMsg_Cancel), russian ? QString::fromUtf8("Отмена") : QString("Cancel"));
    for (std::size_t i = 0; i < std::size(shared); ++i)
      EXPECT_EQ(QString(shared[i].first), sharedBefore[i]) << shared[i].second;
  }
  // The core's own start-up gives the core its texts, the extended parts' stay cleared.
  UnRegisterKivProCoUnit();
  RegisterKivConstUnit();
  for (const auto& [id, english] : shared) EXPECT_EQ(QString(id), english);
  EXPECT_TRUE(KivMsg_GalleryPolar.isEmpty());
  RegisterKivProCoUnit();
  EXPECT_EQ(QString(KivMsg_GalleryPolar), "Polar");
}

}  // namespace
