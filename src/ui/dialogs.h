#pragma once

#include <string>

class QWidget;

namespace grafwalk {

enum class DefaultAnswer { Yes, No };

// Modal boxes owned by parent; each returns once the user has closed it.
void ShowMessageBox(QWidget* parent, const std::string& text);
bool AskYesNoBox(QWidget* parent, const std::string& text, const std::string& caption,
                 DefaultAnswer answer = DefaultAnswer::Yes);
void ShowErrorBox(QWidget* parent, const std::string& text);

}  // namespace grafwalk
