#pragma once

#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace grafwalk {

// What a replay is saved as: an animated GIF or the replay page.
enum class ReplayKind { Gif, Page };

// Asks the user for a graph file to open or to save into, or for the file a
// replay goes into. Names are the file system's bytes; nullopt when the user
// chose none.
class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // current: the graph file now, whose folder the question starts in.
  virtual std::optional<std::string> OpenName(QWidget* parent, const std::string& current) = 0;
  // Asks, for a file that is there, whether to write over it.
  virtual std::optional<std::string> SaveName(QWidget* parent, const std::string& current) = 0;
  // suggested: the name offered. Asks too before a file is written over.
  virtual std::optional<std::string> ReplayName(QWidget* parent, const std::string& suggested,
                                                ReplayKind kind) = 0;
};

// Qt's file dialogs. A name that they cannot represent in the file system's
// encoding cannot be chosen there; the command line takes any.
std::unique_ptr<FileChooser> DialogFileChooser();

}  // namespace grafwalk
