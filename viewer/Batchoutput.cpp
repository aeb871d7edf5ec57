#include "Batchoutput.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <exception>

#include "ScopeGuard.h"

namespace {

// Every text a batch run prints about a failure, in one place. Placeholders in braces are filled
// in by Fill.
enum TBatchText {
  btNoFileName,
  btNoFolder,
  btNotAFolder,
  btIsFolder,
  btNotAFile,
  btNoReader,
  btLinkLoop,
  btNoPermission,
  btReadOnly,
  btFull,
  btTooBig,
  btOtherFileError,
  btNoAnswer,
  btPagesFailed,
  btNoVolume,
  btNoRecords,
  btBadPages,
  btNoData,
  btEmptyArchive,
  btNoVersion,
  btAnalysisLinkFailed,
  btAnalysisFailed,
  btNoDataColumn,
  btChannelsNotShown,
  btLayoutUnreadable,
  btSeriesWithoutChannel,
};

const struct {
  TBatchText Id;
  const char* Text;
} BatchTexts[] = {
    {btNoFileName, "Cannot write the export: the output file name is empty."},
    {btNoFolder, "Cannot write the export \"{file}\": the folder \"{folder}\" does not exist."},
    {btNotAFolder, "Cannot write the export \"{file}\": a part of its path is not a folder."},
    {btIsFolder, "Cannot write the export \"{file}\": it is a folder, not a file."},
    {btNotAFile,
     "Cannot write the export \"{file}\": it is a {kind}, not a regular file, a character device or a "
     "named pipe."},
    {btNoReader, "Cannot write the export \"{file}\": it is a named pipe that nothing reads."},
    {btLinkLoop, "Cannot write the export \"{file}\": its symbolic links lead round in a loop."},
    {btNoPermission, "Cannot write the export \"{file}\": permission denied."},
    {btReadOnly, "Cannot write the export \"{file}\": the file system is read-only."},
    {btFull, "Cannot write the export \"{file}\": the file system is full."},
    {btTooBig, "Cannot write the export \"{file}\": the file is larger than the system allows."},
    {btOtherFileError, "Cannot write the export \"{file}\": {cause}."},
    {btNoAnswer, "The device at address {address} does not answer, or its answers are garbled."},
    {btPagesFailed, "Pages of the archive of the device at address {address} could not be read."},
    {btNoVolume, "Volume {volume} is not in the archive of the device at address {address}."},
    {btNoRecords, "The archive of the device at address {address} holds no records from {start} to {end}."},
    {btBadPages, "The device at address {address} gave page numbers outside its memory."},
    {btNoData, "The archive of the device at address {address} holds no such data."},
    {btEmptyArchive, "The archive of the device at address {address} is empty."},
    {btNoVersion,
     "The device at address {address} gave a name without a firmware version vX.XX; its archive "
     "cannot be analysed."},
    {btAnalysisLinkFailed,
     "The device at address {address} could not be identified or stopped answering while "
     "its archive was analysed."},
    {btAnalysisFailed, "The archive analysis of the device at address {address} failed."},
    {btNoDataColumn,
     "The chart layout shows none of the channels read: \"{file}\" holds no data column."},
    {btChannelsNotShown, "The chart layout shows {shown} of {count} channels; not exported: {names}."},
    {btLayoutUnreadable, "The chart layout \"{layout}\" could not be read: {cause}"},
    {btSeriesWithoutChannel,
     "The chart layout has {series} series for {channels} channels: {empty} series without a channel "
     "get no data and are written as empty columns."},
};

using TFields = std::vector<std::pair<const char*, std::string>>;

std::string Fill(TBatchText id, const TFields& fields) {
  std::string text;
  for (const auto& entry : BatchTexts)
    if (entry.Id == id) text = entry.Text;
  for (const auto& [key, value] : fields) {
    const std::string placeholder = std::string("{") + key + "}";
    for (size_t at; (at = text.find(placeholder)) != std::string::npos;)
      text.replace(at, placeholder.size(), value);
  }
  return text;
}

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string FileError(int error, const std::string& file, const std::string& folder = {}) {
  switch (error) {
    case ENOENT:
      return Fill(btNoFolder, {{"file", file}, {"folder", folder}});
    case ENOTDIR:
      return Fill(btNotAFolder, {{"file", file}});
    case EISDIR:
      return Fill(btIsFolder, {{"file", file}});
    case ELOOP:
      return Fill(btLinkLoop, {{"file", file}});
    case EACCES:
    case EPERM:
      return Fill(btNoPermission, {{"file", file}});
    case EROFS:
      return Fill(btReadOnly, {{"file", file}});
    case ENOSPC:
    case EDQUOT:
      return Fill(btFull, {{"file", file}});
    case EFBIG:
      return Fill(btTooBig, {{"file", file}});
    default:
      return Fill(btOtherFileError,
                  {{"file", file}, {"cause", error ? std::strerror(error) : "the write failed"}});
  }
}

const char* KindOf(mode_t mode) {
  if (S_ISCHR(mode)) return "character device";
  if (S_ISBLK(mode)) return "block device";
  if (S_ISFIFO(mode)) return "named pipe";
  if (S_ISSOCK(mode)) return "socket";
  return "special file";
}

bool Fail(std::string* reason, std::string text) {
  if (reason) *reason = std::move(text);
  return false;
}

// A temporary file in folder, hidden, so that a listing does not show it as an export.
int MakeTemporary(const std::string& folder, std::string* name) {
  *name = folder + "/.ostrilo-export-XXXXXX";
  return mkstemp(name->data());
}

// The temporary file being written, for the signal handler: a run ended by a signal takes it away
// before it ends as the signal would have ended it. Every signal whose default ends the program is
// caught (apart from those already ignored, say by nohup); only SIGKILL cannot be.
char PendingTemporary[4096];
bool EndsTheProgram(int signal) {
  switch (signal) {
    case SIGKILL:
    case SIGSTOP:
    case SIGCHLD:
    case SIGCONT:
    case SIGURG:
    case SIGWINCH:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
      return false;
    default:
      return true;
  }
}
void RemovePendingAndEnd(int signal) {
  if (PendingTemporary[0] != '\0') unlink(PendingTemporary);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}
// The signals a guard catches, all blocked together while the temporary file is made.
sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal = 1; signal <= SIGRTMAX; ++signal)
    if (EndsTheProgram(signal)) sigaddset(&set, signal);
  // A fault in the program itself must not wait for the unblocking.
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigdelset(&set, signal);
  return set;
}
// While alive, the ending signals remove the temporary file first. The file-size limit is no
// signal at all meanwhile: the write that passes it fails (EFBIG) and the run ends with its message
// and exit code, like one on a full disk.
class TPendingTemporary {
 public:
  explicit TPendingTemporary(const std::string& name) {
    if (name.size() >= sizeof PendingTemporary) return;
    std::memcpy(PendingTemporary, name.c_str(), name.size() + 1);
    struct sigaction remove {};
    remove.sa_handler = RemovePendingAndEnd;
    sigemptyset(&remove.sa_mask);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int signal = 1; signal <= SIGRTMAX && signal < Slots; ++signal) {
      if (!EndsTheProgram(signal)) continue;
      struct sigaction& saved = FSaved[signal];
      if (sigaction(signal, nullptr, &saved) != 0) continue;  // reserved by the C library
      if (saved.sa_handler == SIG_IGN && signal != SIGXFSZ) continue;
      if (sigaction(signal, signal == SIGXFSZ ? &ignore : &remove, nullptr) == 0) FInstalled[signal] = true;
    }
  }
  ~TPendingTemporary() {
    for (int signal = 1; signal < Slots; ++signal)
      if (FInstalled[signal]) sigaction(signal, &FSaved[signal], nullptr);
    PendingTemporary[0] = '\0';
  }
  TPendingTemporary(const TPendingTemporary&) = delete;
  TPendingTemporary& operator=(const TPendingTemporary&) = delete;

 private:
  static constexpr int Slots = 65;  // signals 1..64 on Linux
  struct sigaction FSaved[Slots] {};
  bool FInstalled[Slots] {};
};

