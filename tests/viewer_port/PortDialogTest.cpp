// The port settings dialog behind "Настроить порт", and the port settings kept in the settings file
// from one start of the program to the next.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DevsimLine.h"
#include "IniFiles.h"
#include "Kivrussian.h"
#include "Main.h"
#include "Maincore.h"
#include "ModalAnswer.h"
#include "Modbus.h"
#include "Modbusengine.h"
#include "Portdialog.h"
#include "Portparamunit.h"
#include "ScopeGuard.h"
#include "WarningRecorder.h"

namespace fs = std::filesystem;

namespace {

std::vector<QString> Items(const QComboBox* c) {
  std::vector<QString> items;
  for (int i = 0; i < c->count(); ++i) items.push_back(c->itemText(i));
  return items;
}

// Picks the item of a combo box by its text.
void Choose(QComboBox* c, const QString& text) {
  const int i = c->findText(text);
  ASSERT_GE(i, 0) << text.toStdString();
  c->setCurrentIndex(i);
}

TEST(PortDialog, OffersWhatTheLibraryAcceptsAndStartsFromTheCurrentSettings) {
  TPortDialog d("COM3", TCommConfig{57600, 7, 2, 1});
  EXPECT_EQ(d.windowTitle(), "Параметры порта COM3");
  std::vector<QString> rates;
  for (uint32_t r : TComPort::BaudRates) rates.push_back(QString::number(r));
  EXPECT_EQ(Items(d.ComboBoxBaudRate), rates);
  EXPECT_EQ(Items(d.ComboBoxByteSize), (std::vector<QString>{"5", "6", "7", "8"}));
  EXPECT_EQ(Items(d.ComboBoxParity), (std::vector<QString>{"Нет", "Нечёт", "Чёт", "Маркер", "Пробел"}));
  EXPECT_EQ(Items(d.ComboBoxStopBits), (std::vector<QString>{"1", "1,5", "2"}));
  EXPECT_EQ(d.ComboBoxBaudRate->currentText(), "57600");
  EXPECT_EQ(d.ComboBoxParity->currentText(), "Чёт");
  EXPECT_EQ(d.ComboBoxStopBits->currentText(), "1,5");
  EXPECT_EQ(d.Buttons->button(QDialogButtonBox::Cancel)->text(), "Отмена");

  // Untouched, the dialog gives back what it was given.
  const TCommConfig same = d.Config();
  EXPECT_EQ(same.BaudRate, 57600u);
  EXPECT_EQ(same.ByteSize, 7);
  EXPECT_EQ(same.Parity, 2);
  EXPECT_EQ(same.StopBits, 1);

  // Each choice maps to its code.
  Choose(d.ComboBoxBaudRate, "921600");
  Choose(d.ComboBoxByteSize, "5");
  Choose(d.ComboBoxParity, "Пробел");
  Choose(d.ComboBoxStopBits, "2");
  const TCommConfig chosen = d.Config();
  EXPECT_EQ(chosen.BaudRate, 921600u);
  EXPECT_EQ(chosen.ByteSize, 5);
  EXPECT_EQ(chosen.Parity, 4);
  EXPECT_EQ(chosen.StopBits, 2);
}

// A rate from an old settings file that the table lacks is kept, not replaced by the first entry.
TEST(PortDialog, KeepsARateOutsideTheTable) {
  TPortDialog d("COM1", TCommConfig{600, 8, 0, 0});
  EXPECT_EQ(d.ComboBoxBaudRate->currentText(), "600");
  EXPECT_EQ(d.Config().BaudRate, 600u);
}

class PortSetupTest : public ::testing::Test {
 protected:
  // The window speaks Russian, as the program does; the tests after this one do not.
  sysutils::ScopeGuard<void (*)()> english_{[] { KivSetEnglish(); }};
  void SetUp() override {
    char pattern[] = "/tmp/ostrilo-portdlg-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    home_ = fs::current_path();
    // The chart layouts of the main window's core live in the current directory.
    fs::current_path(dir_);
    ASSERT_TRUE(sim_.Start({"--slave", "1"})) << sim_.Error();
  }
  void TearDown() override {
    TComPort::SetCommDialogProc(nullptr, nullptr);
    fs::current_path(home_);
    fs::remove_all(dir_);
  }
  std::string Ini(const std::string& content) {
    const std::string path = (dir_ / "Ostrilo.ini").string();
    std::ofstream(path) << content;
    return path;
  }
  // Answers the port dialog: picks these texts and presses OK, or presses Cancel.
  static std::function<int(QDialog*)> Answer(bool ok, QString baud = {}, QString bits = {}, QString parity = {},
                                             QString stop = {}) {
    return [=](QDialog* dialog) {
      auto* d = dynamic_cast<TPortDialog*>(dialog);
      if (!d) return int(QDialog::Rejected);
      if (!ok) return int(QDialog::Rejected);
      Choose(d->ComboBoxBaudRate, baud);
      Choose(d->ComboBoxByteSize, bits);
      Choose(d->ComboBoxParity, parity);
      Choose(d->ComboBoxStopBits, stop);
      return int(QDialog::Accepted);
    };
  }

