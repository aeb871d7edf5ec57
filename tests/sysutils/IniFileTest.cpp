#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "SysUtils.h"

namespace fs = std::filesystem;

namespace {

class IniFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("ini_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

// The viewer's settings file as an older installation wrote it: Windows-1251, CR LF.
const char* const kViewerIni =
    "; Ostrilo\r\n"
    "[Сеть]\r\n"
    "Номер порта=3\r\n"
    "Скорость обмена=19200\r\n"
    "\r\n"
    "[Архив]\r\n"
    "Последний прочитанный том=12\r\n"
    "Использовать полярные координаты=1\r\n";

TEST_F(IniFile, Windows1251FileWithCyrillicSections) {
  std::string cp;
  ASSERT_TRUE(Utf8ToCp1251(kViewerIni, cp));
  Write(Path("Ostrilo.ini"), cp);

  TIniFile ini(Path("Ostrilo.ini"));
  ASSERT_TRUE(ini.Loaded()) << ini.ErrorText();
  EXPECT_TRUE(ini.WasCp1251());
  EXPECT_EQ(ini.ReadInteger("Сеть", "Номер порта", 1), 3);
  EXPECT_EQ(ini.ReadInteger("СЕТЬ", "номер ПОРТА", 1), 3) << "names compare without case, Cyrillic too";
  EXPECT_EQ(ini.ReadInteger("Сеть", "Бит данных", 8), 8);
  EXPECT_EQ(ini.ReadInt64("Архив", "Последний прочитанный том", 1), 12);
  EXPECT_TRUE(ini.ReadBool("Архив", "Использовать полярные координаты", false));
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Сеть", "Архив"}));
  EXPECT_EQ(ini.ReadSection("Сеть"), (std::vector<std::string>{"Номер порта", "Скорость обмена"}));

  // A write keeps everything else and turns the file into UTF-8.
  ini.WriteInteger("Сеть", "Бит данных", 7);
  const std::string text = Read(Path("Ostrilo.ini"));
  EXPECT_EQ(text,
            "; Ostrilo\n"
            "[Сеть]\n"
            "Номер порта=3\n"
            "Скорость обмена=19200\n"
            "Бит данных=7\n"
            "\n"
            "[Архив]\n"
            "Последний прочитанный том=12\n"
            "Использовать полярные координаты=1\n");
  TIniFile again(Path("Ostrilo.ini"));
  EXPECT_FALSE(again.WasCp1251());
  EXPECT_EQ(again.ReadInteger("Сеть", "Бит данных", 8), 7);
  EXPECT_EQ(again.ReadInteger("Сеть", "Номер порта", 1), 3);
}

TEST_F(IniFile, MissingFileIsReportedAndNotCreated) {
  TIniFile ini(Path("absent.ini"));
  EXPECT_FALSE(ini.Loaded());
  EXPECT_NE(ini.ErrorText().find("absent.ini"), std::string::npos);
  EXPECT_EQ(ini.ReadString("a", "b", "def"), "def");
  EXPECT_EQ(ini.ReadInteger("a", "b", 9), 9);
  EXPECT_FALSE(ini.SectionExists("a"));
  EXPECT_FALSE(fs::exists(Path("absent.ini")));
  // An explicit write does create it.
  ini.WriteString("a", "b", "c");
  EXPECT_EQ(Read(Path("absent.ini")), "[a]\nb=c\n");
  EXPECT_TRUE(ini.Loaded());
}

TEST_F(IniFile, ValuesAndDefaults) {
  Write(Path("v.ini"),
        "\xEF\xBB\xBF[Values]\n"
        "  spaced   =   12  \n"
        "hex=$1F\n"
        "hex2=0x10\n"
        "junk=12abc\n"
        "empty=\n"
        "big=4294967296\n"
        "quoted=\"  a b  \"\n"
        "single='x'\n"
        "float=1.5\n"
        "comma=2,5\n"
        "yes=yes\n"
        "zero=0\n"
        "eq=a=b\n"
        "# hash comment=1\n"
        "; semicolon=1\n");
  TIniFile ini(Path("v.ini"));
  ASSERT_TRUE(ini.Loaded());
  EXPECT_FALSE(ini.WasCp1251());
  const char* s = "values";
  EXPECT_EQ(ini.ReadInteger(s, "spaced", 0), 12);
  EXPECT_EQ(ini.ReadString(s, "SPACED", ""), "12");
  EXPECT_EQ(ini.ReadInteger(s, "hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger(s, "hex2", 0), 16);
  EXPECT_EQ(ini.ReadInteger(s, "junk", -1), -1);
  EXPECT_EQ(ini.ReadInteger(s, "empty", -1), -1);
  EXPECT_EQ(ini.ReadString(s, "empty", "def"), "") << "an empty value is a value";
  EXPECT_EQ(ini.ReadInteger(s, "big", -1), -1) << "does not fit 32 bits";
  EXPECT_EQ(ini.ReadInt64(s, "big", -1), 4294967296LL);
  EXPECT_EQ(ini.ReadString(s, "quoted", ""), "  a b  ");
  EXPECT_EQ(ini.ReadString(s, "single", ""), "x");
  EXPECT_EQ(ini.ReadString(s, "eq", ""), "a=b");
  EXPECT_EQ(ini.ReadBool(s, "yes", true), true);
  EXPECT_EQ(ini.ReadBool(s, "yes", false), false);
  EXPECT_EQ(ini.ReadBool(s, "zero", true), false);
  EXPECT_FALSE(ini.ValueExists(s, "# hash comment"));
  EXPECT_FALSE(ini.ValueExists(s, "; semicolon"));
  EXPECT_EQ(ini.ReadFloat(s, "float", 0), 1.5);
  EXPECT_EQ(ini.ReadFloat(s, "comma", 0), 0) << "a comma is not a decimal point here";
  {
    ScopedFormatSettings pin([](TFormatSettings& fs) { fs.DecimalSeparator = ","; });
    EXPECT_EQ(ini.ReadFloat(s, "comma", 0), 2.5) << "files written under a comma locale still read";
    EXPECT_EQ(ini.ReadFloat(s, "float", 0), 1.5);
    ini.WriteFloat(s, "written", 0.1);
  }
  EXPECT_EQ(TIniFile(Path("v.ini")).ReadString(s, "written", ""), "0.1");
  EXPECT_EQ(ini.ReadSectionValues("Values").at(0), "spaced=12");
}

TEST_F(IniFile, WritesKeepOrderAndRefuseWhatCannotReadBack) {
  TIniFile ini(Path("w.ini"));
  ini.WriteString("One", "a", "1");
  ini.WriteString("Two", "b", "2");
  ini.WriteString("one", "A", "3");  // same key, other case: replaced in place
  ini.WriteString("One", "c", "4");
  ini.WriteBool("Two", "flag", true);
  ini.WriteInt64("Two", "wide", -9000000000LL);
  EXPECT_EQ(Read(Path("w.ini")), "[One]\na=3\nc=4\n\n[Two]\nb=2\nflag=1\nwide=-9000000000\n");

  EXPECT_THROW(ini.WriteString("One", "x", "two\nlines"), EIniFileException);
  EXPECT_THROW(ini.WriteString("One", "k=v", "1"), EIniFileException);
  EXPECT_THROW(ini.WriteString("One", " ", "1"), EIniFileException);

  fs::permissions(Path("w.ini"), fs::perms::owner_read | fs::perms::owner_write);
  ini.DeleteKey("One", "c");
  EXPECT_EQ(fs::status(Path("w.ini")).permissions(), fs::perms::owner_read | fs::perms::owner_write)
      << "rewriting keeps the file's permissions";
  ini.EraseSection("TWO");
  EXPECT_EQ(Read(Path("w.ini")), "[One]\na=3\n\n");
  EXPECT_FALSE(ini.SectionExists("Two"));
}

// Two parts of a program, each with its own object on the one file, each writing its own section at
// the end: neither may drop what the other wrote, whatever the order. A third object made before
// both writes reads back both sections only after it has written something of its own.
TEST_F(IniFile, ObjectsOnOneFileKeepEachOthersSections) {
  Write(Path("shared.ini"), "; settings\n[Архив]\nТом=1\n");
  TIniFile archive(Path("shared.ini"));
  TIniFile network(Path("shared.ini"));
  TIniFile late(Path("shared.ini"));
  network.WriteInteger("Сеть", "Номер порта", 5);
  network.WriteInteger("Сеть", "Скорость обмена", 38400);
  archive.WriteString("Архив", "Том", "7");
  EXPECT_EQ(Read(Path("shared.ini")), "; settings\n[Архив]\nТом=7\n\n[Сеть]\nНомер порта=5\nСкорость обмена=38400\n");
  late.WriteString("Архив", "Адрес", "3");
  EXPECT_EQ(late.ReadInteger("Сеть", "Номер порта", 0), 5);
  EXPECT_EQ(late.ReadString("Архив", "Том", ""), "7");
  archive.EraseSection("Архив");
  EXPECT_EQ(Read(Path("shared.ini")), "; settings\n[Сеть]\nНомер порта=5\nСкорость обмена=38400\n");
}

TEST_F(IniFile, AFailedWriteIsAnErrorAndLeavesTheFile) {
  TIniFile nowhere((dir_ / "no" / "such" / "dir.ini").string());
  EXPECT_FALSE(nowhere.Loaded());
  EXPECT_THROW(nowhere.WriteInteger("S", "k", 1), EIniFileException);

  // Nobody, not even root, can create a file in /proc.
  TIniFile proc("/proc/version");
  EXPECT_TRUE(proc.Loaded());
  EXPECT_THROW(proc.WriteString("S", "k", "v"), EIniFileException);
}

TEST_F(IniFile, AReadOnlyFolderKeepsTheFile) {
  Write(Path("ro.ini"), "[S]\nk=1\n");
  TIniFile ini(Path("ro.ini"));
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  if (access(dir_.c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights that ignore permissions";
  EXPECT_THROW(ini.WriteString("S", "k", "2"), EIniFileException);
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(Read(Path("ro.ini")), "[S]\nk=1\n");
}

TEST_F(IniFile, ADirectoryIsNotAFile) {
  TIniFile ini(dir_.string());
  EXPECT_FALSE(ini.Loaded());
  EXPECT_FALSE(ini.ErrorText().empty());
  EXPECT_THROW(ini.WriteString("S", "k", "v"), EIniFileException);
  EXPECT_TRUE(fs::is_directory(dir_));
}

TEST_F(IniFile, ByteOrderMarkBeforeWindows1251TextIsSavedInOneEncoding) {
  const std::string path = Path("mark.ini");
  std::string cp1251;
  ASSERT_TRUE(Utf8ToCp1251("[Сеть]\r\nИмя=Канал\r\n", cp1251));
  Write(path, "\xEF\xBB\xBF" + cp1251);
  {
    TIniFile ini(path);
    EXPECT_TRUE(ini.WasCp1251());
    EXPECT_EQ(ini.ReadString("сеть", "имя", ""), "Канал");
    ini.WriteString("Сеть", "Порт", "Ком1");
  }
  const std::string bytes = Read(path);
  ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(bytes.substr(3), "[Сеть]\nИмя=Канал\nПорт=Ком1\n");
  TIniFile again(path);
  EXPECT_FALSE(again.WasCp1251());
  EXPECT_EQ(again.ReadString("Сеть", "Имя", ""), "Канал");
  EXPECT_EQ(again.ReadString("Сеть", "Порт", ""), "Ком1");
}

// Heap in use, small and large blocks.
size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

TEST_F(IniFile, MemoryStaysProportionalToTheFile) {
  // A megabyte of empty lines once held about 160 bytes per line.
  const std::string path = Path("blank.ini");
  const size_t size = 1 << 20;
  Write(path, std::string(size, '\n') + "[Last]\nKey=1\n");
  const size_t before = HeapInUse();
  TIniFile ini(path);
  const size_t held = HeapInUse() - before;
  EXPECT_LT(held, 8 * size);
  EXPECT_EQ(ini.ReadInteger("Last", "Key", 0), 1);
  ini.WriteString("Last", "Other", "2");
  EXPECT_EQ(TIniFile(path).ReadString("Last", "Other", ""), "2");
  EXPECT_EQ(Read(path).size(), size + 21);
}

}  // namespace