// Makes a temporary file in folder, guarded from the first moment on: no signal finds it
// unguarded. The guard is set when the file was made; the result is mkstemp's, errno kept.
int MakeGuardedTemporary(const std::string& folder, std::string* name, std::unique_ptr<TPendingTemporary>* guard) {
  const sigset_t ending = EndingSignals();
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &ending, &previous);
  const int fd = MakeTemporary(folder, name);
  const int error = errno;
  if (fd >= 0) *guard = std::make_unique<TPendingTemporary>(*name);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return fd;
}

// A terminal, /dev/null or a pipe takes the export as it is written. A pipe nobody reads would
// hold the run for ever: it must have its reader already.
bool StreamTarget(const std::string& fileName, TExportTarget* target, std::string* reason) {
  const int fd = open(fileName.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENXIO) return Fail(reason, Fill(btNoReader, {{"file", fileName}}));
    return Fail(reason, FileError(errno, fileName));
  }
  close(fd);
  if (target) {
    target->Path = fileName;
    target->Stream = true;
  }
  return true;
}

}  // namespace

bool CheckExportTarget(const std::string& fileName, TExportTarget* target, std::string* reason) {
  if (fileName.empty()) return Fail(reason, Fill(btNoFileName, {}));
  // /dev/stdout and the like lead through links that name no path ("pipe:[…]"): what they open
  // is asked of the system first.
  struct stat opened {};
  if (stat(fileName.c_str(), &opened) == 0 && (S_ISCHR(opened.st_mode) || S_ISFIFO(opened.st_mode)))
    return StreamTarget(fileName, target, reason);
  // Follow symbolic links by hand: the file they lead to is replaced, the links stay.
  std::string path = fileName;
  struct stat st {};
  bool exists = false;
  for (int hops = 0;; ++hops) {
    if (hops > 40) return Fail(reason, FileError(ELOOP, fileName));
    if (lstat(path.c_str(), &st) != 0) {
      if (errno != ENOENT) return Fail(reason, FileError(errno, fileName, FolderOf(path)));
      break;
    }
    if (!S_ISLNK(st.st_mode)) {
      exists = true;
      break;
    }
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), link.data(), link.size());
    if (n < 0) return Fail(reason, FileError(errno, fileName));
    link.resize(static_cast<size_t>(n));
    path = !link.empty() && link[0] == '/' ? link : FolderOf(path) + "/" + link;
  }
  if (exists) {
    if (S_ISDIR(st.st_mode)) return Fail(reason, FileError(EISDIR, fileName));
    // A disk or a socket is never overwritten with an export (terminals and pipes were taken above).
    if (!S_ISREG(st.st_mode))
      return Fail(reason, Fill(btNotAFile, {{"file", fileName}, {"kind", KindOf(st.st_mode)}}));
    // Replaced only when this process may write the file itself: with its effective ids, since
    // the rename below would also replace a file it may not write.
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return Fail(reason, FileError(errno, fileName));
  }
  const std::string folder = FolderOf(path);
  struct stat fst {};
  if (stat(folder.c_str(), &fst) != 0) return Fail(reason, FileError(errno, fileName, folder));
  if (!S_ISDIR(fst.st_mode)) return Fail(reason, FileError(ENOTDIR, fileName));
  // Creating a file there is the only sure test of permissions and read-only mounts.
  std::string probe;
  std::unique_ptr<TPendingTemporary> probeGuard;
  const int fd = MakeGuardedTemporary(folder, &probe, &probeGuard);
  if (fd < 0) return Fail(reason, FileError(errno, fileName, folder));
  close(fd);
  unlink(probe.c_str());
  probeGuard.reset();
  struct statvfs vfs {};
  if (statvfs(folder.c_str(), &vfs) == 0 && (geteuid() == 0 ? vfs.f_bfree : vfs.f_bavail) == 0)
    return Fail(reason, FileError(ENOSPC, fileName));
  if (target) {
    target->Path = path;
    target->Exists = exists;
    target->Mode = exists ? st.st_mode & 07777 : 0;
    target->Owner = exists ? st.st_uid : 0;
    target->Group = exists ? st.st_gid : 0;
  }
  return true;
}