  testline::WarningRecorder warnings_;
  testline::DevsimProcess sim_;
  fs::path dir_, home_;
};

// "Настроить порт" shows the dialog the program registered: OK takes its settings into the port
// settings and the engine's port, Cancel changes nothing.
TEST_F(PortSetupTest, OkAppliesAndCancelChangesNothing) {
  RegisterPortDialog(nullptr);
  TModbus modbus;
  TPortParam p(&modbus, Ini("[Сеть]\nСкорость обмена=9600\n"));
  p.SetPort(sim_.Com());
  {
    ModalAnswer cancel(Answer(false));
    p.SetupPort();
    EXPECT_EQ(cancel.Calls, 1);
  }
  EXPECT_EQ(p.BaudRate, 9600u);
  EXPECT_EQ(p.Parity, 0);
  {
    ModalAnswer ok(Answer(true, "38400", "7", "Нечёт", "2"));
    p.SetupPort();
    EXPECT_EQ(ok.Calls, 1);
  }
  EXPECT_EQ(p.GetPort(), sim_.Com());
  EXPECT_EQ(p.BaudRate, 38400u);
  EXPECT_EQ(p.ByteSize, 7);
  EXPECT_EQ(p.Parity, 1);
  EXPECT_EQ(p.StopBits, 2);
  EXPECT_EQ(modbus.Engine->Port->BaudRate, 38400u);
  EXPECT_EQ(modbus.Engine->Port->Parity, 1);
  EXPECT_TRUE(warnings_.Texts.empty());
}

// The window's port controls: a saved port that is not there selects "None"; choosing "None" is
// refused with the warning for port 0 and keeps the port; choosing a listed port takes it; while
// the port is open its list and its setup are off, and closing gives both back.
TEST_F(PortSetupTest, ThePortListItsNoneEntryAndTheOpenCloseToggle) {
  TFormMain w(Ini("[Сеть]\nНомер порта=250\nСкорость обмена=115200\n"));
  QComboBox* ports = w.ComboBoxPortNumber;
  ASSERT_GE(ports->count(), 2);
  EXPECT_EQ(ports->itemText(0), "None");
  EXPECT_EQ(ports->currentIndex(), 0);
  int simEntry = -1;
  for (int i = 1; i < ports->count(); ++i) {
    EXPECT_NE(PortOfListText(ports->itemText(i)), 250u);
    if (PortOfListText(ports->itemText(i)) == sim_.Com()) simEntry = i;
  }
  ASSERT_GT(simEntry, 0);
  EXPECT_TRUE(warnings_.Texts.empty());

  ports->setCurrentIndex(0);
  emit ports->activated(0);
  ASSERT_EQ(warnings_.Texts.size(), 1u);
  EXPECT_EQ(warnings_.Texts[0], "Ком-порт №0 отсутствует!");
  EXPECT_EQ(w.Core->PortParam->GetPort(), 250);

  ports->setCurrentIndex(simEntry);
  emit ports->activated(simEntry);
  EXPECT_EQ(warnings_.Texts.size(), 1u);
  EXPECT_EQ(w.Core->PortParam->GetPort(), sim_.Com());
  EXPECT_EQ(w.Core->Modbus->Engine->Port->PortNumber, sim_.Com());

  w.ButtonOpenClosePort->click();
  ASSERT_TRUE(w.Core->PortOpen);
  EXPECT_EQ(w.ButtonOpenClosePort->text(), "Закрыть порт");
  EXPECT_FALSE(ports->isEnabled());
  EXPECT_FALSE(w.ActionPortSetup->isEnabled());
  w.ButtonOpenClosePort->click();
  EXPECT_FALSE(w.Core->PortOpen);
  EXPECT_FALSE(w.Core->Modbus->Engine->Port->IsOpen());
  EXPECT_EQ(w.ButtonOpenClosePort->text(), "Открыть порт");
  EXPECT_TRUE(ports->isEnabled());
  EXPECT_TRUE(w.ActionPortSetup->isEnabled());
}

// Choose a port and its settings, close the program, start it again: the same port and settings,
// and the archive settings beside them.
TEST_F(PortSetupTest, PortAndSettingsSurviveARestart) {
  RegisterPortDialog(nullptr);
  const std::string path = Ini("[Архив]\nПоследний прочитанный том=1\n");
  {
    TMainCore core(path);
    core.PortParam->SetPort(sim_.Com());
    ModalAnswer ok(Answer(true, "57600", "8", "Чёт", "1,5"));
    core.PortParam->SetupPort();
    core.LastVolume = 4;
    core.DevAddress = 9;
  }
  TIniFile file(path);
  EXPECT_TRUE(file.SectionExists("Архив"));
  EXPECT_TRUE(file.SectionExists("Сеть"));

  TMainCore again(path);
  EXPECT_EQ(again.PortParam->GetPort(), sim_.Com());
  EXPECT_EQ(again.PortParam->BaudRate, 57600u);
  EXPECT_EQ(again.PortParam->Parity, 2);
  EXPECT_EQ(again.PortParam->StopBits, 1);
  EXPECT_EQ(again.Modbus->Engine->Port->PortNumber, sim_.Com());
  EXPECT_EQ(again.Modbus->Engine->Port->BaudRate, 57600u);
  EXPECT_EQ(again.LastVolume, 4u);
  EXPECT_EQ(again.DevAddress, 9);
  EXPECT_TRUE(warnings_.Texts.empty());
}

}  // namespace
