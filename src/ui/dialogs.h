#pragma once

#include <string>

class QWidget;

namespace grafwalk {

enum class DefaultAnswer { Yes, No };

// Modal boxes owned by parent; each returns once the user has closed it. The
// text is shown as plain text, never as markup, with any byte that is not
// UTF-8 shown as \xHH.
void ShowMessageBox(QWidget* parent, const std::string& text);
bool AskYesNoBox(QWidget* parent, const std::string& text, const std::string& caption,
                 DefaultAnswer answer = DefaultAnswer::Yes);
void ShowErrorBox(QWidget* parent, const std::string& text);

// Closes the boxes parent has open without any of their buttons: a question
// closed so answers "Нет".
void CloseOpenBoxes(QWidget* parent);

}  // namespace grafwalk
