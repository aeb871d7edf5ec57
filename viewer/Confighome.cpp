#include "Confighome.h"

#include <pwd.h>
#include <unistd.h>

#include <QSettings>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

const char* const DefaultSettingsText =
    "[Сеть]\n"
    "Номер порта=1\n"
    "Скорость обмена=9600\n"
    "Бит данных=8\n"
    "Чётность=0\n"
    "Стоп бит=0\n"
    "\n"
    "[Архив]\n"
    "Адрес последнего прочитанного устройства=1\n"
    "Последний прочитанный том=1\n"
    "Начальный том при опросе статуса томов=1\n"
    "Последний том при опросе статуса томов=1\n"
    "Использовать полярные координаты=0\n";

namespace {
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string HomeFolder() {
  std::string home = Env("HOME");
  if (home.empty())
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  return home;
}
}  // namespace

std::string ConfigFolder() {
  if (std::string dir = Env("OSTRILO_CONFIG_DIR"); !dir.empty()) return dir;
  // A relative XDG_CONFIG_HOME counts as unset, as desktop programs treat it.
  if (const fs::path xdg = Env("XDG_CONFIG_HOME"); xdg.is_absolute()) return (xdg / "ostrilo").string();
  return (fs::path(HomeFolder()) / ".config" / "ostrilo").string();
}

std::string DefaultSettingsPath() {
  return (fs::path(ConfigFolder()) / "Ostrilo.ini").string();
}

bool PrepareSettingsFile(const std::string& path) {
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) return true;
  if (fs::exists(path, ec)) return false;  // a folder or device of that name
  const fs::path file(path);
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  // Written beside the target and renamed when complete: a start that is cut short leaves no
  // half a settings file to be read next time.
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << DefaultSettingsText;
    out.flush();
    if (!out) {
      fs::remove(temporary, ec);
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

void KeepToolkitSettingsBeside(const std::string& settingsPath) {
  const fs::path folder = fs::path(settingsPath).parent_path();
  const QString dir = QString::fromStdString(folder.empty() ? fs::current_path().string() : folder.string());
  // The chart editor's options and the file dialogs' memory are settings files of the toolkit's,
  // which would otherwise go to ~/.config beside every other program's.
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, dir);
}
