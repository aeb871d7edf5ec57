#pragma once
// What a batch run writes and what it says when it cannot.
// The export's target is checked before the read starts (a read can take hours, and a path that
// cannot take the file should fail at once), and checked again when the file is written. The data
// goes to a temporary file beside the target, which takes the target's name only when complete:
// a failed run leaves no file that looks finished, and an older export stays as it was.
// Only regular files are replaced; a symbolic link is followed to the file it names and stays.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TExportTarget {
  std::string Path;     // the file that gets the data: the name given, or where its links lead
  bool Exists = false;  // an older file is replaced
  bool Stream = false;  // a character device or a named pipe: written in place, nothing replaced
  mode_t Mode = 0;      // its permission bits and owner, which the new file keeps
  uid_t Owner = 0;
  gid_t Group = 0;
};

// True with the target when an export can be written under fileName; otherwise false and one
// line naming the cause.
bool CheckExportTarget(const std::string& fileName, TExportTarget* target, std::string* reason);

// Writes an export: write is called with the name of a temporary file beside the target and
// throws std::exception when it cannot write it all. True when the target holds the new file.
// A signal that ends the run meanwhile removes the temporary file first; a write past the
// file-size limit (ulimit -f) fails as one on a full disk does, instead of ending the run.
bool WriteExportFile(const std::string& fileName, const std::function<void(const std::string&)>& write,
                     std::string* reason);

// The warning of a run whose chart layout shows none of the channels read: the export holds no
// data column.
std::string NoDataColumnText(const std::string& fileName);
// The line naming the channels of the read that the chart layout does not show (and the export
// therefore does not hold).
std::string ChannelsNotShownText(int shown, int count, const std::vector<std::string>& missing);
// The line saying that the chart layout has more series than the family has channels, and how
// many of them the export holds as empty columns.
std::string SeriesWithoutChannelText(int series, int channels, int empty);
// The line naming a chart layout that could not be read, and why.
std::string LayoutUnreadableText(const std::string& layout, const std::string& cause);

// The line a batch run prints on standard error when its read ends with result (an archive read
// result other than 0). The read log tells the causes that share a result apart.
struct TBatchReadFailure {
  int Result = 0;
  int Address = 0;
  bool Volume = true;         // READ_VOLUME, else READ_TIME_INTERVAL
  uint32_t VolumeNumber = 0;  // 1-based
  std::string Start, End;     // the interval as given
  const std::vector<std::string>* Log = nullptr;
};
std::string BatchReadFailureText(const TBatchReadFailure& failure);