bool WriteExportFile(const std::string& fileName, const std::function<void(const std::string&)>& write,
                     std::string* reason) {
  // The target may have changed during the read.
  TExportTarget target;
  if (!CheckExportTarget(fileName, &target, reason)) return false;
  if (target.Stream) {
    errno = 0;
    try {
      write(target.Path);
    } catch (const std::exception&) {
      return Fail(reason, FileError(errno, fileName));
    }
    return true;
  }
  std::string temporary;
  std::unique_ptr<TPendingTemporary> guard;
  const int fd = MakeGuardedTemporary(FolderOf(target.Path), &temporary, &guard);
  const int createError = errno;
  if (fd < 0) return Fail(reason, FileError(createError, fileName));
  close(fd);
  sysutils::ScopeGuard removeTemporary([&temporary] { unlink(temporary.c_str()); });
  errno = 0;
  try {
    write(temporary);
  } catch (const std::exception&) {
    // The stream reports a short write; errno still holds why.
    return Fail(reason, FileError(errno, fileName));
  }
  // On disk before it takes the name: a crash must not leave an empty file under it.
  const int sync = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = sync >= 0 && fsync(sync) == 0;
  const int syncError = errno;
  if (sync >= 0) close(sync);
  if (!synced) return Fail(reason, FileError(syncError, fileName));
  // mkstemp makes the file private: a replaced file keeps its modes and owner, a new one gets what
  // any new file of the user gets.
  if (target.Exists) {
    if (chown(temporary.c_str(), target.Owner, target.Group) != 0) {
      // Only root may give a file away; the user's own file keeps its owner anyway.
    }
    chmod(temporary.c_str(), target.Mode);
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    chmod(temporary.c_str(), 0666 & ~mask);
  }
  if (std::rename(temporary.c_str(), target.Path.c_str()) != 0)
    return Fail(reason, FileError(errno, fileName));
  removeTemporary.Dismiss();
  return true;
}

std::string NoDataColumnText(const std::string& fileName) {
  return Fill(btNoDataColumn, {{"file", fileName}});
}

std::string ChannelsNotShownText(int shown, int count, const std::vector<std::string>& missing) {
  std::string names;
  for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
  return Fill(btChannelsNotShown, {{"shown", std::to_string(shown)}, {"count", std::to_string(count)}, {"names", names}});
}

std::string SeriesWithoutChannelText(int series, int channels, int empty) {
  return Fill(btSeriesWithoutChannel, {{"series", std::to_string(series)},
                                       {"channels", std::to_string(channels)},
                                       {"empty", std::to_string(empty)}});
}

std::string LayoutUnreadableText(const std::string& layout, const std::string& cause) {
  return Fill(btLayoutUnreadable, {{"layout", layout}, {"cause", cause}});
}

std::string BatchReadFailureText(const TBatchReadFailure& failure) {
  const TFields fields = {{"address", std::to_string(failure.Address)},
                          {"volume", std::to_string(failure.VolumeNumber)},
                          {"start", failure.Start},
                          {"end", failure.End}};
  // The read log's lines that tell the causes of one result apart.
  static const struct {
    int Result;
    const char* LogLine;
    TBatchText Text;
  } causes[] = {
      {-3, "Ошибка чтения страницы: ", btPagesFailed},
      {-7, "В архиве нет требуемого тома!", btNoVolume},
      {-7, "В архиве нет данных за указанный период!", btNoRecords},
      {-7, "Неверные номера страниц", btBadPages},
      {-8, "Анализ архива окончен. Архив пуст!", btEmptyArchive},
      {-8, "Неизвестный формат версии прибора (ожидается vX.XX)!", btNoVersion},
      {-8, "Ошибка связи в модуле: TArchive::GetInfo !", btAnalysisLinkFailed},
  };
  if (failure.Log)
    for (const auto& cause : causes)
      if (cause.Result == failure.Result)
        for (const std::string& line : *failure.Log)
          if (line.rfind(cause.LogLine, 0) == 0) return Fill(cause.Text, fields);
  switch (failure.Result) {
    case -3:
      return Fill(btNoAnswer, fields);
    case -7:
      return Fill(failure.Volume ? btNoVolume : btNoRecords, fields);
    case -8:
      return Fill(btAnalysisFailed, fields);
    default:
      return Fill(btNoData, fields);
  }
}
